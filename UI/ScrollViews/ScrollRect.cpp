/*
 * Moves a content rect behind a view rect in answer to drags, wheel input, scrollbars and scripts,
 * and lets it spring or glide between them. Input handlers work out a wanted position, correct it
 * by the offset that closes a gap at the view's edge, and pass it to an overridable setter. Both
 * boxes are kept in the view's local space and are only as fresh as the last bounds update.
 * LateUpdate applies leftover motion, measures drag speed and compares with the previous state
 * before refreshing scrollbars and raising the change event.
 */
#include "UI/ScrollViews/ScrollRect.h"
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/ScrollViews/ScrollRectLayout.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
typedef VuruzEngine_Vector2 Vec2;
typedef VuruzEngine_Vector3 Vec3;
typedef VuruzEngine_Bounds Box;

constexpr const char* kValueMarkerName = "ScrollRect.value";
// The listener names serve twice: they register the methods in the class table and find them again
// when a scrollbar is hooked up, so both uses must share the constant.
constexpr const char* kHorizontalListener = "SetHorizontalNormalizedPosition";
constexpr const char* kVerticalListener = "SetVerticalNormalizedPosition";
// The largest finite float, used as the starting value of the corner search in InternalGetBounds.
constexpr float kMaxFloat = 3.40282347e+38f;

ScriptingObject* Object(UIScrollRect* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Index 0 picks x and any other index picks y; z is never reached. The non-const forms return a
// reference, so an assignment through them writes into the vector itself.
float& Axis(Vec2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
float& Axis(Vec3& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec3& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// Screens pointer and wheel input: one NaN or infinite component would otherwise spread through
// every later position sum.
bool IsFinite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The box stores its center and half its size, so the low corner is center minus extent: center 50
// with extent 50 starts at 0.
Vec3 Min(const Box& box)
{
    return Vec3{box.m_Center.x - box.m_Extent.x, box.m_Center.y - box.m_Extent.y, box.m_Center.z - box.m_Extent.z};
}
Vec3 Max(const Box& box)
{
    return Vec3{box.m_Center.x + box.m_Extent.x, box.m_Center.y + box.m_Extent.y, box.m_Center.z + box.m_Extent.z};
}
Vec3 Size(const Box& box)
{
    return Vec3{box.m_Extent.x * 2.0f, box.m_Extent.y * 2.0f, box.m_Extent.z * 2.0f};
}
// Takes the full size and stores half of it, the inverse of Size: a width of 100 is kept as extent
// 50 and read back as 100.
Box BoxOf(Vec3 center, Vec3 size)
{
    return Box{center, Vec3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
}

Vec2 AnchoredOf(VuruzEngine_RectTransform* rect)
{
    return RectTransform_get_anchoredPosition(rect);
}

// Accepts the exact class or a subclass. Callers must test this before casting, since a
// component's transform may be a plain one.
bool IsRectTransform(ScriptingObject* transform)
{
    ScriptingClassPtr klass = scripting_object_get_class(transform);
    ScriptingClassPtr rect = VO2ROD_CLASS(VuruzEngine_RectTransform);
    return klass == rect || scripting_class_is_subclass_of(klass, rect);
}

// Movement and normalized positions go through the slots, so a derived scroll view's overrides answer.
void CallSetContentAnchoredPosition(UIScrollRect* self, Vec2 position)
{
    typedef void (*Fn)(UIScrollRect*, Vec2);
    // The name and parameter count must match the method table at the end, and Fn must match the
    // registered signature, because the call goes through a plain function pointer.
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect), "SetContentAnchoredPosition", 1)(self, position);
}

void CallSetNormalizedPosition(UIScrollRect* self, float value, int32_t axis)
{
    typedef void (*Fn)(UIScrollRect*, float, int32_t);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect), "SetNormalizedPosition", 2)(self, value, axis);
}

// Adapts the scrollbar's one-float event to the two-argument setter by fixing the axis. It is
// looked up by name in Listen, and still reaches a derived class's override.
void SetHorizontalNormalizedPosition(UIScrollRect* self, float value)
{
    CallSetNormalizedPosition(self, value, 0);
}

void SetVerticalNormalizedPosition(UIScrollRect* self, float value)
{
    CallSetNormalizedPosition(self, value, 1);
}

// Adds or removes one axis listener on a scrollbar; a missing scrollbar is skipped, so callers
// need no test of their own.
void Listen(UIScrollRect* self, VuruzEngine_UI_Scrollbar* scrollbar, const char* listener, bool on)
{
    if (!UIExists(scrollbar))
        return;
    // The lookup starts at the object's runtime class and asks for the one-parameter method of
    // that name.
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(scripting_object_get_class(Object(self)), listener, 1);
    // A new delegate is built for removal as well, so removing relies on an equal target and
    // method, not on the same delegate object.
    auto* callback = reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(
        ManagedDelegate::Create(EventCallbackRecords<float>::Class(), Object(self), method));
    VuruzEngine_Events_VuruzEvent_1<float>* event = &Scrollbar_get_onValueChanged(scrollbar)->base;
    if (on)
        VuruzEvent1_AddListener(event, callback);
    else
        VuruzEvent1_RemoveListener(event, callback);
}

// The listener moves with the scrollbar: the old one loses it, the new one gets it.
void SetScrollbar(UIScrollRect* self, VuruzEngine_UI_Scrollbar*& field, VuruzEngine_UI_Scrollbar* value,
                  const char* listener)
{
    // Runs while the field still holds the old scrollbar. Setting the same scrollbar again removes
    // and re-adds its listener, so this step leaves no extra one behind.
    Listen(self, field, listener, false);
    field = value;
    Listen(self, value, listener, true);
    ScrollRect_SetDirtyCaching(self);
}

// The field comes by reference so that both axes share one setter. The caching mark is used, which
// also brings the view itself through Rebuild.
void SetVisibility(UIScrollRect* self, int32_t& field, int32_t value)
{
    field = value;
    ScrollRect_SetDirtyCaching(self);
}

// The view's own rect, cached in m_Rect. A plain transform yields null here, where
// ScrollRect_get_viewRect raises an exception instead; a null result is looked up again on the
// next call.
VuruzEngine_RectTransform* OwnRect(UIScrollRect* self)
{
    if (!UIExists(self->m_Rect))
    {
        ScriptingObject* transform = Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self));
        self->m_Rect = IsRectTransform(transform) ? reinterpret_cast<VuruzEngine_RectTransform*>(transform) : nullptr;
    }
    return self->m_Rect;
}

