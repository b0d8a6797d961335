/*
 * Keeps the list of toggles that exclude one another and registers the group and its iterator as
 * managed classes. Toggles add and remove themselves, and report here when they turn on; the group
 * answers by setting the other members off through Toggle_set_isOn, which runs each one's own
 * group check and event. That check reads m_Toggles and m_AllowSwitchOff back from the group, so
 * both must be up to date before a member is changed.
 */
#include "UI/Controls/ToggleGroup.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Controls/Toggle.h"

// The walk behind ActiveToggles: each step reads the list as it is then.
struct VuruzEngine_UI_ToggleGroup_ActiveTogglesIterator
{
    ScriptingObject header;
    VuruzEngine_UI_ToggleGroup* m_Group;
    // Index of the next member to look at, one past m_Current's position after a successful step.
    int32_t m_Index;
    VuruzEngine_UI_Toggle* m_Current;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ToggleGroup_ActiveTogglesIterator);

namespace
{
typedef VuruzEngine_UI_ToggleGroup ToggleGroup;
typedef VuruzEngine_UI_Toggle Toggle;
typedef VuruzEngine_UI_ToggleGroup_ActiveTogglesIterator Iterator;

// Raises ArgumentException, with both objects in the message, for a toggle that fails UIExists or
// is not in the list.
void ValidateToggleIsInGroup(ToggleGroup* self, Toggle* toggle)
{
    if (UIExists(toggle) && List_Contains(self->m_Toggles, toggle))
        return;
    ScriptingString* message =
        String_Format2(scripting_string_new("Toggle {0} is not part of ToggleGroup {1}"),
                       reinterpret_cast<ScriptingObject*>(toggle), reinterpret_cast<ScriptingObject*>(self));
    RaiseCorlibException("System", "ArgumentException", scripting_string_to_utf8(message).c_str());
}

// Skips members that are off. For on, off, on the first call stops at 0 and leaves m_Index at 1,
// the second passes over 1 and stops at 2, and the third returns false with m_Current cleared.
bool Iterator_MoveNext(Iterator* self)
{
    ManagedList<Toggle*>* toggles = self->m_Group->m_Toggles;
    while (self->m_Index < List_get_Count(toggles))
    {
        Toggle* toggle = List_get_Item(toggles, self->m_Index++);
        if (Toggle_get_isOn(toggle))
        {
            self->m_Current = toggle;
            return true;
        }
    }
    self->m_Current = nullptr;
    return false;
}

ScriptingObject* Iterator_get_Current(Iterator* self)
{
    return reinterpret_cast<ScriptingObject*>(self->m_Current);
}

void Iterator_Reset(Iterator* self)
{
    self->m_Index = 0;
    self->m_Current = nullptr;
}

// The iterator holds nothing but managed references, so there is nothing to release; the body
// exists to satisfy IDisposable.
void Iterator_Dispose(Iterator*) {}

// The sequence is its own enumerator, so one object carries one position. Each call to
// ToggleGroup_ActiveToggles makes a separate one.
ScriptingObject* Iterator_GetEnumerator(Iterator* self)
{
    return &self->header;
}
} // namespace

void ToggleGroup_ctor(VuruzEngine_UI_ToggleGroup* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_Toggles = List_New<Toggle*>();
}

bool ToggleGroup_get_allowSwitchOff(VuruzEngine_UI_ToggleGroup* self)
{
    return self->m_AllowSwitchOff;
}

// Just stores the flag and changes no member; Toggle_Set reads it the next time an active member
// goes off.
void ToggleGroup_set_allowSwitchOff(VuruzEngine_UI_ToggleGroup* self, bool value)
{
    self->m_AllowSwitchOff = value;
}

// The toggle must already be on when this is called, or a member being turned off could find no
// other one on and restore itself. Members that are already off return early from Toggle_Set and
// fire nothing.
void ToggleGroup_NotifyToggleOn(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle)
{
    ValidateToggleIsInGroup(self, toggle);
    // The count is read again on each step because the members' events can run code that changes
    // the list.
    for (int32_t i = 0; i < List_get_Count(self->m_Toggles); ++i)
    {
        Toggle* member = List_get_Item(self->m_Toggles, i);
        if (!UISameObject(member, toggle))
            Toggle_set_isOn(member, false);
    }
}

