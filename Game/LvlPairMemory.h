#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Game/MemoryCard.h"
#include "Platform/VO2ROD/CorlibList.h"

struct VuruzEngine_Animator;

// LvlPairMemory: every pair found with no wrong pair in between, then one final card. A wrong second
// card turns every card face down again, found pairs too.
struct Game_LvlPairMemory
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* finalObject;
    Game_MemoryCard* finalCard;
    VuruzEngine_Animator* animator;
    float mismatchDelay;
    ManagedList<Game_MemoryCard*>* cards;
    Game_MemoryCard* firstCard;
    int32_t firstId;
    bool hasFirst;
    bool finalStage;
};
VO2ROD_DECLARE_CLASS(Game_LvlPairMemory);
VO2ROD_MANAGED_TYPE(Game_LvlPairMemory*, "LvlPairMemory", Game_LvlPairMemory);

constexpr float kPairMemoryClearSeconds = 2.5f;
constexpr float kPairMemoryFinalDelaySeconds = 2.0f;

void LvlPairMemory_OnCardTapped(Game_LvlPairMemory* self, int32_t pairId, Game_MemoryCard* card);
void LvlPairMemory_LockAll(Game_LvlPairMemory* self);
void LvlPairMemory_UnlockAll(Game_LvlPairMemory* self);
void LvlPairMemory_CheckAllRevealed(Game_LvlPairMemory* self);
