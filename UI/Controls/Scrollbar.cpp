/*
 * Implements the scrollbar: a value from 0 to 1 shown by a handle whose anchors move inside its
 * parent rectangle. Dragging, paging beside the handle, navigation moves and the value setter all
 * end in Scrollbar_Set, which clamps, redraws the handle and notifies listeners. A press starts a
 * coroutine that pages once per frame until the shared flag isPointerDownAndNotDragging is cleared
 * by a release or the start of a drag. The container rectangle is cached from the handle's parent
 * and must be refreshed before drawing. The registrations at the end expose it all to managed
 * code.
 */
#include "UI/Controls/Scrollbar.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Controls/RangeControl.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/Rect.h"

// The paging routine of a held press beside the handle: one page per frame, at the end of the frame.
struct VuruzEngine_UI_Scrollbar_ClickRepeat
{
    ScriptingObject header;
    int32_t m_State; // 0 running, -1 finished
    // What get_Current hands to the coroutine's runner; replaced after each page.
    ScriptingObject* m_Current;
    VuruzEngine_UI_Scrollbar* m_Scrollbar;
    // The event object of the press itself, not a snapshot, so each page uses the position it
    // holds by then.
    VuruzEngine_EventSystems_PointerEventData* eventData;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Scrollbar_ClickRepeat);

namespace
{
typedef VuruzEngine_UI_Scrollbar Scrollbar;
typedef VuruzEngine_UI_Scrollbar_ClickRepeat ClickRepeat;
typedef VuruzEngine_EventSystems_PointerEventData PointerEventData;

constexpr const char* kValueMarkerName = "Scrollbar.value";

void ScrollEvent_ctor(VuruzEngine_UI_Scrollbar_ScrollEvent* self)
{
    VuruzEventOf_ctor<float>(&self->base);
}

bool IsActive(Scrollbar* self)
{
    return UIBehaviour_CallIsActive(self);
}

// The handle's parent is the track it moves in. Without a handle, or with a parent that is no
// rectangle, this becomes null, and both drawing and dragging then do nothing.
void UpdateCachedReferences(Scrollbar* self)
{
    self->m_ContainerRect =
        UIExists(self->m_HandleRect) ? ControlDirection_ParentRect(self->m_HandleRect) : nullptr;
}

// The scrollbar converts the pointer through the press camera only.
bool LocalPoint(VuruzEngine_RectTransform* rect, PointerEventData* eventData, VuruzEngine_Vector2& local)
{
    return RangeControl_LocalPoint(rect, eventData, PointerEventData_get_pressEventCamera(eventData), local);
}

bool OverHandle(Scrollbar* self, PointerEventData* eventData)
{
    return RangeControl_ContainsPointer(self->m_HandleRect, eventData);
}

// Turns the pointer position into a value, the inverse of Scrollbar_UpdateVisuals. Take a 200 wide
// container with x -100, size 0.2, a handle 40 wide with no size delta and no grab offset. A
// pointer at local x 20 gives centre 120, corner 100 and remaining 160, so the value is 0.625.
// Drawing that value puts the handle from 100 to 140, centred on the pointer again.
void UpdateDrag(Scrollbar* self, PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft || !UIExists(self->m_ContainerRect))
        return;
    VuruzEngine_Vector2 local;
    if (!LocalPoint(self->m_ContainerRect, eventData, local))
        return;
    VuruzEngine_Rect container = RectTransform_get_rect(self->m_ContainerRect);
    VuruzEngine_Rect handle = RectTransform_get_rect(self->m_HandleRect);
    const VuruzEngine_Vector2 sizeDelta = RectTransform_get_sizeDelta(self->m_HandleRect);
    // Subtracting the container's x and y measures from its lower left corner instead of its
    // pivot. Subtracting the grab offset gives the handle's centre rather than the pointer.
    const VuruzEngine_Vector2 centre{local.x - self->m_Offset.x - container.x, local.y - self->m_Offset.y - container.y};
    // The size delta is what the handle has beyond its anchors, so half of the remainder leads
    // from the centre to the low edge of the anchored span.
    const VuruzEngine_Vector2 corner{centre.x - (handle.width - sizeDelta.x) * 0.5f,
                                     centre.y - (handle.height - sizeDelta.y) * 0.5f};
    const int32_t axis = ControlDirection_Axis(self->m_Direction);
    const float parent = axis == kAxisHorizontal ? container.width : container.height;
    // The distance the handle can travel. At size 1 the handle fills the track and this is 0;
    // leaving then avoids the division below.
    const float remaining = parent * (1.0f - self->m_Size);
    if (remaining <= 0.0f)
        return;
    const float along = ControlDirection_Component(corner, axis) / remaining;
    // A pointer beyond the ends gives a number outside 0 to 1, which Scrollbar_Set clamps. For a
    // reversed direction 0.625 becomes 0.375.
    Scrollbar_Set(self, ControlDirection_Reversed(self->m_Direction) ? 1.0f - along : along, true);
}

