/*
 * Forwards each operation to ChildSlots on the embedded base, so a change there also changes this
 * row.
 */
#include "Game/SlotRow.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VuruzEngine_Transform* SlotRow_FirstEmpty(Game_SlotRow* self)
{
    // Null means that no slot is free, and callers have to check for it.
    return ChildSlots_FirstEmptySlot(&self->base);
}

void SlotRow_SetItemsActive(Game_SlotRow* self, bool value)
{
    ChildSlots_SetChildrenActive(&self->base, value);
}

void SlotRow_ClearItems(Game_SlotRow* self)
{
    ChildSlots_DestroyChildren(&self->base);
}

// ChildSlots is registered as the parent class, matching the base member that starts the struct.
VO2ROD_CLASS_BEGIN(Game_SlotRow, VUZ_GAME_IMAGE, "", "SlotRow", VO2ROD_DEF(Game_ChildSlots), kTypeAttrPublic)
    VO2ROD_METHOD("FirstEmpty", SlotRow_FirstEmpty, "VuruzEngine.Transform", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetItemsActive", SlotRow_SetItemsActive, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("ClearItems", SlotRow_ClearItems, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
