/*
 * Lets a named piece be dragged into a slot box and locks it there. Start subscribes to the drag
 * component's drop event, sets the home that belongs to the piece's name and then turns dragging
 * on. OnDropped makes its checks first and changes nothing until they have passed, so a refused
 * drop leaves the piece draggable. An accepted one is parented to the slot and then reported to
 * the main script.
 */
#include "Game/SlotDropPiece.h"
#include "Game/ChildSlots.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TouchTarget.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kSlotPiecePlacedOperation = "AddPaint";
const char* const kSlotBlockingField = "blockingObject";
const char* const kSlotBoxName = "SlotBox";

namespace
{
// Piece names and the homes their drags return to, pair by pair.
const char* const kPieceNames[] = {"A", "B", "C", "D"};
// Start pairs the two arrays by index and loops to a literal 4, so a new piece needs an entry in
// each and a higher bound.
const char* const kHomeNames[] = {"HomeA", "HomeB", "HomeC", "HomeD"};

// Compares the text, exactly and with case; an object without a name matches nothing.
bool NameIs(void* object, const char* name)
{
    ScriptingString* own = EngineObject_get_name(static_cast<VuruzEngine_Object*>(object));
    return own != nullptr && scripting_string_to_utf8(own) == name;
}
} // namespace

void SlotDropPiece_Start(Game_SlotDropPiece* self)
{
    Game_DragToTarget* drag = Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
    // The handler is given by name, so this string has to stay equal to the name OnDropped is
    // registered under below.
    ListenToDrop(drag->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
    // A null piece name becomes an empty string, which matches no entry, so the drag component
    // keeps the home it already has.
    const std::string name = self->pieceName != nullptr ? scripting_string_to_utf8(self->pieceName) : std::string();
    for (size_t i = 0; i < 4; ++i)
        if (name == kPieceNames[i])
        {
            // For example, "C" matches at index 2 and looks up "HomeC".
            auto* home = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(kHomeNames[i])));
            DragToTarget_SetHome(drag, reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(Need(home))));
            break;
        }
    // Input is enabled last, when the listener and the home are already in place.
    DragToTarget_set_DragEnabled(drag, true);
    SetEnabled(SiblingOf(self, VO2ROD_CLASS(Game_TouchTarget)), true);
}

void SlotDropPiece_OnDropped(Game_SlotDropPiece* self, VuruzEngine_Transform* dropped)
{
    if (!NameIs(Need(dropped), kSlotBoxName))
        return;
    auto* box = static_cast<Game_ChildSlots*>(SiblingOf(dropped, VO2ROD_CLASS(Game_ChildSlots)));
    VuruzEngine_Transform* slot = ChildSlots_FirstEmptySlot(Need(box));
    // No free slot: the piece stays unplaced and can be dragged again.
    if (slot == nullptr)
        return;
    Game_LevelSceneController* main = LevelMainScript_Find();
    // LevelMainScript_Field gives the address of the field, not its value, hence the cast to a
    // pointer to a pointer and the dereference.
    auto* blocking = *static_cast<VuruzEngine_GameObject**>(LevelMainScript_Field(main, kSlotBlockingField));
    if (ActiveInHierarchy(blocking))
        return;
    // From here the drop is accepted, and the piece can no longer be dragged or touched out of its
    // slot.
    DragToTarget_set_DragEnabled(Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget)))), false);
    SetEnabled(SiblingOf(self, VO2ROD_CLASS(Game_TouchTarget)), false);
    VuruzEngine_Transform* own = TransformOf(self);
    Transform_SetParent(own, slot);
    // Zero is relative to the parent, so this has to follow SetParent; before it, the piece would
    // go to the old parent's origin.
    Transform_set_localPosition(own, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // The string is a reference, so the array holds the pointer itself; SlotRowPiece, which sends
    // an integer, passes its address instead.
    void* arguments[] = {self->pieceName};
    LevelMainScript_Call(main, kSlotPiecePlacedOperation, arguments, 1);
}

VO2ROD_CLASS_BEGIN(Game_SlotDropPiece, VUZ_GAME_IMAGE, "", "SlotDropPiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(pieceName, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD("Start", SlotDropPiece_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDropped", SlotDropPiece_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
VO2ROD_CLASS_END()
