/*
 * Runs a three-view puzzle scene with two independent halves. The stepping half moves an object to
 * the place listed for the current step and finishes once a whole list of objects is active. The
 * aligning half compares two sliders and two rotators with fixed tolerances and eases them into an
 * exact pose when all four fit; a separate release throws them apart and closes the view. Later
 * stages are started by method name from tween callbacks and timers, so those names must match the
 * registration at the end.
 */
#include "Game/LvlAlignment.h"
#include <cmath>
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TouchTarget.h"
#include "Game/VuruzEventRelay.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The rows and the enum ids expand from one macro list, which keeps them in the same order. kTexts
// can refer to the table before its definition because the header declares it extern.
const LevelLiteralRow kRows[] = {LVL_ALIGNMENT_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlAlignmentLiterals;

constexpr float kAlignSeconds = 1.5f;
constexpr float kReleaseTurnSeconds = 1.0f;
constexpr float kReleaseSlideSeconds = 0.25f;
constexpr float kFinaleShowDelay = 1.1f;
constexpr float kFinaleSwitchDelay = 2.0f;
constexpr float kFinaleClearDelay = 5.0f;

ScriptingObject* Own(Game_LvlAlignment* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Both ends are exclusive: with the window 2.25 to 2.55, a height of 2.4 passes and 2.55 does not.
bool Inside(float value, const float (&window)[2])
{
    return value > window[0] && value < window[1];
}

// This z is a quaternion component, not an angle. For a turn about z alone it is the sine of half
// the angle, so 0.045 allows about 5.2 degrees to either side.
bool InLine(VuruzEngine_Transform* rotator)
{
    return std::fabs(Transform_get_rotation(Need(rotator)).z) < kRotatorTolerance;
}

void RaisePart(VuruzEngine_Transform* part)
{
    VuruzEventRelay_RaiseFirst(Need(static_cast<Game_VuruzEventRelay*>(SiblingOf(Need(part), VO2ROD_CLASS(Game_VuruzEventRelay)))));
}

void DisableSibling(VuruzEngine_Transform* owner, ScriptingClass* klass)
{
    SetEnabled(Need(SiblingOf(Need(owner), klass)), false);
}
} // namespace

LevelLiteralTable g_LvlAlignmentLiterals("LvlAlignment", kRows);

void LvlAlignment_ViewUp(Game_LvlAlignment* self)
{
    StepView(&self->view, &self->viewGuard, 1, self->transition);
}

void LvlAlignment_ViewDown(Game_LvlAlignment* self)
{
    StepView(&self->view, &self->viewGuard, -1, self->transition);
}

void LvlAlignment_ApplyView(Game_LvlAlignment* self)
{
    // Cleared before the range check, so the guard does not stay set when view lies outside 0 to
    // 2.
    self->viewGuard = false;
    if (self->view < 0 || self->view > 2)
        return;
    // Views 0 and 1 share the base object; view 2 stands without it.
    SetActive(Need(self->viewBase), self->view != 2);
    SetActive(Need(self->view0), self->view == 0);
    SetActive(Need(self->view1), self->view == 1);
    SetActive(Need(self->view2), self->view == 2);
}

void LvlAlignment_StepTo(Game_LvlAlignment* self)
{
    // step indexes the array directly, so stepPositions needs an entry for each step the pieces
    // can reach.
    Transform_set_localPosition(Need(self->stepper), ArrayItem<VuruzEngine_Vector3>(self->stepPositions, self->step));
    if (self->step == kAlignmentMarkerStep)
        SetActive(GameObjectOf(Need(self->stepMarker)), true);
    PlayLevelSound(kTexts, kAlignmentStepSound);
    // Checked last, because a finished list hides the stepper and the marker that may just have
    // been shown.
    LvlAlignment_CheckStepPart(self);
}

void LvlAlignment_CheckStepPart(Game_LvlAlignment* self)
{
    ScriptingArray* list = Need(self->checkList);
    // The first inactive object ends the check, and an empty list counts as finished. An object
    // under an inactive parent is inactive here too.
    for (int32_t i = 0, n = scripting_array_length32(list); i < n; ++i)
    {
        if (!ActiveInHierarchy(Need(ArrayItem<VuruzEngine_GameObject*>(list, i))))
            return;
    }
    LvlAlignment_StepPartDone(self);
}

void LvlAlignment_StepPartDone(Game_LvlAlignment* self)
{
    SetActive(Need(self->stepDoneObject), true);
    SetActive(GameObjectOf(Need(self->stepper)), false);
    SetActive(GameObjectOf(Need(self->stepMarker)), false);
}

// Meant to be called again as the pieces move. While the puzzle is unsolved each call plays the
// slide sound, unless a release is running; busy mutes the sound but does not stop the test below
// it. Slider heights are compared in world space, whereas Align moves the sliders in local space.
void LvlAlignment_CheckAlignment(Game_LvlAlignment* self)
{
    if (!self->aligned && !self->busy)
        PlayLevelSound(kTexts, kAlignmentSlideSound);
    if (Inside(Transform_get_position(Need(self->sliderA)).y, kSliderAWindow) &&
        Inside(Transform_get_position(Need(self->sliderB)).y, kSliderBWindow) && InLine(self->rotatorB) &&
        InLine(self->rotatorA) && !self->aligned)
    {
        LvlAlignment_Align(self);
        // Nothing here clears this flag again, so later calls neither restart the tweens nor play
        // the sound.
        self->aligned = true;
    }
}

// Takes the pieces from wherever they fitted the tolerances to one exact pose. All four tweens
// last 1.5 seconds, so the callback on rotatorB's tween raises the parts' events when the whole
// pose is reached.
void LvlAlignment_Align(Game_LvlAlignment* self)
{
    Tweens_LocalMoveY(Need(self->sliderA), 2.39f, kAlignSeconds);
    Tweens_LocalMoveY(Need(self->sliderB), -0.67f, kAlignSeconds);
    Tweens_Rotate(Need(self->rotatorB), VuruzEngine_Vector3{0.0f, 0.0f, -0.342f}, kAlignSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(Own(self), "RaiseParts")));
    Tweens_Rotate(Need(self->rotatorA), VuruzEngine_Vector3{0.0f, 0.0f, 0.379f}, kAlignSeconds);
    // The drag and touch components go off at once, not at the end of the tweens, so the player
    // cannot move the pieces against the running animation.
    DisableSibling(self->sliderA, VO2ROD_CLASS(Game_DragToTarget));
    DisableSibling(self->sliderB, VO2ROD_CLASS(Game_DragToTarget));
    DisableSibling(self->partA, VO2ROD_CLASS(Game_TouchTarget));
    DisableSibling(self->partB, VO2ROD_CLASS(Game_TouchTarget));
}

