/*
 * Forwards three button taps to the level's script. The component keeps nothing but the level
 * reference, so whatever a tap changes is up to the level.
 */
#include "Game/ControllerButtons.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void ControllerButtons_Confirm(Game_ControllerButtons* self)
{
    // The operation is named by text, here and in the two methods below, so the compiler does not
    // notice when the level's method is renamed; both sides have to change together.
    LevelMainScript_Call(self->level, "Confirm");
}

void ControllerButtons_ApplySelection(Game_ControllerButtons* self)
{
    LevelMainScript_Call(self->level, "ApplySelection");
}

void ControllerButtons_EnableAll(Game_ControllerButtons* self)
{
    LevelMainScript_Call(self->level, "EnableAll");
}

VO2ROD_CLASS_BEGIN(Game_ControllerButtons, VUZ_GAME_IMAGE, "", "ControllerButtons",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Confirm", ControllerButtons_Confirm, "System.Void", "", wired);
    VO2ROD_METHOD("ApplySelection", ControllerButtons_ApplySelection, "System.Void", "", wired);
    VO2ROD_METHOD("EnableAll", ControllerButtons_EnableAll, "System.Void", "", wired);
VO2ROD_CLASS_END()