// The duplicate check keeps one entry per toggle, so a single removal is enough to take it out.
// New members go to the end, which makes list order the order of joining.
void ToggleGroup_RegisterToggle(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle)
{
    if (!List_Contains(self->m_Toggles, toggle))
        List_Add(self->m_Toggles, toggle);
}

void ToggleGroup_UnregisterToggle(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle)
{
    List_Remove(self->m_Toggles, toggle);
}

// Toggle_Set calls this after storing its own off state, so a true result means that some other
// member is on.
bool ToggleGroup_AnyTogglesOn(VuruzEngine_UI_ToggleGroup* self)
{
    for (int32_t i = 0; i < List_get_Count(self->m_Toggles); ++i)
        if (Toggle_get_isOn(List_get_Item(self->m_Toggles, i)))
            return true;
    return false;
}

ScriptingObject* ToggleGroup_ActiveToggles(VuruzEngine_UI_ToggleGroup* self)
{
    // Neither m_Index nor m_Current is set here: the walk relies on a new managed object starting
    // out zeroed.
    auto* walk = vo2rod_collections::NewObject<Iterator>(VO2ROD_CLASS(VuruzEngine_UI_ToggleGroup_ActiveTogglesIterator));
    walk->m_Group = self;
    return &walk->header;
}

void ToggleGroup_SetAllTogglesOff(VuruzEngine_UI_ToggleGroup* self)
{
    const bool allowed = self->m_AllowSwitchOff;
    // Lifted for the loop, because Toggle_Set would otherwise turn the last lit member back on.
    // With A on and the flag false, A going off finds no member on; the temporary true lets it
    // stay off. Events fired by the loop see the flag as true.
    self->m_AllowSwitchOff = true;
    for (int32_t i = 0; i < List_get_Count(self->m_Toggles); ++i)
        Toggle_set_isOn(List_get_Item(self->m_Toggles, i), false);
    self->m_AllowSwitchOff = allowed;
}

// Nested and private, so managed callers reach it through the interfaces below.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ToggleGroup_ActiveTogglesIterator, VUZ_UI_LIBRARY_IMAGE, "", "ActiveTogglesIterator",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_ToggleGroup));
    builder.Interface("System.Collections.IEnumerable");
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Group, "VuruzEngine.UI.ToggleGroup", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "VuruzEngine.UI.Toggle", kFieldAttrPrivate);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", Iterator_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", Iterator_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", Iterator_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", Iterator_Dispose, "System.Void", "", member);
    VO2ROD_METHOD("GetEnumerator", Iterator_GetEnumerator, "System.Collections.IEnumerator", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ToggleGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ToggleGroup",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(m_AllowSwitchOff, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Not serialized: toggles rebuild the list by registering themselves when they are enabled.
    VO2ROD_FIELD(m_Toggles, "System.Collections.Generic.List`1<VuruzEngine.UI.Toggle>",
                 kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", ToggleGroup_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_allowSwitchOff", ToggleGroup_get_allowSwitchOff, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_allowSwitchOff", ToggleGroup_set_allowSwitchOff, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("ValidateToggleIsInGroup", ValidateToggleIsInGroup, "System.Void", "VuruzEngine.UI.Toggle",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("NotifyToggleOn", ToggleGroup_NotifyToggleOn, "System.Void", "VuruzEngine.UI.Toggle", pub);
    VO2ROD_METHOD("UnregisterToggle", ToggleGroup_UnregisterToggle, "System.Void", "VuruzEngine.UI.Toggle", pub);
    VO2ROD_METHOD("RegisterToggle", ToggleGroup_RegisterToggle, "System.Void", "VuruzEngine.UI.Toggle", pub);
    VO2ROD_METHOD("AnyTogglesOn", ToggleGroup_AnyTogglesOn, "System.Boolean", "", pub);
    VO2ROD_METHOD("ActiveToggles", ToggleGroup_ActiveToggles, "System.Collections.IEnumerable", "", pub);
    VO2ROD_METHOD("SetAllTogglesOff", ToggleGroup_SetAllTogglesOff, "System.Void", "", pub);
VO2ROD_CLASS_END()
