/*
 * Turns pointer, navigation, animation and property input into a limited value, and shows that
 * value by anchoring a fill and a handle inside their parents. A drag becomes a 0..1 fraction,
 * then a value for the overridable set_value, then a call to the overridable Set, which limits,
 * stores, redraws and notifies in that order. The cached container references decide which parts
 * are drawn, so they must be refreshed before a redraw whenever a rectangle changes. The closing
 * tables register the types under the names and parameter counts that the virtual calls look up.
 */
#include "UI/Controls/Slider.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Controls/RangeControl.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/Rect.h"

namespace
{
typedef VuruzEngine_UI_Slider Slider;
typedef VuruzEngine_EventSystems_PointerEventData PointerEventData;

// Shared by both places that notify listeners, Slider_Set and the animation handler, so they
// report under one marker.
constexpr const char* kValueMarkerName = "Slider.value";

void SliderEvent_ctor(VuruzEngine_UI_Slider_SliderEvent* self)
{
    VuruzEventOf_ctor<float>(&self->base);
}

bool IsActive(Slider* self)
{
    return UIBehaviour_CallIsActive(self);
}

// Worked out from m_Direction on each call instead of being cached, so a new direction takes
// effect at the next redraw or drag. The result selects the vector component in
// ControlDirection_Component.
int32_t Axis(Slider* self)
{
    return ControlDirection_Axis(self->m_Direction);
}

bool Reversed(Slider* self)
{
    return ControlDirection_Reversed(self->m_Direction);
}

// Goes through the virtual slot, so a derived class that overrides set_value also sees drags and
// normalized writes. The name and the count of 1 must match the registration at the end.
void CallSetValue(Slider* self, float value)
{
    typedef void (*Fn)(Slider*, float);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Slider), "set_value", 1)(self, value);
}

// NaN (an animation may write one) becomes the minimum, so no NaN stays stored.
float ClampValue(Slider* self, float input)
{
    if (std::isnan(input))
        return self->m_MinValue;
    // Clamping comes before rounding, so the rounding works on a number already inside the limits.
    // With limits 0 and 10 and whole numbers, 12.4 becomes 10 and 3.4 becomes 3.
    const float clamped = Mathf_Clamp(input, self->m_MinValue, self->m_MaxValue);
    return self->m_WholeNumbers ? Mathf_Round(clamped) : clamped;
}

VuruzEngine_Transform* TransformOf(VuruzEngine_RectTransform* rect)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(rect)));
}

// Derives the containers and the image from the two assigned rectangles. Run it after either
// rectangle changes and before Slider_UpdateVisuals, which looks at the containers to decide what
// to draw.
void UpdateCachedReferences(Slider* self)
{
    // The slider's own rectangle is refused as a fill, because redrawing would then change the
    // anchors of the slider itself. A missing, destroyed or refused fill takes the else branch.
    if (UIExists(self->m_FillRect) && !UISameObject(self->m_FillRect, ControlDirection_OwnRect(self)))
    {
        self->m_FillTransform = TransformOf(self->m_FillRect);
        self->m_FillImage = reinterpret_cast<VuruzEngine_UI_Image*>(
            Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self->m_FillRect),
                                   scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Image))));
        // Anchors are fractions of the parent's rectangle, so the parent is the area that the fill
        // moves in and that a drag is measured against.
        if (VuruzEngine_RectTransform* parent = ControlDirection_ParentRect(self->m_FillRect))
            self->m_FillContainerRect = parent;
    }
    else
    {
        // Clearing the container is what switches off the drawing of the fill. Clearing m_FillRect
        // as well means the getter no longer returns a refused rectangle.
        self->m_FillRect = nullptr;
        self->m_FillContainerRect = nullptr;
        self->m_FillImage = nullptr;
    }
    // The same rule as for the fill. No image is looked up here, since a handle is shown by its
    // anchors alone.
    if (UIExists(self->m_HandleRect) && !UISameObject(self->m_HandleRect, ControlDirection_OwnRect(self)))
    {
        self->m_HandleTransform = TransformOf(self->m_HandleRect);
        if (VuruzEngine_RectTransform* parent = ControlDirection_ParentRect(self->m_HandleRect))
            self->m_HandleContainerRect = parent;
    }
    else
    {
        self->m_HandleRect = nullptr;
        self->m_HandleContainerRect = nullptr;
    }
}

