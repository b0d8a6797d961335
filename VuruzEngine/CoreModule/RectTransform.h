#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.RectTransform: a rectangle laid out in its parent's rectangle. The anchors, anchored
// position, size delta and pivot live in the engine; the corner offsets, the corners and the edge and
// axis placements are worked out here from them, one internal call per read or write.
struct VuruzEngine_RectTransform
{
    VuruzEngine_Transform base;
};

// RectTransform/ReapplyDrivenProperties: delegate void (RectTransform driven)
struct VuruzEngine_RectTransform_ReapplyDrivenProperties
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectTransform_ReapplyDrivenProperties);

struct VuruzEngine_RectTransform_StaticFields
{
    VuruzEngine_RectTransform_ReapplyDrivenProperties* reapplyDrivenProperties;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectTransform);

VuruzEngine_Rect RectTransform_get_rect(VuruzEngine_RectTransform* self);
VuruzEngine_Vector2 RectTransform_get_anchorMin(VuruzEngine_RectTransform* self);
void RectTransform_set_anchorMin(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 RectTransform_get_anchorMax(VuruzEngine_RectTransform* self);
void RectTransform_set_anchorMax(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 RectTransform_get_anchoredPosition(VuruzEngine_RectTransform* self);
void RectTransform_set_anchoredPosition(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 RectTransform_get_sizeDelta(VuruzEngine_RectTransform* self);
void RectTransform_set_sizeDelta(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 RectTransform_get_pivot(VuruzEngine_RectTransform* self);
void RectTransform_set_pivot(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);

// (anchored x, anchored y, local z).
VuruzEngine_Vector3 RectTransform_get_anchoredPositionAndDepth(VuruzEngine_RectTransform* self);
void RectTransform_set_anchoredPositionAndDepth(VuruzEngine_RectTransform* self, VuruzEngine_Vector3 value);
// Offsets of the lower-left and upper-right corners from the anchors; setting one keeps the other.
VuruzEngine_Vector2 RectTransform_get_lowerCornerOffset(VuruzEngine_RectTransform* self);
void RectTransform_set_lowerCornerOffset(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 RectTransform_get_upperCornerOffset(VuruzEngine_RectTransform* self);
void RectTransform_set_upperCornerOffset(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value);

// Lower-left, upper-left, upper-right, lower-right into elements 0 to 3 of a Vector3 array, in local
// or world space. A null array or one shorter than 4 logs an error and is left alone.
void RectTransform_GetLocalCorners(VuruzEngine_RectTransform* self, ScriptingArray* fourCornersArray);
void RectTransform_GetWorldCorners(VuruzEngine_RectTransform* self, ScriptingArray* fourCornersArray);

// Anchors to the edge, the size along its axis, and the pivot inset from it.
void RectTransform_PlaceAtParentEdge(VuruzEngine_RectTransform* self, int32_t edge, float inset, float size);
// Axis 0 (x) or 1 (y), any other raises IndexOutOfRangeException: the rectangle's size along it
// becomes size whatever the anchors' spread.
void RectTransform_SetSizeAlongAxis(VuruzEngine_RectTransform* self, int32_t axis, float size);
// The same setter under the name the layout fitters call it by.
inline void RectTransform_SetSizeWithCurrentAnchors(VuruzEngine_RectTransform* self, int32_t axis, float size)
{
    RectTransform_SetSizeAlongAxis(self, axis, size);
}
// The parent rect transform's size, or zero under anything else.
VuruzEngine_Vector2 RectTransform_GetParentSize(VuruzEngine_RectTransform* self);

void RectTransform_add_drivenProperties(VuruzEngine_RectTransform_ReapplyDrivenProperties* value);
void RectTransform_remove_drivenProperties(VuruzEngine_RectTransform_ReapplyDrivenProperties* value);
// The engine's call, by name: asks the subscribers to drive the transform's properties again.
void RectTransform_SendReapplyDrivenProperties(VuruzEngine_RectTransform* driven);