// Moves the value by one handle size. While the pointer is over the handle nothing happens, so
// paging stops once the handle has arrived under a held pointer.
void Page(Scrollbar* self, PointerEventData* eventData)
{
    VuruzEngine_Vector2 local;
    if (OverHandle(self, eventData) || !LocalPoint(self->m_HandleRect, eventData, local))
        return;
    // The sign alone decides, whatever the direction.
    const float c = ControlDirection_Component(local, ControlDirection_Axis(self->m_Direction));
    // Starts from the stepped value, not the raw one. The setter clamps the result: 0.9 plus a
    // size of 0.2 ends at 1.
    const float value = Scrollbar_get_value(self);
    Scrollbar_set_value(self, c < 0.0f ? value - self->m_Size : value + self->m_Size);
}

// One step of the coroutine. The state stays 0 between pages, and the scrollbar's flag is what
// ends the loop: a cleared flag is noticed at the next step, before another page is made.
bool ClickRepeat_MoveNext(ClickRepeat* self)
{
    if (self->m_State != 0)
        return false;
    Scrollbar* scrollbar = self->m_Scrollbar;
    if (!scrollbar->isPointerDownAndNotDragging)
    {
        self->m_State = -1;
        if (scrollbar->m_PointerDownRepeat != nullptr)
        {
            // The field is emptied first and the routine stopped through the local copy, so the
            // scrollbar does not keep a finished routine.
            VuruzEngine_Coroutine* running = scrollbar->m_PointerDownRepeat;
            scrollbar->m_PointerDownRepeat = nullptr;
            MonoBehaviour_StopCoroutine(&scrollbar->base.base.base, running);
        }
        return false;
    }
    Page(scrollbar, self->eventData);
    // Yielding this object makes the next page wait for the end of the frame; returning true keeps
    // the routine alive.
    self->m_Current = scripting_object_new(VO2ROD_CLASS(VuruzEngine_WaitForEndOfFrame));
    return true;
}

ScriptingObject* ClickRepeat_get_Current(ClickRepeat* self)
{
    return self->m_Current;
}

// Enumerators of this kind cannot be restarted, so a reset raises.
void ClickRepeat_Reset(ClickRepeat*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

void ClickRepeat_Dispose(ClickRepeat* self)
{
    // MoveNext returns false for a state other than 0, so a disposed routine makes no more pages.
    self->m_State = -1;
}

// Gives the one-argument Set of the managed class a function of its own, as a registered function
// has no default arguments.
void SetWithEvent(Scrollbar* self, float input)
{
    Scrollbar_Set(self, input, true);
}
} // namespace

void Scrollbar_ctor(VuruzEngine_UI_Scrollbar* self)
{
    Selectable_ctor(&self->base);
    self->m_Direction = kDirectionLeftToRight;
    // A handle one fifth of the track long until a size is set or loaded.
    self->m_Size = 0.2f;
    // Scrollbar_Set reaches the listeners through this object, so it has to exist before the first
    // change that notifies.
    auto* event = vo2rod_collections::NewObject<VuruzEngine_UI_Scrollbar_ScrollEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_Scrollbar_ScrollEvent));
    ScrollEvent_ctor(event);
    self->m_OnValueChanged = event;
}

VuruzEngine_RectTransform* Scrollbar_get_handleRect(VuruzEngine_UI_Scrollbar* self)
{
    return self->m_HandleRect;
}

