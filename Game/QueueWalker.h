#pragma once
#include "Game/LevelSceneController.h"
#include "Game/SmoothFollow.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// QueueWalker: a character of a queue. It walks in along the level's path to its place, waits,
// hops forward or is sent to a seat by the level, and sits. Exactly one of its two forms is shown;
// the level gives a new command only after it has heard Arrived or ReleaseAll, so tweens are never
// killed before new ones start.
struct Game_QueueWalker
{
    VuruzEngine_MonoBehaviour base;
    int32_t state;
    SmoothFollow* follow;
    VuruzEngine_Animator* walkAnimator;
    VuruzEngine_Animator* seatAnimator;
    VuruzEngine_GameObject* walkingForm;
    VuruzEngine_GameObject* seatedForm;
    VuruzEngine_Behaviour* tapBehaviour;
    bool seated;
    int32_t queueIndex;
    Game_LevelSceneController* level;
    VuruzEngine_Vector3 targetPos;
};
VO2ROD_DECLARE_CLASS(Game_QueueWalker);

// The animator trigger of each state (0 to 2) and the walking bool.
extern const char* const kQueueWalkerStateTriggers[3];
extern const char* const kQueueWalkerWalkingBool;

void QueueWalker_Start(Game_QueueWalker* self);
void QueueWalker_Enter(Game_QueueWalker* self, int32_t index, VuruzEngine_Vector3 target);
void QueueWalker_FollowPath(Game_QueueWalker* self);
void QueueWalker_GoToTarget(Game_QueueWalker* self);
void QueueWalker_StopAndArrive(Game_QueueWalker* self);
void QueueWalker_MoveTo(Game_QueueWalker* self, int32_t index, float x);
void QueueWalker_HopTo(Game_QueueWalker* self, int32_t index, float x);
void QueueWalker_SlideTo(Game_QueueWalker* self, int32_t index, float x);
void QueueWalker_Hop(Game_QueueWalker* self);
void QueueWalker_StopAndRelease(Game_QueueWalker* self);
void QueueWalker_FollowTo(Game_QueueWalker* self, VuruzEngine_Transform* seat);
void QueueWalker_Sit(Game_QueueWalker* self);
void QueueWalker_SetState(Game_QueueWalker* self, int32_t state);
void QueueWalker_ApplyState(Game_QueueWalker* self);
void QueueWalker_Report(Game_QueueWalker* self);
void QueueWalker_EnableTap(Game_QueueWalker* self);
void QueueWalker_DisableTap(Game_QueueWalker* self);
