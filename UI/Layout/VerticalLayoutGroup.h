/*
 * Declares the vertical group and its layout steps, which are free functions taking the group as
 * their first argument.
 */
#pragma once
#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"

// VuruzEngine.UI.VerticalLayoutGroup: the shared group base with isVertical true.
struct VuruzEngine_UI_VerticalLayoutGroup
{
    // Being the first member, the base shares the group's address, and the group adds no fields
    // after it.
    VuruzEngine_UI_HorizontalOrVerticalLayoutGroup base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_VerticalLayoutGroup);

void VerticalLayoutGroup_ctor(VuruzEngine_UI_VerticalLayoutGroup* self);
void VerticalLayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_VerticalLayoutGroup* self);
void VerticalLayoutGroup_CalculateLayoutInputVertical(VuruzEngine_UI_VerticalLayoutGroup* self);
void VerticalLayoutGroup_SetLayoutHorizontal(VuruzEngine_UI_VerticalLayoutGroup* self);
void VerticalLayoutGroup_SetLayoutVertical(VuruzEngine_UI_VerticalLayoutGroup* self);
