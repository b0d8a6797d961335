/*
 * Turns a tap into a cancel request to the level's main script, which is looked up afresh on each
 * tap, so the relay needs no fields and no wiring in the scene.
 */
#include "Game/StepControllerRelay.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"

void StepControllerRelay_Tap(Game_StepControllerRelay*)
{
    // The operation is chosen by name, so this text must match the one the main script registers.
    LevelMainScript_Call(LevelMainScript_Find(), "CancelSequence");
}

VO2ROD_CLASS_BEGIN(Game_StepControllerRelay, VUZ_GAME_IMAGE, "", "StepControllerRelay",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Tap", StepControllerRelay_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
