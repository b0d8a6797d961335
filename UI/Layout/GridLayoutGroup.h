#pragma once
#include "UI/Layout/LayoutGroup.h"

// VuruzEngine.UI.GridLayoutGroup: children in cells of one size, rows or columns first from a
// corner, with the column or row count free or fixed.
struct VuruzEngine_UI_GridLayoutGroup
{
    VuruzEngine_UI_LayoutGroup base;
    int32_t m_StartCorner;
    int32_t m_StartAxis;
    VuruzEngine_Vector2 m_CellSize;
    VuruzEngine_Vector2 m_Spacing;
    int32_t m_Constraint;
    int32_t m_ConstraintCount;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_GridLayoutGroup);

enum GridCorner : int32_t
{
    kGridUpperLeft = 0,
    kGridUpperRight = 1,
    kGridLowerLeft = 2,
    kGridLowerRight = 3,
};

enum GridConstraint : int32_t
{
    kGridFlexible = 0,
    kGridFixedColumnCount = 1,
    kGridFixedRowCount = 2,
};

void GridLayoutGroup_ctor(VuruzEngine_UI_GridLayoutGroup* self);
void GridLayoutGroup_set_startCorner(VuruzEngine_UI_GridLayoutGroup* self, int32_t value);
void GridLayoutGroup_set_startAxis(VuruzEngine_UI_GridLayoutGroup* self, int32_t value);
void GridLayoutGroup_set_cellSize(VuruzEngine_UI_GridLayoutGroup* self, VuruzEngine_Vector2 value);
void GridLayoutGroup_set_spacing(VuruzEngine_UI_GridLayoutGroup* self, VuruzEngine_Vector2 value);
void GridLayoutGroup_set_constraint(VuruzEngine_UI_GridLayoutGroup* self, int32_t value);
// Raised to at least 1.
void GridLayoutGroup_set_constraintCount(VuruzEngine_UI_GridLayoutGroup* self, int32_t value);
void GridLayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_GridLayoutGroup* self);
void GridLayoutGroup_CalculateLayoutInputVertical(VuruzEngine_UI_GridLayoutGroup* self);
void GridLayoutGroup_SetLayoutHorizontal(VuruzEngine_UI_GridLayoutGroup* self);
void GridLayoutGroup_SetLayoutVertical(VuruzEngine_UI_GridLayoutGroup* self);
// Stored data may hold a count the setter would refuse; it is raised as the setter does.
void GridLayoutGroup_OnAfterDeserialize(VuruzEngine_UI_GridLayoutGroup* self);
