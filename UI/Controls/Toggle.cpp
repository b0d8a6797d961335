/*
 * Implements an on/off switch around m_IsOn and registers it as a managed class, along with its
 * transition enum and bool event. Clicks, submits, property writes and animated changes all end in
 * Toggle_Set, which stores the state, lets the group correct it, plays the graphic's effect and
 * then fires onValueChanged. Membership follows activity: enabling adds the toggle to its group's
 * list and disabling takes it out, while m_Group keeps the assignment. Toggle and group call into
 * each other, so the order of steps in Toggle_Set and Toggle_SetToggleGroup matters.
 */
#include "UI/Controls/Toggle.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Controls/ControlDirection.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
typedef VuruzEngine_UI_Toggle Toggle;

constexpr const char* kValueMarkerName = "Toggle.value";
constexpr float kFadeDuration = 0.1f;

void ToggleEvent_ctor(VuruzEngine_UI_Toggle_ToggleEvent* self)
{
    VuruzEventOf_ctor<bool>(&self->base);
}

bool IsActive(Toggle* self)
{
    return UIBehaviour_CallIsActive(self);
}

// Both checks apply to user input alone: an inactive or non-interactable toggle ignores clicks and
// submits, yet Toggle_set_isOn still changes it from code.
void InternalToggle(Toggle* self)
{
    if (!IsActive(self) || !Selectable_CallIsInteractable(&self->base))
        return;
    Toggle_set_isOn(self, !self->m_IsOn);
}

void SetWithEvent(Toggle* self, bool value)
{
    Toggle_Set(self, value, true);
}
} // namespace

// The transition and the event are set before the base constructor runs, the order C# uses for
// field initialisers. Toggle_Set reads onValueChanged without a null check, so the event has to
// exist from here on.
void Toggle_ctor(VuruzEngine_UI_Toggle* self)
{
    self->toggleTransition = kToggleTransitionFade;
    auto* event =
        vo2rod_collections::NewObject<VuruzEngine_UI_Toggle_ToggleEvent>(VO2ROD_CLASS(VuruzEngine_UI_Toggle_ToggleEvent));
    ToggleEvent_ctor(event);
    self->onValueChanged = event;
    Selectable_ctor(&self->base);
}

VuruzEngine_UI_ToggleGroup* Toggle_get_group(VuruzEngine_UI_Toggle* self)
{
    return self->m_Group;
}

// An inactive toggle just stores the group here and joins its list later, in Toggle_OnEnable. The
// graphic is then snapped to m_IsOn without a fade.
void Toggle_set_group(VuruzEngine_UI_Toggle* self, VuruzEngine_UI_ToggleGroup* value)
{
    Toggle_SetToggleGroup(self, value, true);
    Toggle_PlayEffect(self, true);
}

bool Toggle_get_isOn(VuruzEngine_UI_Toggle* self)
{
    return self->m_IsOn;
}

void Toggle_set_isOn(VuruzEngine_UI_Toggle* self, bool value)
{
    Toggle_Set(self, value, true);
}

void Toggle_Set(VuruzEngine_UI_Toggle* self, bool value, bool sendCallback)
{
    // An unchanged value has no effect at all: no group call, no fade, no event. This also ends
    // the recursion, because members that are already off return here when
    // ToggleGroup_NotifyToggleOn sets them off.
    if (self->m_IsOn == value)
        return;
    // Stored before the group is told. With A on and B being turned on, the group sets A off, and
    // A's own check finds B on through ToggleGroup_AnyTogglesOn, so A stays off. Were B still off
    // at that point, A would switch itself back on.
    self->m_IsOn = value;
    VuruzEngine_UI_ToggleGroup* group = self->m_Group;
    // The group sees this toggle as off already, so turning off its only member that is on fails.
    if (UIExists(group) && IsActive(self) &&
        (self->m_IsOn || (!ToggleGroup_AnyTogglesOn(group) && !group->m_AllowSwitchOff)))
    {
        self->m_IsOn = true;
        ToggleGroup_NotifyToggleOn(group, self);
    }
    Toggle_PlayEffect(self, self->toggleTransition == kToggleTransitionNone);
    if (!sendCallback)
        return;
    UISystemProfilerApi_AddMarker(scripting_string_new(kValueMarkerName), reinterpret_cast<VuruzEngine_Object*>(self));
    // Sends the state left by the group check, which can differ from the requested value. Events
    // of members that the group turned off have fired by now, so A's false arrives before B's
    // true.
    VuruzEventOf_Invoke<bool>(&self->onValueChanged->base, self->m_IsOn);
}

// setMemberValue separates a new assignment from leaving or re-joining. With false, m_Group is
// kept: Toggle_OnDisable passes null to leave the list, and Toggle_OnEnable passes the kept
// m_Group to come back.
void Toggle_SetToggleGroup(VuruzEngine_UI_Toggle* self, VuruzEngine_UI_ToggleGroup* newGroup, bool setMemberValue)
{
    // Taken before m_Group is overwritten, so that the last check can tell a change of group from
    // a re-join.
    VuruzEngine_UI_ToggleGroup* old = self->m_Group;
    if (UIExists(self->m_Group))
        ToggleGroup_UnregisterToggle(self->m_Group, self);
    if (setMemberValue)
        self->m_Group = newGroup;
    // Registration has to come before the notification below, which raises an error for a toggle
    // that is not in the list.
    if (UIExists(newGroup) && IsActive(self))
        ToggleGroup_RegisterToggle(newGroup, self);
    if (UIExists(newGroup) && !UISameObject(newGroup, old) && self->m_IsOn && IsActive(self))
        ToggleGroup_NotifyToggleOn(newGroup, self);
}

