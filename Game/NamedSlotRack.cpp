/*
 * Hands out slots of a rack to arriving pieces and sends pieces back, keeping two running counts.
 * TakePiece picks a slot and counts the piece at once but does not attach it; a slot is free only
 * while it has no child, so the caller has to parent the piece before the next call. RemoveFirst
 * undoes one placement, lowering the same counts by the same name test.
 */
#include "Game/NamedSlotRack.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RackPiece.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
bool NameIs(void* object, ScriptingString* name)
{
    return StringEquals(EngineObject_get_name(static_cast<VuruzEngine_Object*>(Need(object))), name);
}

VuruzEngine_Transform* Slot(Game_NamedSlotRack* self, int32_t i)
{
    return Need(ArrayItem<VuruzEngine_Transform*>(self->slots, i));
}
} // namespace

void NamedSlotRack_ctor(Game_NamedSlotRack* self)
{
    // The empty-rack value that RemoveFirst tests; the first piece brings it to 0.
    self->placed = -1;
}

VuruzEngine_Transform* NamedSlotRack_TakePiece(Game_NamedSlotRack* self, ScriptingString* pieceName)
{
    const int32_t count = scripting_array_length32(Need(self->slots));
    // With empty slots A, B and C, piece B gets slot 1 and moves placed from -1 to 0 and correct
    // from 0 to 1; a piece X then falls to the second loop, gets slot 0 and raises only placed, to
    // 1.
    for (int32_t i = 0; i < count; ++i)
        if (NameIs(Slot(self, i), pieceName) && Transform_get_childCount(Slot(self, i)) == 0)
        {
            // RemoveFirst takes one off for a piece leaving its own slot; this is the matching rise.
            self->placed += 1;
            self->correct += 1;
            return Slot(self, i);
        }
    for (int32_t i = 0; i < count; ++i)
        if (Transform_get_childCount(Slot(self, i)) == 0)
        {
            self->placed += 1;
            return Slot(self, i);
        }
    // Neither count has changed on this path.
    return nullptr;
}

void NamedSlotRack_RemoveFirst(Game_NamedSlotRack* self)
{
    if (self->placed == -1)
        return;
    VuruzEngine_Transform* taken = nullptr;
    // Running downwards without stopping leaves the lowest occupied index in taken: with slots 0
    // and 1 filled, slot 0 is assigned last.
    for (int32_t i = scripting_array_length32(Need(self->slots)) - 1; i >= 0; --i)
        if (Transform_get_childCount(Slot(self, i)) == 1)
            taken = Slot(self, i);
    VuruzEngine_Transform* piece = Transform_GetChild(Need(taken), 0);
    // Compared while the piece is still under its slot, before SendBack is asked to move it.
    if (NameIs(taken, EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(piece))))
        self->correct -= 1;
    RackPiece_SendBack(Need(static_cast<Game_RackPiece*>(SiblingOf(piece, VO2ROD_CLASS(Game_RackPiece)))));
    self->placed -= 1;
}

int32_t NamedSlotRack_get_Correct(Game_NamedSlotRack* self)
{
    return self->correct;
}

void NamedSlotRack_set_Correct(Game_NamedSlotRack* self, int32_t value)
{
    self->correct = value;
}

VO2ROD_CLASS_BEGIN(Game_NamedSlotRack, VUZ_GAME_IMAGE, "", "NamedSlotRack", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(entryPoint, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(startPoint, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(placed, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(correct, "System.Int32", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", NamedSlotRack_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("TakePiece", NamedSlotRack_TakePiece, "VuruzEngine.Transform", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("RemoveFirst", NamedSlotRack_RemoveFirst, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_Correct", NamedSlotRack_get_Correct, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_Correct", NamedSlotRack_set_Correct, "System.Void", "System.Int32", accessor);
VO2ROD_CLASS_END()
