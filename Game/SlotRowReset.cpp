/*
 * Shows a fixed list of slots and later empties them. Begin activates the slot objects themselves,
 * while Reset destroys what hangs under them and keeps the slots, so the row can be filled again.
 * Both need the slots array to be set; an empty array simply does nothing.
 */
#include "Game/SlotRowReset.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

void SlotRowReset_Begin(Game_SlotRowReset* self)
{
    for (int32_t i = 0; i < scripting_array_length32(Need(self->slots)); ++i)
        SetActive(GameObjectOf(ArrayItem<VuruzEngine_Transform*>(self->slots, i)), true);
}

void SlotRowReset_Reset(Game_SlotRowReset* self)
{
    for (int32_t i = 0; i < scripting_array_length32(Need(self->slots)); ++i)
    {
        VuruzEngine_Transform* slot = Need(ArrayItem<VuruzEngine_Transform*>(self->slots, i));
        // Counting down keeps the remaining indices valid whether or not a destroyed child leaves
        // the list at once: three children go as 2, 1, 0. An empty slot starts at -1 and is
        // skipped.
        for (int32_t c = Transform_get_childCount(slot) - 1; c >= 0; --c)
            EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(Transform_GetChild(slot, c))));
    }
}

VO2ROD_CLASS_BEGIN(Game_SlotRowReset, VUZ_GAME_IMAGE, "", "SlotRowReset", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", kFieldAttrPublic);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Begin", SlotRowReset_Begin, "System.Void", "", op);
    VO2ROD_METHOD("Reset", SlotRowReset_Reset, "System.Void", "", op);
VO2ROD_CLASS_END()
