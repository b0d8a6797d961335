/*
 * Holds what layout groups share: it lists the children that take part, stores the group's size
 * totals per axis and places children against an edge. LayoutGroup_CalculateLayoutInputHorizontal
 * fills m_RectChildren and has to run before work that reads the list. A derived group stores its
 * totals with LayoutGroup_SetLayoutInputForAxis, and the size getters answer from them. For
 * placing, LayoutGroup_GetStartOffset gives the first position and LayoutGroup_SetChildAlongAxis
 * puts a child in place. Axis 0 is horizontal and axis 1 vertical throughout.
 */
#include "UI/Layout/LayoutGroup.h"
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/LayoutInterfaces.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Core/LayoutSizeRecords.h"
#include "UI/Core/SiblingGatherings.h"
#include "UI/Core/TransformChildren.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Layout/DelayedSetDirtyRoutine.h"
#include "UI/Layout/LayoutRectCache.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/LayoutGroupValueSetter.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/RectEdge.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_LayoutGroup Group;
typedef ManagedList<ScriptingObject*> ComponentList;

VuruzEngine_Component* AsComponent(const void* component)
{
    return static_cast<VuruzEngine_Component*>(const_cast<void*>(component));
}

VuruzEngine_Transform* AsTransform(VuruzEngine_RectTransform* rect)
{
    return reinterpret_cast<VuruzEngine_Transform*>(rect);
}

// Notes when the answer comes from code other than a stored field's getter.
bool IgnoresLayout(ScriptingObject* ignorer, ScriptingClass* klass, bool* ranCode)
{
    typedef bool (*Fn)(ScriptingObject*);
    // A group asks the same class of every child; a resolution holds within a gathering scope only,
    // since classes go when images unload.
    static ScriptingClass* s_Class = nullptr;
    static uint32_t s_Generation = 0;
    static Fn s_IgnoreLayout = nullptr;
    static bool s_Plain = false;
    // The field the getter answers, when it only reads one; then the field is read in its place.
    static int32_t s_Field = -1;
    const uint32_t generation = UIComponentLookup_GatheringGeneration();
    // Outside a gathering scope the generation is 0 and the method is resolved afresh on each
    // call. Within one, a run of children with the same ignorer class resolves once; two classes
    // that alternate resolve each time, as a single entry is kept.
    if (generation == 0 || klass != s_Class || generation != s_Generation)
    {
        s_IgnoreLayout =
            reinterpret_cast<Fn>(ResolveInterfaceMethod(ignorer, VO2ROD_CLASS(VuruzEngine_UI_ILayoutIgnorer), 0));
        s_Plain = LayoutSizeRecords_IsPlainMethod(reinterpret_cast<const void*>(s_IgnoreLayout));
        // Asked with the size of bool, so that the offset belongs to a field the read below can
        // take whole; a negative answer means there is no such field.
        s_Field = LayoutSizeRecords_FieldOffset(reinterpret_cast<const void*>(s_IgnoreLayout), sizeof(bool));
        s_Class = klass;
        s_Generation = generation;
    }
    // Set but never cleared here, so one method that isn't plain turns the caller's walk to live
    // queries for its remaining children.
    if (!s_Plain)
        *ranCode = true;
    if (s_Field >= 0 && ignorer != nullptr)
    {
        bool ignores;
        std::memcpy(&ignores, reinterpret_cast<const char*>(ignorer) + s_Field, sizeof ignores);
        return ignores;
    }
    return s_IgnoreLayout(ignorer);
}

// Active in the hierarchy and not left out by every one of its ignorers; notes when an ignorer's
// code ran.
// The ignorers come from the walk's run over the children while no ignorer's code has run.
bool TakesPart(VuruzEngine_RectTransform* child, SiblingGatherings* run, TransformChildren& children, int32_t index,
               bool* ranCode)
{
    int32_t childCount = 0;
    bool active = false;
    // The state fetched with the children serves until an ignorer's code has run, as that code may
    // have switched objects on or off. After that, or when StateOf has no answer, the object
    // itself is asked.
    if (*ranCode || !children.StateOf(index, &childCount, &active))
        active = GameObject_get_activeInHierarchy(UIGameObjectOf(child));
    if (!active)
        return false;
    const UIComponentGathering ignorers =
        *ranCode ? UIComponentLookup_Gather(AsComponent(child), VO2ROD_CLASS(VuruzEngine_UI_ILayoutIgnorer))
                 : run->Of(children, index);
    if (ignorers.count == 0)
        return true;
    // One ignorer that answers false is enough to keep the child, and the rest are then not asked:
    // answers of true and false keep it, true and true leave it out.
    for (int32_t i = 0; i < ignorers.count; ++i)
        if (!IgnoresLayout(UIComponentLookup_GatheredItem(ignorers.first + i),
                           UIComponentLookup_GatheredClass(ignorers.first + i), ranCode))
            return true;
    return false;
}