void Toggle_PlayEffect(VuruzEngine_UI_Toggle* self, bool instant)
{
    if (!UIExists(self->graphic))
        return;
    // Through the graphic's slot: a graphic may fade in its own way.
    typedef void (*Fn)(VuruzEngine_UI_Graphic*, float, float, bool);
    // The slot is looked up with 3 arguments, the receiver not counted. The target alpha is 1 when
    // on and 0 when off, and an instant change passes duration 0.
    UI_VIRTUAL(Fn, self->graphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "CrossFadeAlpha", 3)(
        self->graphic, self->m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeDuration, true);
}

void Toggle_OnPointerClick(VuruzEngine_UI_Toggle* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button == kInputButtonLeft)
        InternalToggle(self);
}

void Toggle_OnSubmit(VuruzEngine_UI_Toggle* self, VuruzEngine_EventSystems_BaseEventData*)
{
    InternalToggle(self);
}

void Toggle_OnEnable(VuruzEngine_UI_Toggle* self)
{
    Selectable_OnEnable(&self->base);
    // Re-joins without notifying: enabling a toggle that is on leaves the other members alone.
    Toggle_SetToggleGroup(self, self->m_Group, false);
    Toggle_PlayEffect(self, true);
}

void Toggle_OnDisable(VuruzEngine_UI_Toggle* self)
{
    // Once out of the list, a disabled toggle no longer counts in ToggleGroup_AnyTogglesOn and is
    // not switched off by other members.
    Toggle_SetToggleGroup(self, nullptr, false);
    Selectable_OnDisable(&self->base);
}

void Toggle_Start(VuruzEngine_UI_Toggle* self)
{
    Toggle_PlayEffect(self, true);
}

// Handles an animation that wrote m_IsOn directly, past Toggle_Set. The graphic's alpha stands for
// the previous state: if the animation wrote true while alpha is 0, shown is false, so m_IsOn
// returns to false and Toggle_Set then receives true.
void Toggle_OnDidApplyAnimationProperties(VuruzEngine_UI_Toggle* self)
{
    if (UIExists(self->graphic))
    {
        const VuruzEngine_Color shownColor = CanvasRenderer_GetColor(Graphic_get_canvasRenderer(self->graphic));
        const bool shown = !Mathf_Approximately(shownColor.a, 0.0f);
        if (self->m_IsOn != shown)
        {
            // Without this step back, Toggle_Set would find the value unchanged and skip the
            // group, the effect and the event.
            self->m_IsOn = shown;
            Toggle_Set(self, !shown, true);
        }
    }
    Selectable_OnSetProperty(&self->base);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Toggle_ToggleTransition, VUZ_UI_LIBRARY_IMAGE, "", "ToggleTransition",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Toggle));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Toggle_ToggleEvent, VUZ_UI_LIBRARY_IMAGE, "", "ToggleEvent",
                   &VuruzEventRecords<bool>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Toggle));
    VO2ROD_METHOD(".ctor", ToggleEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Toggle, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Toggle",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    VO2ROD_FIELD(toggleTransition, "VuruzEngine.UI.Toggle/ToggleTransition", kFieldAttrPublic);
    VO2ROD_FIELD(graphic, "VuruzEngine.UI.Graphic", kFieldAttrPublic);
    VO2ROD_FIELD(m_Group, "VuruzEngine.UI.ToggleGroup", kFieldAttrPrivate);
    // Applies to the field declared just before it, so the private m_Group is serialized.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(onValueChanged, "VuruzEngine.UI.Toggle/ToggleEvent", kFieldAttrPublic);
    VO2ROD_FIELD(m_IsOn, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Without the new-slot flag these methods reuse the base class's virtual slots and so act as
    // overrides.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t slot = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", Toggle_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_group", Toggle_get_group, "VuruzEngine.UI.ToggleGroup", "", prop);
    VO2ROD_METHOD("set_group", Toggle_set_group, "System.Void", "VuruzEngine.UI.ToggleGroup", prop);
    VO2ROD_METHOD("get_isOn", Toggle_get_isOn, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_isOn", Toggle_set_isOn, "System.Void", "System.Boolean", prop);
    // Two overloads share this name and differ by parameter list; the one-argument form sends the
    // event.
    VO2ROD_METHOD("Set", SetWithEvent, "System.Void", "System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("Set", Toggle_Set, "System.Void", "System.Boolean,System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("SetToggleGroup", Toggle_SetToggleGroup, "System.Void", "VuruzEngine.UI.ToggleGroup,System.Boolean",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("PlayEffect", Toggle_PlayEffect, "System.Void", "System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("InternalToggle", InternalToggle, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Rebuild", ControlDirection_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", slot);
    VO2ROD_METHOD("LayoutComplete", ControlDirection_ElementComplete, "System.Void", "", slot);
    VO2ROD_METHOD("GraphicUpdateComplete", ControlDirection_ElementComplete, "System.Void", "", slot);
    VO2ROD_METHOD("get_transform", ControlDirection_ElementTransform, "VuruzEngine.Transform", "",
                  slot | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsDestroyed", ControlDirection_IsDestroyed, "System.Boolean", "", slot);
    VO2ROD_METHOD("OnEnable", Toggle_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Toggle_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("Start", Toggle_Start, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", Toggle_OnDidApplyAnimationProperties, "System.Void", "", message);
    VO2ROD_METHOD("OnPointerClick", Toggle_OnPointerClick, "System.Void", "VuruzEngine.EventSystems.PointerEventData",
                  slot);
    VO2ROD_METHOD("OnSubmit", Toggle_OnSubmit, "System.Void", "VuruzEngine.EventSystems.BaseEventData", slot);
VO2ROD_CLASS_END()