// Drawing and reading back both ask this question, so they agree on whether the amount lives in
// the image or in the anchors.
bool FillIsFilledImage(Slider* self)
{
    return UIExists(self->m_FillImage) && self->m_FillImage->m_Type == kImageTypeFilled;
}

// Converts the pointer position to a fraction of the container's length. With a rectangle from
// -100, a length of 200 and a local point of 50, the distance is 150 and t is 0.75; a reversed
// slider gets 0.25. A grab offset of 10 makes the distance 140 and t 0.7.
void UpdateDrag(Slider* self, PointerEventData* eventData, VuruzEngine_Camera* camera)
{
    // A plain reference test: a destroyed handle container still wins over the fill.
    VuruzEngine_RectTransform* clickRect =
        self->m_HandleContainerRect != nullptr ? self->m_HandleContainerRect : self->m_FillContainerRect;
    if (!UIExists(clickRect))
        return;
    const int32_t axis = Axis(self);
    VuruzEngine_Rect rect = RectTransform_get_rect(clickRect);
    const float length = ControlDirection_Component(Rect_get_size(&rect), axis);
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones. The division below depends on it.
    if (!(length > 0.0f))
        return;
    VuruzEngine_Vector2 local;
    if (!RangeControl_LocalPoint(clickRect, eventData, camera, local))
        return;
    // The local point is measured from the pivot, and rect.x and rect.y are the lower corner in
    // the same space, so the subtraction gives the distance from that corner. m_Offset removes the
    // spot at which the handle was taken.
    const VuruzEngine_Vector2 grip{local.x - rect.x - self->m_Offset.x, local.y - rect.y - self->m_Offset.y};
    const float t = Mathf_Clamp01(ControlDirection_Component(grip, axis) / length);
    // Only the fraction is decided here. Limits, rounding, redraw and the event follow from the
    // set_value and Set calls further down.
    Slider_set_normalizedValue(self, Reversed(self) ? 1.0f - t : t);
}

// The normalized value the rectangles show now, read back from them.
float ShownNormalizedValue(Slider* self)
{
    const int32_t axis = Axis(self);
    // The fill is asked before the handle, so a slider that has both is judged by its fill.
    if (UIExists(self->m_FillContainerRect))
    {
        if (FillIsFilledImage(self))
            return Image_get_fillAmount(self->m_FillImage);
        // One fill anchor carries the value and the other rests at an end. A reversed fill at 0.3
        // spans 0.7 to 1, so its minimum gives 1 - 0.7 = 0.3; otherwise it spans 0 to 0.3 and the
        // maximum is read.
        return Reversed(self) ? 1.0f - ControlDirection_Component(RectTransform_get_anchorMin(self->m_FillRect), axis)
                              : ControlDirection_Component(RectTransform_get_anchorMax(self->m_FillRect), axis);
    }
    if (UIExists(self->m_HandleContainerRect))
    {
        // Both handle anchors are set to the same position along the axis, so reading the minimum
        // is enough.
        const float at = ControlDirection_Component(RectTransform_get_anchorMin(self->m_HandleRect), axis);
        return Reversed(self) ? 1.0f - at : at;
    }
    // With neither part present there is nothing to read back, so the current position is returned
    // and the animation handler sees no difference.
    return Slider_get_normalizedValue(self);
}

VuruzEngine_RectTransform* Slider_get_fillRect(Slider* self)
{
    return self->m_FillRect;
}
VuruzEngine_RectTransform* Slider_get_handleRect(Slider* self)
{
    return self->m_HandleRect;
}
int32_t Slider_get_direction(Slider* self)
{
    return self->m_Direction;
}
float Slider_get_minValue(Slider* self)
{
    return self->m_MinValue;
}
float Slider_get_maxValue(Slider* self)
{
    return self->m_MaxValue;
}
bool Slider_get_wholeNumbers(Slider* self)
{
    return self->m_WholeNumbers;
}
void Slider_set_onValueChanged(Slider* self, VuruzEngine_UI_Slider_SliderEvent* value)
{
    self->m_OnValueChanged = value;
}
int32_t Slider_get_axis(Slider* self)
{
    return Axis(self);
}
bool Slider_get_reverseValue(Slider* self)
{
    return Reversed(self);
}

