/*
 * Declares the state of a scroll view and the functions that work on it, shared by its drag,
 * scrollbar and layout code. Each function takes the instance as its first argument, except
 * ScrollRect_RubberDelta, which works on plain numbers. Settings such as the visibility modes are
 * turned into cached expand flags and bar sizes, and the layout passes act on those caches. The
 * content and view bounds are the common measure: whether an axis overflows is decided by
 * comparing them, so they have to be current before a layout decision is made.
 */
#pragma once
#include <cstdint>
#include "UI/Controls/Scrollbar.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// VuruzEngine.UI.ScrollRect/MovementType and /ScrollbarVisibility.
enum UIScrollMovementType : int32_t
{
    kScrollMovementUnrestricted = 0,
    kScrollMovementElastic = 1,
    kScrollMovementClamped = 2,
};
enum UIScrollbarVisibility : int32_t
{
    // The bar is active whenever its axis is enabled, even if the content fits.
    kScrollbarPermanent = 0,
    // The bar is active while the content overflows the view on its axis; the view keeps its size.
    kScrollbarAutoHide = 1,
    // As kScrollbarAutoHide, but the view also gives up the bar's thickness plus spacing while the
    // bar is needed. This works only if the view rect and the existing bars are direct children of
    // the scroll view; otherwise it behaves as kScrollbarAutoHide.
    kScrollbarAutoHideAndExpandViewport = 2,
};
struct VuruzEngine_UI_ScrollRect_MovementType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ScrollRect_MovementType);
struct VuruzEngine_UI_ScrollRect_ScrollbarVisibility
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ScrollRect_ScrollbarVisibility);

// ScrollRect/ScrollRectEvent: raised with the normalized position.
struct VuruzEngine_UI_ScrollRect_ScrollRectEvent
{
    VuruzEngine_Events_VuruzEvent_1<VuruzEngine_Vector2> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ScrollRect_ScrollRectEvent);

// VuruzEngine.UI.ScrollRect: moves a content rect inside a viewport by drags, scroll events and
// inertia, elastic or clamped at the content's edges, and keeps its scrollbars in step both ways.
// Main thread only.
struct VuruzEngine_UI_ScrollRect
{
    // Has to stay the first member: the layout code casts a pointer to this struct straight to a
    // component pointer.
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_RectTransform* m_Content;
    // The two axis flags decide whether a permanent bar is shown; the auto-hide modes look at
    // overflow instead.
    bool m_Horizontal;
    bool m_Vertical;
    // Holds a UIScrollMovementType value.
    int32_t m_MovementType;
    float m_Elasticity;
    bool m_Inertia;
    float m_DecelerationRate;
    float m_ScrollSensitivity;
    VuruzEngine_RectTransform* m_Viewport;
    VuruzEngine_UI_Scrollbar* m_HorizontalScrollbar;
    VuruzEngine_UI_Scrollbar* m_VerticalScrollbar;
    // Both modes hold UIScrollbarVisibility values.
    int32_t m_HorizontalScrollbarVisibility;
    int32_t m_VerticalScrollbarVisibility;
    // Added to the bar's thickness when the view is inset, so a negative spacing lets view and bar
    // overlap: thickness 20 with spacing -3 takes 17 units.
    float m_HorizontalScrollbarSpacing;
    float m_VerticalScrollbarSpacing;
    VuruzEngine_UI_ScrollRect_ScrollRectEvent* m_OnValueChanged;

    VuruzEngine_Vector2 m_PointerStartLocalCursor;
    VuruzEngine_Vector2 m_ContentStartPosition;
    VuruzEngine_RectTransform* m_ViewRect;
    // Content and view bounds are compared with each other, so both must be in the view rect's
    // local space. They store half sizes: an extent of 50 means 100 units.
    VuruzEngine_Bounds m_ContentBounds;
    VuruzEngine_Bounds m_ViewBounds;
    VuruzEngine_Vector2 m_Velocity;
    bool m_Dragging;
    bool m_Scrolling;
    VuruzEngine_Vector2 m_PrevPosition;
    VuruzEngine_Bounds m_PrevContentBounds;
    VuruzEngine_Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout;
    // Derived by ScrollRect_UpdateCachedData from the visibility modes and the parents of the view
    // and bars. A change to any of these has no effect on layout until that function runs again.
    bool m_HSliderExpand;
    bool m_VSliderExpand;
    // Thickness of each bar as last cached, 0 without a bar. A bar resized later is inset by its
    // old size until the cache is refreshed.
    float m_HSliderHeight;
    float m_VSliderWidth;
    VuruzEngine_RectTransform* m_Rect;
    // Null when the scrollbar is missing or its transform is not a RectTransform.
    VuruzEngine_RectTransform* m_HorizontalScrollbarRect;
    VuruzEngine_RectTransform* m_VerticalScrollbarRect;
    ScriptingArray* m_Corners;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ScrollRect);

