#pragma once
#include <cstdint>
#include "Game/GameRoutine.h"
#include "Game/LevelSceneController.h"
#include "Game/QueueFinale.h"
#include "Game/QueueWalker.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

VO2ROD_MANAGED_TYPE(Game_QueueWalker*, "QueueWalker", Game_QueueWalker);

// QueueJumpLevel: three queues of characters of kinds 0, 1 and 2. A tapped character leaves by its
// kind's exit when it stands at the slot of its kind's number; otherwise a kind 1 moves one slot
// forward, a kind 2 two, and the ones it passes slide back. The reset puts the queue back as it came.
// The characters (QueueWalker) animate their own moves: their state is the kind, their seated flag
// the has-left mark, their reports arrive here under the names they call.
struct Game_QueueJumpLevel
{
    Game_LevelSceneController base;
    ScriptingArray* exits; // Tweens.TweenAnimation[3], by kind
    Game_QueueFinale* finale;
    ScriptingArray* kindsOne; // int[], one per slot, for each of the three queues
    ScriptingArray* kindsTwo;
    ScriptingArray* kindsThree;
    VuruzEngine_GameObject* characterPrefab;
    VuruzEngine_Behaviour* blocker;
    ScriptingArray* slots;     // Transform[], slot 0 at the front
    ScriptingArray* waypoints; // Vector3[]: the way back in for a character that has left
    ManagedList<Game_QueueWalker*>* line;
    ManagedList<Game_QueueWalker*>* savedLine;
    ManagedList<Game_QueueWalker*>* spawned;
    Game_QueueWalker* leaving;
    int32_t queueNumber;
    int32_t arrivals;
    bool moved;
};
VO2ROD_DECLARE_CLASS(Game_QueueJumpLevel);
VO2ROD_MANAGED_TYPE(Game_QueueJumpLevel*, "QueueJumpLevel", Game_QueueJumpLevel);

// One queue coming in, and the way back after a reset; step tells where each is.
struct Game_QueueJumpRoutine
{
    GameRoutine base;
    Game_QueueJumpLevel* owner;
    int32_t step;
    bool restoring;
};
VO2ROD_DECLARE_CLASS(Game_QueueJumpRoutine);

void QueueJumpLevel_OnCharacterTapped(Game_QueueJumpLevel* self, Game_QueueWalker* character);
void QueueJumpLevel_OnArrived(Game_QueueJumpLevel* self);
void QueueJumpLevel_OnLeft(Game_QueueJumpLevel* self);
void QueueJumpLevel_ResetQueue(Game_QueueJumpLevel* self);
void QueueJumpLevel_SpawnQueue(Game_QueueJumpLevel* self);
void QueueJumpLevel_DestroyAll(Game_QueueJumpLevel* self);
void QueueJumpLevel_EnableAll(Game_QueueJumpLevel* self);
void QueueJumpLevel_DisableAll(Game_QueueJumpLevel* self);
bool QueueJumpRoutine_MoveNext(Game_QueueJumpRoutine* self);
