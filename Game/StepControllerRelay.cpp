#include "Game/StepControllerRelay.h"
#include "Game/GameImage.h"
#include "Game/ScriptOperationCall.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"

const char* const kStepControllerClass = "LevelStepController";

void StepControllerRelay_Tap(Game_StepControllerRelay*)
{
    ScriptingImage* image = scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_GAME_IMAGE));
    ScriptingClassPtr controllerClass = scripting_class_from_name(image, "", kStepControllerClass);
    RequireReference(controllerClass);
    VuruzEngine_Object* controller = EngineObject_FindObjectOfType(scripting_class_get_type_object(controllerClass));
    RequireReference(controller);
    CallOperation(&controller->header, "CancelSequence");
}

VO2ROD_CLASS_BEGIN(Game_StepControllerRelay, VUZ_GAME_IMAGE, "", "StepControllerRelay",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Tap", StepControllerRelay_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
