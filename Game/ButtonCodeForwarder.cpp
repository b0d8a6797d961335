/*
 * Sends a number set in the scene to the level's main script by calling an operation by name, so
 * one component can serve many buttons.
 */
#include "Game/ButtonCodeForwarder.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kButtonCodeOperation = "Act";

void ButtonCodeForwarder_Press(Game_ButtonCodeForwarder* self)
{
    // The runtime takes value arguments by address, so the array holds a pointer to the field.
    void* arguments[] = {&self->code};
    LevelMainScript_Call(self->main, kButtonCodeOperation, arguments, 1);
}

VO2ROD_CLASS_BEGIN(Game_ButtonCodeForwarder, VUZ_GAME_IMAGE, "", "ButtonCodeForwarder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(code, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Press", ButtonCodeForwarder_Press, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
