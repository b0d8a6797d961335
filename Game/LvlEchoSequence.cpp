/*
 * Plays a sequence of animal calls as a demo and waits for the player to repeat it, over several
 * rounds. PlayDemo starts DemoStep, which schedules itself until the sequence is used up and then
 * opens input. OnInput feeds a sliding window that CheckEntered compares with the expected
 * triggers; a match moves an object, and the end of that move calls RoundDone, which loads the
 * next round or clears the level. Update replays the demo when the player stays idle too long.
 */
#include "Game/LvlEchoSequence.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/Log.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// The animal rows must stay consecutive and in this order, because BuildTriggers reaches them as
// kAnimal1 plus the value from the round's list.
#define ECHO_LITERALS(X)                                                                                               \
    X(kAnimal1, "animal trigger 1", "Frog")                                                                           \
    X(kAnimal2, "animal trigger 2", "Duck")                                                                           \
    X(kAnimal3, "animal trigger 3", "Cow")                                                                            \
    X(kAnimal4, "animal trigger 4", "Sheep")                                                                          \
    X(kAnimal5, "animal trigger 5", "Cat")                                                                            \
    X(kCallSound, "call sound", "EchoCall")                                                                           \
    X(kRoundSound, "round sound", "EchoRound")                                                                        \
    X(kErrorPrefix, "error prefix", "LvlEchoSequence: round ")                                                        \
    X(kErrorSuffix, "error suffix", " has no sequence")