// The content box widened to the view on each axis where the content is smaller, placed by its pivot.
void AdjustBounds(const Box& viewBounds, Vec2 contentPivot, Vec3& contentSize, Vec3& contentPos)
{
    const Vec3 viewSize = Size(viewBounds);
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        // Only a positive excess is acted on, so content at least as large as the view keeps its
        // real box.
        const float excess = Axis(viewSize, axis) - Axis(contentSize, axis);
        if (excess > 0.0f)
        {
            // Moves the center so that the pivot's side stays put. With a view of 100, content
            // spanning 0 to 60 and pivot 0, the excess is 40 and the center goes from 30 to 50,
            // giving 0 to 100. With pivot 1 it goes to 10, giving -40 to 60.
            Axis(contentPos, axis) -= excess * (Axis(contentPivot, axis) - 0.5f);
            Axis(contentSize, axis) = Axis(viewSize, axis);
        }
    }
}

// Expects four world-space corners and returns the axis-aligned box around them in the view's
// local space. All four are needed because the content may be rotated against the view, so no
// fixed pair of corners is sure to hold the extremes.
Box InternalGetBounds(ScriptingArray* corners, VuruzEngine_Matrix4x4& viewWorldToLocal)
{
    // Starts inside out, with the minimum at the top of the range and the maximum at the bottom,
    // so the first corner replaces both.
    Vec3 vMin{kMaxFloat, kMaxFloat, kMaxFloat};
    Vec3 vMax{-kMaxFloat, -kMaxFloat, -kMaxFloat};
    const Vec3* world = vo2rod_collections::Elements<Vec3>(corners);
    for (int i = 0; i < 4; ++i)
    {
        const Vec3 v = Matrix4x4_MultiplyPoint3x4(&viewWorldToLocal, world[i]);
        vMin = Vector3_Min(v, vMin);
        vMax = Vector3_Max(v, vMax);
    }
    // Begins as an empty box at the low corner and grows to the high one, which avoids computing
    // center and extent by hand.
    Box bounds = BoxOf(vMin, Vec3{0.0f, 0.0f, 0.0f});
    Bounds_Encapsulate(&bounds, vMax);
    return bounds;
}

// Returns the correction that, added to the movement delta, brings the content edge back to the
// view edge. A view of 0 to 100 over content of 0 to 300 with delta.x 20 puts the content's left
// edge at 20, so offset.x is -20. An axis that is switched off, or has no gap, gives 0.
Vec2 InternalCalculateOffset(const Box& viewBounds, const Box& contentBounds, bool horizontal, bool vertical,
                             int32_t movementType, Vec2 delta)
{
    Vec2 offset{0.0f, 0.0f};
    // Unrestricted content may go anywhere, so it never needs correcting; this also keeps the
    // spring and rubber band from acting in that mode.
    if (movementType == kScrollMovementUnrestricted)
        return offset;
    Vec3 cMin = Min(contentBounds);
    Vec3 cMax = Max(contentBounds);
    const Vec3 vMin = Min(viewBounds);
    const Vec3 vMax = Max(viewBounds);
    if (horizontal)
    {
        // Works on local copies: the delta is tried out here without changing the stored bounds.
        cMin.x += delta.x;
        cMax.x += delta.x;
        // The left edge is tested first and wins if both sides show a gap.
        if (vMin.x < cMin.x)
            offset.x = vMin.x - cMin.x;
        else if (vMax.x > cMax.x)
            offset.x = vMax.x - cMax.x;
    }
    if (vertical)
    {
        cMin.y += delta.y;
        cMax.y += delta.y;
        // On the vertical axis the top edge comes first. With the view's top at 0 and a delta that
        // puts the content's top at -30, the offset is 30, upwards.
        if (vMax.y > cMax.y)
            offset.y = vMax.y - cMax.y;
        else if (vMin.y < cMin.y)
            offset.y = vMin.y - cMin.y;
    }
    return offset;
}

// From the bounds as they stand.
float NormalizedPositionOfBounds(UIScrollRect* self, int32_t axis)
{
    const float content = Axis(Size(self->m_ContentBounds), axis);
    const float view = Axis(Size(self->m_ViewBounds), axis);
    const float contentMin = Axis(Min(self->m_ContentBounds), axis);
    const float viewMin = Axis(Min(self->m_ViewBounds), axis);
    // Content that fits has no hidden length to divide by, so the answer is one of the two ends.
    // Bounds updated with content present are already widened to the view, which makes near
    // equality the usual way in here.
    if (content <= view || Mathf_Approximately(content, view))
        return viewMin > contentMin ? 1.0f : 0.0f;
    // The share of the hidden length lying below or left of the view. Content of 300 starting at
    // -50 under a view of 100 starting at 0 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (content - view);
}

// Refreshes the bounds before reading, so the result reflects content moved since the last update;
// callers with fresh bounds can use NormalizedPositionOfBounds directly.
float NormalizedPosition(UIScrollRect* self, int32_t axis)
{
    ScrollRect_UpdateBounds(self);
    return NormalizedPositionOfBounds(self, axis);
}

// The handle size is the visible share of the content, shortened by any overhang. A view of 100
// over content of 400 gives 0.25, and an overhang of 20 shrinks it to 0.2. Empty content gives a
// full-size handle rather than a division by zero.
void UpdateOneScrollbar(VuruzEngine_UI_Scrollbar* scrollbar, float viewSize, float contentSize, float offset,
                        float value)
{
    if (!UIExists(scrollbar))
        return;
    Scrollbar_set_size(scrollbar,
                       contentSize > 0.0f ? Mathf_Clamp01((viewSize - std::fabs(offset)) / contentSize) : 1.0f);
    Scrollbar_set_value(scrollbar, value);
}

// Converts the pointer to the view's local space, the one the bounds use, with the camera of the
// press. A false result means there is no usable point in local.
bool LocalPointer(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData, Vec2& local)
{
    return RectTransformUtility_ScreenPointToLocalPointInRectangle(
        ScrollRect_get_viewRect(self), eventData->position, PointerEventData_get_pressEventCamera(eventData), local);
}

void ScrollRectEvent_ctor(VuruzEngine_UI_ScrollRect_ScrollRectEvent* self)
{
    VuruzEventOf_ctor<Vec2>(&self->base);
}

