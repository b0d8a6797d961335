/*
 * Runs a pairs game in which one mistake costs all progress. LvlPairMemory_OnCardTapped locks the
 * cards, remembers the first id of a pair and compares the second with it; a match unlocks the
 * cards and checks for completion, a mismatch schedules LvlPairMemory_TurnAllBack. Once all cards
 * are open, LvlPairMemory_ShowFinal brings out the last card, and the next tap after that wins.
 * Progress lives in the cards' opened flags, while hasFirst and finalStage decide how a tap is
 * read.
 */
#include "Game/LvlPairMemory.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// One list feeds both the enum and the rows, so ids and rows cannot drift apart.
#define PAIR_MEMORY_LITERALS(X)                                                                                        \
    X(kWinTrigger, "win trigger", "PairsWin")                                                                         \
    X(kWinSound, "win sound", "PairsDone")
enum PairMemoryLiteral { PAIR_MEMORY_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {PAIR_MEMORY_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlPairMemory", kRows);

// The loops call CardCount first, which passes the list through Need before it is read here.
Game_MemoryCard* Card(Game_LvlPairMemory* self, int32_t i)
{
    return Need(List_get_Item(self->cards, i));
}

int32_t CardCount(Game_LvlPairMemory* self)
{
    return List_get_Count(Need(self->cards));
}

void LvlPairMemory_ctor(Game_LvlPairMemory* self)
{
    self->mismatchDelay = 1.0f;
    // The scene's list replaces it; made here, the list type is known before any scene names it.
    self->cards = List_New<Game_MemoryCard*>();
}

// The flags are cleared before the unlocking, so MemoryCard_Reset meets each card already marked
// as closed.
void LvlPairMemory_TurnAllBack(Game_LvlPairMemory* self)
{
    for (int32_t i = 0; i < CardCount(self); ++i)
        Card(self, i)->opened = false;
    LvlPairMemory_UnlockAll(self);
}

void LvlPairMemory_ShowFinal(Game_LvlPairMemory* self)
{
    Need(self->finalCard)->opened = false;
    MemoryCard_Reset(self->finalCard);
    SetActive(self->finalObject, true);
    // From here on a reported tap wins, whatever its pair id.
    self->finalStage = true;
}
} // namespace

void LvlPairMemory_OnCardTapped(Game_LvlPairMemory* self, int32_t pairId, Game_MemoryCard* card)
{
    if (self->finalStage)
    {
        SetLevelTrigger(self->animator, g_Literals, kWinTrigger);
        LevelSceneController_ClearLevelAfter(&self->base, kPairMemoryClearSeconds);
        PlayLevelSound(g_Literals, kWinSound);
        MemoryCard_DisableInput(Need(card));
        return;
    }
    LvlPairMemory_LockAll(self);
    if (!self->hasFirst)
    {
        // With taps of ids 3, 3, 5, 7 the second 3 matches, 5 becomes the new first, and 7 fails,
        // so all four cards turn back.
        self->firstId = pairId;
        self->hasFirst = true;
        self->firstCard = card;
        LvlPairMemory_UnlockAll(self);
        return;
    }
    // Cleared before the comparison, so the next tap starts a new pair after either outcome.
    self->hasFirst = false;
    if (pairId != self->firstId)
    {
        // Every card stays locked until they all turn back.
        RunAfter(&self->base.base, self->mismatchDelay, "TurnAllBack");
        return;
    }
    self->firstCard = nullptr;
    LvlPairMemory_UnlockAll(self);
    LvlPairMemory_CheckAllRevealed(self);
}

void LvlPairMemory_LockAll(Game_LvlPairMemory* self)
{
    for (int32_t i = 0; i < CardCount(self); ++i)
        MemoryCard_DisableInput(Card(self, i));
}

// Runs over open cards too. LvlPairMemory_CheckAllRevealed reads opened right after it on a match,
// so completion depends on MemoryCard_Reset leaving that flag alone.
void LvlPairMemory_UnlockAll(Game_LvlPairMemory* self)
{
    for (int32_t i = 0; i < CardCount(self); ++i)
        MemoryCard_Reset(Card(self, i));
}

void LvlPairMemory_CheckAllRevealed(Game_LvlPairMemory* self)
{
    for (int32_t i = 0; i < CardCount(self); ++i)
        if (!Card(self, i)->opened)
            return;
    RunAfter(&self->base.base, kPairMemoryFinalDelaySeconds, "ShowFinal");
}

VO2ROD_CLASS_BEGIN(Game_LvlPairMemory, VUZ_GAME_IMAGE, "", "LvlPairMemory", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(finalObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finalCard, "MemoryCard", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(mismatchDelay, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(cards, "System.Collections.Generic.List`1<MemoryCard>", kFieldAttrPublic);
    VO2ROD_FIELD(firstCard, "MemoryCard", kFieldAttrPrivate);
    VO2ROD_FIELD(firstId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(hasFirst, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(finalStage, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlPairMemory_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnCardTapped", LvlPairMemory_OnCardTapped, "System.Void", "System.Int32,MemoryCard", api);
    VO2ROD_METHOD("LockAll", LvlPairMemory_LockAll, "System.Void", "", api);
    VO2ROD_METHOD("UnlockAll", LvlPairMemory_UnlockAll, "System.Void", "", api);
    VO2ROD_METHOD("CheckAllRevealed", LvlPairMemory_CheckAllRevealed, "System.Void", "", api);
    // TurnAllBack and ShowFinal are registered because RunAfter names them by string.
    VO2ROD_METHOD("TurnAllBack", LvlPairMemory_TurnAllBack, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ShowFinal", LvlPairMemory_ShowFinal, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