enum EchoLiteral { ECHO_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {ECHO_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlEchoSequence", kRows);
const int32_t kAnimalCount = 5;
const float kMoveSeconds = 1.5f;
// After the last round nothing replays the demo again.
const float kNoMoreReplays = 999999.0f;

// The demo and the player's input share this call sound.
void PlayCall()
{
    PlayLevelSound(g_Literals, kCallSound, 1.0f, 0.0f, 1.083f);
}

// Null counts as empty, because BuildTriggers returns null for a round without values and
// LoadRound stores that in expected.
int32_t Count(ManagedList<ScriptingString*>* list)
{
    return list != nullptr ? List_get_Count(list) : 0;
}

void LvlEchoSequence_ctor(Game_LvlEchoSequence* self)
{
    self->idleTimeout = 10.0f;
    self->stepGap = 0.367f;
    self->round = 1;
    // An empty list, not a filled one, so that EnsureRound sees a count of 0 and loads round 1 on
    // the first demo.
    self->expected = List_New<ScriptingString*>();
    self->entered = List_New<ScriptingString*>();
}

// One step of the demo: the next call, then a gap; after the last gap the player's turn.
void LvlEchoSequence_DemoStep(Game_LvlEchoSequence* self)
{
    // With two calls and a gap of 0.367 s, they sound at about 0 and 0.367 s and the player's turn
    // starts at about 0.734 s.
    if (self->demoStep < Count(self->expected))
    {
        Animator_SetTrigger(Need(self->animator), List_get_Item(self->expected, self->demoStep++));
        PlayCall();
        RunAfter(&self->base.base, self->stepGap, "DemoStep");
        return;
    }
    // This also starts the idle clock, as Update does nothing while the flag is false.
    self->awaitingInput = true;
    SetActive(self->inputBlocker, false);
}
} // namespace

ManagedList<ScriptingString*>* LvlEchoSequence_BuildTriggers(Game_LvlEchoSequence* self, ManagedList<int32_t>* values)
{
    if (List_get_Count(Need(values)) == 0)
    {
        LogErrorLine(std::string(g_Literals.Text(kErrorPrefix)) + std::to_string(self->round) +
                     g_Literals.Text(kErrorSuffix));
        return nullptr;
    }
    ManagedList<ScriptingString*>* triggers = List_New<ScriptingString*>();
    for (int32_t i = 0; i < List_get_Count(values); ++i)
    {
        const int32_t value = List_get_Item(values, i);
        // Values outside 0 to 4 are dropped without a message: {0, 2, 7} gives Frog and Cow, a
        // sequence of two.
        if (value >= 0 && value < kAnimalCount)
            List_Add(triggers, LiteralString(g_Literals, kAnimal1 + static_cast<size_t>(value)));
    }
    return triggers;
}

void LvlEchoSequence_LoadRound(Game_LvlEchoSequence* self)
{
    // Rounds count from 1 and the array from 0. The range test keeps the index valid as long as
    // kEchoLastRound is at most 3; for a round outside the range, expected stays as it was.
    ManagedList<int32_t>* const rounds[] = {self->roundOne, self->roundTwo, self->roundThree};
    if (self->round >= 1 && self->round <= kEchoLastRound)
        self->expected = LvlEchoSequence_BuildTriggers(self, rounds[self->round - 1]);
}

void LvlEchoSequence_EnsureRound(Game_LvlEchoSequence* self)
{
    // A sequence that is already loaded is kept, so a replay does not build it again.
    if (Count(self->expected) == 0)
        LvlEchoSequence_LoadRound(self);
}

void LvlEchoSequence_PlayDemo(Game_LvlEchoSequence* self)
{
    LvlEchoSequence_EnsureRound(self);
    // Coroutines still running on this behaviour end before the demo restarts from its first call.
    MonoBehaviour_StopAllCoroutines(&self->base.base);
    self->demoStep = 0;
    LvlEchoSequence_DemoStep(self);
}

void LvlEchoSequence_Update(Game_LvlEchoSequence* self)
{
    if (!self->awaitingInput)
        return;
    self->idleTimer += Time_get_deltaTime();
    if (self->idleTimer > self->idleTimeout)
    {
        // Cleared before PlayDemo, because with an empty sequence DemoStep sets it back to true at
        // once, and clearing it afterwards would stop the idle clock.
        self->awaitingInput = false;
        LvlEchoSequence_PlayDemo(self);
        self->idleTimer = 0.0f;
    }
}

void LvlEchoSequence_OnInput(Game_LvlEchoSequence* self, ScriptingString* trigger)
{
    // Any input, right or wrong, puts off the replay of the demo.
    self->idleTimer = 0.0f;
    PlayCall();
    Animator_SetTrigger(Need(self->animator), trigger);
    ManagedList<ScriptingString*>* entered = Need(self->entered);
    if (List_get_Count(entered) == 0)
    {
        List_Add(entered, trigger);
        return;
    }
    // A wrong input needs no reset. With A B C expected and X A B C entered, the window X A B
    // fails; then C makes four entries, X drops out and A B C matches.
    List_Add(entered, trigger);
    // A full window slides: the oldest input drops out.
    if (List_get_Count(entered) > Count(self->expected))
        List_RemoveAt(entered, 0);
    LvlEchoSequence_CheckEntered(self);
}

void LvlEchoSequence_CheckEntered(Game_LvlEchoSequence* self)
{
    const int32_t count = Count(self->expected);
    // While the window is shorter than the sequence there is nothing to decide yet.
    if (List_get_Count(Need(self->entered)) != count)
        return;
    // Compares the text in order, so the same animals in another order do not match.
    for (int32_t i = 0; i < count; ++i)
        if (!StringEquals(List_get_Item(self->entered, i), List_get_Item(self->expected, i)))
            return;
    // Goes up before the move starts and comes down in RoundDone, except after the last round,
    // where it stays up.
    SetActive(self->inputBlocker, true);
    // The round number is still the one just solved, so round 1 moves to element 0; RoundDone
    // raises it only when the move completes.
    Tweens_LocalMove(Need(self->mover), ArrayItem<VuruzEngine_Vector3>(self->roundPositions, self->round - 1), kMoveSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "RoundDone")));
    PlayLevelSound(g_Literals, kRoundSound);
}

