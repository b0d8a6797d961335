/*
 * Draws a list of 0 or 1 answers, shows each as a split of the items into a group of five and a
 * group of two, and compares the player's stored choice with it. The progress value ties this
 * together: it is the index of the current answer and the number shown on the progress animator. A
 * choice is only recorded when made; Evaluate judges it for the earlier rounds and FinalCheck for
 * the last. Answers must be drawn before a round is shown or judged.
 */
#include "Game/LvlMajorityRounds.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TweenStarter.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Random.h"

namespace
{
#define MAJORITY_LITERALS(X)                                                                                           \
    X(kChoiceTween, "choice tween id", "MajorityChoice")                                                              \
    X(kItemTweenOne, "item tween id one", "MajorityRunA")                                                             \
    X(kItemTweenTwo, "item tween id two", "MajorityRunB")                                                             \
    X(kResetTween, "reset tween id", "MajorityReset")                                                                 \
    X(kDirectionOne, "direction-one tween id", "MajorityLeft")                                                        \
    X(kDirectionZero, "direction-zero tween id", "MajorityRight")                                                     \
    X(kChoiceOneTrigger, "choice-one trigger", "ChoseOne")                                                            \
    X(kChoiceZeroTrigger, "choice-zero trigger", "ChoseZero")                                                         \
    X(kWrongTrigger, "wrong trigger", "Wrong")                                                                        \
    X(kProgressParameter, "progress parameter", "Progress")                                                           \
    X(kResetSound, "reset sound", "MajorityBack")                                                                     \
    X(kRightSound, "right sound", "MajorityRight1")                                                                   \
    X(kFinalSound, "final sound", "MajorityWin")
enum MajorityLiteral { MAJORITY_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {MAJORITY_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlMajorityRounds", kRows);
// Index of the last of four answers, counted from 0, so it is also the number of right answers
// needed to reach the final check.
const int32_t kFinalRound = 3;
const float kItemHomeSeconds = 0.25f;
// Must equal the name under which NewRound is registered below, since the handler is added and
// removed by name.
const char kStartHandler[] = "NewRound";

// The round must lie from 0 to rounds - 1, and NewAnswers must have filled the array.
int32_t Answer(Game_LvlMajorityRounds* self, int32_t round)
{
    return ArrayItem<int32_t>(self->answers, round);
}

void SetProgress(Game_LvlMajorityRounds* self)
{
    Animator_SetInteger(Need(self->progressAnimator), LiteralString(g_Literals, kProgressParameter), self->progress);
}

// Records the choice without judging it, so a second choice made before the judgement replaces the
// first.
void Choose(Game_LvlMajorityRounds* self, int32_t choice, size_t trigger)
{
    SetActive(self->choicePanel, true);
    self->choice = choice;
    SetLevelTrigger(self->choiceAnimator, g_Literals, trigger);
    PlayTweensById(g_Literals, kChoiceTween);
}

// The group holds indices into itemTweens, not tweens. Giving the whole group one id makes its
// items run the same way.
void RestartGroup(Game_LvlMajorityRounds* self, ManagedList<int32_t>* group, size_t id)
{
    for (int32_t i = 0; i < List_get_Count(Need(group)); ++i)
        TweenAnimation_DORestartById(Need(ArrayItem<Tweens_TweenAnimation*>(self->itemTweens, List_get_Item(group, i))),
                                     LiteralString(g_Literals, id));
}

void LvlMajorityRounds_ctor(Game_LvlMajorityRounds* self)
{
    self->rounds = 4;
    // The lists are created once; SplitItems clears and refills them for each round.
    self->groupOfFive = List_New<int32_t>();
    self->groupOfTwo = List_New<int32_t>();
}

// What the level's start runs: answers drawn and the first round shown.
void LvlMajorityRounds_NewRound(Game_LvlMajorityRounds* self)
{
    // The order matters, because ShowRound reads the answers drawn here. Progress is left as it
    // is.
    LvlMajorityRounds_NewAnswers(self);
    LvlMajorityRounds_ShowRound(self);
}

void LvlMajorityRounds_OnEnable(Game_LvlMajorityRounds* self)
{
    // OnDisable removes the handler by the same name, so the two calls stay paired.
    AddStartHandler(&self->base, kStartHandler);
}

void LvlMajorityRounds_OnDisable(Game_LvlMajorityRounds* self)
{
    RemoveStartHandler(&self->base, kStartHandler);
}
} // namespace

void LvlMajorityRounds_ChooseOne(Game_LvlMajorityRounds* self)
{
    // 1 is right when the group of five ran with the direction-one tween, as ShowRound sets it up.
    Choose(self, 1, kChoiceOneTrigger);
}

void LvlMajorityRounds_ChooseZero(Game_LvlMajorityRounds* self)
{
    Choose(self, 0, kChoiceZeroTrigger);
}

void LvlMajorityRounds_ResetItems(Game_LvlMajorityRounds* self)
{
    PlayLevelSound(g_Literals, kResetSound);
    // The item tweens are paused before the move home, as one still running could compete with it.
    // The target is the local origin, so each item returns to its own parent's position.
    PauseTweensById(g_Literals, kItemTweenOne);
    PauseTweensById(g_Literals, kItemTweenTwo);
    const int32_t count = scripting_array_length32(Need(self->items));
    for (int32_t i = 0; i < count; ++i)
        Tweens_LocalMove(TransformOf(ArrayItem<TweenStarter*>(self->items, i)), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f},
                         kItemHomeSeconds);
    // Played forward here; FinalCheck runs the same id backwards when it does not succeed.
    PlayTweensForwardById(g_Literals, kResetTween);
}

void LvlMajorityRounds_FinalCheck(Game_LvlMajorityRounds* self)
{
    // Progress is tested first, so below 3 the answer is not read and the call goes straight to
    // running the reset back.
    if (self->progress == kFinalRound && Answer(self, kFinalRound) == self->choice)
    {
        TweenAnimation_DOPlay(Need(self->finalTween));
        // Progress goes from 3 to 4, so a repeated call fails the test above and does not play the
        // win again. Evaluate also returns early at this value.
        self->progress = kFinalRound + 1;
        SetProgress(self);
        PlayLevelSound(g_Literals, kFinalSound);
        return;
    }
    // A wrong last answer keeps the progress: only the reset runs back.
    PlayTweensBackwardsById(g_Literals, kResetTween);
}

void LvlMajorityRounds_Evaluate(Game_LvlMajorityRounds* self)
{
    // Only rounds 1 to 3 are judged here; the last round's answer is the final check's. Judging it
    // here read past the answers (and left the level stuck past its last round).
    if (self->progress >= kFinalRound)
        return;
    // With answers 1, 0, 0, 1, progress 1 and choice 0, the answer is right: progress becomes 2
    // and ShowRound goes on with the third answer.
    if (Answer(self, self->progress) == self->choice)
    {
        ++self->progress;
        SetProgress(self);
        PlayLevelSound(g_Literals, kRightSound);
    }
    else
    {
        // Reset before ShowRound below, so that the new answers are shown from their first entry.
        self->progress = 0;
        SetLevelTrigger(self->progressAnimator, g_Literals, kWrongTrigger);
        LvlMajorityRounds_NewAnswers(self);
    }
    // Both outcomes end here. Progress is at most 3 by now, which is still a valid index with four
    // answers.
    LvlMajorityRounds_ShowRound(self);
}

void LvlMajorityRounds_NewAnswers(Game_LvlMajorityRounds* self)
{
    self->answers = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t),
                                        static_cast<uintptr_t>(self->rounds));
    // The upper bound for integers is exclusive, so each draw gives 0 or 1.
    for (int32_t i = 0; i < self->rounds; ++i)
        ArrayItem<int32_t>(self->answers, i) = Random_Range(0, 2);
}

