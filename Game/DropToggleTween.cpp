/*
 * A press plays the shared tweens forward, and a release plays them back and sends the piece home.
 * A drop on the goal sets placed, which turns the release into a no-op and lets FinishWhenPlaced
 * report to the main script. The drop therefore has to be handled before ReleaseReturn runs, or
 * the piece starts home anyway.
 */
#include "Game/DropToggleTween.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"

const char* const kToggleTweenId = "toggle";
const char* const kToggleGoalName = "Goal";
const char* const kPieceDoneOperation = "PieceDone";

namespace
{
const char* const kPlacedSound = "piece_placed";

Game_DragToTarget* OwnDrag(Game_DropToggleTween* self)
{
    return Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
}
} // namespace

void DropToggleTween_Start(Game_DropToggleTween* self)
{
    ListenToDrop(OwnDrag(self)->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
}

void DropToggleTween_PressStart(Game_DropToggleTween* self)
{
    // Stops a return move still running from an earlier release, which would otherwise pull the
    // piece homeward while it is dragged.
    Tweens_Kill(reinterpret_cast<ScriptingObject*>(TransformOf(self->piece)));
    Tweens_PlayForwardById(kToggleTweenId);
}

void DropToggleTween_ReleaseReturn(Game_DropToggleTween* self)
{
    if (self->placed)
        return;
    Tweens_PlayBackwardsById(kToggleTweenId);
    Tweens_Move(TransformOf(self->piece), self->home, kToggleReturnSeconds);
}

void DropToggleTween_OnDropped(Game_DropToggleTween* self, VuruzEngine_Transform* dropped)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(Need(dropped)));
    // The match is exact and case-sensitive. A drop on anything else leaves placed false, so the
    // release still sends the piece home.
    if (name == nullptr || scripting_string_to_utf8(name) != kToggleGoalName)
        return;
    PlayPieceSound(kPlacedSound);
    // Dragging stays on after the placing; it ends in FinishWhenPlaced, which disables the whole
    // component and not just this flag.
    DragToTarget_set_DragEnabled(OwnDrag(self), true);
    SetActive(self->marker, false);
    self->placed = true;
}

void DropToggleTween_FinishWhenPlaced(Game_DropToggleTween* self)
{
    // Makes the method harmless for a piece that is not on the goal, so it can be attached to an
    // event that fires in both cases.
    if (!self->placed)
        return;
    LevelMainScript_Call(self->main, kPieceDoneOperation);
    SetEnabled(OwnDrag(self), false);
}

VO2ROD_CLASS_BEGIN(Game_DropToggleTween, VUZ_GAME_IMAGE, "", "DropToggleTween", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(marker, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(piece, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(placed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", DropToggleTween_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PressStart", DropToggleTween_PressStart, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReleaseReturn", DropToggleTween_ReleaseReturn, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnDropped", DropToggleTween_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("FinishWhenPlaced", DropToggleTween_FinishWhenPlaced, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
