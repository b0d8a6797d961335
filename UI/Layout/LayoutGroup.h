#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/DrivenRectTracker.h"
#include "VuruzEngine/CoreModule/RectOffset.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Vector2.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_RectTransform*, "VuruzEngine.RectTransform", VuruzEngine_RectTransform);

// VuruzEngine.UI.LayoutGroup: the abstract base of the groups that arrange their children. It is
// itself a layout element (its totals, priority 0) and a layout controller of its children.
struct VuruzEngine_UI_LayoutGroup
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_RectOffset* m_Padding;
    int32_t m_ChildAlignment;
    VuruzEngine_RectTransform* m_Rect;
    VuruzEngine_DrivenRectTracker m_Tracker;
    VuruzEngine_Vector2 m_TotalMinSize;
    VuruzEngine_Vector2 m_TotalPreferredSize;
    VuruzEngine_Vector2 m_TotalFlexibleSize;
    ManagedList<VuruzEngine_RectTransform*>* m_RectChildren;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_LayoutGroup);

void LayoutGroup_ctor(VuruzEngine_UI_LayoutGroup* self);
VuruzEngine_RectOffset* LayoutGroup_get_padding(VuruzEngine_UI_LayoutGroup* self);
void LayoutGroup_set_padding(VuruzEngine_UI_LayoutGroup* self, VuruzEngine_RectOffset* value);
int32_t LayoutGroup_get_childAlignment(VuruzEngine_UI_LayoutGroup* self);
void LayoutGroup_set_childAlignment(VuruzEngine_UI_LayoutGroup* self, int32_t value);
VuruzEngine_RectTransform* LayoutGroup_get_rectTransform(VuruzEngine_UI_LayoutGroup* self);
ManagedList<VuruzEngine_RectTransform*>* LayoutGroup_get_rectChildren(VuruzEngine_UI_LayoutGroup* self);
// Collects the children that take part in layout; every concrete group calls it first.
void LayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_LayoutGroup* self);
// Axis 0 or 1; any other raises IndexOutOfRangeException.
float LayoutGroup_GetTotalMinSize(VuruzEngine_UI_LayoutGroup* self, int32_t axis);
float LayoutGroup_GetTotalPreferredSize(VuruzEngine_UI_LayoutGroup* self, int32_t axis);
float LayoutGroup_GetTotalFlexibleSize(VuruzEngine_UI_LayoutGroup* self, int32_t axis);
void LayoutGroup_SetLayoutInputForAxis(VuruzEngine_UI_LayoutGroup* self, float totalMin, float totalPreferred,
                                       float totalFlexible, int32_t axis);
float LayoutGroup_GetAlignmentOnAxis(VuruzEngine_UI_LayoutGroup* self, int32_t axis);
// Axis 1 measures down from the top edge.
float LayoutGroup_GetStartOffset(VuruzEngine_UI_LayoutGroup* self, int32_t axis, float requiredSpaceWithoutPadding);
// The same within a size already read: a read of the group's rect walks the whole hierarchy below it,
// so per-child loops read it once.
float LayoutGroup_StartOffsetInSize(VuruzEngine_UI_LayoutGroup* self, int32_t axis, float requiredSpaceWithoutPadding,
                                    float size);
void LayoutGroup_SetChildAlongAxis(VuruzEngine_UI_LayoutGroup* self, VuruzEngine_RectTransform* rect, int32_t axis,
                                   float pos, float size);
// Keeps the child's own size on the axis.
void LayoutGroup_SetChildAlongAxis(VuruzEngine_UI_LayoutGroup* self, VuruzEngine_RectTransform* rect, int32_t axis,
                                   float pos);
bool LayoutGroup_get_isRootLayoutGroup(VuruzEngine_UI_LayoutGroup* self);
// Marks the group for rebuild; inside the layout pass the mark waits one frame.
void LayoutGroup_SetDirty(VuruzEngine_UI_LayoutGroup* self);
// The group's size along an axis (0 width, 1 height).
float LayoutGroup_RectSize(VuruzEngine_UI_LayoutGroup* self, int32_t axis);