void Scrollbar_set_handleRect(VuruzEngine_UI_Scrollbar* self, VuruzEngine_RectTransform* value)
{
    // Setting the handle it already has does no work.
    if (!PropertySetHelper_SetClass(self->m_HandleRect, value))
        return;
    // The container belongs to the old handle until this runs, so it has to come before the
    // drawing.
    UpdateCachedReferences(self);
    Scrollbar_UpdateVisuals(self);
}

int32_t Scrollbar_get_direction(VuruzEngine_UI_Scrollbar* self)
{
    return self->m_Direction;
}

// Redraws the handle only. Scrollbar_SetDirection also mirrors the layouts when asked to, and
// passes this function on to store the direction.
void Scrollbar_set_direction(VuruzEngine_UI_Scrollbar* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_Direction, value))
        Scrollbar_UpdateVisuals(self);
}

// Rounds the raw value to the nearest step on reading, leaving m_Value as it is. With five steps a
// raw 0.3 becomes round(1.2) / 4 = 0.25.
float Scrollbar_get_value(VuruzEngine_UI_Scrollbar* self)
{
    const int32_t steps = self->m_NumberOfSteps;
    // With 0 or 1 steps the value is continuous; this also keeps the divisor below from being 0.
    if (steps <= 1)
        return self->m_Value;
    return Mathf_Round(self->m_Value * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1);
}

void Scrollbar_set_value(VuruzEngine_UI_Scrollbar* self, float value)
{
    Scrollbar_Set(self, value, true);
}

float Scrollbar_get_size(VuruzEngine_UI_Scrollbar* self)
{
    return self->m_Size;
}

void Scrollbar_set_size(VuruzEngine_UI_Scrollbar* self, float value)
{
    // NaN is ignored and the old size kept, as a NaN size would spread into the handle's anchors.
    if (std::isnan(value))
        return;
    // Compared after clamping, so setting 1.5 on a scrollbar of size 1 changes nothing and does
    // not redraw.
    if (PropertySetHelper_SetStruct(self->m_Size, Mathf_Clamp01(value)))
        Scrollbar_UpdateVisuals(self);
}

int32_t Scrollbar_get_numberOfSteps(VuruzEngine_UI_Scrollbar* self)
{
    return self->m_NumberOfSteps;
}

void Scrollbar_set_numberOfSteps(VuruzEngine_UI_Scrollbar* self, int32_t value)
{
    if (!PropertySetHelper_SetStruct(self->m_NumberOfSteps, value))
        return;
    // Storing the same raw value again lets listeners hear of a position that the new step count
    // has moved.
    Scrollbar_Set(self, self->m_Value, true);
    // Needed besides the call above, which may return without drawing. Going from five steps to
    // none with a raw 0.3 moves the read value from 0.25 to 0.3, yet raw and read values are then
    // equal.
    Scrollbar_UpdateVisuals(self);
}

VuruzEngine_UI_Scrollbar_ScrollEvent* Scrollbar_get_onValueChanged(VuruzEngine_UI_Scrollbar* self)
{
    return self->m_OnValueChanged;
}

void Scrollbar_set_onValueChanged(VuruzEngine_UI_Scrollbar* self, VuruzEngine_UI_Scrollbar_ScrollEvent* value)
{
    self->m_OnValueChanged = value;
}

float Scrollbar_get_stepSize(VuruzEngine_UI_Scrollbar* self)
{
    // The spacing between steps, so five steps give 0.25 and one move lands on the next step. A
    // continuous scrollbar moves by a tenth.
    return self->m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(self->m_NumberOfSteps - 1) : 0.1f;
}

// Stores a new value, redraws and, if asked, notifies. Listeners receive the stepped value, while
// the raw one stays in m_Value so that a later change of the step count can round it afresh.
void Scrollbar_Set(VuruzEngine_UI_Scrollbar* self, float input, bool sendCallback)
{
    // Turned away before the store, so m_Value keeps its last number.
    if (std::isnan(input))
        return;
    // The raw number before against the stepped position after: an unchanged step can still fire.
    const float before = self->m_Value;
    self->m_Value = Mathf_Clamp01(input);
    const float value = Scrollbar_get_value(self);
    // The raw input is stored even when this returns. With five steps, going from 0.25 to 0.3
    // still reads as 0.25, so the handle need not move.
    if (before == value)
        return;
    // Drawn before the listeners run, so they find the handle at its new place.
    Scrollbar_UpdateVisuals(self);
    if (!sendCallback)
        return;
    RangeControl_NotifyValue(self, kValueMarkerName, &self->m_OnValueChanged->base, value);
}

