#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "UI/Core/LayoutSizeRecords.h"
#include "UI/Core/LayoutUtility.h"
#include "UI/Core/SiblingGatherings.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/LayoutGroupValueSetter.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/RectEdge.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_HorizontalOrVerticalLayoutGroup Group;

// Mathf's clamps and lerp, operation for operation, without a call per child.
float ClampBetween(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}

float LerpClamped(float a, float b, float t)
{
    return a + (b - a) * ClampBetween(t, 0.0f, 1.0f);
}

// Axis 0 or 1 without the indexer's call; any other axis still raises through it.
float OnAxis(VuruzEngine_Vector2 vector, int32_t axis)
{
    if (axis == 0)
        return vector.x;
    if (axis == 1)
        return vector.y;
    return Vector2_get_Item(&vector, axis);
}

float SizeDeltaOn(VuruzEngine_RectTransform* child, int32_t axis)
{
    return OnAxis(RectTransform_get_sizeDelta(child), axis);
}

LayoutSizes Expanded(LayoutSizes sizes, bool forceExpand)
{
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

// A size pass's walk over the group's children takes their elements' gatherings a run at a time;
// only a child whose answers are not stored may have run code, and then the run is dropped.
struct ChildElements
{
    SiblingGatherings* run;
    ManagedList<VuruzEngine_RectTransform*>* children;
    int32_t index;
};

void SizesOf(VuruzEngine_RectTransform* child, int32_t axis, bool* stored, LayoutSizes* sizes, LayoutSizes* otherAxis,
             const ChildElements* elements)
{
    if (elements == nullptr || UIComponentLookup_IsNull(child))
        return LayoutUtility_GetSizesInto(child, axis, stored, sizes, otherAxis);
    auto* items = reinterpret_cast<VuruzEngine_Component* const*>(
        vo2rod_collections::Elements<VuruzEngine_RectTransform*>(elements->children->_items));
    LayoutUtility_GetGatheredSizesInto(elements->run->Of(items, List_get_Count(elements->children), elements->index),
                                       axis, stored, sizes, otherAxis);
    if (!*stored)
        elements->run->Drop();
}

// The size pass records what it learns of sizes the children control, for the placing pass; the
// horizontal one also records the vertical sizes of children whose answers are stored, for the
// vertical size pass.
LayoutSizes GetChildSizes(VuruzEngine_RectTransform* child, int32_t axis, bool controlSize, bool forceExpand,
                          LayoutSizeRecord* record, LayoutSizeRecord* otherRecord = nullptr,
                          const ChildElements* elements = nullptr)
{
    if (!controlSize)
    {
        const float size = SizeDeltaOn(child, axis);
        return Expanded(LayoutSizes{size, size, 0.0f}, forceExpand);
    }
    bool stored = false;
    LayoutSizes otherSizes{0.0f, 0.0f, 0.0f};
    LayoutSizes sizes;
    SizesOf(child, axis, &stored, &sizes, otherRecord != nullptr ? &otherSizes : nullptr, elements);
    if (record != nullptr)
        LayoutSizeRecords_Add(record, child, sizes.min, sizes.preferred, sizes.flexible, stored);
    if (otherRecord != nullptr)
        LayoutSizeRecords_Add(otherRecord, child, otherSizes.min, otherSizes.preferred, otherSizes.flexible, stored);
    return Expanded(sizes, forceExpand);
}

// The placing pass takes a child's recorded sizes where they still hold and asks for the rest.
LayoutSizes GetPlacedChildSizes(VuruzEngine_RectTransform* child, int32_t index, int32_t axis, bool controlSize,
                                bool forceExpand, const LayoutSizeRecord* record)
{
    const LayoutSizes* taken =
        controlSize && record != nullptr ? LayoutSizeRecords_Take(record, index, child) : nullptr;
    if (taken != nullptr)
        return Expanded(*taken, forceExpand);
    return GetChildSizes(child, axis, controlSize, forceExpand, nullptr);
}

bool ControlSize(const Group* self, int32_t axis)
{
    return axis == 0 ? self->m_ChildControlWidth : self->m_ChildControlHeight;
}

bool ForceExpand(const Group* self, int32_t axis)
{
    return axis == 0 ? self->m_ChildForceExpandWidth : self->m_ChildForceExpandHeight;
}

// The padding of an axis, read once per pass: a pass reads it for every child, and only a setter
// on the group, which marks it for another rebuild, changes it.
struct AxisPadding
{
    float combined;
    float start;
};

AxisPadding PaddingOn(Group* self, int32_t axis)
{
    VuruzEngine_RectOffset* padding = self->base.m_Padding;
    if (axis == 0)
        return AxisPadding{static_cast<float>(RectOffset_get_horizontal(padding)),
                           static_cast<float>(RectOffset_get_left(padding))};
    return AxisPadding{static_cast<float>(RectOffset_get_vertical(padding)),
                       static_cast<float>(RectOffset_get_top(padding))};
}

// LayoutGroup_StartOffsetInSize with the padding already read.
float StartOffset(const AxisPadding& padding, float alignment, float requiredSpaceWithoutPadding, float size)
{
    const float surplus = size - (requiredSpaceWithoutPadding + padding.combined);
    return padding.start + surplus * alignment;
}

void PlaceChild(Group* self, VuruzEngine_RectTransform* child, int32_t axis, bool controlSize, float pos, float size,
                float alignment)
{
    // LayoutGroup_SetChildAlongAxis in place: a pass places every child on both axes.
    if (controlSize)
    {
        if (!UIComponentLookup_IsNull(child))
            Binding::RectTransform_PlaceAtParentEdge::Call(reinterpret_cast<ScriptingObjectPtr>(child),
                                                           axis == 0 ? kRectEdgeLeft : kRectEdgeTop, pos, size);
    }
    else
        LayoutGroup_SetChildAlongAxis(&self->base, child, axis, pos + (size - SizeDeltaOn(child, axis)) * alignment);
}

bool get_childForceExpandWidth(Group* self)
{
    return self->m_ChildForceExpandWidth;
}
bool get_childForceExpandHeight(Group* self)
{
    return self->m_ChildForceExpandHeight;
}
bool get_childControlWidth(Group* self)
{
    return self->m_ChildControlWidth;
}
bool get_childControlHeight(Group* self)
{
    return self->m_ChildControlHeight;
}
} // namespace