// A template because two of the limits are floats and the third is a bool. The stored value goes
// through Set again since the new limit may move it: 8 in 0..10 becomes 5, with an event, when the
// maximum drops to 5.
template <typename T>
void SetLimit(Slider* self, T& field, T value)
{
    if (!PropertySetHelper_SetStruct(field, value))
        return;
    Slider_CallSet(self, self->m_Value, true);
    // Needed even though Set redraws, because Set returns early when the value stays the same. A
    // value of 5 is at 0.5 in 0..10 but at 0.25 once the maximum is 20.
    Slider_UpdateVisuals(self);
}

// Registered as the one-argument overload of Set. It forwards to the virtual two-argument one, so
// overrides still take part.
void SetWithEvent(Slider* self, float input)
{
    Slider_CallSet(self, input, true);
}

} // namespace

void Slider_ctor(VuruzEngine_UI_Slider* self)
{
    Selectable_ctor(&self->base);
    self->m_Direction = kDirectionLeftToRight;
    self->m_MaxValue = 1.0f;
    auto* event = vo2rod_collections::NewObject<VuruzEngine_UI_Slider_SliderEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_Slider_SliderEvent));
    // The event must be constructed and stored before any Set that notifies, because Slider_Set
    // takes the address of its base directly.
    SliderEvent_ctor(event);
    self->m_OnValueChanged = event;
}

void Slider_set_fillRect(VuruzEngine_UI_Slider* self, VuruzEngine_RectTransform* value)
{
    if (!PropertySetHelper_SetClass(self->m_FillRect, value))
        return;
    // Must precede the redraw, which would otherwise use the former container. Assigning the
    // slider's own rectangle ends up as null here.
    UpdateCachedReferences(self);
    Slider_UpdateVisuals(self);
}

void Slider_set_handleRect(VuruzEngine_UI_Slider* self, VuruzEngine_RectTransform* value)
{
    if (!PropertySetHelper_SetClass(self->m_HandleRect, value))
        return;
    UpdateCachedReferences(self);
    Slider_UpdateVisuals(self);
}

// Redraws without touching the value: the normalized position stays, and only the axis and the end
// it is measured from change.
void Slider_set_direction(VuruzEngine_UI_Slider* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_Direction, value))
        Slider_UpdateVisuals(self);
}

void Slider_set_minValue(VuruzEngine_UI_Slider* self, float value)
{
    SetLimit(self, self->m_MinValue, value);
}

void Slider_set_maxValue(VuruzEngine_UI_Slider* self, float value)
{
    SetLimit(self, self->m_MaxValue, value);
}

void Slider_set_wholeNumbers(VuruzEngine_UI_Slider* self, bool value)
{
    SetLimit(self, self->m_WholeNumbers, value);
}

// Rounds on reading too, because m_Value can hold a fraction that has not been through ClampValue
// yet, for instance one just loaded or written by an animation.
float Slider_get_value(VuruzEngine_UI_Slider* self)
{
    return self->m_WholeNumbers ? Mathf_Round(self->m_Value) : self->m_Value;
}

void Slider_set_value(VuruzEngine_UI_Slider* self, float value)
{
    Slider_CallSet(self, value, true);
}

float Slider_get_normalizedValue(VuruzEngine_UI_Slider* self)
{
    // Nearly equal limits leave no usable range to divide by, so the position is defined as 0.
    if (Mathf_Approximately(self->m_MinValue, self->m_MaxValue))
        return 0.0f;
    // Reads through the virtual getter, so an overridden get_value also decides what is drawn.
    // With limits 10 and 20, a value of 15 gives 0.5.
    return Mathf_Clamp01(Mathf_InverseLerp(self->m_MinValue, self->m_MaxValue, Slider_CallGetValue(self)));
}

void Slider_set_normalizedValue(VuruzEngine_UI_Slider* self, float value)
{
    CallSetValue(self, self->m_MinValue + (self->m_MaxValue - self->m_MinValue) * Mathf_Clamp01(value));
}

VuruzEngine_UI_Slider_SliderEvent* Slider_get_onValueChanged(VuruzEngine_UI_Slider* self)
{
    return self->m_OnValueChanged;
}

// The distance of one navigation move: a tenth of the range, so 5 for limits 0 and 50, or exactly
// 1 with whole numbers.
float Slider_get_stepSize(VuruzEngine_UI_Slider* self)
{
    return self->m_WholeNumbers ? 1.0f : (self->m_MaxValue - self->m_MinValue) * 0.1f;
}

