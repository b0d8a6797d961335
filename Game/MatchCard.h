#pragma once
#include <cstdint>
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct Game_MatchCardBoard;

// MatchCard: one card of the memory deal. A tap answers the board's current card: the right partner
// shows itself and is matched, any other card restarts the whole deal.
struct Game_MatchCard
{
    VuruzEngine_MonoBehaviour base;
    Game_MatchCardBoard* board;
    int32_t cardId;
    int32_t partnerId;
    VuruzEngine_SpriteRenderer* face; // hidden at alpha 0
    Tweens_TweenAnimation* hint;
};
VO2ROD_DECLARE_CLASS(Game_MatchCard);
VO2ROD_MANAGED_TYPE(Game_MatchCard*, "MatchCard", Game_MatchCard);

void MatchCard_Tap(Game_MatchCard* self);
void MatchCard_Reveal(Game_MatchCard* self);
void MatchCard_Hide(Game_MatchCard* self);
void MatchCard_ShowHint(Game_MatchCard* self);
