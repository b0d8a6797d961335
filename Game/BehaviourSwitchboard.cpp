/*
 * Wires the press and release events of three touch targets to hold flags and decides when the
 * puzzle is solved. Start connects the events to the methods by name; presses set the flags, and
 * Check either fires the solved event or clears both flags. The order of presses therefore
 * matters: A has to be held when B is pressed. The enable, disable and move methods can also be
 * called on their own and skip a part that is missing.
 */
#include "Game/BehaviourSwitchboard.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/Log.h"
#include "Game/TouchTarget.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// A level may use the switchboard's moves and switches without wiring its parts: a missing part is
// logged as the null reference it is and skipped, so the caller's step goes on.
bool Wired(VuruzEngine_Behaviour* part)
{
    // The engine's own object test, which is false for a destroyed object as well as for a null
    // one.
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(part)))
        return true;
    LogNullReference();
    return false;
}

void Enable(VuruzEngine_Behaviour* part, bool enabled)
{
    if (Wired(part))
        Behaviour_set_enabled(part, enabled);
}

// The part's TouchTarget; null (with the error logged) when the part or its TouchTarget is missing.
Game_TouchTarget* TargetOf(VuruzEngine_Behaviour* part)
{
    if (!Wired(part))
        return nullptr;
    auto* target = reinterpret_cast<Game_TouchTarget*>(Component_GetComponent(
        reinterpret_cast<VuruzEngine_Component*>(part), scripting_class_get_type_object(VO2ROD_CLASS(Game_TouchTarget))));
    // A part without a TouchTarget is logged with the part's name, so the object can be found in
    // the scene.
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(target)))
        return target;
    LogErrorLine("BehaviourSwitchboard: no TouchTarget on " +
                 scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(part))));
    return nullptr;
}

// Finds the method by name with zero parameters and binds it to this instance, so a listener must
// be a registered method without arguments.
void Listen(Game_BehaviourSwitchboard* self, VuruzEngine_Events_VuruzEvent* event, const char* operation)
{
    const ScriptingMethod* method = scripting_class_get_method_from_name(VO2ROD_CLASS(Game_BehaviourSwitchboard),
                                                                         operation, 0);
    VuruzEvent_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                      VO2ROD_CLASS(VuruzEngine_Events_EventCallback),
                                      reinterpret_cast<ScriptingObject*>(self), method)));
}

void MovePart(VuruzEngine_Behaviour* part, float dx, float dy)
{
    if (!Wired(part))
        return;
    auto* transform =
        reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(part)));
    const VuruzEngine_Vector3 at = Transform_get_position(transform);
    // Only x and y are shifted; z is written as 0 whatever it was before.
    Transform_set_position(transform, VuruzEngine_Vector3{at.x + dx, at.y + dy, 0.0f});
}
} // namespace

void BehaviourSwitchboard_Start(Game_BehaviourSwitchboard* self)
{
    // All three targets are found before the first listener is added, so one missing part leaves
    // the puzzle wholly unwired instead of half working. The search stops at the first one
    // missing, so only that one is logged.
    Game_TouchTarget* a = TargetOf(self->partA);
    if (a == nullptr)
        return;
    Game_TouchTarget* b = TargetOf(self->partB);
    if (b == nullptr)
        return;
    Game_TouchTarget* c = TargetOf(self->partC);
    if (c == nullptr)
        return;
    // A and B: their own hold, then keeping both pressable; letting go of either re-arms both. B's hold
    // checks, so holding A and then pressing B solves. C checks too: touching it without both held
    // resets the holds.
    Listen(self, a->pressedIgnoringBlock, "HoldA");
    Listen(self, a->pressedIgnoringBlock, "EnableAB");
    Listen(self, a->releasedIgnoringBlock, "ReleaseA");
    Listen(self, b->pressedIgnoringBlock, "HoldB");
    Listen(self, b->pressedIgnoringBlock, "EnableAB");
    Listen(self, b->releasedIgnoringBlock, "ReleaseA");
    Listen(self, c->pressedIgnoringBlock, "Check");
    Listen(self, c->releasedIgnoringBlock, "Check");
}

