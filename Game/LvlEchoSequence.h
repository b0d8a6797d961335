#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"

struct VuruzEngine_Animator;

// LvlEchoSequence: three rounds of repeating a demonstrated sequence of animal calls. Only the last
// inputs (as many as the round expects) are compared, so extra taps before the right ones do no
// harm; ten idle seconds replay the demo.
struct Game_LvlEchoSequence
{
    Game_LevelSceneController base;
    VuruzEngine_Animator* animator;
    float idleTimeout;
    float stepGap;
    VuruzEngine_Transform* mover;
    VuruzEngine_GameObject* inputBlocker;
    ScriptingArray* roundPositions; // Vector3[], one per round
    ManagedList<int32_t>* roundOne;
    ManagedList<int32_t>* roundTwo;
    ManagedList<int32_t>* roundThree;
    VuruzEngine_GameObject* beforeObject;
    VuruzEngine_GameObject* afterObject;
    Tweens_TweenAnimation* oneShotTween;
    bool oneShotPlayed;
    int32_t round;
    float idleTimer;
    bool awaitingInput;
    ManagedList<ScriptingString*>* expected;
    ManagedList<ScriptingString*>* entered;
    int32_t demoStep; // the next trigger the running demo gives
};
VO2ROD_DECLARE_CLASS(Game_LvlEchoSequence);
VO2ROD_MANAGED_TYPE(Game_LvlEchoSequence*, "LvlEchoSequence", Game_LvlEchoSequence);

constexpr int32_t kEchoLastRound = 3;

// Null, after logging, for an empty list.
ManagedList<ScriptingString*>* LvlEchoSequence_BuildTriggers(Game_LvlEchoSequence* self, ManagedList<int32_t>* values);
void LvlEchoSequence_LoadRound(Game_LvlEchoSequence* self);
void LvlEchoSequence_EnsureRound(Game_LvlEchoSequence* self);
void LvlEchoSequence_PlayDemo(Game_LvlEchoSequence* self);
void LvlEchoSequence_Update(Game_LvlEchoSequence* self);
void LvlEchoSequence_OnInput(Game_LvlEchoSequence* self, ScriptingString* trigger);
void LvlEchoSequence_CheckEntered(Game_LvlEchoSequence* self);
void LvlEchoSequence_RoundDone(Game_LvlEchoSequence* self);
void LvlEchoSequence_PlayOnce(Game_LvlEchoSequence* self);
void LvlEchoSequence_SwapObjects(Game_LvlEchoSequence* self);
void LvlEchoSequence_ResetIdle(Game_LvlEchoSequence* self);