VuruzEngine_Transform* get_transform(UIScrollRect* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

// One empty body serves both completion callbacks of the canvas element, as this view does its
// work in Rebuild.
void Nothing(UIScrollRect*) {}

void OnRectTransformDimensionsChange(UIScrollRect* self)
{
    ScrollRect_SetDirty(self);
}

bool IsDestroyed(UIScrollRect* self)
{
    return UIBehaviour_IsDestroyed(&self->base);
}

// These setters only store. No rebuild is marked because the movement code reads the fields anew
// each time it runs, so a change takes effect at the next drag, scroll or LateUpdate.
#define SCROLL_RECT_PLAIN_PROPERTY(Name, Field, Type)                                                                  \
    Type get_##Name(UIScrollRect* self)                                                                                \
    {                                                                                                                  \
        return self->Field;                                                                                            \
    }                                                                                                                  \
    void set_##Name(UIScrollRect* self, Type value)                                                                    \
    {                                                                                                                  \
        self->Field = value;                                                                                           \
    }
SCROLL_RECT_PLAIN_PROPERTY(horizontal, m_Horizontal, bool)
SCROLL_RECT_PLAIN_PROPERTY(vertical, m_Vertical, bool)
SCROLL_RECT_PLAIN_PROPERTY(movementType, m_MovementType, int32_t)
SCROLL_RECT_PLAIN_PROPERTY(elasticity, m_Elasticity, float)
SCROLL_RECT_PLAIN_PROPERTY(inertia, m_Inertia, bool)
SCROLL_RECT_PLAIN_PROPERTY(decelerationRate, m_DecelerationRate, float)
SCROLL_RECT_PLAIN_PROPERTY(scrollSensitivity, m_ScrollSensitivity, float)
SCROLL_RECT_PLAIN_PROPERTY(onValueChanged, m_OnValueChanged, VuruzEngine_UI_ScrollRect_ScrollRectEvent*)
#undef SCROLL_RECT_PLAIN_PROPERTY
VuruzEngine_RectTransform* get_content(UIScrollRect* self)
{
    return self->m_Content;
}
VuruzEngine_RectTransform* get_viewport(UIScrollRect* self)
{
    return self->m_Viewport;
}
VuruzEngine_UI_Scrollbar* get_horizontalScrollbar(UIScrollRect* self)
{
    return self->m_HorizontalScrollbar;
}
VuruzEngine_UI_Scrollbar* get_verticalScrollbar(UIScrollRect* self)
{
    return self->m_VerticalScrollbar;
}
int32_t get_horizontalScrollbarVisibility(UIScrollRect* self)
{
    return self->m_HorizontalScrollbarVisibility;
}
int32_t get_verticalScrollbarVisibility(UIScrollRect* self)
{
    return self->m_VerticalScrollbarVisibility;
}
float get_horizontalScrollbarSpacing(UIScrollRect* self)
{
    return self->m_HorizontalScrollbarSpacing;
}
float get_verticalScrollbarSpacing(UIScrollRect* self)
{
    return self->m_VerticalScrollbarSpacing;
}
} // namespace

// Sets the values that differ from zero; flags, velocity and cached references start out zeroed
// with the managed object.
void ScrollRect_ctor(UIScrollRect* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_Horizontal = true;
    self->m_Vertical = true;
    self->m_MovementType = kScrollMovementElastic;
    self->m_Elasticity = 0.1f;
    self->m_Inertia = true;
    self->m_DecelerationRate = 0.135f;
    self->m_ScrollSensitivity = 1.0f;
    self->m_HorizontalScrollbarVisibility = kScrollbarPermanent;
    self->m_VerticalScrollbarVisibility = kScrollbarPermanent;
    auto* event = vo2rod_collections::NewObject<VuruzEngine_UI_ScrollRect_ScrollRectEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_ScrollRect_ScrollRectEvent));
    // The allocation does not run a constructor, so the event is constructed by hand before it is
    // stored.
    ScrollRectEvent_ctor(event);
    self->m_OnValueChanged = event;
    // Allocated once and refilled by each GetBounds call, which saves an array per bounds update.
    // Its length must stay 4 for the corner loop.
    self->m_Corners = vo2rod_collections::NewArray<Vec3>(4);
}

// Only stores the reference. LateUpdate measures m_Content afresh each frame and picks up the
// different bounds or position by comparison.
void ScrollRect_set_content(UIScrollRect* self, VuruzEngine_RectTransform* value)
{
    self->m_Content = value;
}

void ScrollRect_set_viewport(UIScrollRect* self, VuruzEngine_RectTransform* value)
{
    self->m_Viewport = value;
    ScrollRect_SetDirtyCaching(self);
}

void ScrollRect_set_horizontalScrollbar(UIScrollRect* self, VuruzEngine_UI_Scrollbar* value)
{
    SetScrollbar(self, self->m_HorizontalScrollbar, value, kHorizontalListener);
}

void ScrollRect_set_verticalScrollbar(UIScrollRect* self, VuruzEngine_UI_Scrollbar* value)
{
    SetScrollbar(self, self->m_VerticalScrollbar, value, kVerticalListener);
}

void ScrollRect_set_horizontalScrollbarVisibility(UIScrollRect* self, int32_t value)
{
    SetVisibility(self, self->m_HorizontalScrollbarVisibility, value);
}

void ScrollRect_set_verticalScrollbarVisibility(UIScrollRect* self, int32_t value)
{
    SetVisibility(self, self->m_VerticalScrollbarVisibility, value);
}

// Uses the lighter mark: spacing asks for a new layout but, unlike the scrollbar and visibility
// setters, does not register the view for its own Rebuild.
void ScrollRect_set_horizontalScrollbarSpacing(UIScrollRect* self, float value)
{
    self->m_HorizontalScrollbarSpacing = value;
    ScrollRect_SetDirty(self);
}

void ScrollRect_set_verticalScrollbarSpacing(UIScrollRect* self, float value)
{
    self->m_VerticalScrollbarSpacing = value;
    ScrollRect_SetDirty(self);
}

VuruzEngine_Vector2 ScrollRect_get_velocity(UIScrollRect* self)
{
    return self->m_Velocity;
}

// Takes effect in the next LateUpdate outside a drag, where it decays under inertia or is zeroed
// when inertia is off. During a drag with inertia it is blended with the measured speed.
void ScrollRect_set_velocity(UIScrollRect* self, VuruzEngine_Vector2 value)
{
    self->m_Velocity = value;
}

// Prefers the viewport and falls back to the view's own transform. The bounds and pointer
// conversion all go through this one rect, which is what keeps their coordinates comparable.
VuruzEngine_RectTransform* ScrollRect_get_viewRect(UIScrollRect* self)
{
    // Looked up once; a later viewport replaces it only after the stored one is destroyed.
    if (!UIExists(self->m_ViewRect))
        self->m_ViewRect = self->m_Viewport;
    if (!UIExists(self->m_ViewRect))
    {
        ScriptingObject* transform = Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self));
        // Checked before the result is stored, so a failed cast leaves no wrongly typed pointer in
        // the cache.
        if (!IsRectTransform(transform))
            RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
        self->m_ViewRect = reinterpret_cast<VuruzEngine_RectTransform*>(transform);
    }
    return self->m_ViewRect;
}

