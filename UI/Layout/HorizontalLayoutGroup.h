#pragma once
#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"

// VuruzEngine.UI.HorizontalLayoutGroup: the shared group base with isVertical false.
struct VuruzEngine_UI_HorizontalLayoutGroup
{
    VuruzEngine_UI_HorizontalOrVerticalLayoutGroup base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_HorizontalLayoutGroup);

void HorizontalLayoutGroup_ctor(VuruzEngine_UI_HorizontalLayoutGroup* self);
void HorizontalLayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_HorizontalLayoutGroup* self);
void HorizontalLayoutGroup_CalculateLayoutInputVertical(VuruzEngine_UI_HorizontalLayoutGroup* self);
void HorizontalLayoutGroup_SetLayoutHorizontal(VuruzEngine_UI_HorizontalLayoutGroup* self);
void HorizontalLayoutGroup_SetLayoutVertical(VuruzEngine_UI_HorizontalLayoutGroup* self);
