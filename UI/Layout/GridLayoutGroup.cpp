#include "UI/Layout/GridLayoutGroup.h"
#include <climits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/TransformChildren.h"
#include "VuruzEngine/CoreModule/LayoutGroupValueSetter.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
typedef VuruzEngine_UI_GridLayoutGroup Grid;

int32_t ChildCount(Grid* self)
{
    return List_get_Count(self->base.m_RectChildren);
}

// ceil(count / divisor - 0.001): a count that divides exactly is not rounded up by float error.
int32_t CellsFor(int32_t count, int32_t divisor)
{
    return Mathf_CeilToInt(static_cast<float>(count) / static_cast<float>(divisor) - 0.001f);
}

int32_t FitCount(float space, float padding, float cell, float spacing)
{
    return Mathf_Max(1, Mathf_FloorToInt((space - padding + spacing + 0.001f) / (cell + spacing)));
}

float PaddingHorizontal(Grid* self)
{
    return static_cast<float>(RectOffset_get_horizontal(self->base.m_Padding));
}

float PaddingVertical(Grid* self)
{
    return static_cast<float>(RectOffset_get_vertical(self->base.m_Padding));
}

void SetCellsAlongAxis(Grid* self, int32_t axis)
{
    VuruzEngine_UI_LayoutGroup* group = &self->base;
    ManagedList<VuruzEngine_RectTransform*>* children = group->m_RectChildren;
    const int32_t count = ChildCount(self);
    if (axis == 0)
    {
        // Positions, the horizontal ones included, wait for the vertical call.
        for (int32_t i = 0; i < count; ++i)
        {
            VuruzEngine_RectTransform* child = List_get_Item(children, i);
            RectTransform_set_anchorMin(child, VuruzEngine_Vector2{0.0f, 1.0f});
            RectTransform_set_anchorMax(child, VuruzEngine_Vector2{0.0f, 1.0f});
            RectTransform_set_sizeDelta(child, self->m_CellSize);
        }
        return;
    }
    const float width = LayoutGroup_RectSize(group, 0);
    const float height = LayoutGroup_RectSize(group, 1);
    const VuruzEngine_Vector2 cell = self->m_CellSize;
    const VuruzEngine_Vector2 spacing = self->m_Spacing;
    int32_t cellCountX = 1;
    int32_t cellCountY = 1;
    if (self->m_Constraint == kGridFixedColumnCount)
    {
        cellCountX = self->m_ConstraintCount;
        cellCountY = CellsFor(count, cellCountX);
    }
    else if (self->m_Constraint == kGridFixedRowCount)
    {
        cellCountY = self->m_ConstraintCount;
        cellCountX = CellsFor(count, cellCountY);
    }
    else
    {
        cellCountX = cell.x + spacing.x <= 0.0f ? INT_MAX : FitCount(width, PaddingHorizontal(self), cell.x, spacing.x);
        cellCountY = cell.y + spacing.y <= 0.0f ? INT_MAX : FitCount(height, PaddingVertical(self), cell.y, spacing.y);
    }
    const int32_t cornerX = self->m_StartCorner % 2;
    const int32_t cornerY = self->m_StartCorner / 2;
    int32_t cellsPerMainAxis;
    int32_t actualCellCountX;
    int32_t actualCellCountY;
    if (self->m_StartAxis == 0)
    {
        cellsPerMainAxis = cellCountX;
        actualCellCountX = Mathf_Clamp(cellCountX, 1, count);
        actualCellCountY = Mathf_Clamp(cellCountY, 1, Mathf_CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
    }
    else
    {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = Mathf_Clamp(cellCountY, 1, count);
        actualCellCountX = Mathf_Clamp(cellCountX, 1, Mathf_CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
    }
    const float requiredX = actualCellCountX * cell.x + (actualCellCountX - 1) * spacing.x;
    const float requiredY = actualCellCountY * cell.y + (actualCellCountY - 1) * spacing.y;
    const float startX = LayoutGroup_GetStartOffset(group, 0, requiredX);
    const float startY = LayoutGroup_GetStartOffset(group, 1, requiredY);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t posX = self->m_StartAxis == 0 ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int32_t posY = self->m_StartAxis == 0 ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (cornerX == 1)
            posX = actualCellCountX - 1 - posX;
        if (cornerY == 1)
            posY = actualCellCountY - 1 - posY;
        VuruzEngine_RectTransform* child = List_get_Item(children, i);
        LayoutGroup_SetChildAlongAxis(group, child, 0, startX + (cell.x + spacing.x) * posX, cell.x);
        LayoutGroup_SetChildAlongAxis(group, child, 1, startY + (cell.y + spacing.y) * posY, cell.y);
    }
}

int32_t get_startCorner(Grid* self)
{
    return self->m_StartCorner;
}
int32_t get_startAxis(Grid* self)
{
    return self->m_StartAxis;
}
VuruzEngine_Vector2 get_cellSize(Grid* self)
{
    return self->m_CellSize;
}
VuruzEngine_Vector2 get_spacing(Grid* self)
{
    return self->m_Spacing;
}
int32_t get_constraint(Grid* self)
{
    return self->m_Constraint;
}
int32_t get_constraintCount(Grid* self)
{
    return self->m_ConstraintCount;
}
void OnBeforeSerialize(Grid*)
{
}
} // namespace

void GridLayoutGroup_ctor(Grid* self)
{
    self->m_CellSize = VuruzEngine_Vector2{100.0f, 100.0f};
    self->m_ConstraintCount = 2;
    LayoutGroup_ctor(&self->base);
}