VuruzEngine_Vector2 ScrollRect_get_normalizedPosition(UIScrollRect* self)
{
    // One bounds update serves both axes: nothing moves between the two reads.
    ScrollRect_UpdateBounds(self);
    return Vec2{NormalizedPositionOfBounds(self, 0), NormalizedPositionOfBounds(self, 1)};
}

void ScrollRect_set_normalizedPosition(UIScrollRect* self, VuruzEngine_Vector2 value)
{
    // The axes are set one after the other, and the default setter updates the bounds itself, so
    // the second call does not work from boxes left stale by the first.
    CallSetNormalizedPosition(self, value.x, 0);
    CallSetNormalizedPosition(self, value.y, 1);
}

float ScrollRect_get_horizontalNormalizedPosition(UIScrollRect* self)
{
    return NormalizedPosition(self, 0);
}

void ScrollRect_set_horizontalNormalizedPosition(UIScrollRect* self, float value)
{
    CallSetNormalizedPosition(self, value, 0);
}

float ScrollRect_get_verticalNormalizedPosition(UIScrollRect* self)
{
    return NormalizedPosition(self, 1);
}

void ScrollRect_set_verticalNormalizedPosition(UIScrollRect* self, float value)
{
    CallSetNormalizedPosition(self, value, 1);
}

// Turns a 0 to 1 position into a local position of the content along one axis and stops any glide
// on it. Values outside 0 to 1 are not clamped and place the content beyond its edge.
void ScrollRect_SetNormalizedPosition(UIScrollRect* self, float value, int32_t axis)
{
    // A NaN from a script or a scrollbar would stick in the content's position for good.
    if (!std::isfinite(value))
        return;
    // The sizes below mean nothing until layout has run once, so a script that sets the position
    // right after enabling forces that pass here.
    ScrollRect_EnsureLayoutHasRebuilt(self);
    ScrollRect_UpdateBounds(self);
    Vec3 contentSize = Size(self->m_ContentBounds);
    Vec3 viewSize = Size(self->m_ViewBounds);
    Vec3 contentMin = Min(self->m_ContentBounds);
    Vec3 viewMin = Min(self->m_ViewBounds);
    // The length that does not fit in the view. When the content was widened to the view this is
    // 0, and every value leads to the same target.
    const float hidden = Axis(contentSize, axis) - Axis(viewSize, axis);
    // Where the content's low edge has to be. With a view of 100 starting at 0, content of 300 and
    // value 0.25, the hidden length is 200 and the target is -50.
    const float target = Axis(viewMin, axis) - value * hidden;
    auto* content = reinterpret_cast<VuruzEngine_Transform*>(self->m_Content);
    Vec3 local = Transform_get_localPosition(content);
    // Shifts the local position by the distance the low edge has to travel: from edge 0 to target
    // -50, a local position of 10 becomes -40.
    const float moved = Axis(local, axis) + target - Axis(contentMin, axis);
    // Moves of 0.01 or less are dropped, and the velocity is then left alone as well. The finite
    // test catches an overflow from a huge but finite value.
    if (!std::isfinite(moved) || std::fabs(Axis(local, axis) - moved) <= 0.01f)
        return;
    Axis(local, axis) = moved;
    Transform_set_localPosition(content, local);
    // Without this a glide in progress would carry the content away from the position just set.
    // The other axis keeps its speed.
    Axis(self->m_Velocity, axis) = 0.0f;
    ScrollRect_UpdateBounds(self);
}

void ScrollRect_StopMovement(UIScrollRect* self)
{
    self->m_Velocity = Vec2{0.0f, 0.0f};
}

// The default way to move the content: a disabled axis keeps its present coordinate, so callers
// may pass a full position without checking which axes scroll.
void ScrollRect_SetContentAnchoredPosition(UIScrollRect* self, VuruzEngine_Vector2 position)
{
    const Vec2 anchored = AnchoredOf(self->m_Content);
    if (!self->m_Horizontal)
        position.x = anchored.x;
    if (!self->m_Vertical)
        position.y = anchored.y;
    // An unchanged position skips both the transform write and the bounds update.
    if (Vector2_op_Inequality(position, anchored))
    {
        RectTransform_set_anchoredPosition(self->m_Content, position);
        ScrollRect_UpdateBounds(self);
    }
}

// Measures against the stored bounds, so callers update them first. The delta is counted from the
// content's current position, not from where a drag began.
VuruzEngine_Vector2 ScrollRect_CalculateOffset(UIScrollRect* self, VuruzEngine_Vector2 delta)
{
    return InternalCalculateOffset(self->m_ViewBounds, self->m_ContentBounds, self->m_Horizontal, self->m_Vertical,
                                   self->m_MovementType, delta);
}

// Maps an overhang to a smaller one that nears the view size but does not reach it. With a view of
// 100, an overhang of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign follows the input.
float ScrollRect_RubberDelta(float overStretching, float viewSize)
{
    const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Recomputes both boxes in the view's local space; the offset, position and scrollbar code reads
// them from the fields.
void ScrollRect_UpdateBounds(UIScrollRect* self)
{
    const VuruzEngine_Rect view = RectTransform_get_rect(ScrollRect_get_viewRect(self));
    // The rect's x and y are its low corner, so half the size is added to reach the center: x -50
    // with width 100 is centered on 0.
    self->m_ViewBounds =
        BoxOf(Vec3{view.x + view.width * 0.5f, view.y + view.height * 0.5f, 0.0f}, Vec3{view.width, view.height, 0.0f});
    self->m_ContentBounds = ScrollRect_GetBounds(self);
    if (!UIExists(self->m_Content))
        return;
    Vec3 size = Size(self->m_ContentBounds);
    Vec3 center = self->m_ContentBounds.m_Center;
    // Widens small content to the view, so that content which fits counts as exactly filling it
    // and is held in place by its pivot.
    AdjustBounds(self->m_ViewBounds, RectTransform_get_pivot(self->m_Content), size, center);
    self->m_ContentBounds = BoxOf(center, size);
}

VuruzEngine_Bounds ScrollRect_GetBounds(UIScrollRect* self)
{
    // Without content the box is empty at the origin, and UpdateBounds stops before asking for a
    // pivot.
    if (!UIExists(self->m_Content))
        return Box{};
    RectTransform_GetWorldCorners(self->m_Content, self->m_Corners);
    VuruzEngine_Matrix4x4 toView =
        Transform_get_worldToLocalMatrix(reinterpret_cast<VuruzEngine_Transform*>(ScrollRect_get_viewRect(self)));
    return InternalGetBounds(self->m_Corners, toView);
}

// Takes the snapshot that LateUpdate compares with and measures drag speed from. It copies the
// bounds as they stand, so it should follow a bounds update.
void ScrollRect_UpdatePrevData(UIScrollRect* self)
{
    self->m_PrevPosition = UIExists(self->m_Content) ? AnchoredOf(self->m_Content) : Vec2{0.0f, 0.0f};
    self->m_PrevViewBounds = self->m_ViewBounds;
    self->m_PrevContentBounds = self->m_ContentBounds;
}

void ScrollRect_UpdateScrollbars(UIScrollRect* self, VuruzEngine_Vector2 offset)
{
    // Sizes are copied before any scrollbar is touched, because reading a normalized position
    // updates the bounds again and setting a scrollbar can call back into this view.
    const Vec3 view = Size(self->m_ViewBounds);
    const Vec3 content = Size(self->m_ContentBounds);
    if (UIExists(self->m_HorizontalScrollbar))
        UpdateOneScrollbar(self->m_HorizontalScrollbar, view.x, content.x, offset.x,
                           ScrollRect_get_horizontalNormalizedPosition(self));
    if (UIExists(self->m_VerticalScrollbar))
        UpdateOneScrollbar(self->m_VerticalScrollbar, view.y, content.y, offset.y,
                           ScrollRect_get_verticalNormalizedPosition(self));
}

// Forces a canvas update only when no layout has finished since the last disable. During a running
// layout rebuild it does nothing, as forcing another from inside would re-enter it.
void ScrollRect_EnsureLayoutHasRebuilt(UIScrollRect* self)
{
    if (!self->m_HasRebuiltLayout && !CanvasUpdateRegistry_IsRebuildingLayout())
        Canvas_ForceUpdateCanvases();
}

// An inactive view marks nothing; OnEnable marks it when it comes back, so changes made meanwhile
// are still laid out.
void ScrollRect_SetDirty(UIScrollRect* self)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    LayoutRebuilder_MarkLayoutForRebuild(OwnRect(self));
}