float TotalOn(const VuruzEngine_Vector2& total, int32_t axis)
{
    VuruzEngine_Vector2 copy = total;
    return Vector2_get_Item(&copy, axis);
}

// This getter and the five size getters after it compute nothing, so their answers are as fresh as
// the last LayoutGroup_SetLayoutInputForAxis for their axis.
float LayoutGroup_get_minWidth(Group* self)
{
    return LayoutGroup_GetTotalMinSize(self, 0);
}
float LayoutGroup_get_preferredWidth(Group* self)
{
    return LayoutGroup_GetTotalPreferredSize(self, 0);
}
float LayoutGroup_get_flexibleWidth(Group* self)
{
    return LayoutGroup_GetTotalFlexibleSize(self, 0);
}
float LayoutGroup_get_minHeight(Group* self)
{
    return LayoutGroup_GetTotalMinSize(self, 1);
}
float LayoutGroup_get_preferredHeight(Group* self)
{
    return LayoutGroup_GetTotalPreferredSize(self, 1);
}
float LayoutGroup_get_flexibleHeight(Group* self)
{
    return LayoutGroup_GetTotalFlexibleSize(self, 1);
}
int32_t LayoutGroup_get_layoutPriority(Group*)
{
    return 0;
}

void LayoutGroup_OnEnable(Group* self)
{
    UIBehaviour_Hook(&self->base);
    LayoutGroup_SetDirty(self);
}

// Marks the rect directly and not through LayoutGroup_SetDirty, so neither that method's active
// check nor its coroutine stands between switching the group off and the mark.
void LayoutGroup_OnDisable(Group* self)
{
    DrivenRectTracker_Clear(&self->m_Tracker);
    // The parent's layout closes the gap.
    LayoutRebuilder_MarkLayoutForRebuild(LayoutGroup_get_rectTransform(self));
    UIBehaviour_Hook(&self->base);
}

void LayoutGroup_OnRectTransformDimensionsChange(Group* self)
{
    UIBehaviour_Hook(&self->base);
    // A nested group is sized by its parent's layout, which is already running.
    if (LayoutGroup_get_isRootLayoutGroup(self))
        LayoutGroup_SetDirty(self);
}
} // namespace

// scripting_object_new only allocates, so RectOffset_ctor has to run before the padding can be
// used. m_ChildAlignment is not set here; a new object's zero means the left column and the top
// row.
void LayoutGroup_ctor(Group* self)
{
    auto* padding = reinterpret_cast<VuruzEngine_RectOffset*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_RectOffset)));
    RectOffset_ctor(padding);
    self->m_Padding = padding;
    self->m_RectChildren = List_New<VuruzEngine_RectTransform*>();
    UIBehaviour_ctor(&self->base);
}

// Hands out the group's own object and no copy, so edits made on it do not pass through
// LayoutGroup_set_padding.
VuruzEngine_RectOffset* LayoutGroup_get_padding(Group* self)
{
    return self->m_Padding;
}

void LayoutGroup_set_padding(Group* self, VuruzEngine_RectOffset* value)
{
    LayoutGroup_SetLayoutValue(self, self->m_Padding, value);
}

int32_t LayoutGroup_get_childAlignment(Group* self)
{
    return self->m_ChildAlignment;
}

// Values are expected from 0 to 8, which LayoutGroup_GetAlignmentOnAxis splits into a column and a
// row.
void LayoutGroup_set_childAlignment(Group* self, int32_t value)
{
    LayoutGroup_SetLayoutValue(self, self->m_ChildAlignment, value);
}

VuruzEngine_RectTransform* LayoutGroup_get_rectTransform(Group* self)
{
    return LayoutRectOf(self, self->m_Rect);
}

// Returns the live list, which the next LayoutGroup_CalculateLayoutInputHorizontal clears and
// refills in place; a caller that needs the children beyond that must copy them.
ManagedList<VuruzEngine_RectTransform*>* LayoutGroup_get_rectChildren(Group* self)
{
    return self->m_RectChildren;
}

