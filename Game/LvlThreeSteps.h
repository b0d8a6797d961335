#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// LvlThreeSteps: three taps each start one animator step; taps while a step plays are ignored, and
// the end of the third step finishes the level.
struct Game_LvlThreeSteps
{
    Game_LevelSceneController base;
    VuruzEngine_Animator* animator;
    ScriptingArray* hideList; // GameObject[]
    VuruzEngine_GameObject* showObject;
    Tweens_TweenAnimation* finishTween;
    bool busy;
};
VO2ROD_DECLARE_CLASS(Game_LvlThreeSteps);

// The step parameter has the same name as the tap-count level's count parameter.
#define LVL_THREE_STEPS_LITERALS(X)                                                                               \
    X(kThreeStepsParameter, "step parameter", "Count")                                                           \
    X(kThreeStepsStepSound, "step sound", "steps_step")                                                          \
    X(kThreeStepsSuccessSound, "success sound", "steps_done")
enum LvlThreeStepsLiteral
{
    LVL_THREE_STEPS_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlThreeStepsLiterals;

constexpr int32_t kThreeStepsLast = 3;
constexpr float kThreeStepsClearDelay = 4.25f;

void LvlThreeSteps_Tap(Game_LvlThreeSteps* self);
void LvlThreeSteps_StepEnded(Game_LvlThreeSteps* self);
void LvlThreeSteps_Finish(Game_LvlThreeSteps* self);
void LvlThreeSteps_HideAllShowOne(Game_LvlThreeSteps* self);