void ScrollRect_SetDirtyCaching(UIScrollRect* self)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    // This registration is the difference from SetDirty: it brings the view its own Rebuild call,
    // whose prelayout stage refreshes the cached data.
    CanvasUpdateRegistry_RegisterForLayoutRebuild(Object(self));
    LayoutRebuilder_MarkLayoutForRebuild(OwnRect(self));
}

// A view without content counts as inactive, which is why the drag and scroll handlers use
// m_Content after this test alone.
bool ScrollRect_IsActive(UIScrollRect* self)
{
    return UIBehaviour_IsActive(&self->base) && UIExists(self->m_Content);
}

// Pressing the left button stops a glide at once, even if no drag follows.
void ScrollRect_OnInitializePotentialDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft)
        return;
    self->m_Velocity = Vec2{0.0f, 0.0f};
}

void ScrollRect_OnBeginDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft || !UIBehaviour_CallIsActive(self))
        return;
    ScrollRect_UpdateBounds(self);
    Vec2 local{0.0f, 0.0f};
    // A failed conversion starts the drag from the origin, while a conversion to a non-finite
    // point starts none.
    if (!LocalPointer(self, eventData, local))
        local = Vec2{0.0f, 0.0f};
    else if (!IsFinite(local))
        return; // no start to measure later drags from
    // The pointer and content positions are recorded as a pair. Each later drag event is measured
    // from this pair, so rounding does not build up over a long drag.
    self->m_PointerStartLocalCursor = local;
    self->m_ContentStartPosition = AnchoredOf(self->m_Content);
    self->m_Dragging = true;
}

void ScrollRect_OnDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft || !UIBehaviour_CallIsActive(self))
        return;
    Vec2 local{0.0f, 0.0f};
    if (!LocalPointer(self, eventData, local) || !IsFinite(local))
        return;
    ScrollRect_UpdateBounds(self);
    // Start position plus total pointer travel: content at 10 with the pointer going from 5 to 35
    // gives 40.
    Vec2 position{self->m_ContentStartPosition.x + (local.x - self->m_PointerStartLocalCursor.x),
                  self->m_ContentStartPosition.y + (local.y - self->m_PointerStartLocalCursor.y)};
    const Vec2 anchored = AnchoredOf(self->m_Content);
    // The wanted position is turned into a delta from the current one because the bounds describe
    // where the content is now.
    const Vec2 offset = ScrollRect_CalculateOffset(self, Vec2{position.x - anchored.x, position.y - anchored.y});
    // Brings the content fully back to the edge. Clamped mode stops here; elastic mode gives part
    // of the overhang back below.
    position.x += offset.x;
    position.y += offset.y;
    if (self->m_MovementType == kScrollMovementElastic)
    {
        const Vec3 view = Size(self->m_ViewBounds);
        // Offset and overhang have opposite signs, so subtracting lets the content out again:
        // offset -100 in a view of 100 ends about 35.5 past the edge. Skipping a zero offset also
        // avoids 0 / 0 in a view of no width.
        if (offset.x != 0.0f)
            position.x -= ScrollRect_RubberDelta(offset.x, view.x);
        if (offset.y != 0.0f)
            position.y -= ScrollRect_RubberDelta(offset.y, view.y);
    }
    CallSetContentAnchoredPosition(self, position);
}

// Not gated on being active, so a drag can end on a disabled view. The speed measured during the
// drag stays and becomes the glide.
void ScrollRect_OnEndDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft)
        return;
    self->m_Dragging = false;
}

