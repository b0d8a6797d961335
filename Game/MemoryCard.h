#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// MemoryCard: a card of a memory game; opening it reports its id to the level's main script, which
// pairs the cards and turns unmatched ones back through Reset.
struct Game_MemoryCard
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    VuruzEngine_GameObject* cover;
    VuruzEngine_Behaviour* input;
    bool opened;
    int32_t cardId;
};
VO2ROD_DECLARE_CLASS(Game_MemoryCard);
VO2ROD_MANAGED_TYPE(Game_MemoryCard*, "MemoryCard", Game_MemoryCard);

// The main script's operation (card id, card).
extern const char* const kCardOpenedOperation;

bool MemoryCard_get_Opened(Game_MemoryCard* self);
void MemoryCard_set_Opened(Game_MemoryCard* self, bool value);
void MemoryCard_Open(Game_MemoryCard* self);
// A card already opened (matched) stays open.
void MemoryCard_Reset(Game_MemoryCard* self);
void MemoryCard_HideCover(Game_MemoryCard* self);
void MemoryCard_ShowCover(Game_MemoryCard* self);
void MemoryCard_DisableInput(Game_MemoryCard* self);
