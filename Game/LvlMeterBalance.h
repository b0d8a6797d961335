/*
 * Holds the state, literals and timings of the meter level. The actions write the meter and the
 * use counts, and the delayed check reads them back, so both live in the scripting object between
 * calls. One macro list yields the literal ids here and the table rows in the source, and the code
 * reaches neighbouring literals by adding a band number to an id.
 */
#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelManager.h"
#include "Game/LevelSceneController.h"
#include "Game/SpineSkinSwitch.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// LvlMeterBalance: a creature's meter raised by action A and lowered by B and C, each with a few
// uses. The meter must pass 100 exactly on the eleventh A; passing it on any other count fails, and
// only a retry (a reload of the scene) leads on.
struct Game_LvlMeterBalance
{
    // Has to stay first: the code casts the whole object to ScriptingObject* and hands on the
    // MonoBehaviour inside this base.
    Game_LevelSceneController base;
    Game_LevelManager* levelManager;
    SpineSkinSwitch* look;
    VuruzEngine_Animator* animator;
    // Not clamped at either end. Above 100 it ends the attempt at the next
    // LvlMeterBalance_Evaluate.
    float meter;
    int32_t gain;
    // Subtracted from the second B on; the first B takes a fifth of the meter instead. lossC works
    // the same way for C.
    int32_t lossB;
    int32_t lossC;
    // Seconds from the action to its sound. The constructor gives it no value, unlike gain and the
    // losses.
    float soundDelay;
    VuruzEngine_SpriteRenderer* counterA;
    VuruzEngine_SpriteRenderer* counterB;
    VuruzEngine_SpriteRenderer* counterC;
    // Sprite[]: one sprite per use; the lengths are the numbers of uses.
    ScriptingArray* spritesA;
    ScriptingArray* spritesB;
    // C's button stays off when one use is left, so three sprites give two uses.
    ScriptingArray* spritesC;
    VuruzEngine_Behaviour* buttonA;
    VuruzEngine_Behaviour* buttonB;
    VuruzEngine_Behaviour* buttonC;
    VuruzEngine_Behaviour* retryButton;
    // Uses so far, and at the same time the index of the counter sprite to show.
    int32_t usesA;
    int32_t usesB;
    int32_t usesC;
};
VO2ROD_DECLARE_CLASS(Game_LvlMeterBalance);

// The action states go by action (A, B, C) and then by the meter's band (high, middle, low).
#define LVL_METER_BALANCE_LITERALS(X)                                                                             \
    X(kMeterStateAHigh, "A state, high band", "RaiseHigh")                                                       \
    X(kMeterStateAMiddle, "A state, middle band", "RaiseMiddle")                                                 \
    X(kMeterStateALow, "A state, low band", "RaiseLow")                                                          \
    X(kMeterStateBHigh, "B state, high band", "LowerHigh")                                                       \
    X(kMeterStateBMiddle, "B state, middle band", "LowerMiddle")                                                 \
    X(kMeterStateBLow, "B state, low band", "LowerLow")                                                          \
    X(kMeterStateCHigh, "C state, high band", "DrainHigh")                                                       \
    X(kMeterStateCMiddle, "C state, middle band", "DrainMiddle")                                                 \
    X(kMeterStateCLow, "C state, low band", "DrainLow")                                                          \
    X(kMeterParameter, "meter parameter", "Meter")                                                               \
    X(kMeterWinParameter, "win parameter", "Win")                                                                \
    X(kMeterFailState, "fail state", "Burst")                                                                    \
    X(kMeterFailLook, "fail look", "burst")                                                                      \
    X(kMeterHighLook, "high band look", "full")                                                                  \
    X(kMeterMiddleLook, "middle band look", "half")                                                              \
    X(kMeterLowLook, "low band look", "empty")                                                                   \
    X(kMeterRaiseSound, "A and B action sound", "meter_pump")                                                    \
    X(kMeterDrainSound, "C action sound", "meter_drain")                                                         \
    X(kMeterFailSound, "fail sound", "meter_burst")                                                              \
    X(kMeterReloadScene, "scene reloaded on retry", "Level18")
// Within each group of three the rows must run high, middle, low, or adding the band picks the
// wrong state or look.
enum LvlMeterBalanceLiteral
{
    LVL_METER_BALANCE_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlMeterBalanceLiterals;

// Compared for equality. The A button goes off for good at the length of spritesA, so that array
// needs at least eleven entries for a win.
constexpr int32_t kMeterWinningUses = 11;
// Must stay shorter than kMeterButtonsDelay: the check has to come first to be able to cancel the
// return of the buttons.
constexpr float kMeterEvaluateDelay = 0.9f;
constexpr float kMeterButtonsDelay = 1.333f;
constexpr float kMeterRetryDelay = 1.0f;
constexpr float kMeterClearDelay = 3.0f;

void LvlMeterBalance_ctor(Game_LvlMeterBalance* self);
void LvlMeterBalance_Act(Game_LvlMeterBalance* self, int32_t type);
void LvlMeterBalance_UpdateCounters(Game_LvlMeterBalance* self);
void LvlMeterBalance_ReenableButtons(Game_LvlMeterBalance* self);
void LvlMeterBalance_Evaluate(Game_LvlMeterBalance* self);
void LvlMeterBalance_Retry(Game_LvlMeterBalance* self);
void LvlMeterBalance_ReloadLevel(Game_LvlMeterBalance* self);