// The base implementation of the virtual Set. NaN leaves the stored value alone here, whereas
// ClampValue would replace it with the minimum.
void Slider_Set(VuruzEngine_UI_Slider* self, float input, bool sendCallback)
{
    if (std::isnan(input))
        return;
    const float value = ClampValue(self, input);
    // Compares after limiting, so pushing past an end that is already reached causes neither a
    // redraw nor an event. It also stops a listener that writes the same value back from looping.
    if (self->m_Value == value)
        return;
    // Stored and drawn before listeners run, so a listener that reads the slider finds the new
    // state. The redraw also happens when no callback is wanted.
    self->m_Value = value;
    Slider_UpdateVisuals(self);
    if (!sendCallback)
        return;
    RangeControl_NotifyValue(self, kValueMarkerName, &self->m_OnValueChanged->base, value);
}

float Slider_CallGetValue(VuruzEngine_UI_Slider* self)
{
    typedef float (*Fn)(Slider*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Slider), "get_value", 0)(self);
}

// The parameter count of 2 separates this slot from the one-argument Set that is registered under
// the same name.
void Slider_CallSet(VuruzEngine_UI_Slider* self, float input, bool sendCallback)
{
    typedef void (*Fn)(Slider*, float, bool);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_Slider), "Set", 2)(self, input, sendCallback);
}

void Slider_SetDirection(VuruzEngine_UI_Slider* self, int32_t direction, bool includeRectLayouts)
{
    RangeControl_SetDirection(self, direction, includeRectLayouts, Slider_set_direction);
}

// Places the parts from the normalized value. At 0.3 the fill spans 0 to 0.3 and the handle sits
// at 0.3; reversed, the fill spans 0.7 to 1 and the handle sits at 0.7. Each part is skipped when
// its container is missing.
void Slider_UpdateVisuals(VuruzEngine_UI_Slider* self)
{
    const float nv = Slider_get_normalizedValue(self);
    const int32_t axis = Axis(self);
    if (UIExists(self->m_FillContainerRect))
    {
        // The full span is the starting point, and a filled image keeps it: the image shows the
        // amount itself, so its rectangle must cover the whole container.
        float min = 0.0f;
        float max = 1.0f;
        if (FillIsFilledImage(self))
            Image_set_fillAmount(self->m_FillImage, nv);
        else if (Reversed(self))
            min = 1.0f - nv;
        else
            max = nv;
        RangeControl_SetAnchorsAlong(self->m_FillRect, axis, min, max);
    }
    if (UIExists(self->m_HandleContainerRect))
    {
        // Equal minimum and maximum anchors pin the handle to a point, so it does not stretch with
        // the container along this axis.
        const float p = Reversed(self) ? 1.0f - nv : nv;
        RangeControl_SetAnchorsAlong(self->m_HandleRect, axis, p, p);
    }
}

// The order matters: the references must be current before anything is drawn. Set then brings the
// loaded value inside the limits without an event, and the explicit redraw covers the case where
// Set found nothing to change.
void Slider_OnEnable(VuruzEngine_UI_Slider* self)
{
    Selectable_OnEnable(&self->base);
    UpdateCachedReferences(self);
    Slider_CallSet(self, self->m_Value, false);
    Slider_UpdateVisuals(self);
}

void Slider_OnDisable(VuruzEngine_UI_Slider* self)
{
    Selectable_OnDisable(&self->base);
}

// An animation writes the fields directly and so bypasses Set. The change is therefore detected by
// comparing the position still shown by the rectangles with the one the new fields give.
void Slider_OnDidApplyAnimationProperties(VuruzEngine_UI_Slider* self)
{
    self->m_Value = ClampValue(self, self->m_Value);
    // Has to be read before the redraw, which overwrites the anchors or fill amount that hold the
    // old position.
    const float old = ShownNormalizedValue(self);
    Slider_UpdateVisuals(self);
    if (old == Slider_get_normalizedValue(self))
        return;
    // Notifies directly, because Set would compare the value with m_Value, find them equal and
    // return without an event.
    RangeControl_NotifyValue(self, kValueMarkerName, &self->m_OnValueChanged->base, self->m_Value);
}

void Slider_OnRectTransformDimensionsChange(VuruzEngine_UI_Slider* self)
{
    // An inactive slider can skip this, since Slider_OnEnable redraws when it becomes active
    // again.
    if (IsActive(self))
        Slider_UpdateVisuals(self);
}