// Unlike Align, this raises the parts' events right away. Both slides take 0.25 seconds and the
// second one carries CloseView, so view1 is hidden and busy is cleared while the 1-second turns
// are still under way.
void LvlAlignment_Release(Game_LvlAlignment* self)
{
    self->busy = true;
    Tweens_LocalRotate(Need(self->partA), VuruzEngine_Vector3{0.0f, 0.0f, 150.0f}, kReleaseTurnSeconds);
    Tweens_LocalRotate(Need(self->partB), VuruzEngine_Vector3{0.0f, 0.0f, 90.0f}, kReleaseTurnSeconds);
    LvlAlignment_RaiseParts(self);
    Tweens_LocalMoveY(Need(self->sliderA), -4.15f, kReleaseSlideSeconds);
    Tweens_LocalMoveY(Need(self->sliderB), 4.15f, kReleaseSlideSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(Own(self), "CloseView")));
}

void LvlAlignment_RaiseParts(Game_LvlAlignment* self)
{
    RaisePart(self->partA);
    RaisePart(self->partB);
}

void LvlAlignment_CloseView(Game_LvlAlignment* self)
{
    SetActive(Need(self->view1), false);
    self->busy = false;
}

// Counted from this call, the finale object shows at 1.1 seconds, the views switch at 3.1 and the
// level clear is due at 6.1, since FinaleShow starts both later delays.
void LvlAlignment_StartFinale(Game_LvlAlignment* self)
{
    PlayTweensById(kTexts, kAlignmentFinaleTween);
    RunAfter(&self->base.base, kFinaleShowDelay, "FinaleShow");
}

void LvlAlignment_FinaleShow(Game_LvlAlignment* self)
{
    SetActive(Need(self->finaleObject), true);
    // Both delays start now: the switch comes after 2 seconds, leaving view2 in sight for 3 more
    // before the clear.
    RunAfter(&self->base.base, kFinaleSwitchDelay, "FinaleSwitch");
    LevelSceneController_ClearLevelAfter(&self->base, kFinaleClearDelay);
}

void LvlAlignment_FinaleSwitch(Game_LvlAlignment* self)
{
    SetActive(Need(self->view1), false);
    SetActive(Need(self->view2), true);
    SetActive(Need(self->finaleObject), false);
}

// The strings below are the names that ActionOf and RunAfter are given above. Renaming RaiseParts,
// CloseView, FinaleShow or FinaleSwitch means changing both places.
VO2ROD_CLASS_BEGIN(Game_LvlAlignment, VUZ_GAME_IMAGE, "", "LvlAlignment", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(view, "System.Int32", field);
    VO2ROD_FIELD(viewBase, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view0, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view1, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view2, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(transition, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(viewGuard, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(step, "System.Int32", field);
    VO2ROD_FIELD(stepPositions, "VuruzEngine.Vector3[]", field);
    VO2ROD_FIELD(stepper, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(stepMarker, "VuruzEngine.Component", field);
    VO2ROD_FIELD(checkList, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(stepDoneObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(partA, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(partB, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(rotatorA, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(rotatorB, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(sliderA, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(sliderB, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(finaleTween, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(finaleObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(busy, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(aligned, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("ViewUp", LvlAlignment_ViewUp, "System.Void", "", api);
    VO2ROD_METHOD("ViewDown", LvlAlignment_ViewDown, "System.Void", "", api);
    VO2ROD_METHOD("ApplyView", LvlAlignment_ApplyView, "System.Void", "", api);
    VO2ROD_METHOD("StepTo", LvlAlignment_StepTo, "System.Void", "", api);
    VO2ROD_METHOD("CheckStepPart", LvlAlignment_CheckStepPart, "System.Void", "", api);
    VO2ROD_METHOD("StepPartDone", LvlAlignment_StepPartDone, "System.Void", "", api);
    VO2ROD_METHOD("CheckAlignment", LvlAlignment_CheckAlignment, "System.Void", "", api);
    VO2ROD_METHOD("Align", LvlAlignment_Align, "System.Void", "", api);
    VO2ROD_METHOD("Release", LvlAlignment_Release, "System.Void", "", api);
    VO2ROD_METHOD("RaiseParts", LvlAlignment_RaiseParts, "System.Void", "", api);
    VO2ROD_METHOD("CloseView", LvlAlignment_CloseView, "System.Void", "", api);
    VO2ROD_METHOD("StartFinale", LvlAlignment_StartFinale, "System.Void", "", api);
    VO2ROD_METHOD("FinaleShow", LvlAlignment_FinaleShow, "System.Void", "", api);
    VO2ROD_METHOD("FinaleSwitch", LvlAlignment_FinaleSwitch, "System.Void", "", api);
VO2ROD_CLASS_END()
