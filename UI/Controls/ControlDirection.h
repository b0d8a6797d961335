#pragma once
#include <cstdint>

// The direction in which a slider's or scrollbar's value grows, and the axis it lies on.
enum UIControlDirection : int32_t
{
    kDirectionLeftToRight = 0,
    kDirectionRightToLeft = 1,
    kDirectionBottomToTop = 2,
    kDirectionTopToBottom = 3,
};
enum UIControlAxis : int32_t
{
    kAxisHorizontal = 0,
    kAxisVertical = 1,
};

inline int32_t ControlDirection_Axis(int32_t direction)
{
    return direction == kDirectionLeftToRight || direction == kDirectionRightToLeft ? kAxisHorizontal : kAxisVertical;
}
inline bool ControlDirection_Reversed(int32_t direction)
{
    return direction == kDirectionRightToLeft || direction == kDirectionTopToBottom;
}

struct VuruzEngine_UI_Selectable;
struct VuruzEngine_RectTransform;
struct VuruzEngine_Transform;
struct VuruzEngine_Vector2;
struct VuruzEngine_EventSystems_AxisEventData;

// Component a of a vector: x on the horizontal axis, y on the vertical one.
float ControlDirection_Component(const VuruzEngine_Vector2& v, int32_t axis);
void ControlDirection_SetComponent(VuruzEngine_Vector2& v, int32_t axis, float value);
// A pointer converted to NaN or infinity (a degenerate camera or rectangle) must move nothing.
bool ControlDirection_IsFinite(const VuruzEngine_Vector2& point);

// The widget's own transform as a rectangle; a plain transform raises the invalid-cast error.
VuruzEngine_RectTransform* ControlDirection_OwnRect(const void* component);
// The parent's rectangle of a child rectangle, or null.
VuruzEngine_RectTransform* ControlDirection_ParentRect(VuruzEngine_RectTransform* child);
// Mirrors the own rectangle (keeping its place) and everything below it after a direction change.
void ControlDirection_FlipLayouts(const void* component, int32_t oldDirection, int32_t newDirection);

// The navigation look-ups of a value widget: none along its own axis under automatic navigation, so
// that moves there change the value.
VuruzEngine_UI_Selectable* ControlDirection_FindSelectable(VuruzEngine_UI_Selectable* self, int32_t direction,
                                                           int32_t moveDir);
// A move along the widget's axis with nothing to navigate to there gives +1 or -1 steps of value;
// every other move is the selectable's own (and gives 0).
int32_t ControlDirection_MoveSteps(VuruzEngine_UI_Selectable* self, VuruzEngine_EventSystems_AxisEventData* eventData,
                                   int32_t direction);

// The canvas-element members a value widget answers without work.
void ControlDirection_Rebuild(void* self, int32_t executing);
void ControlDirection_ElementComplete(void* self);
VuruzEngine_Transform* ControlDirection_ElementTransform(void* self);
bool ControlDirection_IsDestroyed(void* self);