void Slider_OnPointerDown(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!RangeControl_MayDrag(self, eventData))
        return;
    Selectable_OnPointerDown(&self->base, eventData);
    // Cleared first so that an offset from an earlier grab cannot shift this press, including when
    // the local point below cannot be found.
    self->m_Offset = VuruzEngine_Vector2{0.0f, 0.0f};
    if (UIExists(self->m_HandleContainerRect) && RangeControl_ContainsPointer(self->m_HandleRect, eventData))
    {
        // A press on the handle only takes hold of it.
        VuruzEngine_Vector2 local;
        if (RangeControl_LocalPoint(self->m_HandleRect, eventData, PointerEventData_get_pressEventCamera(eventData),
                                    local))
            self->m_Offset = local;
        // Leaves the value unchanged on the press itself. UpdateDrag subtracts the stored offset
        // later, so the handle does not jump to the pointer. A press elsewhere goes on below and
        // moves the value at once.
        return;
    }
    UpdateDrag(self, eventData, PointerEventData_get_pressEventCamera(eventData));
}

// Relies on the m_Offset left by the pointer press. Permission is tested again for each drag
// event, not just at the press.
void Slider_OnDrag(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (RangeControl_MayDrag(self, eventData))
        UpdateDrag(self, eventData, PointerEventData_get_pressEventCamera(eventData));
}

// Passes the virtual wrappers for reading and setting, so a step made with navigation input
// respects overrides just as a drag does.
void Slider_OnMove(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_AxisEventData* eventData)
{
    RangeControl_Step(self, eventData, Slider_CallGetValue, Slider_get_stepSize, Slider_CallSet);
}

void Slider_OnInitializePotentialDrag(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    RangeControl_OnInitializePotentialDrag(self, eventData);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Slider_Direction, VUZ_UI_LIBRARY_IMAGE, "", "Direction", kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Slider));
    // The number is registered as a 32-bit integer to match the int32_t that m_Direction is stored
    // in.
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Slider_Axis, VUZ_UI_LIBRARY_IMAGE, "", "Axis", kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Slider));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Slider_SliderEvent, VUZ_UI_LIBRARY_IMAGE, "", "SliderEvent",
                   &VuruzEventRecords<float>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Slider));
    VO2ROD_METHOD(".ctor", SliderEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

#define VUZ_POINTER "VuruzEngine.EventSystems.PointerEventData"
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Slider, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Slider",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IInitializePotentialDragHandler");
    // The methods of this interface are filled by the shared ControlDirection functions registered
    // below, such as Rebuild and IsDestroyed.
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    // These fields are private yet saved, which is what the SerializeField attribute after each
    // one is for. Keep each field and its attribute call together when adding or moving entries.
    const uint32_t serialized = kFieldAttrPrivate;
    VO2ROD_FIELD(m_FillRect, "VuruzEngine.RectTransform", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_HandleRect, "VuruzEngine.RectTransform", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Direction, "VuruzEngine.UI.Slider/Direction", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_MinValue, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_MaxValue, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_WholeNumbers, "System.Boolean", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Value, "System.Single", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_OnValueChanged, "VuruzEngine.UI.Slider/SliderEvent", serialized);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Not saved because they can be rebuilt: the references by UpdateCachedReferences on enable,
    // and the offset at each pointer press.
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_FillImage, "VuruzEngine.UI.Image", transient);
    VO2ROD_FIELD(m_FillTransform, "VuruzEngine.Transform", transient);
    VO2ROD_FIELD(m_FillContainerRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_HandleTransform, "VuruzEngine.Transform", transient);
    VO2ROD_FIELD(m_HandleContainerRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_Offset, "VuruzEngine.Vector2", transient);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Virtual without a new slot, so these messages override the ones inherited from the base
    // class.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t overrides = pub | kMethodAttrVirtual;
    // The new-slot flag makes a method start its own virtual slot instead of replacing an
    // inherited one. Dropping it or adding it changes which method a virtual call reaches.
    const uint32_t slot = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", Slider_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Pastes the name into both function names, so a property listed here needs a getter and a setter