void HorizontalOrVerticalLayoutGroup_ctor(Group* self)
{
    self->m_ChildForceExpandWidth = true;
    self->m_ChildForceExpandHeight = true;
    self->m_ChildControlWidth = true;
    self->m_ChildControlHeight = true;
    LayoutGroup_ctor(&self->base);
}

namespace
{
struct AxisTotals
{
    float min;
    float preferred;
    float flexible;
};

void AddChild(AxisTotals& totals, const LayoutSizes& sizes, bool across, float combinedPadding, float spacing)
{
    if (across)
    {
        totals.min = std::max(sizes.min + combinedPadding, totals.min);
        totals.preferred = std::max(sizes.preferred + combinedPadding, totals.preferred);
        totals.flexible = std::max(sizes.flexible, totals.flexible);
    }
    else
    {
        totals.min += sizes.min + spacing;
        totals.preferred += sizes.preferred + spacing;
        totals.flexible += sizes.flexible;
    }
}

// The totals from the sizes the other axis's size pass recorded, when they hold for every child;
// no code runs in between, so the record is checked once.
bool AddRecordedChildren(AxisTotals& totals, const LayoutSizeRecord* record,
                         ManagedList<VuruzEngine_RectTransform*>* children, int32_t count, bool forceExpand,
                         bool across, float combinedPadding, float spacing)
{
    if (record == nullptr || count == 0 || !LayoutSizeRecords_Holds(record, count))
        return false;
    AxisTotals sum = totals;
    for (int32_t i = 0; i < count; ++i)
    {
        const LayoutSizes* sizes = LayoutSizeRecords_TakeHeld(record, i, List_get_Item(children, i));
        if (sizes == nullptr)
            return false;
        AddChild(sum, Expanded(*sizes, forceExpand), across, combinedPadding, spacing);
    }
    totals = sum;
    return true;
}
} // namespace

