/*
 * Keeps two lists for a memory deal: allCards, the full set, and remaining, the cards still in
 * play. Start must save the full set before StartDeal, since each reset refills remaining from it.
 * PickNext chooses the card to be answered, and a right answer from MatchCard_Tap comes back
 * through Matched, which removes the pair and picks again or reports the cleared board.
 */
#include "Game/MatchCardBoard.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Random.h"

namespace
{
// Makes a new list holding the same card objects, so that removals from one list leave the other
// whole.
ManagedList<Game_MatchCard*>* CopyOf(ManagedList<Game_MatchCard*>* cards)
{
    ManagedList<Game_MatchCard*>* copy = List_New<Game_MatchCard*>(List_get_Count(Need(cards)));
    for (int32_t i = 0; i < List_get_Count(cards); ++i)
        List_Add(copy, List_get_Item(cards, i));
    return copy;
}
} // namespace

void MatchCardBoard_Start(Game_MatchCardBoard* self)
{
    // Must run while remaining still holds all the scene's cards; a null list raises.
    self->allCards = CopyOf(self->remaining);
}

void MatchCardBoard_StartDeal(Game_MatchCardBoard* self)
{
    MatchCardBoard_ResetDeal(self);
    MatchCardBoard_PickNext(self);
}

void MatchCardBoard_ResetDeal(Game_MatchCardBoard* self)
{
    // A fresh copy and not allCards itself, or RemovePair would shrink the full set and later
    // deals would lack those cards.
    self->remaining = CopyOf(self->allCards);
    for (int32_t i = 0; i < List_get_Count(self->remaining); ++i)
        MatchCard_Hide(Need(List_get_Item(self->remaining, i)));
}

void MatchCardBoard_PickNext(Game_MatchCardBoard* self)
{
    const int32_t i = Random_Range(0, List_get_Count(Need(self->remaining)) - 1);
    self->current = List_get_Item(self->remaining, i);
    // Kept for RemovePair, which removes by position; it holds good only until remaining next
    // changes.
    self->currentIndex = i;
    MatchCard_ShowHint(Need(self->current));
}

void MatchCardBoard_Matched(Game_MatchCardBoard* self, int32_t id)
{
    // The tapped card has already revealed itself, so only the current one is left to show.
    MatchCard_Reveal(Need(self->current));
    MatchCardBoard_RemovePair(self, id);
    // Counted after the removal, so PickNext is not called on an empty list.
    if (List_get_Count(self->remaining) > 0)
        MatchCardBoard_PickNext(self);
    else
        LevelMainScript_Call(self->level, "BoardCleared");
}

void MatchCardBoard_RemovePair(Game_MatchCardBoard* self, int32_t id)
{
    // Removing the current card shifts those behind it, so the partner is searched for afterwards.
    // With ids 1, 2, 3, 4 and current index 1, id 4 moves from index 3 to 2.
    List_RemoveAt(Need(self->remaining), self->currentIndex);
    for (int32_t i = 0; i < List_get_Count(self->remaining); ++i)
        if (Need(List_get_Item(self->remaining, i))->cardId == id)
        {
            List_RemoveAt(self->remaining, i);
            // Stops at the first card with this id; if none has it, only the current card leaves
            // play.
            return;
        }
}

// Raises before the first pick. After the last match it still gives the last current card's id.
int32_t MatchCardBoard_get_CurrentId(Game_MatchCardBoard* self)
{
    return Need(self->current)->cardId;
}

VO2ROD_CLASS_BEGIN(Game_MatchCardBoard, VUZ_GAME_IMAGE, "", "MatchCardBoard", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    (void)ListRecords<Game_MatchCard*>::ListClass();
    const char* cards = "System.Collections.Generic.List`1<MatchCard>";
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(remaining, cards, kFieldAttrPublic);
    VO2ROD_FIELD(allCards, cards, kFieldAttrPrivate);
    VO2ROD_FIELD(current, "MatchCard", kFieldAttrPrivate);
    VO2ROD_FIELD(currentIndex, "System.Int32", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Start", MatchCardBoard_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("StartDeal", MatchCardBoard_StartDeal, "System.Void", "", op);
    VO2ROD_METHOD("ResetDeal", MatchCardBoard_ResetDeal, "System.Void", "", op);
    VO2ROD_METHOD("PickNext", MatchCardBoard_PickNext, "System.Void", "", op);
    VO2ROD_METHOD("Matched", MatchCardBoard_Matched, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("RemovePair", MatchCardBoard_RemovePair, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("get_CurrentId", MatchCardBoard_get_CurrentId, "System.Int32", "", op | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