void BehaviourSwitchboard_SetAllEnabled(Game_BehaviourSwitchboard* self, bool enabled)
{
    Enable(self->partA, enabled);
    Enable(self->partB, enabled);
    Enable(self->partC, enabled);
}

// Moves A and B by the same offset and leaves C where it is. If one of the two is missing, the
// other still moves.
void BehaviourSwitchboard_MoveBy(Game_BehaviourSwitchboard* self, float dx, float dy)
{
    MovePart(self->partA, dx, dy);
    MovePart(self->partB, dx, dy);
}

void BehaviourSwitchboard_DisableA(Game_BehaviourSwitchboard* self)
{
    Enable(self->partA, false);
}

void BehaviourSwitchboard_DisableB(Game_BehaviourSwitchboard* self)
{
    Enable(self->partB, false);
}

// Only records the hold and does not check, so pressing A never solves the puzzle by itself.
void BehaviourSwitchboard_HoldA(Game_BehaviourSwitchboard* self)
{
    self->heldA = true;
}

void BehaviourSwitchboard_HoldB(Game_BehaviourSwitchboard* self)
{
    // Set before the check, which reads it. Pressing A and then B finds both flags set and solves;
    // pressing B first finds heldA false, and the check clears heldB again, so B has to be pressed
    // anew after A.
    self->heldB = true;
    BehaviourSwitchboard_Check(self);
}

// Both a test and a reset: any call that does not solve drops both holds. That includes the case
// where both are held but no solved event is set.
void BehaviourSwitchboard_Check(Game_BehaviourSwitchboard* self)
{
    if (self->heldA && self->heldB && self->solved != nullptr)
    {
        // The parts are switched off before the event fires, so its listeners run with all three
        // already disabled.
        BehaviourSwitchboard_SetAllEnabled(self, false);
        VuruzEvent_Invoke(self->solved);
        return;
    }
    self->heldA = false;
    self->heldB = false;
}

// Start wires this to the release of B as well as of A, so letting go of either part ends A's
// hold.
void BehaviourSwitchboard_ReleaseA(Game_BehaviourSwitchboard* self)
{
    self->heldA = false;
    BehaviourSwitchboard_EnableAB(self);
}

// Leaves part C as it is; enabling a part that is already enabled changes nothing, so repeated
// calls do no harm.
void BehaviourSwitchboard_EnableAB(Game_BehaviourSwitchboard* self)
{
    Enable(self->partA, true);
    Enable(self->partB, true);
}

void BehaviourSwitchboard_DisableAll(Game_BehaviourSwitchboard* self)
{
    BehaviourSwitchboard_SetAllEnabled(self, false);
}

VO2ROD_CLASS_BEGIN(Game_BehaviourSwitchboard, VUZ_GAME_IMAGE, "", "BehaviourSwitchboard",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(partA, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(partB, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(partC, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(solved, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(heldA, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(heldB, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Start", BehaviourSwitchboard_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetAllEnabled", BehaviourSwitchboard_SetAllEnabled, "System.Void", "System.Boolean", op);
    VO2ROD_METHOD("MoveBy", BehaviourSwitchboard_MoveBy, "System.Void", "System.Single,System.Single", op);
    VO2ROD_METHOD("DisableA", BehaviourSwitchboard_DisableA, "System.Void", "", op);
    VO2ROD_METHOD("DisableB", BehaviourSwitchboard_DisableB, "System.Void", "", op);
    // Start looks up HoldA, HoldB, Check, ReleaseA and EnableAB by these strings, so a rename here
    // has to be made there too.
    VO2ROD_METHOD("HoldA", BehaviourSwitchboard_HoldA, "System.Void", "", op);
    VO2ROD_METHOD("HoldB", BehaviourSwitchboard_HoldB, "System.Void", "", op);
    VO2ROD_METHOD("Check", BehaviourSwitchboard_Check, "System.Void", "", op);
    VO2ROD_METHOD("ReleaseA", BehaviourSwitchboard_ReleaseA, "System.Void", "", op);
    VO2ROD_METHOD("EnableAB", BehaviourSwitchboard_EnableAB, "System.Void", "", op);
    VO2ROD_METHOD("DisableAll", BehaviourSwitchboard_DisableAll, "System.Void", "", op);
VO2ROD_CLASS_END()
