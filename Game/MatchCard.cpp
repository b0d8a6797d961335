/*
 * Handles one card of a memory deal run by MatchCardBoard. Tap compares the card with the board's
 * current one and hands the result back to the board, which in turn calls Reveal, Hide and
 * ShowHint on its cards. The board must have picked a current card before a tap arrives.
 */
#include "Game/MatchCard.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/MatchCardBoard.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
constexpr float kFadeSeconds = 0.3f;
} // namespace

void MatchCard_Tap(Game_MatchCard* self)
{
    Game_MatchCardBoard* board = Need(self->board);
    // The ids are crossed: with current card 3, a card whose partnerId is 3 matches, whatever its
    // own cardId. A null current raises.
    if (Need(board->current)->cardId == self->partnerId)
    {
        MatchCard_Reveal(self);
        // Passes this card's own id, since the board finds the current card by index and needs the
        // id only for its partner.
        MatchCardBoard_Matched(board, self->cardId);
        return;
    }
    // Reset comes before the pick: it hides the cards and pauses their hints, so the other order
    // would stop the new card's hint.
    MatchCardBoard_ResetDeal(board);
    MatchCardBoard_PickNext(board);
}

void MatchCard_Reveal(Game_MatchCard* self)
{
    // The hint is paused first so that it does not run on beside the fade.
    TweenAnimation_DOPause(Need(self->hint));
    Tweens_Fade(Need(self->face), 1.0f, kFadeSeconds);
}

void MatchCard_Hide(Game_MatchCard* self)
{
    TweenAnimation_DOPause(Need(self->hint));
    Tweens_Fade(Need(self->face), 0.0f, kFadeSeconds);
}

// Restarted because a card can be picked again in a later deal, after Reveal or Hide paused its
// hint.
void MatchCard_ShowHint(Game_MatchCard* self)
{
    TweenAnimation_DORestart(Need(self->hint));
}

VO2ROD_CLASS_BEGIN(Game_MatchCard, VUZ_GAME_IMAGE, "", "MatchCard", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(board, "MatchCardBoard", kFieldAttrPublic);
    VO2ROD_FIELD(cardId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(partnerId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(face, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(hint, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_METHOD("Tap", MatchCard_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reveal", MatchCard_Reveal, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Hide", MatchCard_Hide, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ShowHint", MatchCard_ShowHint, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