void Scrollbar_SetDirection(VuruzEngine_UI_Scrollbar* self, int32_t direction, bool includeRectLayouts)
{
    RangeControl_SetDirection(self, direction, includeRectLayouts, Scrollbar_set_direction);
}

int32_t Scrollbar_get_axis(VuruzEngine_UI_Scrollbar* self)
{
    return ControlDirection_Axis(self->m_Direction);
}

bool Scrollbar_get_reverseValue(VuruzEngine_UI_Scrollbar* self)
{
    return ControlDirection_Reversed(self->m_Direction);
}

// Places the handle by its anchors. The free part of the track is 1 - size, and the value says how
// much of it lies before the handle. Value 0.25 with size 0.2 gives a movement of 0.2, so the
// anchors run from 0.2 to 0.4, or from 0.6 to 0.8 when reversed.
void Scrollbar_UpdateVisuals(VuruzEngine_UI_Scrollbar* self)
{
    // A cached container also implies that a handle was set when the cache was filled.
    if (!UIExists(self->m_ContainerRect))
        return;
    const float movement = Scrollbar_get_value(self) * (1.0f - self->m_Size);
    const int32_t axis = ControlDirection_Axis(self->m_Direction);
    if (ControlDirection_Reversed(self->m_Direction))
        RangeControl_SetAnchorsAlong(self->m_HandleRect, axis, 1.0f - movement - self->m_Size, 1.0f - movement);
    else
        RangeControl_SetAnchorsAlong(self->m_HandleRect, axis, movement, movement + self->m_Size);
}

void Scrollbar_OnEnable(VuruzEngine_UI_Scrollbar* self)
{
    Selectable_OnEnable(&self->base);
    // The container is not serialized, so it is looked up again on each enabling, before anything
    // is drawn.
    UpdateCachedReferences(self);
    // Enabling sends no value event. The call may return early when the value is unchanged, hence
    // the separate drawing after it.
    Scrollbar_Set(self, self->m_Value, false);
    Scrollbar_UpdateVisuals(self);
}

void Scrollbar_OnDisable(VuruzEngine_UI_Scrollbar* self)
{
    Selectable_OnDisable(&self->base);
}

void Scrollbar_OnRectTransformDimensionsChange(VuruzEngine_UI_Scrollbar* self)
{
    // An inactive scrollbar can skip this, as OnEnable draws the handle anyway.
    if (IsActive(self))
        Scrollbar_UpdateVisuals(self);
}

void Scrollbar_OnBeginDrag(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // Cleared ahead of the checks, so paging ends even when the drag itself is refused.
    self->isPointerDownAndNotDragging = false;
    if (!RangeControl_MayDrag(self, eventData) || !UIExists(self->m_ContainerRect))
        return;
    // With the press beside the handle the offset stays zero, and the handle's centre jumps to the
    // pointer.
    self->m_Offset = VuruzEngine_Vector2{0.0f, 0.0f};
    VuruzEngine_Vector2 local;
    if (OverHandle(self, eventData) && LocalPoint(self->m_HandleRect, eventData, local))
    {
        VuruzEngine_Rect handle = RectTransform_get_rect(self->m_HandleRect);
        const VuruzEngine_Vector2 centre = Rect_get_center(&handle);
        // Remembers where the handle was grabbed. Held 8 units right of its centre, the offset is
        // 8; UpdateDrag subtracts it, so the handle does not jump when the drag starts.
        self->m_Offset = VuruzEngine_Vector2{local.x - centre.x, local.y - centre.y};
    }
}

void Scrollbar_OnDrag(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // Checked for each drag event, because the scrollbar may be disabled or lose its container
    // while a drag goes on.
    if (RangeControl_MayDrag(self, eventData) && UIExists(self->m_ContainerRect))
        UpdateDrag(self, eventData);
}