typedef VuruzEngine_UI_ScrollRect UIScrollRect;

void ScrollRect_ctor(UIScrollRect* self);

void ScrollRect_set_content(UIScrollRect* self, VuruzEngine_RectTransform* value);
void ScrollRect_set_viewport(UIScrollRect* self, VuruzEngine_RectTransform* value);
// Move the value listener from the old scrollbar to the new one.
void ScrollRect_set_horizontalScrollbar(UIScrollRect* self, VuruzEngine_UI_Scrollbar* value);
void ScrollRect_set_verticalScrollbar(UIScrollRect* self, VuruzEngine_UI_Scrollbar* value);
// The expand flags derive from the mode, so layout follows a new mode only after
// ScrollRect_UpdateCachedData.
void ScrollRect_set_horizontalScrollbarVisibility(UIScrollRect* self, int32_t value);
void ScrollRect_set_verticalScrollbarVisibility(UIScrollRect* self, int32_t value);
// Spacing is not cached: the next layout pass reads it directly.
void ScrollRect_set_horizontalScrollbarSpacing(UIScrollRect* self, float value);
void ScrollRect_set_verticalScrollbarSpacing(UIScrollRect* self, float value);
VuruzEngine_Vector2 ScrollRect_get_velocity(UIScrollRect* self);
void ScrollRect_set_velocity(UIScrollRect* self, VuruzEngine_Vector2 value);
// With an expand flag set, the horizontal layout pass overwrites the anchors, size and position of
// the rect returned here.
VuruzEngine_RectTransform* ScrollRect_get_viewRect(UIScrollRect* self);

// Not clamped: an elastic overshoot reads outside 0..1.
VuruzEngine_Vector2 ScrollRect_get_normalizedPosition(UIScrollRect* self);
void ScrollRect_set_normalizedPosition(UIScrollRect* self, VuruzEngine_Vector2 value);
float ScrollRect_get_horizontalNormalizedPosition(UIScrollRect* self);
void ScrollRect_set_horizontalNormalizedPosition(UIScrollRect* self, float value);
float ScrollRect_get_verticalNormalizedPosition(UIScrollRect* self);
void ScrollRect_set_verticalNormalizedPosition(UIScrollRect* self, float value);
// A value that is not finite is refused; a move of 0.01 units or less is none.
void ScrollRect_SetNormalizedPosition(UIScrollRect* self, float value, int32_t axis);

void ScrollRect_StopMovement(UIScrollRect* self);
void ScrollRect_SetContentAnchoredPosition(UIScrollRect* self, VuruzEngine_Vector2 position);
VuruzEngine_Vector2 ScrollRect_CalculateOffset(UIScrollRect* self, VuruzEngine_Vector2 delta);
float ScrollRect_RubberDelta(float overStretching, float viewSize);
void ScrollRect_UpdateBounds(UIScrollRect* self);
VuruzEngine_Bounds ScrollRect_GetBounds(UIScrollRect* self);
void ScrollRect_UpdatePrevData(UIScrollRect* self);
void ScrollRect_UpdateScrollbars(UIScrollRect* self, VuruzEngine_Vector2 offset);
void ScrollRect_EnsureLayoutHasRebuilt(UIScrollRect* self);
void ScrollRect_SetDirty(UIScrollRect* self);
void ScrollRect_SetDirtyCaching(UIScrollRect* self);
bool ScrollRect_IsActive(UIScrollRect* self);

// Handlers act for the primary button only; a pointer whose local point is not finite moves nothing.
void ScrollRect_OnInitializePotentialDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void ScrollRect_OnBeginDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void ScrollRect_OnDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void ScrollRect_OnEndDrag(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void ScrollRect_OnScroll(UIScrollRect* self, VuruzEngine_EventSystems_PointerEventData* eventData);

void ScrollRect_Rebuild(UIScrollRect* self, int32_t stage);
void ScrollRect_LateUpdate(UIScrollRect* self);
void ScrollRect_OnEnable(UIScrollRect* self);
void ScrollRect_OnDisable(UIScrollRect* self);