void ScrollRect_OnScroll(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!UIBehaviour_CallIsActive(self) || !IsFinite(eventData->scrollDelta))
        return;
    ScrollRect_EnsureLayoutHasRebuilt(self);
    ScrollRect_UpdateBounds(self);
    // Wheel y is turned round because positive y moves content up: a wheel y of 1 moves it down.
    Vec2 delta{eventData->scrollDelta.x, -eventData->scrollDelta.y};
    // With one scroll axis the larger component drives it, so a sideways wheel still scrolls a
    // vertical list. Input (3, 1) becomes (3, -1) and then (0, 3); input (1, 3) becomes (0, -3).
    if (self->m_Vertical && !self->m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (self->m_Horizontal && !self->m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Tells the next LateUpdate that the wheel moved, which softens the spring for that frame; an
    // event with a zero delta does not count.
    if (Vector2_get_sqrMagnitude(&eventData->scrollDelta) > 0.0f)
        self->m_Scrolling = true;
    const Vec2 anchored = AnchoredOf(self->m_Content);
    Vec2 position{anchored.x + delta.x * self->m_ScrollSensitivity, anchored.y + delta.y * self->m_ScrollSensitivity};
    // Only clamped mode corrects here. Elastic content may go past the edge and is drawn back by
    // LateUpdate.
    if (self->m_MovementType == kScrollMovementClamped)
    {
        const Vec2 offset = ScrollRect_CalculateOffset(self, Vec2{position.x - anchored.x, position.y - anchored.y});
        position.x += offset.x;
        position.y += offset.y;
    }
    CallSetContentAnchoredPosition(self, position);
    // The setter may be overridden and need not refresh the bounds, and the default one skips it
    // when nothing moved, so it is done here in any case.
    ScrollRect_UpdateBounds(self);
}

// Acts on two stages: cached data is refreshed before layout, and bounds and scrollbars after it,
// once the sizes are final.
void ScrollRect_Rebuild(UIScrollRect* self, int32_t stage)
{
    if (stage == kPrelayout)
        ScrollRect_UpdateCachedData(self);
    if (stage != kPostLayout)
        return;
    ScrollRect_UpdateBounds(self);
    ScrollRect_UpdateScrollbars(self, Vec2{0.0f, 0.0f});
    // Snapshotting after the layout makes the new sizes the base for comparison, so the rebuild
    // alone does not look like scrolling to the next LateUpdate.
    ScrollRect_UpdatePrevData(self);
    self->m_HasRebuiltLayout = true;
}

// The per-frame step: spring or glide first, then drag speed, then change detection, then
// scrollbar visibility. Each part uses the result of the earlier ones, so the order matters.
void ScrollRect_LateUpdate(UIScrollRect* self)
{
    if (!UIExists(self->m_Content))
        return;
    ScrollRect_EnsureLayoutHasRebuilt(self);
    ScrollRect_UpdateBounds(self);
    // Unscaled time keeps scrolling alive in a game whose time scale is 0.
    const float dt = Time_get_unscaledDeltaTime();
    // With a zero delta this is the overhang right now. It alone is enough to start the motion
    // step, so content let go past its edge returns even with no velocity.
    Vec2 offset = ScrollRect_CalculateOffset(self, Vec2{0.0f, 0.0f});
    const bool moving =
        offset.x != 0.0f || offset.y != 0.0f || self->m_Velocity.x != 0.0f || self->m_Velocity.y != 0.0f;
    if (!self->m_Dragging && moving)
    {
        const Vec2 anchored = AnchoredOf(self->m_Content);
        Vec2 position = anchored;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float& velocity = Axis(self->m_Velocity, axis);
            // Decided per axis: one axis can spring back while the other glides. On an overhanging
            // axis the spring takes precedence over inertia.
            if (self->m_MovementType == kScrollMovementElastic && Axis(offset, axis) != 0.0f)
            {
                float speed = velocity;
                // A scroll during the return slows the spring, so the wheel is not fought.
                const float smooth = self->m_Scrolling ? self->m_Elasticity * 3.0f : self->m_Elasticity;
                const float from = Axis(anchored, axis);
                // The goal is the position that closes the gap: anchored at 30 with offset -30
                // heads for 0. The speed is carried from frame to frame, and INFINITY leaves it
                // uncapped.
                Axis(position, axis) = Mathf_DampTowards(from, from + Axis(offset, axis), speed, smooth, INFINITY, dt);
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                velocity = speed;
            }
            else if (self->m_Inertia)
            {
                // Decay depends on elapsed time, not on frame count: at rate 0.135 a velocity of
                // 1000 falls to 135 after one second however the second is split into frames.
                velocity *= Mathf_Pow(self->m_DecelerationRate, dt);
                // Ends the glide below one unit per second; the power alone would only approach
                // zero and keep the motion step busy.
                if (std::fabs(velocity) < 1.0f)
                    velocity = 0.0f;
                Axis(position, axis) += velocity * dt;
            }
            else
                velocity = 0.0f;
        }
        if (self->m_MovementType == kScrollMovementClamped)
        {
            // Measured again for the new position, since the glide may have passed the edge. The
            // scrollbar update below then receives this later value.
            offset = ScrollRect_CalculateOffset(self, Vec2{position.x - anchored.x, position.y - anchored.y});
            position.x += offset.x;
            position.y += offset.y;
        }
        CallSetContentAnchoredPosition(self, position);
    }
    // A frame without time (a paused or first frame) has no speed to measure, only a NaN.
    if (self->m_Dragging && self->m_Inertia && dt > 0.0f)
    {
        const Vec2 anchored = AnchoredOf(self->m_Content);
        // Speed over the last frame, from the content's actual movement and not the pointer's, so
        // rubber-band resistance and overrides are included.
        const Vec3 newVelocity{(anchored.x - self->m_PrevPosition.x) / dt, (anchored.y - self->m_PrevPosition.y) / dt,
                               0.0f};
        // Blending smooths out jitter in the pointer. A frame of 0.02 s moves the velocity a fifth
        // of the way: from 0 towards 500 it becomes 100.
        const Vec3 lerped = Vector3_Lerp(Vec3{self->m_Velocity.x, self->m_Velocity.y, 0.0f}, newVelocity, dt * 10.0f);
        self->m_Velocity = Vec2{lerped.x, lerped.y};
    }
    if (Bounds_op_Inequality(self->m_ViewBounds, self->m_PrevViewBounds) ||
        Bounds_op_Inequality(self->m_ContentBounds, self->m_PrevContentBounds) ||
        Vector2_op_Inequality(AnchoredOf(self->m_Content), self->m_PrevPosition))
    {
        // Scrollbars are refreshed before the event is raised, so listeners see them already in
        // step.
        ScrollRect_UpdateScrollbars(self, offset);
        UISystemProfilerApi_AddMarker(scripting_string_new(kValueMarkerName),
                                      reinterpret_cast<VuruzEngine_Object*>(self));
        // The position is read after the scrollbars were set, as they may have moved the content
        // through their own listeners.
        VuruzEvent1_Invoke<Vec2>(&self->m_OnValueChanged->base, ScrollRect_get_normalizedPosition(self));
        // Comes after the event, so a listener that sets the normalized position has its change
        // included in the snapshot.
        ScrollRect_UpdatePrevData(self);
    }
    ScrollRect_UpdateScrollbarVisibility(self);
    // Valid for one LateUpdate: wheel events before the next one must set it again.
    self->m_Scrolling = false;
}

// Restores what OnDisable takes away: the scrollbar listeners, the canvas registration and the
// layout mark.
void ScrollRect_OnEnable(UIScrollRect* self)
{
    UIBehaviour_Hook(&self->base);
    Listen(self, self->m_HorizontalScrollbar, kHorizontalListener, true);
    Listen(self, self->m_VerticalScrollbar, kVerticalListener, true);
    CanvasUpdateRegistry_RegisterForLayoutRebuild(Object(self));
    ScrollRect_SetDirty(self);
}

