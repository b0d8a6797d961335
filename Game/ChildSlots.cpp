/*
 * Looks after a row of slots by asking each transform for its child count, with no record of its
 * own of what is filled. The three public functions walk the array in order through SlotCount and
 * SlotAt, and work on at most the first child of a slot.
 */
#include "Game/ChildSlots.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
int32_t SlotCount(Game_ChildSlots* self)
{
    return scripting_array_length32(Need(self->slots));
}

// Expects SlotCount to have run first, as the array itself goes through Need there, and i to be
// below that count.
VuruzEngine_Transform* SlotAt(Game_ChildSlots* self, int32_t i)
{
    return Need(*static_cast<VuruzEngine_Transform**>(
        scripting_array_element_address(self->slots, sizeof(VuruzEngine_Transform*), uintptr_t(i))));
}
} // namespace

VuruzEngine_Transform* ChildSlots_FirstEmptySlot(Game_ChildSlots* self)
{
    // With child counts 1, 0, 2 this returns the second slot. An empty array gives null.
    for (int32_t i = 0, count = SlotCount(self); i < count; ++i)
        if (Transform_get_childCount(SlotAt(self, i)) == 0)
            return SlotAt(self, i);
    return nullptr;
}

void ChildSlots_SetChildrenActive(Game_ChildSlots* self, bool value)
{
    // A child switched off still counts as a child, so hiding a piece does not free its slot.
    for (int32_t i = 0, count = SlotCount(self); i < count; ++i)
        if (Transform_get_childCount(SlotAt(self, i)) != 0)
            SetActive(GameObjectOf(Transform_GetChild(SlotAt(self, i), 0)), value);
}

void ChildSlots_DestroyChildren(Game_ChildSlots* self)
{
    // Destroyed objects stay attached until the end of the frame, so FirstEmptySlot still sees
    // these slots as taken until then.
    for (int32_t i = 0, count = SlotCount(self); i < count; ++i)
        if (Transform_get_childCount(SlotAt(self, i)) != 0)
            EngineObject_Destroy(
                reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(Transform_GetChild(SlotAt(self, i), 0))));
}

VO2ROD_CLASS_BEGIN(Game_ChildSlots, VUZ_GAME_IMAGE, "", "ChildSlots", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_METHOD("FirstEmptySlot", ChildSlots_FirstEmptySlot, "VuruzEngine.Transform", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetChildrenActive", ChildSlots_SetChildrenActive, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("DestroyChildren", ChildSlots_DestroyChildren, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
