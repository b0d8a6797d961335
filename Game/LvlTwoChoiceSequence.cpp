/*
 * Checks a series of two-way choices against a stored list, one entry at a time. ViewUp and
 * ViewDown step the view and ApplyView then shows the matching objects, restarting the walk when
 * it returns to view 1. ChooseA and ChooseB record 0 or 1 and lock both buttons; Evaluate compares
 * that value with the entry at progress and either moves on, clears the level or starts over.
 * EnableButtons has to follow before the buttons can give the next choice. The active marker shows
 * how far progress has come.
 */
#include "Game/LvlTwoChoiceSequence.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The ids and the rows are both expanded from this list, which keeps their order the same.
#define TWO_CHOICE_LITERALS(X)                                                                                         \
    X(kChoiceSound, "choice sound", "ForkChoice")                                                                     \
    X(kDoneSound, "done sound", "ForkDone")                                                                           \
    X(kTapSound, "tap sound", "ForkTap")
enum TwoChoiceLiteral { TWO_CHOICE_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {TWO_CHOICE_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlTwoChoiceSequence", kRows);
const int32_t kSwapTap = 6;

VuruzEngine_GameObject* Marker(Game_LvlTwoChoiceSequence* self, int32_t i)
{
    return ArrayItem<VuruzEngine_GameObject*>(self->markers, i);
}

// Shared by both buttons: records the choice and sends the pointer to its place, but does not
// judge it. That is left to Evaluate, so the pointer can be seen to move first.
void Choose(Game_LvlTwoChoiceSequence* self, int32_t choice, VuruzEngine_Vector3 at)
{
    PlayLevelSound(g_Literals, kChoiceSound);
    self->choice = choice;
    Transform_set_position(Need(self->pointer), at);
    TweenAnimation_DOPlayForward(Need(self->pointerTween));
    // Both buttons go off, not just the one used, so the other cannot overwrite choice before
    // Evaluate has read it.
    SetEnabled(self->buttonA, false);
    SetEnabled(self->buttonB, false);
}

void LvlTwoChoiceSequence_ctor(Game_LvlTwoChoiceSequence* self)
{
    // Managed fields start at zero, which suits progress, tapCount and viewGuard, but ApplyView
    // knows only views 1 and 2.
    self->view = 1;
}
} // namespace

// StepView gets the addresses of view and viewGuard because both belong to this object and
// ApplyView uses them afterwards.
void LvlTwoChoiceSequence_ViewUp(Game_LvlTwoChoiceSequence* self)
{
    StepView(&self->view, &self->viewGuard, 1, self->viewTransition);
}

void LvlTwoChoiceSequence_ViewDown(Game_LvlTwoChoiceSequence* self)
{
    StepView(&self->view, &self->viewGuard, -1, self->viewTransition);
}

// Puts the current view on screen. View 2 shows viewB alone; view 1 shows viewA and viewC and
// drops any progress. Another value of view changes no objects.
void LvlTwoChoiceSequence_ApplyView(Game_LvlTwoChoiceSequence* self)
{
    // Released for every value of view, before the objects are switched, so that the next step is
    // not held back by this one.
    self->viewGuard = false;
    if (self->view == 2)
    {
        SetActive(self->viewC, false);
        SetActive(self->viewA, false);
        SetActive(self->viewB, true);
    }
    else if (self->view == 1)
    {
        // Leaving for view 1 in the middle of a walk therefore costs the choices made so far.
        LvlTwoChoiceSequence_ResetProgress(self);
        SetActive(self->viewC, true);
        SetActive(self->viewA, true);
        SetActive(self->viewB, false);
    }
}

void LvlTwoChoiceSequence_ChooseA(Game_LvlTwoChoiceSequence* self)
{
    Choose(self, 0, self->positionA);
}

void LvlTwoChoiceSequence_ChooseB(Game_LvlTwoChoiceSequence* self)
{
    Choose(self, 1, self->positionB);
}

// Judges the stored choice. With expected 1, 0, 1 and progress 1, choice 0 moves on to progress 2,
// while choice 1 goes back to progress 0. An empty expected array raises IndexOutOfRangeException
// at the first comparison.
void LvlTwoChoiceSequence_Evaluate(Game_LvlTwoChoiceSequence* self)
{
    if (ArrayItem<int32_t>(self->expected, self->progress) == self->choice)
    {
        // True on the last entry: for three entries, at progress 2. The level then clears after 2
        // seconds, and the marker step below still runs.
        if (self->progress == scripting_array_length32(self->expected) - 1)
        {
            SetActive(self->viewB, false);
            PlayLevelSound(g_Literals, kDoneSound);
            LevelSceneController_ClearLevelAfter(&self->base, kTwoChoiceClearSeconds);
        }
        SetActive(Marker(self, self->progress), false);
        ++self->progress;
        // After the last of three entries progress is 3, so a fourth marker must exist. Progress
        // then lies past the end of expected, and another Evaluate raises unless ResetProgress
        // comes first.
        SetActive(Marker(self, self->progress), true);
    }
    else
    {
        LvlTwoChoiceSequence_ResetProgress(self);
    }
    // Done after right and wrong choices alike, so the pointer is ready for the next one. The
    // buttons stay locked here.
    Transform_set_position(Need(self->pointer), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    TweenAnimation_DOPlayBackwards(Need(self->pointerTween));
}

// Back to the first entry with only the first marker shown. Every marker is switched off, so it
// works from any progress. The array needs at least one element, or the last line raises.
void LvlTwoChoiceSequence_ResetProgress(Game_LvlTwoChoiceSequence* self)
{
    self->progress = 0;
    const int32_t count = scripting_array_length32(Need(self->markers));
    for (int32_t i = 0; i < count; ++i)
        SetActive(Marker(self, i), false);
    SetActive(Marker(self, 0), true);
}

// The counterpart of the lock in Choose; it should run after Evaluate, or a new choice could
// replace the one not yet judged.
void LvlTwoChoiceSequence_EnableButtons(Game_LvlTwoChoiceSequence* self)
{
    SetEnabled(self->buttonA, true);
    SetEnabled(self->buttonB, true);
}

void LvlTwoChoiceSequence_CountTap(Game_LvlTwoChoiceSequence* self)
{
    // Compared for equality, so the swap and its sound happen on the sixth tap only: taps 1 to 5
    // and 7 onwards just count.
    if (++self->tapCount != kSwapTap)
        return;
    SetActive(self->swapShown, true);
    SetActive(self->swapHidden, false);
    PlayLevelSound(g_Literals, kTapSound);
}

VO2ROD_CLASS_BEGIN(Game_LvlTwoChoiceSequence, VUZ_GAME_IMAGE, "", "LvlTwoChoiceSequence",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    VO2ROD_FIELD(viewA, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(viewB, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(viewC, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(viewTransition, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(swapShown, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(swapHidden, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(pointer, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(pointerTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(positionA, "VuruzEngine.Vector3", pub);
    VO2ROD_FIELD(positionB, "VuruzEngine.Vector3", pub);
    VO2ROD_FIELD(buttonA, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(buttonB, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(expected, "System.Int32[]", pub);
    VO2ROD_FIELD(markers, "VuruzEngine.GameObject[]", pub);
    // From here on the fields are private run-time state, kept by the methods and not set up from
    // outside.
    VO2ROD_FIELD(progress, "System.Int32", own);
    VO2ROD_FIELD(choice, "System.Int32", own);
    VO2ROD_FIELD(view, "System.Int32", own);
    VO2ROD_FIELD(tapCount, "System.Int32", own);
    VO2ROD_FIELD(viewGuard, "System.Boolean", own);
    const uint32_t api = kMethodAttrPublic;
    // Registered under the runtime's constructor name, so view is 1 before another method runs.
    VO2ROD_METHOD(".ctor", LvlTwoChoiceSequence_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("ViewUp", LvlTwoChoiceSequence_ViewUp, "System.Void", "", api);
    VO2ROD_METHOD("ViewDown", LvlTwoChoiceSequence_ViewDown, "System.Void", "", api);
    VO2ROD_METHOD("ApplyView", LvlTwoChoiceSequence_ApplyView, "System.Void", "", api);
    VO2ROD_METHOD("ChooseA", LvlTwoChoiceSequence_ChooseA, "System.Void", "", api);
    VO2ROD_METHOD("ChooseB", LvlTwoChoiceSequence_ChooseB, "System.Void", "", api);
    VO2ROD_METHOD("Evaluate", LvlTwoChoiceSequence_Evaluate, "System.Void", "", api);
    VO2ROD_METHOD("ResetProgress", LvlTwoChoiceSequence_ResetProgress, "System.Void", "", api);
    VO2ROD_METHOD("EnableButtons", LvlTwoChoiceSequence_EnableButtons, "System.Void", "", api);
    VO2ROD_METHOD("CountTap", LvlTwoChoiceSequence_CountTap, "System.Void", "", api);
VO2ROD_CLASS_END()
