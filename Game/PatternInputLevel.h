#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// PatternInputLevel: two inputs entered in turn. The level finishes when the last N inputs are the
// pattern; a progress display lights one lamp per input that follows the pattern from its start and
// goes dark at the first input that does not, which does not stop the window from matching later.
struct Game_PatternInputLevel
{
    Game_LevelSceneController base;
    int32_t windowLength;
    ScriptingArray* pattern; // int[], at least windowLength long
    ManagedList<int32_t>* window;
    ManagedList<int32_t>* entered;
    int32_t progress;
    ScriptingArray* progressAnimators; // Animator[]
    VuruzEngine_GameObject* finishObject;
    Tweens_TweenAnimation* tweenDriver;
    VuruzEngine_MonoBehaviour* tintHolder; // its first field is the colour faded out at the finish
    ScriptingArray* behaviours; // Behaviour[]
    VuruzEngine_Animator* finishAnimator;
    VuruzEngine_Animator* inputAnimator;
    uint64_t tintTween;
};
VO2ROD_DECLARE_CLASS(Game_PatternInputLevel);

#define PATTERN_INPUT_LITERALS(X)                                                                                 \
    X(kPatternFirstInputTrigger, "first input trigger", "InputA")                                                \
    X(kPatternSecondInputTrigger, "second input trigger", "InputB")                                              \
    X(kPatternProgressBool, "progress lamp bool", "Lit")                                                         \
    X(kPatternFirstFinishTween, "first finish tween", "pattern_open")                                            \
    X(kPatternSecondFinishTween, "second finish tween", "pattern_glow")                                          \
    X(kPatternFinishTrigger, "finish trigger", "Finish")
enum PatternInputLiteral
{
    PATTERN_INPUT_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_PatternInputLiterals;

constexpr float kPatternClearDelay = 4.0f;
constexpr float kPatternShowDelay = 0.5f;
constexpr float kPatternTintSeconds = 1.3f;
constexpr float kPatternTintDelay = 0.5f;

void PatternInputLevel_ctor(Game_PatternInputLevel* self);
void PatternInputLevel_InputFirst(Game_PatternInputLevel* self);
void PatternInputLevel_InputSecond(Game_PatternInputLevel* self);
void PatternInputLevel_AddInput(Game_PatternInputLevel* self, int32_t input);
void PatternInputLevel_Finish(Game_PatternInputLevel* self);
void PatternInputLevel_FinishShow(Game_PatternInputLevel* self);