// with the Slider_ prefix. The value property is registered separately because its accessors are
// virtual.
#define VUZ_SLIDER_PROPERTY(Name, Type)                                                            \
    VO2ROD_METHOD("get_" #Name, Slider_get_##Name, Type, "", prop);                                \
    VO2ROD_METHOD("set_" #Name, Slider_set_##Name, "System.Void", Type, prop);
    VUZ_SLIDER_PROPERTY(fillRect, "VuruzEngine.RectTransform")
    VUZ_SLIDER_PROPERTY(handleRect, "VuruzEngine.RectTransform")
    VUZ_SLIDER_PROPERTY(direction, "VuruzEngine.UI.Slider/Direction")
    VUZ_SLIDER_PROPERTY(minValue, "System.Single")
    VUZ_SLIDER_PROPERTY(maxValue, "System.Single")
    VUZ_SLIDER_PROPERTY(wholeNumbers, "System.Boolean")
    VUZ_SLIDER_PROPERTY(normalizedValue, "System.Single")
    VUZ_SLIDER_PROPERTY(onValueChanged, "VuruzEngine.UI.Slider/SliderEvent")
#undef VUZ_SLIDER_PROPERTY
    // The slots, in order.
    VO2ROD_METHOD("get_value", Slider_get_value, "System.Single", "", slot | kMethodAttrSpecialName);
    // CallSetValue finds this entry by its name and single parameter, so a rename must be made in
    // both places.
    VO2ROD_METHOD("set_value", Slider_set_value, "System.Void", "System.Single", slot | kMethodAttrSpecialName);
    VO2ROD_METHOD("Rebuild", ControlDirection_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", slot);
    VO2ROD_METHOD("LayoutComplete", ControlDirection_ElementComplete, "System.Void", "", slot);
    VO2ROD_METHOD("GraphicUpdateComplete", ControlDirection_ElementComplete, "System.Void", "", slot);
    VO2ROD_METHOD("Set", Slider_Set, "System.Void", "System.Single,System.Boolean", kMethodAttrFamily | kMethodAttrVirtual |
                  kMethodAttrNewSlot);
    VO2ROD_METHOD("get_transform", ControlDirection_ElementTransform, "VuruzEngine.Transform", "",
                  slot | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsDestroyed", ControlDirection_IsDestroyed, "System.Boolean", "", slot);
    VO2ROD_METHOD("get_stepSize", Slider_get_stepSize, "System.Single", "", kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_axis", Slider_get_axis, "VuruzEngine.UI.Slider/Axis", "", kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_reverseValue", Slider_get_reverseValue, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    // Not virtual, unlike the two-argument Set above, so a derived class changes the behaviour by
    // overriding that one.
    VO2ROD_METHOD("Set", SetWithEvent, "System.Void", "System.Single", kMethodAttrFamily);
    VO2ROD_METHOD("SetDirection", Slider_SetDirection, "System.Void", "VuruzEngine.UI.Slider/Direction,System.Boolean",
                  pub);
    VO2ROD_METHOD("UpdateVisuals", Slider_UpdateVisuals, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateCachedReferences", UpdateCachedReferences, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ClampValue", ClampValue, "System.Single", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", Slider_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Slider_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", Slider_OnDidApplyAnimationProperties, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", Slider_OnRectTransformDimensionsChange, "System.Void", "", message);
    VO2ROD_METHOD("OnDrag", Slider_OnDrag, "System.Void", VUZ_POINTER, slot);
    VO2ROD_METHOD("OnInitializePotentialDrag", Slider_OnInitializePotentialDrag, "System.Void", VUZ_POINTER, slot);
    VO2ROD_METHOD("OnPointerDown", Slider_OnPointerDown, "System.Void", VUZ_POINTER, overrides);
    VO2ROD_METHOD("OnMove", Slider_OnMove, "System.Void", "VuruzEngine.EventSystems.AxisEventData", overrides);
    // The parentheses keep the comma between the template arguments from splitting the macro's
    // argument list.
    VO2ROD_METHOD("FindSelectableOnLeft", (RangeControl_FindOn<Slider, kMoveLeft>), "VuruzEngine.UI.Selectable", "",
                  overrides);
    VO2ROD_METHOD("FindSelectableOnRight", (RangeControl_FindOn<Slider, kMoveRight>), "VuruzEngine.UI.Selectable", "",
                  overrides);
    VO2ROD_METHOD("FindSelectableOnUp", (RangeControl_FindOn<Slider, kMoveUp>), "VuruzEngine.UI.Selectable", "",
                  overrides);
    VO2ROD_METHOD("FindSelectableOnDown", (RangeControl_FindOn<Slider, kMoveDown>), "VuruzEngine.UI.Selectable", "",
                  overrides);
VO2ROD_CLASS_END()
#undef VUZ_POINTER
