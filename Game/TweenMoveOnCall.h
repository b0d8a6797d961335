#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// TweenMoveOnCall: a request that the next poll passes on to the main script's routine, and a move to
// a fixed place that locks a behaviour while it runs.
struct Game_TweenMoveOnCall
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    VuruzEngine_Behaviour* lockBehaviour;
    VuruzEngine_Vector3 destination;
    bool pending;
};
VO2ROD_DECLARE_CLASS(Game_TweenMoveOnCall);
VO2ROD_MANAGED_TYPE(Game_TweenMoveOnCall*, "TweenMoveOnCall", Game_TweenMoveOnCall);

extern const char* const kRestartRoutineOperation;
constexpr float kTweenMoveSeconds = 0.5f;

void TweenMoveOnCall_Request(Game_TweenMoveOnCall* self);
void TweenMoveOnCall_Poll(Game_TweenMoveOnCall* self);
void TweenMoveOnCall_MoveThere(Game_TweenMoveOnCall* self);
void TweenMoveOnCall_Unlock(Game_TweenMoveOnCall* self);