void ScrollRect_OnDisable(UIScrollRect* self)
{
    // Withdraws the pending rebuild, so the registry does not call Rebuild on a disabled view.
    CanvasUpdateRegistry_UnregisterForRebuild(Object(self));
    Listen(self, self->m_HorizontalScrollbar, kHorizontalListener, false);
    Listen(self, self->m_VerticalScrollbar, kVerticalListener, false);
    // m_Dragging stays: a drag in progress still counts after enabling again, until its end.
    self->m_Scrolling = false;
    // Makes the next use after enabling force a layout before it trusts any size.
    self->m_HasRebuiltLayout = false;
    self->m_Velocity = Vec2{0.0f, 0.0f};
    // Called directly, because SetDirty returns without marking when the view is inactive, and the
    // surrounding layout still has to learn of the change.
    LayoutRebuilder_MarkLayoutForRebuild(OwnRect(self));
    UIBehaviour_Hook(&self->base);
}

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_ScrollRect_MovementType, VUZ_UI_LIBRARY_IMAGE, "", "MovementType",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_ScrollRect));
    builder.EnumUnderlyingType("System.Int32");
    // The runtime keeps an enum's number in an instance field of this exact name.
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_ScrollRect_ScrollbarVisibility, VUZ_UI_LIBRARY_IMAGE, "", "ScrollbarVisibility",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_ScrollRect));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ScrollRect_ScrollRectEvent, VUZ_UI_LIBRARY_IMAGE, "", "ScrollRectEvent",
                   &VuruzEventRecords<VuruzEngine_Vector2>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_ScrollRect));
    VO2ROD_METHOD(".ctor", ScrollRectEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

#define VUZ_SCROLLBAR_TYPE "VuruzEngine.UI.Scrollbar"

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ScrollRect, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ScrollRect",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IInitializePotentialDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IBeginDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IEndDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IScrollHandler");
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    builder.Interface("VuruzEngine.UI.ILayoutGroup");
    const uint32_t serialized = kFieldAttrPrivate;
// The fields are private, so each one carries the attribute that gets it saved with the scene.
#define VUZ_SCROLL_FIELD(member, type)       \
    VO2ROD_FIELD(member, type, serialized); \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VUZ_SCROLL_FIELD(m_Content, "VuruzEngine.RectTransform")
    VUZ_SCROLL_FIELD(m_Horizontal, "System.Boolean")
    VUZ_SCROLL_FIELD(m_Vertical, "System.Boolean")
    VUZ_SCROLL_FIELD(m_MovementType, "VuruzEngine.UI.ScrollRect/MovementType")
    VUZ_SCROLL_FIELD(m_Elasticity, "System.Single")
    VUZ_SCROLL_FIELD(m_Inertia, "System.Boolean")
    VUZ_SCROLL_FIELD(m_DecelerationRate, "System.Single")
    VUZ_SCROLL_FIELD(m_ScrollSensitivity, "System.Single")
    VUZ_SCROLL_FIELD(m_Viewport, "VuruzEngine.RectTransform")
    VUZ_SCROLL_FIELD(m_HorizontalScrollbar, VUZ_SCROLLBAR_TYPE)
    VUZ_SCROLL_FIELD(m_VerticalScrollbar, VUZ_SCROLLBAR_TYPE)
    VUZ_SCROLL_FIELD(m_HorizontalScrollbarVisibility, "VuruzEngine.UI.ScrollRect/ScrollbarVisibility")
    VUZ_SCROLL_FIELD(m_VerticalScrollbarVisibility, "VuruzEngine.UI.ScrollRect/ScrollbarVisibility")
    VUZ_SCROLL_FIELD(m_HorizontalScrollbarSpacing, "System.Single")
    VUZ_SCROLL_FIELD(m_VerticalScrollbarSpacing, "System.Single")
    VUZ_SCROLL_FIELD(m_OnValueChanged, "VuruzEngine.UI.ScrollRect/ScrollRectEvent")
#undef VUZ_SCROLL_FIELD
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    // Runtime state from here on is marked as not serialized; it is built up again by layout,
    // input and the lookups.
    VO2ROD_FIELD(m_PointerStartLocalCursor, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_ContentStartPosition, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_ViewRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_ContentBounds, "VuruzEngine.Bounds", transient);
    VO2ROD_FIELD(m_ViewBounds, "VuruzEngine.Bounds", transient);
    VO2ROD_FIELD(m_Velocity, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_Dragging, "System.Boolean", transient);
    VO2ROD_FIELD(m_Scrolling, "System.Boolean", transient);
    VO2ROD_FIELD(m_PrevPosition, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_PrevContentBounds, "VuruzEngine.Bounds", transient);
    VO2ROD_FIELD(m_PrevViewBounds, "VuruzEngine.Bounds", transient);
    VO2ROD_FIELD(m_HasRebuiltLayout, "System.Boolean", transient);
    VO2ROD_FIELD(m_HSliderExpand, "System.Boolean", transient);
    VO2ROD_FIELD(m_VSliderExpand, "System.Boolean", transient);
    VO2ROD_FIELD(m_HSliderHeight, "System.Single", transient);
    VO2ROD_FIELD(m_VSliderWidth, "System.Single", transient);
    VO2ROD_FIELD(m_Rect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_HorizontalScrollbarRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_VerticalScrollbarRect, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_Corners, "VuruzEngine.Vector3[]", transient);

    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Virtual without a new slot, so these methods override the base class's slots of the same
    // name.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    // Opens a new slot that derived scroll views can override; familySlot does the same for
    // methods not meant to be called from outside.
    const uint32_t slot = pub | kMethodAttrVirtual | kMethodAttrNewSlot;
    const uint32_t familySlot = kMethodAttrFamily | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", ScrollRect_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Registers a getter and setter under the property's name, so Name must be spelled as managed code