// Refills m_RectChildren, in sibling order, with the active RectTransform children that are not
// left out. It sets no totals; those are for the derived group to work out from the list.
// CalculateLayoutInputVertical has no body here that would refill the list, so the vertical pass
// relies on what this one collected.
void LayoutGroup_CalculateLayoutInputHorizontal(Group* self)
{
    List_Clear(self->m_RectChildren);
    // The children's ignorers come from the rebuild's gatherings; a call outside one gathers its own.
    const UIComponentGatheringScope scope;
    VuruzEngine_Transform* transform = AsTransform(LayoutGroup_get_rectTransform(self));
    // The children are fetched at once; once an ignorer's code has run they are asked one by one, as
    // that code may have changed them.
    TransformChildren children(transform);
    const int32_t count = children.Count();
    bool ranCode = false;
    SiblingGatherings ignorers(VO2ROD_CLASS(VuruzEngine_UI_ILayoutIgnorer));
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingObject* child =
            ranCode ? reinterpret_cast<ScriptingObject*>(Transform_GetChild(transform, i)) : children[i];
        // A child with a plain transform has no rect to place, so it is skipped before its
        // ignorers are asked.
        if (!UIComponentLookup_IsRectTransform(child))
            continue;
        auto* rect = reinterpret_cast<VuruzEngine_RectTransform*>(child);
        if (TakesPart(rect, &ignorers, children, i, &ranCode))
            List_Add(self->m_RectChildren, rect);
    }
    DrivenRectTracker_Clear(&self->m_Tracker);
}

namespace
{
// It walks its rect's children before any code runs.
const bool s_WalksFirstRegistered =
    TransformChildren::AddWalkFirstMethod(reinterpret_cast<const void*>(&LayoutGroup_CalculateLayoutInputHorizontal));
} // namespace

// This and the two readers after it take 0 for the width and 1 for the height, the indices of a
// Vector2's components.
float LayoutGroup_GetTotalMinSize(Group* self, int32_t axis)
{
    return TotalOn(self->m_TotalMinSize, axis);
}

float LayoutGroup_GetTotalPreferredSize(Group* self, int32_t axis)
{
    return TotalOn(self->m_TotalPreferredSize, axis);
}

float LayoutGroup_GetTotalFlexibleSize(Group* self, int32_t axis)
{
    return TotalOn(self->m_TotalFlexibleSize, axis);
}

// Stores the three totals in the given axis's component and leaves the other axis as it was. For
// instance 20, 100 and 1 on axis 1 make minHeight 20, preferredHeight 100 and flexibleHeight 1,
// with the widths unchanged.
void LayoutGroup_SetLayoutInputForAxis(Group* self, float totalMin, float totalPreferred, float totalFlexible,
                                       int32_t axis)
{
    Vector2_set_Item(&self->m_TotalMinSize, axis, totalMin);
    Vector2_set_Item(&self->m_TotalPreferredSize, axis, totalPreferred);
    Vector2_set_Item(&self->m_TotalFlexibleSize, axis, totalFlexible);
}

// Treats the alignment as a cell of a three by three grid, numbered row by row, and turns its
// column or row into 0, 0.5 or 1. Alignment 5 gives 5 % 3 = 2, so 1 across the width, and 5 / 3 =
// 1 in whole numbers, so 0.5 down the height: the right edge, halfway down.
float LayoutGroup_GetAlignmentOnAxis(Group* self, int32_t axis)
{
    const int32_t alignment = self->m_ChildAlignment;
    return static_cast<float>(axis == 0 ? alignment % 3 : alignment / 3) * 0.5f;
}

float LayoutGroup_RectSize(Group* self, int32_t axis)
{
    const VuruzEngine_Rect rect = RectTransform_get_rect(LayoutGroup_get_rectTransform(self));
    VuruzEngine_Vector2 size = {rect.width, rect.height};
    return Vector2_get_Item(&size, axis);
}

// Reads the rect on each call; a caller that already has the size can use
// LayoutGroup_StartOffsetInSize and save the read.
float LayoutGroup_GetStartOffset(Group* self, int32_t axis, float requiredSpaceWithoutPadding)
{
    return LayoutGroup_StartOffsetInSize(self, axis, requiredSpaceWithoutPadding, LayoutGroup_RectSize(self, axis));
}