void LvlMajorityRounds_ShowRound(Game_LvlMajorityRounds* self)
{
    // The groups must be refilled before the tweens restart, or the previous round's split would
    // run again.
    LvlMajorityRounds_SplitItems(self);
    const int32_t answer = Answer(self, self->progress);
    // The answer is the way of the larger group: for 1, five items take direction one and two take
    // direction zero; for 0 the ways are swapped.
    if (answer == 1)
    {
        RestartGroup(self, self->groupOfFive, kDirectionOne);
        RestartGroup(self, self->groupOfTwo, kDirectionZero);
    }
    else if (answer == 0)
    {
        RestartGroup(self, self->groupOfFive, kDirectionZero);
        RestartGroup(self, self->groupOfTwo, kDirectionOne);
    }
}

void LvlMajorityRounds_SplitItems(Game_LvlMajorityRounds* self)
{
    // The pool starts with one index per item and each draw takes one out. If 4, 0, 6, 2 and 5 are
    // drawn, 1 and 3 are left for the smaller group, so no item is in both.
    ManagedList<int32_t>* pool = IndexList(kMajorityItemCount);
    // The lists are kept between rounds; without clearing, the old indices would stay beside the
    // new ones.
    List_Clear(Need(self->groupOfFive));
    List_Clear(Need(self->groupOfTwo));
    for (int32_t i = 0; i < kMajorityLargerGroup; ++i)
        List_Add(self->groupOfFive, DrawWithoutRepeat(pool));
    for (int32_t i = 0; i < List_get_Count(pool); ++i)
        List_Add(self->groupOfTwo, List_get_Item(pool, i));
}