// knows it. Getter and Setter are separate arguments because some come from the plain-property
// macro and others are written out.
#define VUZ_SCROLL_PROPERTY(Name, Getter, Setter, Type)                  \
    VO2ROD_METHOD("get_" #Name, Getter, Type, "", prop);                 \
    VO2ROD_METHOD("set_" #Name, Setter, "System.Void", Type, prop);
    VUZ_SCROLL_PROPERTY(content, get_content, ScrollRect_set_content, "VuruzEngine.RectTransform")
    VUZ_SCROLL_PROPERTY(horizontal, get_horizontal, set_horizontal, "System.Boolean")
    VUZ_SCROLL_PROPERTY(vertical, get_vertical, set_vertical, "System.Boolean")
    VUZ_SCROLL_PROPERTY(movementType, get_movementType, set_movementType, "VuruzEngine.UI.ScrollRect/MovementType")
    VUZ_SCROLL_PROPERTY(elasticity, get_elasticity, set_elasticity, "System.Single")
    VUZ_SCROLL_PROPERTY(inertia, get_inertia, set_inertia, "System.Boolean")
    VUZ_SCROLL_PROPERTY(decelerationRate, get_decelerationRate, set_decelerationRate, "System.Single")
    VUZ_SCROLL_PROPERTY(scrollSensitivity, get_scrollSensitivity, set_scrollSensitivity, "System.Single")
    VUZ_SCROLL_PROPERTY(viewport, get_viewport, ScrollRect_set_viewport, "VuruzEngine.RectTransform")
    VUZ_SCROLL_PROPERTY(horizontalScrollbar, get_horizontalScrollbar, ScrollRect_set_horizontalScrollbar,
                        VUZ_SCROLLBAR_TYPE)
    VUZ_SCROLL_PROPERTY(verticalScrollbar, get_verticalScrollbar, ScrollRect_set_verticalScrollbar, VUZ_SCROLLBAR_TYPE)
    VUZ_SCROLL_PROPERTY(horizontalScrollbarVisibility, get_horizontalScrollbarVisibility,
                        ScrollRect_set_horizontalScrollbarVisibility, "VuruzEngine.UI.ScrollRect/ScrollbarVisibility")
    VUZ_SCROLL_PROPERTY(verticalScrollbarVisibility, get_verticalScrollbarVisibility,
                        ScrollRect_set_verticalScrollbarVisibility, "VuruzEngine.UI.ScrollRect/ScrollbarVisibility")
    VUZ_SCROLL_PROPERTY(horizontalScrollbarSpacing, get_horizontalScrollbarSpacing,
                        ScrollRect_set_horizontalScrollbarSpacing, "System.Single")
    VUZ_SCROLL_PROPERTY(verticalScrollbarSpacing, get_verticalScrollbarSpacing, ScrollRect_set_verticalScrollbarSpacing,
                        "System.Single")
    VUZ_SCROLL_PROPERTY(onValueChanged, get_onValueChanged, set_onValueChanged,
                        "VuruzEngine.UI.ScrollRect/ScrollRectEvent")
    VUZ_SCROLL_PROPERTY(velocity, ScrollRect_get_velocity, ScrollRect_set_velocity, "VuruzEngine.Vector2")
    VUZ_SCROLL_PROPERTY(normalizedPosition, ScrollRect_get_normalizedPosition, ScrollRect_set_normalizedPosition,
                        "VuruzEngine.Vector2")
    VUZ_SCROLL_PROPERTY(horizontalNormalizedPosition, ScrollRect_get_horizontalNormalizedPosition,
                        ScrollRect_set_horizontalNormalizedPosition, "System.Single")
    VUZ_SCROLL_PROPERTY(verticalNormalizedPosition, ScrollRect_get_verticalNormalizedPosition,
                        ScrollRect_set_verticalNormalizedPosition, "System.Single")
#undef VUZ_SCROLL_PROPERTY
    VO2ROD_METHOD("get_viewRect", ScrollRect_get_viewRect, "VuruzEngine.RectTransform", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    // The canvas element's members, found through the method table.
    const uint32_t element = pub | kMethodAttrVirtual | kMethodAttrFinal;
    // Final lets these answer interface calls while keeping derived classes from overriding them,
    // unlike the slots below.
    VO2ROD_METHOD("get_transform", get_transform, "VuruzEngine.Transform", "", element | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsDestroyed", IsDestroyed, "System.Boolean", "", element);
    VO2ROD_METHOD("OnEnable", ScrollRect_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", ScrollRect_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", OnRectTransformDimensionsChange, "System.Void", "", message);
    VO2ROD_METHOD("IsActive", ScrollRect_IsActive, "System.Boolean", "", pub | kMethodAttrVirtual);
    // The slots, in order.
    VO2ROD_METHOD("Rebuild", ScrollRect_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", slot);
    VO2ROD_METHOD("LayoutComplete", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("GraphicUpdateComplete", Nothing, "System.Void", "", slot);
    VO2ROD_METHOD("StopMovement", ScrollRect_StopMovement, "System.Void", "", slot);
    VO2ROD_METHOD("OnScroll", ScrollRect_OnScroll, "System.Void", "VuruzEngine.EventSystems.PointerEventData", slot);
    VO2ROD_METHOD("OnInitializePotentialDrag", ScrollRect_OnInitializePotentialDrag, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", slot);
    VO2ROD_METHOD("OnBeginDrag", ScrollRect_OnBeginDrag, "System.Void", "VuruzEngine.EventSystems.PointerEventData",
                  slot);
    VO2ROD_METHOD("OnEndDrag", ScrollRect_OnEndDrag, "System.Void", "VuruzEngine.EventSystems.PointerEventData", slot);
    VO2ROD_METHOD("OnDrag", ScrollRect_OnDrag, "System.Void", "VuruzEngine.EventSystems.PointerEventData", slot);
    // Overridable, and called through its slot by dragging, wheel and LateUpdate, so one override
    // sees all of that movement.
    VO2ROD_METHOD("SetContentAnchoredPosition", ScrollRect_SetContentAnchoredPosition, "System.Void",
                  "VuruzEngine.Vector2", familySlot);
    VO2ROD_METHOD("LateUpdate", ScrollRect_LateUpdate, "System.Void", "", familySlot);
    // Its name and two parameters are what CallSetNormalizedPosition looks up; changing either
    // here means changing it there.
    VO2ROD_METHOD("SetNormalizedPosition", ScrollRect_SetNormalizedPosition, "System.Void",
                  "System.Single,System.Int32", familySlot);
    ScrollRect_DescribeLayoutMembers(builder);
    // Private, yet it must be registered: Listen finds it by this name to build the scrollbar's
    // callback.
    VO2ROD_METHOD(kHorizontalListener, SetHorizontalNormalizedPosition, "System.Void", "System.Single",
                  kMethodAttrPrivate);
    VO2ROD_METHOD(kVerticalListener, SetVerticalNormalizedPosition, "System.Void", "System.Single", kMethodAttrPrivate);
    // Static because it works from its two arguments alone, so the native function takes no self.
    VO2ROD_METHOD("RubberDelta", ScrollRect_RubberDelta, "System.Single", "System.Single,System.Single",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("CalculateOffset", ScrollRect_CalculateOffset, "VuruzEngine.Vector2", "VuruzEngine.Vector2",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateBounds", ScrollRect_UpdateBounds, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("GetBounds", ScrollRect_GetBounds, "VuruzEngine.Bounds", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdatePrevData", ScrollRect_UpdatePrevData, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("UpdateScrollbars", ScrollRect_UpdateScrollbars, "System.Void", "VuruzEngine.Vector2",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("EnsureLayoutHasRebuilt", ScrollRect_EnsureLayoutHasRebuilt, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetDirty", ScrollRect_SetDirty, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("SetDirtyCaching", ScrollRect_SetDirtyCaching, "System.Void", "", kMethodAttrFamily);
VO2ROD_CLASS_END()