void GridLayoutGroup_set_startCorner(Grid* self, int32_t value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_StartCorner, value);
}

void GridLayoutGroup_set_startAxis(Grid* self, int32_t value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_StartAxis, value);
}

void GridLayoutGroup_set_cellSize(Grid* self, VuruzEngine_Vector2 value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_CellSize, value);
}

void GridLayoutGroup_set_spacing(Grid* self, VuruzEngine_Vector2 value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_Spacing, value);
}

void GridLayoutGroup_set_constraint(Grid* self, int32_t value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_Constraint, value);
}

void GridLayoutGroup_set_constraintCount(Grid* self, int32_t value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_ConstraintCount, Mathf_Max(1, value));
}

void GridLayoutGroup_CalculateLayoutInputHorizontal(Grid* self)
{
    LayoutGroup_CalculateLayoutInputHorizontal(&self->base);
    int32_t minColumns = 1;
    int32_t preferredColumns = 1;
    if (self->m_Constraint == kGridFixedColumnCount)
        minColumns = preferredColumns = self->m_ConstraintCount;
    else if (self->m_Constraint == kGridFixedRowCount)
        minColumns = preferredColumns = CellsFor(ChildCount(self), self->m_ConstraintCount);
    else
        preferredColumns = Mathf_CeilToInt(Mathf_Sqrt(static_cast<float>(ChildCount(self))));
    const float step = self->m_CellSize.x + self->m_Spacing.x;
    LayoutGroup_SetLayoutInputForAxis(&self->base, PaddingHorizontal(self) + step * minColumns - self->m_Spacing.x,
                                      PaddingHorizontal(self) + step * preferredColumns - self->m_Spacing.x, -1.0f, 0);
}

namespace
{
// It walks its rect's children before any code runs.
const bool s_WalksFirstRegistered =
    TransformChildren::AddWalkFirstMethod(reinterpret_cast<const void*>(&GridLayoutGroup_CalculateLayoutInputHorizontal));
} // namespace

void GridLayoutGroup_CalculateLayoutInputVertical(Grid* self)
{
    const int32_t count = ChildCount(self);
    int32_t minRows;
    if (self->m_Constraint == kGridFixedColumnCount)
        minRows = CellsFor(count, self->m_ConstraintCount);
    else if (self->m_Constraint == kGridFixedRowCount)
        minRows = self->m_ConstraintCount;
    else
    {
        const int32_t cellCountX = FitCount(LayoutGroup_RectSize(&self->base, 0), PaddingHorizontal(self),
                                            self->m_CellSize.x, self->m_Spacing.x);
        minRows = Mathf_CeilToInt(count / static_cast<float>(cellCountX));
    }
    const float minSpace =
        PaddingVertical(self) + (self->m_CellSize.y + self->m_Spacing.y) * minRows - self->m_Spacing.y;
    LayoutGroup_SetLayoutInputForAxis(&self->base, minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup_SetLayoutHorizontal(Grid* self)
{
    SetCellsAlongAxis(self, 0);
}

void GridLayoutGroup_SetLayoutVertical(Grid* self)
{
    SetCellsAlongAxis(self, 1);
}

void GridLayoutGroup_OnAfterDeserialize(Grid* self)
{
    self->m_ConstraintCount = Mathf_Max(1, self->m_ConstraintCount);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_GridLayoutGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "GridLayoutGroup",
                   VO2ROD_DEF(VuruzEngine_UI_LayoutGroup), kTypeAttrPublic)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    VO2ROD_FIELD(m_StartCorner, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_StartAxis, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_CellSize, "VuruzEngine.Vector2", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Spacing, "VuruzEngine.Vector2", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Constraint, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ConstraintCount, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", GridLayoutGroup_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_startCorner", get_startCorner, "System.Int32", "", prop);
    VO2ROD_METHOD("set_startCorner", GridLayoutGroup_set_startCorner, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_startAxis", get_startAxis, "System.Int32", "", prop);
    VO2ROD_METHOD("set_startAxis", GridLayoutGroup_set_startAxis, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_cellSize", get_cellSize, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("set_cellSize", GridLayoutGroup_set_cellSize, "System.Void", "VuruzEngine.Vector2", prop);
    VO2ROD_METHOD("get_spacing", get_spacing, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("set_spacing", GridLayoutGroup_set_spacing, "System.Void", "VuruzEngine.Vector2", prop);
    VO2ROD_METHOD("get_constraint", get_constraint, "System.Int32", "", prop);
    VO2ROD_METHOD("set_constraint", GridLayoutGroup_set_constraint, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_constraintCount", get_constraintCount, "System.Int32", "", prop);
    VO2ROD_METHOD("set_constraintCount", GridLayoutGroup_set_constraintCount, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", GridLayoutGroup_CalculateLayoutInputHorizontal, "System.Void", "",
                  virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", GridLayoutGroup_CalculateLayoutInputVertical, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutHorizontal", GridLayoutGroup_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", GridLayoutGroup_SetLayoutVertical, "System.Void", "", virt);
    VO2ROD_METHOD("OnBeforeSerialize", OnBeforeSerialize, "System.Void", "", virt);
    VO2ROD_METHOD("OnAfterDeserialize", GridLayoutGroup_OnAfterDeserialize, "System.Void", "", virt);
VO2ROD_CLASS_END()