// Finds where the content starts, measured from the left or top edge. With size 200, padding 10 on
// each side and 120 required, the surplus is 200 - (120 + 20) = 60, so the start is 10 at
// alignment 0, 40 at 0.5 and 70 at 1, where the content ends at 190 and the far padding stays
// free.
float LayoutGroup_StartOffsetInSize(Group* self, int32_t axis, float requiredSpaceWithoutPadding, float size)
{
    const float padding = static_cast<float>(axis == 0 ? RectOffset_get_horizontal(self->m_Padding)
                                                       : RectOffset_get_vertical(self->m_Padding));
    // Negative when the content does not fit, and used as it is: with size 100 in the same case it
    // is -40, and alignment 0.5 starts at 10 - 20 = -10, so the content overruns both padded edges
    // by 20.
    const float surplus = size - (requiredSpaceWithoutPadding + padding);
    const float start = static_cast<float>(axis == 0 ? RectOffset_get_left(self->m_Padding)
                                                     : RectOffset_get_top(self->m_Padding));
    return start + surplus * LayoutGroup_GetAlignmentOnAxis(self, axis);
}

// The position counts inwards from the parent's left or top edge, so on the vertical axis larger
// values lie further down. A null child is passed over.
void LayoutGroup_SetChildAlongAxis(Group*, VuruzEngine_RectTransform* rect, int32_t axis, float pos, float size)
{
    if (UIComponentLookup_IsNull(rect))
        return;
    // Straight to the binding: a placing pass makes this call for every child on both axes.
    Binding::RectTransform_PlaceAtParentEdge::Call(reinterpret_cast<ScriptingObjectPtr>(rect),
                                                   axis == 0 ? kRectEdgeLeft : kRectEdgeTop, pos, size);
}

// Passes on the child's own sizeDelta for the axis, which equals its size when the anchors meet
// there. The null check is needed here as well, because sizeDelta is read before the other
// overload makes its own.
void LayoutGroup_SetChildAlongAxis(Group* self, VuruzEngine_RectTransform* rect, int32_t axis, float pos)
{
    if (UIComponentLookup_IsNull(rect))
        return;
    VuruzEngine_Vector2 sizeDelta = RectTransform_get_sizeDelta(rect);
    LayoutGroup_SetChildAlongAxis(self, rect, axis, pos, Vector2_get_Item(&sizeDelta, axis));
}

namespace
{
// LayoutGroup_SetChildAlongAxis is overloaded, so its bare name does not pick out one function.
// This wrapper and the next give the class definition a distinct name to bind for each, and both
// appear there as SetChildAlongAxis with different parameter lists.
void SetChildWithSize(Group* self, VuruzEngine_RectTransform* rect, int32_t axis, float pos, float size)
{
    LayoutGroup_SetChildAlongAxis(self, rect, axis, pos, size);
}
void SetChildKeepingSize(Group* self, VuruzEngine_RectTransform* rect, int32_t axis, float pos)
{
    LayoutGroup_SetChildAlongAxis(self, rect, axis, pos);
}
} // namespace

// Root means that the direct parent carries no ILayoutGroup; groups further up are not looked at.
// A group without a parent is root too.
bool LayoutGroup_get_isRootLayoutGroup(Group* self)
{
    VuruzEngine_Transform* parent = Transform_get_parent(reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(AsComponent(self))));
    if (UIComponentLookup_IsNull(parent))
        return true;
    ComponentList* groups = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(parent), VO2ROD_CLASS(VuruzEngine_UI_ILayoutGroup), groups);
    // Counted before the release, as the pool may hand the list to another user afterwards.
    const bool root = List_get_Count(groups) == 0;
    PooledList<ScriptingObject*>::Release(groups);
    return root;
}

void LayoutGroup_SetDirty(Group* self)
{
    // Also keeps an inactive group from reaching StartCoroutine below, since an inactive object
    // cannot run a coroutine.
    if (!UIBehaviour_CallIsActive(self))
        return;
    VuruzEngine_RectTransform* rect = LayoutGroup_get_rectTransform(self);
    // While the registry is rebuilding layout, the mark is left to a routine that carries the
    // rect, so it is not made from within the running pass.
    if (CanvasUpdateRegistry_IsRebuildingLayout())
        MonoBehaviour_StartCoroutine(&self->base.base, &DelayedSetDirtyRoutine_New(rect)->header);
    else
        LayoutRebuilder_MarkLayoutForRebuild(rect);
}

