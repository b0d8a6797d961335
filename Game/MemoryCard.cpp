/*
 * Models a card that hides its face under a cover and reports to the main script when opened. Open
 * marks the card and passes on its id and itself; judging it is left to the main script. Reset
 * covers the card again only while opened is false, so a card to be closed needs set_Opened with
 * false first.
 */
#include "Game/MemoryCard.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// Must match the name of a main script operation that takes the card's id and the card.
const char* const kCardOpenedOperation = "OnCardTapped";

bool MemoryCard_get_Opened(Game_MemoryCard* self)
{
    return self->opened;
}

void MemoryCard_set_Opened(Game_MemoryCard* self, bool value)
{
    self->opened = value;
}

void MemoryCard_Open(Game_MemoryCard* self)
{
    // Set before the call below, so the main script already reads the card as opened while it
    // handles the tap.
    self->opened = true;
    SetActive(self->cover, false);
    // The id is a value and goes by address, while the card is an object and goes as its own
    // pointer; the count passed below must match.
    void* arguments[] = {&self->cardId, self};
    LevelMainScript_Call(self->main, kCardOpenedOperation, arguments, 2);
}

void MemoryCard_Reset(Game_MemoryCard* self)
{
    // Lets the main script reset a whole set of cards while those marked as opened stay uncovered.
    if (self->opened)
        return;
    SetActive(self->cover, true);
    SetEnabled(self->input, true);
}

// Changes only the look: opened stays as it was and the main script is not told.
void MemoryCard_HideCover(Game_MemoryCard* self)
{
    SetActive(self->cover, false);
}

void MemoryCard_ShowCover(Game_MemoryCard* self)
{
    SetActive(self->cover, true);
}

// Reset turns input on again, but only for a card not marked as opened.
void MemoryCard_DisableInput(Game_MemoryCard* self)
{
    SetEnabled(self->input, false);
}

VO2ROD_CLASS_BEGIN(Game_MemoryCard, VUZ_GAME_IMAGE, "", "MemoryCard", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(cover, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(input, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(opened, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(cardId, "System.Int32", kFieldAttrPublic);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_Opened", MemoryCard_get_Opened, "System.Boolean", "", property);
    VO2ROD_METHOD("set_Opened", MemoryCard_set_Opened, "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("Open", MemoryCard_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reset", MemoryCard_Reset, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("HideCover", MemoryCard_HideCover, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ShowCover", MemoryCard_ShowCover, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("DisableInput", MemoryCard_DisableInput, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
