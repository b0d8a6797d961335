/*
 * Counts taps and, at the fifth, schedules a named step a second later. By its registered name
 * that step is NextView, which advances the view index and restarts the transition. The objects
 * are swapped only in ApplyView, so it must run after NextView has set the index. The tap methods
 * share the count and the view methods share the index; neither is reset here.
 */
#include "Game/LvlFiveTaps.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_FIVE_TAPS_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlFiveTapsLiterals;
} // namespace

LevelLiteralTable g_LvlFiveTapsLiterals("LvlFiveTaps", kRows);

void LvlFiveTaps_Tap(Game_LvlFiveTaps* self)
{
    // The feedback stays on until AfterTap or SetFeedback turns it off.
    SetActive(Need(self->feedback), true);
    ++self->count;
    Animator_SetInteger(Need(self->animator), LiteralString(kTexts, kFiveTapsCountParameter), self->count);
}

void LvlFiveTaps_AfterTap(Game_LvlFiveTaps* self)
{
    // Counts 1 to 4 only hide the feedback. At 5 it stays shown and the delayed step is scheduled.
    if (self->count < kFiveTapsTaps)
    {
        SetActive(Need(self->feedback), false);
        return;
    }
    // On the bootstrap, as the level's other delayed steps: the scene may stop the script's routines.
    RunDelayed(reinterpret_cast<ScriptingObject*>(self), kTexts.Text(kFiveTapsAfterLastTap), kFiveTapsNextDelay);
}

void LvlFiveTaps_NextView(Game_LvlFiveTaps* self)
{
    // Advanced before the transition restarts, because ApplyView reads the new index: 0 becomes 1,
    // and ApplyView then swaps viewA for viewB.
    ++self->view;
    LvlFiveTaps_ShowFeedback(self);
}

void LvlFiveTaps_ShowFeedback(Game_LvlFiveTaps* self)
{
    SetActive(Need(self->feedback), true);
    TweenAnimation_DORestart(Need(self->transition));
}

// No guard: a transition that ends twice applies the same view twice, which changes nothing more.
void LvlFiveTaps_ApplyView(Game_LvlFiveTaps* self)
{
    // Each branch switches one neighbouring pair, so view 2 relies on view 1 having already hidden
    // viewA. Other values change nothing.
    if (self->view == 2)
    {
        SetActive(Need(self->viewB), false);
        SetActive(Need(self->viewC), true);
    }
    else if (self->view == 1)
    {
        SetActive(Need(self->viewA), false);
        SetActive(Need(self->viewB), true);
    }
}

void LvlFiveTaps_SetFeedback(Game_LvlFiveTaps* self, bool shown)
{
    SetActive(Need(self->feedback), shown);
}

VO2ROD_CLASS_BEGIN(Game_LvlFiveTaps, VUZ_GAME_IMAGE, "", "LvlFiveTaps", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(viewA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(viewB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(viewC, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(feedback, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(transition, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(view, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Tap", LvlFiveTaps_Tap, "System.Void", "", api);
    VO2ROD_METHOD("AfterTap", LvlFiveTaps_AfterTap, "System.Void", "", api);
    // The literal for the step after the last tap holds this name, so the two must change
    // together.
    VO2ROD_METHOD("NextView", LvlFiveTaps_NextView, "System.Void", "", api);
    VO2ROD_METHOD("ShowFeedback", LvlFiveTaps_ShowFeedback, "System.Void", "", api);
    VO2ROD_METHOD("ApplyView", LvlFiveTaps_ApplyView, "System.Void", "", api);
    VO2ROD_METHOD("SetFeedback", LvlFiveTaps_SetFeedback, "System.Void", "System.Boolean", api);
VO2ROD_CLASS_END()