// The class is abstract: a derived group has to supply CalculateLayoutInputVertical,
// SetLayoutHorizontal and SetLayoutVertical.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_LayoutGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "LayoutGroup",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    builder.Interface("VuruzEngine.UI.ILayoutGroup");
    const uint32_t family = kFieldAttrFamily;
    // Fields with these flags are working state and are not saved; m_Padding and m_ChildAlignment
    // are the settings that get serialized.
    const uint32_t runtime = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_Padding, "VuruzEngine.RectOffset", family);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ChildAlignment, "System.Int32", family);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Rect, "VuruzEngine.RectTransform", runtime);
    VO2ROD_FIELD(m_Tracker, "VuruzEngine.DrivenRectTracker", kFieldAttrFamily | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_TotalMinSize, "VuruzEngine.Vector2", runtime);
    VO2ROD_FIELD(m_TotalPreferredSize, "VuruzEngine.Vector2", runtime);
    VO2ROD_FIELD(m_TotalFlexibleSize, "VuruzEngine.Vector2", runtime);
    VO2ROD_FIELD(m_RectChildren, "System.Collections.Generic.List`1<VuruzEngine.RectTransform>",
                 kFieldAttrFamily | kFieldAttrNotSerialized);
    (void)ListRecords<VuruzEngine_RectTransform*>::ListClass();
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", LayoutGroup_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_padding", LayoutGroup_get_padding, "VuruzEngine.RectOffset", "", prop);
    VO2ROD_METHOD("set_padding", LayoutGroup_set_padding, "System.Void", "VuruzEngine.RectOffset", prop);
    VO2ROD_METHOD("get_childAlignment", LayoutGroup_get_childAlignment, "System.Int32", "", prop);
    VO2ROD_METHOD("set_childAlignment", LayoutGroup_set_childAlignment, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_rectTransform", LayoutGroup_get_rectTransform, "VuruzEngine.RectTransform", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_rectChildren", LayoutGroup_get_rectChildren,
                  "System.Collections.Generic.List`1<VuruzEngine.RectTransform>", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", LayoutGroup_CalculateLayoutInputHorizontal, "System.Void", "", virt);
    VO2ROD_ABSTRACT_METHOD("CalculateLayoutInputVertical", "System.Void", "", virt);
    VO2ROD_METHOD("get_minWidth", LayoutGroup_get_minWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredWidth", LayoutGroup_get_preferredWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleWidth", LayoutGroup_get_flexibleWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_minHeight", LayoutGroup_get_minHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredHeight", LayoutGroup_get_preferredHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleHeight", LayoutGroup_get_flexibleHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_layoutPriority", LayoutGroup_get_layoutPriority, "System.Int32", "", virtProp);
    VO2ROD_ABSTRACT_METHOD("SetLayoutHorizontal", "System.Void", "", virt);
    VO2ROD_ABSTRACT_METHOD("SetLayoutVertical", "System.Void", "", virt);
    const uint32_t helper = kMethodAttrFamily;
    VO2ROD_METHOD("GetTotalMinSize", LayoutGroup_GetTotalMinSize, "System.Single", "System.Int32", helper);
    VO2ROD_METHOD("GetTotalPreferredSize", LayoutGroup_GetTotalPreferredSize, "System.Single", "System.Int32", helper);
    VO2ROD_METHOD("GetTotalFlexibleSize", LayoutGroup_GetTotalFlexibleSize, "System.Single", "System.Int32", helper);
    VO2ROD_METHOD("SetLayoutInputForAxis", LayoutGroup_SetLayoutInputForAxis, "System.Void",
                  "System.Single,System.Single,System.Single,System.Int32", helper);
    VO2ROD_METHOD("GetAlignmentOnAxis", LayoutGroup_GetAlignmentOnAxis, "System.Single", "System.Int32", helper);
    VO2ROD_METHOD("GetStartOffset", LayoutGroup_GetStartOffset, "System.Single", "System.Int32,System.Single", helper);
    VO2ROD_METHOD("SetChildAlongAxis", SetChildWithSize, "System.Void",
                  "VuruzEngine.RectTransform,System.Int32,System.Single,System.Single", helper);
    VO2ROD_METHOD("SetChildAlongAxis", SetChildKeepingSize, "System.Void",
                  "VuruzEngine.RectTransform,System.Int32,System.Single", helper);
    VO2ROD_METHOD("get_isRootLayoutGroup", LayoutGroup_get_isRootLayoutGroup, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetDirty", LayoutGroup_SetDirty, "System.Void", "", helper);
    VO2ROD_METHOD("OnEnable", LayoutGroup_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", LayoutGroup_OnDisable, "System.Void", "", message);
    // Bound straight to LayoutGroup_SetDirty, as is OnTransformChildrenChanged below, so neither
    // makes the UIBehaviour_Hook call that the enable and disable handlers do.
    VO2ROD_METHOD("OnDidApplyAnimationProperties", LayoutGroup_SetDirty, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", LayoutGroup_OnRectTransformDimensionsChange, "System.Void", "",
                  message);
    VO2ROD_METHOD("OnTransformChildrenChanged", LayoutGroup_SetDirty, "System.Void", "", message);
VO2ROD_CLASS_END()