void Scrollbar_OnPointerDown(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!RangeControl_MayDrag(self, eventData))
        return;
    Selectable_OnPointerDown(&self->base, eventData);
    // Has to be set before the coroutine starts, since the routine ends at its first step when it
    // finds the flag cleared.
    self->isPointerDownAndNotDragging = true;
    // Started for a press on the handle too; Page then does nothing until the pointer is beside
    // the handle.
    auto* routine = vo2rod_collections::NewObject<ClickRepeat>(VO2ROD_CLASS(VuruzEngine_UI_Scrollbar_ClickRepeat));
    routine->m_State = 0;
    routine->m_Scrollbar = self;
    routine->eventData = eventData;
    self->m_PointerDownRepeat = MonoBehaviour_StartCoroutine(&self->base.base.base, &routine->header);
}

void Scrollbar_OnPointerUp(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    Selectable_OnPointerUp(&self->base, eventData);
    // Only the flag is cleared here; the routine sees it at its next step and stops itself.
    self->isPointerDownAndNotDragging = false;
}

void Scrollbar_OnMove(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_AxisEventData* eventData)
{
    // Passes the stepped value and step size as functions, which are called only if the move turns
    // out to change the value.
    RangeControl_Step(self, eventData, Scrollbar_get_value, Scrollbar_get_stepSize, Scrollbar_Set);
}

void Scrollbar_OnInitializePotentialDrag(VuruzEngine_UI_Scrollbar* self,
                                         VuruzEngine_EventSystems_PointerEventData* eventData)
{
    RangeControl_OnInitializePotentialDrag(self, eventData);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Scrollbar_Direction, VUZ_UI_LIBRARY_IMAGE, "", "Direction", kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Scrollbar));
    // The managed enum is stored as a 32-bit integer, matching the int32_t that the native
    // direction functions take.
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Scrollbar_Axis, VUZ_UI_LIBRARY_IMAGE, "", "Axis", kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Scrollbar));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Scrollbar_ScrollEvent, VUZ_UI_LIBRARY_IMAGE, "", "ScrollEvent",
                   &VuruzEventRecords<float>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Scrollbar));
    // Derives from the float event, so its constructor has only the base part to set up.
    VO2ROD_METHOD(".ctor", ScrollEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Scrollbar_ClickRepeat, VUZ_UI_LIBRARY_IMAGE, "", "ClickRepeat", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Scrollbar));
    // The coroutine runner drives the routine through the enumerator interface, whose members are
    // registered below.
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Scrollbar, "VuruzEngine.UI.Scrollbar", kFieldAttrPublic);
    VO2ROD_FIELD(eventData, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPublic);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", ClickRepeat_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", ClickRepeat_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", ClickRepeat_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", ClickRepeat_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

#define VUZ_POINTER "VuruzEngine.EventSystems.PointerEventData"
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Scrollbar, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Scrollbar",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IBeginDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IInitializePotentialDragHandler");
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    // These fields are private but saved with the scene through the SerializeField mark that
    // follows each one.
    const uint32_t serialized = kFieldAttrPrivate;
    VO2ROD_FIELD(m_HandleRect, "VuruzEngine.RectTransform", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Direction, "VuruzEngine.UI.Scrollbar/Direction", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Value, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Size, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_NumberOfSteps, "System.Int32", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_OnValueChanged, "VuruzEngine.UI.Scrollbar/ScrollEvent", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Run-time state that is not saved: the container is found again in OnEnable, and the rest is
    // set by pointer events.
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_ContainerRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_Offset, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_PointerDownRepeat, "VuruzEngine.Coroutine", transient);
    VO2ROD_FIELD(isPointerDownAndNotDragging, "System.Boolean", transient);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Without NewSlot a virtual method replaces the inherited one of the same name and signature.
    // The members registered with element take slots of their own instead.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t overrides = pub | kMethodAttrVirtual;
    const uint32_t element = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", Scrollbar_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Builds both registrations from the property name, so each name used here needs a Scrollbar_get_