void LvlMajorityRounds_PlayFinal(Game_LvlMajorityRounds* self)
{
    // Plays the tween alone: unlike FinalCheck, it checks no answer and leaves progress unchanged.
    TweenAnimation_DOPlay(Need(self->finalTween));
}

void LvlMajorityRounds_HidePanel(Game_LvlMajorityRounds* self)
{
    // Undoes the showing done by Choose but keeps the stored choice, so it can still be judged
    // afterwards.
    SetActive(self->choicePanel, false);
}

VO2ROD_CLASS_BEGIN(Game_LvlMajorityRounds, VUZ_GAME_IMAGE, "", "LvlMajorityRounds",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    // Sets the length of the answers, while kFinalRound is fixed. Below 4 there would be no entry
    // for the final check to read.
    VO2ROD_FIELD(rounds, "System.Int32", pub);
    VO2ROD_FIELD(answers, "System.Int32[]", pub);
    VO2ROD_FIELD(choicePanel, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(choiceAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(progressAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(items, "TweenStarter[]", pub);
    VO2ROD_FIELD(itemTweens, "Tweens.TweenAnimation[]", pub);
    VO2ROD_FIELD(finalTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(progress, "System.Int32", own);
    VO2ROD_FIELD(groupOfFive, "System.Collections.Generic.List`1<System.Int32>", own);
    VO2ROD_FIELD(groupOfTwo, "System.Collections.Generic.List`1<System.Int32>", own);
    VO2ROD_FIELD(choice, "System.Int32", own);
    VO2ROD_FIELD(idTweens, "Tweens.TweenAnimation", pub);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlMajorityRounds_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnEnable", LvlMajorityRounds_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", LvlMajorityRounds_OnDisable, "System.Void", "", kMethodAttrPrivate);
    // Private, yet reached by name through the start handler, so renaming it means changing
    // kStartHandler too.
    VO2ROD_METHOD("NewRound", LvlMajorityRounds_NewRound, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ChooseOne", LvlMajorityRounds_ChooseOne, "System.Void", "", api);
    VO2ROD_METHOD("ChooseZero", LvlMajorityRounds_ChooseZero, "System.Void", "", api);
    VO2ROD_METHOD("ResetItems", LvlMajorityRounds_ResetItems, "System.Void", "", api);
    VO2ROD_METHOD("FinalCheck", LvlMajorityRounds_FinalCheck, "System.Void", "", api);
    VO2ROD_METHOD("Evaluate", LvlMajorityRounds_Evaluate, "System.Void", "", api);
    VO2ROD_METHOD("NewAnswers", LvlMajorityRounds_NewAnswers, "System.Void", "", api);
    VO2ROD_METHOD("ShowRound", LvlMajorityRounds_ShowRound, "System.Void", "", api);
    VO2ROD_METHOD("SplitItems", LvlMajorityRounds_SplitItems, "System.Void", "", api);
    VO2ROD_METHOD("PlayFinal", LvlMajorityRounds_PlayFinal, "System.Void", "", api);
    VO2ROD_METHOD("HidePanel", LvlMajorityRounds_HidePanel, "System.Void", "", api);
VO2ROD_CLASS_END()