void LvlEchoSequence_RoundDone(Game_LvlEchoSequence* self)
{
    self->idleTimer = 0.0f;
    if (self->round == kEchoLastRound)
    {
        LevelSceneController_ClearLevelNow(&self->base);
        self->idleTimeout = kNoMoreReplays;
        return;
    }
    // The order matters: LoadRound picks its list by the new round number. Nothing here plays the
    // new demo; that takes a PlayDemo call or the idle timeout in Update.
    ++self->round;
    LvlEchoSequence_LoadRound(self);
    // Inputs left from the solved round would otherwise count towards the new window.
    List_Clear(Need(self->entered));
    SetActive(self->inputBlocker, false);
}

void LvlEchoSequence_PlayOnce(Game_LvlEchoSequence* self)
{
    // The flag is not reset in this class, so later calls do nothing.
    if (self->oneShotPlayed)
        return;
    self->oneShotPlayed = true;
    TweenAnimation_DORestart(Need(self->oneShotTween));
}

void LvlEchoSequence_SwapObjects(Game_LvlEchoSequence* self)
{
    SetActive(self->beforeObject, false);
    SetActive(self->afterObject, true);
}

void LvlEchoSequence_ResetIdle(Game_LvlEchoSequence* self)
{
    // Restarts the wait for a replay without counting as an input.
    self->idleTimer = 0.0f;
}

VO2ROD_CLASS_BEGIN(Game_LvlEchoSequence, VUZ_GAME_IMAGE, "", "LvlEchoSequence", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(idleTimeout, "System.Single", pub);
    VO2ROD_FIELD(stepGap, "System.Single", pub);
    VO2ROD_FIELD(mover, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(inputBlocker, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(roundPositions, "VuruzEngine.Vector3[]", pub);
    VO2ROD_FIELD(roundOne, "System.Collections.Generic.List`1<System.Int32>", pub);
    VO2ROD_FIELD(roundTwo, "System.Collections.Generic.List`1<System.Int32>", pub);
    VO2ROD_FIELD(roundThree, "System.Collections.Generic.List`1<System.Int32>", pub);
    VO2ROD_FIELD(beforeObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(afterObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(oneShotTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(oneShotPlayed, "System.Boolean", own);
    VO2ROD_FIELD(round, "System.Int32", own);
    VO2ROD_FIELD(idleTimer, "System.Single", own);
    VO2ROD_FIELD(awaitingInput, "System.Boolean", own);
    VO2ROD_FIELD(expected, "System.Collections.Generic.List`1<System.String>", own);
    VO2ROD_FIELD(entered, "System.Collections.Generic.List`1<System.String>", own);
    VO2ROD_FIELD(demoStep, "System.Int32", own);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlEchoSequence_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", LvlEchoSequence_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("LoadRound", LvlEchoSequence_LoadRound, "System.Void", "", api);
    VO2ROD_METHOD("EnsureRound", LvlEchoSequence_EnsureRound, "System.Void", "", api);
    VO2ROD_METHOD("PlayDemo", LvlEchoSequence_PlayDemo, "System.Void", "", api);
    VO2ROD_METHOD("OnInput", LvlEchoSequence_OnInput, "System.Void", "System.String", api);
    VO2ROD_METHOD("CheckEntered", LvlEchoSequence_CheckEntered, "System.Void", "", api);
    // CheckEntered hands this name to the move's completion callback, so both strings must agree.
    VO2ROD_METHOD("RoundDone", LvlEchoSequence_RoundDone, "System.Void", "", api);
    VO2ROD_METHOD("PlayOnce", LvlEchoSequence_PlayOnce, "System.Void", "", api);
    VO2ROD_METHOD("SwapObjects", LvlEchoSequence_SwapObjects, "System.Void", "", api);
    VO2ROD_METHOD("ResetIdle", LvlEchoSequence_ResetIdle, "System.Void", "", api);
    // RunAfter finds the step by this name; if it were renamed here alone, the demo would not get
    // past its first call.
    VO2ROD_METHOD("DemoStep", LvlEchoSequence_DemoStep, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
