#pragma once
#include "Game/LevelSceneController.h"
#include <cstdint>
#include "Game/MatchCard.h"
#include "Platform/VO2ROD/CorlibList.h"

// MatchCardBoard: deals the memory game. It picks the card whose partner the player must find and
// takes both out of play on a match; when none are left it tells the level.
struct Game_MatchCardBoard
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    ManagedList<Game_MatchCard*>* remaining; // the scene's cards; from the first deal, those in play
    ManagedList<Game_MatchCard*>* allCards;
    Game_MatchCard* current;
    int32_t currentIndex;
};
VO2ROD_DECLARE_CLASS(Game_MatchCardBoard);
VO2ROD_MANAGED_TYPE(Game_MatchCardBoard*, "MatchCardBoard", Game_MatchCardBoard);

void MatchCardBoard_Start(Game_MatchCardBoard* self);
void MatchCardBoard_StartDeal(Game_MatchCardBoard* self);
void MatchCardBoard_ResetDeal(Game_MatchCardBoard* self);
// The draw's upper bound is Count - 1 (exclusive), so the last card is drawn only when it is alone.
void MatchCardBoard_PickNext(Game_MatchCardBoard* self);
void MatchCardBoard_Matched(Game_MatchCardBoard* self, int32_t id);
void MatchCardBoard_RemovePair(Game_MatchCardBoard* self, int32_t id);
int32_t MatchCardBoard_get_CurrentId(Game_MatchCardBoard* self);