void HorizontalOrVerticalLayoutGroup_CalcAlongAxis(Group* self, int32_t axis, bool isVertical)
{
    const float combinedPadding = axis == 0 ? static_cast<float>(RectOffset_get_horizontal(self->base.m_Padding))
                                            : static_cast<float>(RectOffset_get_vertical(self->base.m_Padding));
    const bool controlSize = ControlSize(self, axis);
    const bool forceExpand = ForceExpand(self, axis);
    AxisTotals totals{combinedPadding, combinedPadding, 0.0f};
    const bool across = isVertical != (axis == 1);
    ManagedList<VuruzEngine_RectTransform*>* children = self->base.m_RectChildren;
    const int32_t count = List_get_Count(children);
    if (!controlSize || !AddRecordedChildren(totals, axis == 1 ? LayoutSizeRecords_Find(self, axis) : nullptr, children,
                                             count, forceExpand, across, combinedPadding, self->m_Spacing))
    {
        LayoutSizeRecord* record = controlSize ? LayoutSizeRecords_Begin(self, axis) : nullptr;
        LayoutSizeRecord* otherRecord =
            record != nullptr && axis == 0 && ControlSize(self, 1) ? LayoutSizeRecords_Begin(self, 1) : nullptr;
        // Runs of gatherings hold only within a gathering scope, which a record needs too.
        SiblingGatherings run(VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement));
        ChildElements elements{&run, children, 0};
        for (int32_t i = 0; i < count; ++i)
        {
            elements.index = i;
            const LayoutSizes sizes = GetChildSizes(List_get_Item(children, i), axis, controlSize, forceExpand, record,
                                                    otherRecord, record != nullptr ? &elements : nullptr);
            AddChild(totals, sizes, across, combinedPadding, self->m_Spacing);
        }
    }
    if (!across && count > 0)
    {
        totals.min -= self->m_Spacing;
        totals.preferred -= self->m_Spacing;
    }
    totals.preferred = std::max(totals.min, totals.preferred);
    LayoutGroup_SetLayoutInputForAxis(&self->base, totals.min, totals.preferred, totals.flexible, axis);
}

void HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(Group* self, int32_t axis, bool isVertical)
{
    VuruzEngine_UI_LayoutGroup* group = &self->base;
    const float size = LayoutGroup_RectSize(group, axis);
    const bool controlSize = ControlSize(self, axis);
    const bool forceExpand = ForceExpand(self, axis);
    const float alignment = LayoutGroup_GetAlignmentOnAxis(group, axis);
    const AxisPadding padding = PaddingOn(self, axis);
    ManagedList<VuruzEngine_RectTransform*>* children = group->m_RectChildren;
    const LayoutSizeRecord* record = controlSize ? LayoutSizeRecords_Find(self, axis) : nullptr;
    const int32_t count = List_get_Count(children);
    if (isVertical != (axis == 1))
    {
        const float innerSize = size - padding.combined;
        for (int32_t i = 0; i < count; ++i)
        {
            VuruzEngine_RectTransform* child = List_get_Item(children, i);
            const LayoutSizes sizes = GetPlacedChildSizes(child, i, axis, controlSize, forceExpand, record);
            const float requiredSpace =
                ClampBetween(innerSize, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            PlaceChild(self, child, axis, controlSize, StartOffset(padding, alignment, requiredSpace, size),
                       requiredSpace, alignment);
        }
        return;
    }
    const float totalMin = LayoutGroup_GetTotalMinSize(group, axis);
    const float totalPreferred = LayoutGroup_GetTotalPreferredSize(group, axis);
    const float totalFlexible = LayoutGroup_GetTotalFlexibleSize(group, axis);
    float pos = padding.start;
    // With nothing to stretch, the whole row is placed as one block by the alignment.
    if (totalFlexible == 0.0f && totalPreferred < size)
        pos = StartOffset(padding, alignment, totalPreferred - padding.combined, size);
    float minMaxLerp = 0.0f;
    if (totalMin != totalPreferred)
        minMaxLerp = Mathf_Clamp01((size - totalMin) / (totalPreferred - totalMin));
    float itemFlexibleMultiplier = 0.0f;
    if (size > totalPreferred && totalFlexible > 0.0f)
        itemFlexibleMultiplier = (size - totalPreferred) / totalFlexible;
    for (int32_t i = 0; i < count; ++i)
    {
        VuruzEngine_RectTransform* child = List_get_Item(children, i);
        const LayoutSizes sizes = GetPlacedChildSizes(child, i, axis, controlSize, forceExpand, record);
        const float childSize =
            LerpClamped(sizes.min, sizes.preferred, minMaxLerp) + sizes.flexible * itemFlexibleMultiplier;
        PlaceChild(self, child, axis, controlSize, pos, childSize, alignment);
        pos += childSize + self->m_Spacing;
    }
}

float HorizontalOrVerticalLayoutGroup_get_spacing(Group* self)
{
    return self->m_Spacing;
}

void HorizontalOrVerticalLayoutGroup_set_spacing(Group* self, float value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_Spacing, value);
}

void HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(Group* self, bool value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_ChildForceExpandWidth, value);
}

void HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(Group* self, bool value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_ChildForceExpandHeight, value);
}

void HorizontalOrVerticalLayoutGroup_set_childControlWidth(Group* self, bool value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_ChildControlWidth, value);
}

void HorizontalOrVerticalLayoutGroup_set_childControlHeight(Group* self, bool value)
{
    LayoutGroup_SetLayoutValue(&self->base, self->m_ChildControlHeight, value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI",
                   "HorizontalOrVerticalLayoutGroup", VO2ROD_DEF(VuruzEngine_UI_LayoutGroup),
                   kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_Spacing, "System.Single", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ChildForceExpandWidth, "System.Boolean", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ChildForceExpandHeight, "System.Boolean", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ChildControlWidth, "System.Boolean", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ChildControlHeight, "System.Boolean", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", HorizontalOrVerticalLayoutGroup_ctor, "System.Void", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_spacing", HorizontalOrVerticalLayoutGroup_get_spacing, "System.Single", "", prop);
    VO2ROD_METHOD("set_spacing", HorizontalOrVerticalLayoutGroup_set_spacing, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_childForceExpandWidth", get_childForceExpandWidth, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_childForceExpandWidth", HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth, "System.Void",
                  "System.Boolean", prop);
    VO2ROD_METHOD("get_childForceExpandHeight", get_childForceExpandHeight, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_childForceExpandHeight", HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight,
                  "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_childControlWidth", get_childControlWidth, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_childControlWidth", HorizontalOrVerticalLayoutGroup_set_childControlWidth, "System.Void",
                  "System.Boolean", prop);
    VO2ROD_METHOD("get_childControlHeight", get_childControlHeight, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_childControlHeight", HorizontalOrVerticalLayoutGroup_set_childControlHeight, "System.Void",
                  "System.Boolean", prop);
    VO2ROD_METHOD("CalcAlongAxis", HorizontalOrVerticalLayoutGroup_CalcAlongAxis, "System.Void",
                  "System.Int32,System.Boolean", kMethodAttrFamily);
    VO2ROD_METHOD("SetChildrenAlongAxis", HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis, "System.Void",
                  "System.Int32,System.Boolean", kMethodAttrFamily);
VO2ROD_CLASS_END()
