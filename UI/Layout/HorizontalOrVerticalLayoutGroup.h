#pragma once
#include "UI/Layout/LayoutGroup.h"

// VuruzEngine.UI.HorizontalOrVerticalLayoutGroup: children follow one another along one axis. "Along"
// is the axis of that order, "across" the other; the derived group says which by isVertical.
struct VuruzEngine_UI_HorizontalOrVerticalLayoutGroup
{
    VuruzEngine_UI_LayoutGroup base;
    float m_Spacing;
    bool m_ChildForceExpandWidth;
    bool m_ChildForceExpandHeight;
    bool m_ChildControlWidth;
    bool m_ChildControlHeight;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup);

void HorizontalOrVerticalLayoutGroup_ctor(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self);
// Reports the totals of the axis to the group's own parent layout.
void HorizontalOrVerticalLayoutGroup_CalcAlongAxis(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self, int32_t axis,
                                                   bool isVertical);
void HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self,
                                                          int32_t axis, bool isVertical);
float HorizontalOrVerticalLayoutGroup_get_spacing(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self);
void HorizontalOrVerticalLayoutGroup_set_spacing(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self, float value);
void HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self,
                                                               bool value);
void HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self,
                                                                bool value);
void HorizontalOrVerticalLayoutGroup_set_childControlWidth(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self,
                                                           bool value);
void HorizontalOrVerticalLayoutGroup_set_childControlHeight(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup* self,
                                                            bool value);
