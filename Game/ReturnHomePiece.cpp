/*
 * Sends a dragged piece back to its stored home and passes light toggles on to the level. GoHome
 * switches the dragger off, tweens the piece and lets EnableDrag switch it on again at the end.
 * RequestToggle just raises a flag, which Update turns into one level call, so several requests
 * before an Update give a single toggle.
 */
#include "Game/ReturnHomePiece.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
constexpr float kHomeSeconds = 0.5f;
} // namespace

void ReturnHomePiece_GoHome(Game_ReturnHomePiece* self)
{
    // Going home cancels a toggle that was requested but not yet delivered.
    self->togglePending = false;
    // Dragging stops before the tween starts, otherwise both would move the same transform.
    SetEnabled(self->dragger, false);
    // EnableDrag is looked up by name, so this string must match the registration below.
    Tweens_Move(TransformOf(self), self->home, kHomeSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "EnableDrag")));
}

void ReturnHomePiece_RequestToggle(Game_ReturnHomePiece* self)
{
    self->togglePending = true;
}

void ReturnHomePiece_Update(Game_ReturnHomePiece* self)
{
    if (!self->togglePending)
        return;
    LevelMainScript_Call(self->level, "ToggleLight");
    self->togglePending = false;
}

void ReturnHomePiece_EnableDrag(Game_ReturnHomePiece* self)
{
    SetEnabled(self->dragger, true);
}

VO2ROD_CLASS_BEGIN(Game_ReturnHomePiece, VUZ_GAME_IMAGE, "", "ReturnHomePiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(dragger, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(togglePending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("GoHome", ReturnHomePiece_GoHome, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("RequestToggle", ReturnHomePiece_RequestToggle, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Update", ReturnHomePiece_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("EnableDrag", ReturnHomePiece_EnableDrag, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