// and a Scrollbar_set_ function with exactly that ending.
#define VUZ_SCROLLBAR_PROPERTY(Name, Type)                                                         \
    VO2ROD_METHOD("get_" #Name, Scrollbar_get_##Name, Type, "", prop);                             \
    VO2ROD_METHOD("set_" #Name, Scrollbar_set_##Name, "System.Void", Type, prop);
    VUZ_SCROLLBAR_PROPERTY(handleRect, "VuruzEngine.RectTransform")
    VUZ_SCROLLBAR_PROPERTY(direction, "VuruzEngine.UI.Scrollbar/Direction")
    VUZ_SCROLLBAR_PROPERTY(value, "System.Single")
    VUZ_SCROLLBAR_PROPERTY(size, "System.Single")
    VUZ_SCROLLBAR_PROPERTY(numberOfSteps, "System.Int32")
    VUZ_SCROLLBAR_PROPERTY(onValueChanged, "VuruzEngine.UI.Scrollbar/ScrollEvent")
#undef VUZ_SCROLLBAR_PROPERTY
    VO2ROD_METHOD("get_stepSize", Scrollbar_get_stepSize, "System.Single", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_axis", Scrollbar_get_axis, "VuruzEngine.UI.Scrollbar/Axis", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_reverseValue", Scrollbar_get_reverseValue, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    // Two overloads under one name; the one-argument form notifies, the other lets its caller
    // choose.
    VO2ROD_METHOD("Set", SetWithEvent, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("Set", Scrollbar_Set, "System.Void", "System.Single,System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("SetDirection", Scrollbar_SetDirection, "System.Void",
                  "VuruzEngine.UI.Scrollbar/Direction,System.Boolean", pub);
    VO2ROD_METHOD("UpdateVisuals", Scrollbar_UpdateVisuals, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateCachedReferences", UpdateCachedReferences, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Rebuild", ControlDirection_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", element);
    // Both completion callbacks share one empty function, as the scrollbar draws itself at the
    // moment of a change and not during a canvas rebuild.
    VO2ROD_METHOD("LayoutComplete", ControlDirection_ElementComplete, "System.Void", "", element);
    VO2ROD_METHOD("GraphicUpdateComplete", ControlDirection_ElementComplete, "System.Void", "", element);
    VO2ROD_METHOD("get_transform", ControlDirection_ElementTransform, "VuruzEngine.Transform", "",
                  element | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsDestroyed", ControlDirection_IsDestroyed, "System.Boolean", "", element);
    VO2ROD_METHOD("OnEnable", Scrollbar_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Scrollbar_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", Scrollbar_OnRectTransformDimensionsChange, "System.Void", "",
                  message);
    VO2ROD_METHOD("OnBeginDrag", Scrollbar_OnBeginDrag, "System.Void", VUZ_POINTER, element);
    VO2ROD_METHOD("OnDrag", Scrollbar_OnDrag, "System.Void", VUZ_POINTER, element);
    VO2ROD_METHOD("OnInitializePotentialDrag", Scrollbar_OnInitializePotentialDrag, "System.Void", VUZ_POINTER,
                  element);
    VO2ROD_METHOD("OnPointerDown", Scrollbar_OnPointerDown, "System.Void", VUZ_POINTER, overrides);
    VO2ROD_METHOD("OnPointerUp", Scrollbar_OnPointerUp, "System.Void", VUZ_POINTER, overrides);
    VO2ROD_METHOD("OnMove", Scrollbar_OnMove, "System.Void", "VuruzEngine.EventSystems.AxisEventData", overrides);
    // The parentheses keep the comma between the template arguments from splitting the macro's
    // argument. These overrides are what ControlDirection_MoveSteps reaches through its virtual
    // look-up.
    VO2ROD_METHOD("FindSelectableOnLeft", (RangeControl_FindOn<Scrollbar, kMoveLeft>), "VuruzEngine.UI.Selectable", "",
                  overrides);
    VO2ROD_METHOD("FindSelectableOnRight", (RangeControl_FindOn<Scrollbar, kMoveRight>), "VuruzEngine.UI.Selectable",
                  "", overrides);
    VO2ROD_METHOD("FindSelectableOnUp", (RangeControl_FindOn<Scrollbar, kMoveUp>), "VuruzEngine.UI.Selectable", "",
                  overrides);
    VO2ROD_METHOD("FindSelectableOnDown", (RangeControl_FindOn<Scrollbar, kMoveDown>), "VuruzEngine.UI.Selectable", "",
                  overrides);
VO2ROD_CLASS_END()
#undef VUZ_POINTER
