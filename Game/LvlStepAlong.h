#pragma once
#include <cstdint>
#include "Game/BehaviourSwitchboard.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlStepAlong: six advances move the marker spot by spot; each also moves the switchboard's two parts
// half a unit to the right and enables its controls. The sixth shows the last spot and plays the
// finish tween, whose end the scene wires on.
struct Game_LvlStepAlong
{
    Game_LevelSceneController base;
    int32_t index;
    VuruzEngine_GameObject* objectA;
    VuruzEngine_GameObject* objectB;
    ScriptingArray* spotsBefore; // GameObject[], seven at least: the last is shown at the end
    ScriptingArray* spotsAfter;  // GameObject[], six at least
    Game_BehaviourSwitchboard* switchboard;
    Tweens_TweenAnimation* finishTween;
};
VO2ROD_DECLARE_CLASS(Game_LvlStepAlong);

#define LVL_STEP_ALONG_LITERALS(X)                                                                                \
    X(kStepAlongLogLine, "advance log line", "Step along")                                                       \
    X(kStepAlongStepSound, "step sound", "along_step")
enum LvlStepAlongLiteral
{
    LVL_STEP_ALONG_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlStepAlongLiterals;

constexpr int32_t kStepAlongSteps = 6;
constexpr float kStepAlongShift = 0.5f;

void LvlStepAlong_Advance(Game_LvlStepAlong* self);
void LvlStepAlong_SwapObjects(Game_LvlStepAlong* self);
