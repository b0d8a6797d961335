/*
 * Reports taps and strokes on one item to the level's main script and shows the mark the level
 * gives back. Start fetches the item's collider and the first child, which serves as the mark. Tap
 * hands the item itself to the level's ItemTapped, and the answer comes through SetMarked. While
 * enabled, the item listens to its group's reset event on the level, which runs Unmark.
 */
#include "Game/SequenceItem.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

const char* const kGroupOneResetField = "LineOneReset";
const char* const kGroupTwoResetField = "LineTwoReset";

namespace
{
// Reads the event from the main script by field name, so the level's class needs a field of that
// name. Group 1 takes LineOneReset; every other value, 0 as well as 2, takes LineTwoReset.
VuruzEngine_Events_VuruzEvent* ResetOf(Game_SequenceItem* self)
{
    const char* field = self->group == 1 ? kGroupOneResetField : kGroupTwoResetField;
    return *static_cast<VuruzEngine_Events_VuruzEvent**>(LevelMainScript_Field(LevelMainScript_Find(), field));
}
} // namespace

void SequenceItem_Start(Game_SequenceItem* self)
{
    self->collider = static_cast<VuruzEngine_Behaviour*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
    // The object needs at least one child, and the order of the children matters: whichever comes
    // first is shown and hidden as the mark.
    self->mark = GameObjectOf(Transform_GetChild(TransformOf(self), 0));
}

void SequenceItem_Tap(Game_SequenceItem* self)
{
    void* arguments[] = {self};
    LevelMainScript_Call(LevelMainScript_Find(), "ItemTapped", arguments, 1);
}

// The two switches go opposite ways: a marked item shows its child and loses its collider, so the
// pointer cannot hit it again until it is unmarked. Both references come from Start, so this must
// not be called earlier.
void SequenceItem_SetMarked(Game_SequenceItem* self, bool marked)
{
    SetActive(self->mark, marked);
    SetEnabled(self->collider, !marked);
}

void SequenceItem_Unmark(Game_SequenceItem* self)
{
    SequenceItem_SetMarked(self, false);
}

// The engine enables a component before its Start, so collider and mark may still be null here;
// only the listener is set up.
void SequenceItem_OnEnable(Game_SequenceItem* self)
{
    ListenTo(ResetOf(self), reinterpret_cast<ScriptingObject*>(self), "Unmark");
}

void SequenceItem_OnDisable(Game_SequenceItem* self)
{
    // When the scene closes the level's script may go first, and its notifications with it.
    if (LevelMainScript_Find() == nullptr)
        return;
    // The delegate added on enabling was not kept. An equal one is built from the same target and
    // method, which is what removal compares.
    const ScriptingMethod* unmark = scripting_class_get_method_from_name(VO2ROD_CLASS(Game_SequenceItem), "Unmark", 0);
    VuruzEvent_RemoveListener(Need(ResetOf(self)), reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                                       VO2ROD_CLASS(VuruzEngine_Events_EventCallback),
                                                       reinterpret_cast<ScriptingObject*>(self), unmark)));
}

VO2ROD_CLASS_BEGIN(Game_SequenceItem, VUZ_GAME_IMAGE, "", "SequenceItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(number, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(group, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(collider, "VuruzEngine.Collider2D", kFieldAttrPrivate);
    VO2ROD_FIELD(mark, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", SequenceItem_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Tap", SequenceItem_Tap, "System.Void", "", kMethodAttrPublic);
    // A stroke reaches the item when the held pointer comes over it.
    VO2ROD_METHOD(PointerMessages::kEntered, SequenceItem_Tap, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetMarked", SequenceItem_SetMarked, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("Unmark", SequenceItem_Unmark, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnEnable", SequenceItem_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", SequenceItem_OnDisable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
