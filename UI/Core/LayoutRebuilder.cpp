#include "UI/Core/LayoutRebuilder.h"
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "Runtime/Transform/RectTransformChildListChanges.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/LayoutInterfaces.h"
#include "UI/Core/LayoutSizeRecords.h"
#include "UI/Core/SiblingGatherings.h"
#include "UI/Core/TransformChildren.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_LayoutRebuilder Rebuilder;
typedef ManagedList<ScriptingObject*> ComponentList;

const ReusePoolInstance s_RebuilderPool{VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "VuruzEngine.UI.LayoutRebuilder"};

void LayoutRebuilder_ReapplyDrivenProperties(VuruzEngine_RectTransform* driven);

void LayoutRebuilder_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_LayoutRebuilder)->s_Rebuilders = ReusePool_New(s_RebuilderPool.Class(), nullptr, nullptr);
    RectTransform_add_drivenProperties(reinterpret_cast<VuruzEngine_RectTransform_ReapplyDrivenProperties*>(
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_RectTransform_ReapplyDrivenProperties), nullptr,
                                scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_LayoutRebuilder),
                                                                     "ReapplyDrivenProperties", 1))));
}

VuruzEngine_UI_ReusePool* Pool()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_LayoutRebuilder));
    return VO2ROD_STATICS(VuruzEngine_UI_LayoutRebuilder)->s_Rebuilders;
}

Rebuilder* TakeRebuilder(VuruzEngine_RectTransform* root)
{
    Rebuilder* rebuilder = reinterpret_cast<Rebuilder*>(ReusePool_Get(Pool()));
    LayoutRebuilder_Initialize(rebuilder, root);
    return rebuilder;
}

// The pool's release action.
void GiveBack(Rebuilder* rebuilder)
{
    LayoutRebuilder_Clear(rebuilder);
    ReusePool_Release(Pool(), &rebuilder->header);
}

void LayoutRebuilder_ctor(Rebuilder*)
{
}

VuruzEngine_RectTransform* ParentRect(VuruzEngine_RectTransform* rect)
{
    ScriptingObject* parent = reinterpret_cast<ScriptingObject*>(
        Transform_get_parent(reinterpret_cast<VuruzEngine_Transform*>(rect)));
    return UIComponentLookup_IsRectTransform(parent) ? reinterpret_cast<VuruzEngine_RectTransform*>(parent) : nullptr;
}

VuruzEngine_RectTransform* AsRect(ScriptingObject* child)
{
    return UIComponentLookup_IsRectTransform(child) ? reinterpret_cast<VuruzEngine_RectTransform*>(child) : nullptr;
}

VuruzEngine_Component* AsComponent(VuruzEngine_RectTransform* rect)
{
    return reinterpret_cast<VuruzEngine_Component*>(rect);
}

bool HasGameObject(VuruzEngine_RectTransform* rect)
{
    return !UIComponentLookup_IsNull(rect) && !UIComponentLookup_IsNull(Component_get_gameObject(AsComponent(rect)));
}

// Whether the rect carries a component of the interface that is not a disabled behaviour.
bool HasActive(VuruzEngine_RectTransform* rect, ScriptingClass* klass)
{
    ComponentList* components = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(rect), klass, components);
    bool found = false;
    for (int32_t i = 0; i < List_get_Count(components) && !found; ++i)
    {
        ScriptingObject* component = List_get_Item(components, i);
        found = component != nullptr &&
                scripting_class_is_subclass_of(scripting_object_get_class(component), VO2ROD_CLASS(VuruzEngine_Behaviour)) &&
                UIComponentLookup_IsActiveOrNotBehaviour(component);
    }
    PooledList<ScriptingObject*>::Release(components);
    return found;
}

// A rect's components of an interface that are not disabled behaviours, from the rebuild's
// gathering and as they are when asked: later changes of their state do not change the set.
class ActiveGathered
{
public:
    ActiveGathered(VuruzEngine_RectTransform* rect, ScriptingClass* klass)
        : m_Gathered(UIComponentLookup_Gather(AsComponent(rect), klass)), m_Count(0)
    {
        for (int32_t i = 0; i < m_Gathered.count; ++i)
        {
            if (!UIComponentLookup_IsActiveOrNotBehaviour(UIComponentLookup_GatheredItem(m_Gathered.first + i)))
                continue;
            if (m_Count < kInline)
                m_Inline[m_Count] = i;
            else
            {
                if (m_Spill.empty())
                    m_Spill.assign(m_Inline, m_Inline + kInline);
                m_Spill.push_back(i);
            }
            ++m_Count;
        }
    }

    int32_t Count() const { return m_Count; }
    ScriptingObject* operator[](int32_t i) const
    {
        return UIComponentLookup_GatheredItem(m_Gathered.first + (m_Count <= kInline ? m_Inline[i] : m_Spill[i]));
    }

private:
    static constexpr int32_t kInline = 8;
    UIComponentGathering m_Gathered;
    int32_t m_Count;
    int32_t m_Inline[kInline];
    std::vector<int32_t> m_Spill;
};

// Whether every gathered element's calculation does nothing. A walk asks it of sibling after sibling
// with elements of one class, whose answer holds within a gathering scope (classes go only when
// images unload), so the last class's answer is kept.
struct InertClassMemo
{
    ScriptingClass* klass = nullptr;
    uint32_t generation = 0;
    bool inert = false;
};
InertClassMemo s_InertClass;

__attribute__((noinline)) bool CalculatesNothingSlow(const UIComponentGathering& elements)
{
    const uint32_t generation = UIComponentLookup_GatheringGeneration();
    for (int32_t i = 0; i < elements.count; ++i)
    {
        ScriptingClass* klass = UIComponentLookup_GatheredClass(elements.first + i);
        if (klass != nullptr && klass == s_InertClass.klass && generation != 0 && generation == s_InertClass.generation)
        {
            if (!s_InertClass.inert)
                return false;
            continue;
        }
        ScriptingObject* element = UIComponentLookup_GatheredItem(elements.first + i);
        const bool inert = ILayoutElement_CalculatesNothing(element, klass);
        if (klass != nullptr && element != nullptr && generation != 0)
            s_InertClass = InertClassMemo{klass, generation, inert};
        if (!inert)
            return false;
    }
    return true;
}

// In place for the common leaf, one element of the kept class; the rest out of line.
inline bool CalculatesNothing(const UIComponentGathering& elements)
{
    if (elements.count == 1)
    {
        ScriptingClass* klass = UIComponentLookup_GatheredClass(elements.first);
        const uint32_t generation = UIComponentLookup_GatheringGeneration();
        if (klass != nullptr && klass == s_InertClass.klass && generation != 0 && generation == s_InertClass.generation)
            return s_InertClass.inert;
    }
    return CalculatesNothingSlow(elements);
}

int32_t ChildCountOf(VuruzEngine_RectTransform* rect, TransformChildren* siblings, int32_t index)
{
    int32_t count = 0;
    bool active = false;
    if (siblings != nullptr && siblings->StateOf(index, &count, &active))
        return count;
    return Transform_get_childCount(reinterpret_cast<VuruzEngine_Transform*>(rect));
}

// A leaf whose elements calculate nothing has nothing to do, whichever of them are active. A rect
// met in a walk is its siblings' index-th, whose child count the walk's fetch knows. In place in the
// walk: most children a walk meets are such leaves.
__attribute__((always_inline)) inline bool IsInertLeaf(VuruzEngine_RectTransform* rect,
                                                       const UIComponentGathering& elements,
                                                       TransformChildren* siblings, int32_t index)
{
    return elements.count > 0 && CalculatesNothing(elements) && ChildCountOf(rect, siblings, index) == 0;
}

// A walk over a rect's children that met none with anything to do, kept for the rect's next walk of
// the kind, of the next axis or the next rebuild: while no object's components change, the same
// children give the same gatherings, whose classes stay, and so the same answers, and that walk only
// checks what else it would depend on. An unchanged component count also means no managed object was
// made, so an equal child is the same child. One rect per kind of walk: a rebuild's root is walked
// last.
struct QuietWalk
{
    VuruzEngine_RectTransform* rect = nullptr;
    uint64_t componentChanges = 0;
    // The child list changes below rect transforms when the children were last seen as kept.
    uint64_t childListChanges = 0;
    std::vector<ScriptingObject*> children;
};

QuietWalk& InertChildrenWalk()
{
    // Never destroyed, like the walks' kept arrays.
    static QuietWalk& walk = *new QuietWalk();
    return walk;
}

QuietWalk& ChildrenWithoutControllersWalk()
{
    static QuietWalk& walk = *new QuietWalk();
    return walk;
}

void KeepQuietWalk(QuietWalk& walk, VuruzEngine_RectTransform* rect, const TransformChildren& children)
{
    walk.rect = rect;
    walk.componentChanges = GetComponentListChangeCount();
    walk.childListChanges = GetRectTransformChildListChangeCount();
    walk.children.assign(children.Items(), children.Items() + children.Count());
}

// Within a gathering scope only, whose gatherings the walk would take.
bool IsQuietAgain(const QuietWalk& walk, VuruzEngine_RectTransform* rect, const TransformChildren& children)
{
    return walk.rect == rect && UIComponentLookup_GatheringGeneration() != 0 &&
           walk.componentChanges == GetComponentListChangeCount() &&
           walk.children.size() == static_cast<size_t>(children.Count()) &&
           (walk.children.empty() ||
            std::memcmp(walk.children.data(), children.Items(), walk.children.size() * sizeof(ScriptingObject*)) == 0);
}

// The same without fetching the children, while no child list changed below a rect transform since
// the walk's children were last seen: the rect's children are then those children, in the same order
// or another, and each of them still has the children it had.
bool IsQuietStill(const QuietWalk& walk, VuruzEngine_RectTransform* rect)
{
    const uint64_t childListChanges = GetRectTransformChildListChangeCount();
    return walk.rect == rect && UIComponentLookup_GatheringGeneration() != 0 &&
           walk.componentChanges == GetComponentListChangeCount() && childListChanges != 0 &&
           walk.childListChanges == childListChanges;
}

// The calculation walk's inert leaves stay so while each is still a leaf.
bool AreInertLeavesAgain(VuruzEngine_RectTransform* rect, TransformChildren& children)
{
    QuietWalk& walk = InertChildrenWalk();
    if (!IsQuietAgain(walk, rect, children))
        return false;
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        int32_t count = 0;
        bool active = false;
        if (!children.StateOf(i, &count, &active) || count != 0)
            return false;
    }
    walk.childListChanges = GetRectTransformChildListChangeCount();
    return true;
}

// The rect's own calculations once its children are done. A group whose calculation walks the
// children first takes the walk's fetch of them, when there is one, instead of asking the engine
// again, while only plain calculations have run before it: the walk fetches again whenever code may
// have run, so its fetch is current.
void CalculateComponents(const ActiveGathered& components, LayoutElementSlot calculate, TransformChildren* children)
{
    bool fresh = children != nullptr;
    for (int32_t i = 0; i < components.Count(); ++i)
    {
        const void* calculation = ILayoutElement_CalculationOf(components[i], calculate);
        if (!fresh || !TransformChildren::WalksFirst(calculation))
        {
            ILayoutElement_CallCalculation(components[i], calculation);
            fresh = fresh && LayoutSizeRecords_IsPlainMethod(calculation);
            continue;
        }
        children->Lend();
        ILayoutElement_CallCalculation(components[i], calculation);
        TransformChildren::EndLend();
        fresh = false;
    }
}

// The calculation pass of a rect that is not an inert leaf. Out of line, like the control pass's
// below: a walk visits mostly leaves, whose test then needs no frame for this.
__attribute__((noinline)) bool CalculateRect(VuruzEngine_RectTransform* rect, LayoutElementSlot calculate)
{
    VuruzEngine_Transform* transform = reinterpret_cast<VuruzEngine_Transform*>(rect);
    const ActiveGathered components(rect, VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement));
    // A child that neither sizes itself nor lays out others has nothing below it worth asking.
    if (components.Count() == 0 &&
        UIComponentLookup_Gather(AsComponent(rect), VO2ROD_CLASS(VuruzEngine_UI_ILayoutGroup)).count == 0)
        return false;
    if (IsQuietStill(InertChildrenWalk(), rect))
    {
        CalculateComponents(components, calculate, nullptr);
        return true;
    }
    TransformChildren children(transform);
    if (!AreInertLeavesAgain(rect, children))
    {
        SiblingGatherings elements(VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement));
        bool quiet = true;
        for (int32_t i = 0; i < children.Count(); ++i)
        {
            VuruzEngine_RectTransform* child = AsRect(children[i]);
            if (UIComponentLookup_IsNull(child) || IsInertLeaf(child, elements.Of(children, i), &children, i))
                continue;
            quiet = false;
            // Both passes answer whether they may have run code; a walk over children fetches them
            // again only then, since only code can change the child list.
            if (CalculateRect(child, calculate))
            {
                children.Fetch();
                elements.Drop();
            }
        }
        if (quiet)
            KeepQuietWalk(InertChildrenWalk(), rect, children);
    }
    CalculateComponents(components, calculate, &children);
    return true;
}

bool PerformLayoutCalculation(VuruzEngine_RectTransform* rect, LayoutElementSlot calculate)
{
    if (UIComponentLookup_IsNull(rect))
        return false;
    const UIComponentGathering elements =
        UIComponentLookup_Gather(AsComponent(rect), VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement));
    return !IsInertLeaf(rect, elements, nullptr, 0) && CalculateRect(rect, calculate);
}

bool IsSelfController(ScriptingObject* controller)
{
    return scripting_class_is_subclass_of(scripting_object_get_class(controller),
                                          VO2ROD_CLASS(VuruzEngine_UI_ILayoutSelfController));
}

__attribute__((noinline)) bool ControlRect(VuruzEngine_RectTransform* rect, void (*set)(ScriptingObject*))
{
    const ActiveGathered controllers(rect, VO2ROD_CLASS(VuruzEngine_UI_ILayoutController));
    if (controllers.Count() == 0)
        return false;
    // A rect sizes itself before it places its children.
    for (int32_t i = 0; i < controllers.Count(); ++i)
        if (IsSelfController(controllers[i]))
            set(controllers[i]);
    for (int32_t i = 0; i < controllers.Count(); ++i)
        if (!IsSelfController(controllers[i]))
            set(controllers[i]);
    QuietWalk& kept = ChildrenWithoutControllersWalk();
    if (IsQuietStill(kept, rect))
        return true;
    TransformChildren children(reinterpret_cast<VuruzEngine_Transform*>(rect));
    if (IsQuietAgain(kept, rect, children))
    {
        kept.childListChanges = GetRectTransformChildListChangeCount();
        return true;
    }
    SiblingGatherings childControllers(VO2ROD_CLASS(VuruzEngine_UI_ILayoutController));
    bool quiet = true;
    for (int32_t i = childControllers.SkipEmpty(0); i < children.Count(); i = childControllers.SkipEmpty(i + 1))
    {
        VuruzEngine_RectTransform* child = AsRect(children[i]);
        if (UIComponentLookup_IsNull(child))
            continue;
        const UIComponentGathering found = childControllers.Of(children, i);
        if (found.count == 0)
            continue;
        quiet = false;
        if (ControlRect(child, set))
        {
            children.Fetch();
            childControllers.Drop();
        }
    }
    if (quiet)
        KeepQuietWalk(kept, rect, children);
    return true;
}

bool ControlWithControllers(VuruzEngine_RectTransform* rect, const UIComponentGathering& controllers,
                            void (*set)(ScriptingObject*))
{
    // Most rects a walk visits control nothing.
    if (controllers.count == 0)
        return false;
    return ControlRect(rect, set);
}

bool PerformLayoutControl(VuruzEngine_RectTransform* rect, void (*set)(ScriptingObject*))
{
    if (UIComponentLookup_IsNull(rect))
        return false;
    return ControlWithControllers(
        rect, UIComponentLookup_Gather(AsComponent(rect), VO2ROD_CLASS(VuruzEngine_UI_ILayoutController)), set);
}

void MarkLayoutRootForRebuild(VuruzEngine_RectTransform* root)
{
    Rebuilder* rebuilder = TakeRebuilder(root);
    if (!CanvasUpdateRegistry_TryRegisterForLayoutRebuild(&rebuilder->header))
        GiveBack(rebuilder);
}

void LayoutRebuilder_ReapplyDrivenProperties(VuruzEngine_RectTransform* driven)
{
    LayoutRebuilder_MarkLayoutForRebuild(driven);
}

VuruzEngine_Transform* LayoutRebuilder_get_transform(Rebuilder* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(self->m_ToRebuild);
}

void LayoutRebuilder_GraphicUpdateComplete(Rebuilder*)
{
}

int32_t LayoutRebuilder_GetHashCode(Rebuilder* self)
{
    return self->m_CachedHashFromTransform;
}

bool LayoutRebuilder_Equals(Rebuilder* self, ScriptingObject* obj)
{
    if (obj == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    return VirtualGetHashCode(obj) == LayoutRebuilder_GetHashCode(self);
}

ScriptingString* LayoutRebuilder_ToString(Rebuilder* self)
{
    return String_Concat2(scripting_string_new("(Layout Rebuilder for) "),
                          self->m_ToRebuild != nullptr ? VirtualToString(reinterpret_cast<ScriptingObject*>(self->m_ToRebuild))
                                                       : scripting_string_new(""));
}
} // namespace

void LayoutRebuilder_MarkLayoutForRebuild(VuruzEngine_RectTransform* rect)
{
    if (!HasGameObject(rect))
        return;
    VuruzEngine_RectTransform* root = rect;
    for (VuruzEngine_RectTransform* parent = ParentRect(rect); parent != nullptr && HasGameObject(parent);
         parent = ParentRect(parent))
    {
        if (!HasActive(parent, VO2ROD_CLASS(VuruzEngine_UI_ILayoutGroup)))
            break;
        root = parent;
    }
    if (root == rect && !HasActive(rect, VO2ROD_CLASS(VuruzEngine_UI_ILayoutController)))
        return;
    MarkLayoutRootForRebuild(root);
}

void LayoutRebuilder_ForceRebuildLayoutImmediate(VuruzEngine_RectTransform* layoutRoot)
{
    Rebuilder* rebuilder = TakeRebuilder(layoutRoot);
    LayoutRebuilder_Rebuild(rebuilder, kLayout);
    GiveBack(rebuilder);
}

void LayoutRebuilder_Initialize(VuruzEngine_UI_LayoutRebuilder* self, VuruzEngine_RectTransform* controller)
{
    self->m_ToRebuild = controller;
    self->m_CachedHashFromTransform = VirtualGetHashCode(reinterpret_cast<ScriptingObject*>(controller));
}

void LayoutRebuilder_Clear(VuruzEngine_UI_LayoutRebuilder* self)
{
    self->m_ToRebuild = nullptr;
    self->m_CachedHashFromTransform = 0;
}

void LayoutRebuilder_Rebuild(VuruzEngine_UI_LayoutRebuilder* self, int32_t executing)
{
    if (executing != kLayout)
        return;
    // Each rect's layout components are looked up once for the whole rebuild.
    const UIComponentGatheringScope scope;
    PerformLayoutCalculation(self->m_ToRebuild, kLayoutCalculateInputHorizontal);
    PerformLayoutControl(self->m_ToRebuild, &ILayoutController_SetLayoutHorizontal);
    PerformLayoutCalculation(self->m_ToRebuild, kLayoutCalculateInputVertical);
    PerformLayoutControl(self->m_ToRebuild, &ILayoutController_SetLayoutVertical);
}

void LayoutRebuilder_LayoutComplete(VuruzEngine_UI_LayoutRebuilder* self)
{
    GiveBack(self);
}

bool LayoutRebuilder_IsDestroyed(VuruzEngine_UI_LayoutRebuilder* self)
{
    return UIComponentLookup_IsNull(self->m_ToRebuild);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_LayoutRebuilder, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "LayoutRebuilder",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    VO2ROD_FIELD(m_ToRebuild, "VuruzEngine.RectTransform", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CachedHashFromTransform, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_LayoutRebuilder_StaticFields, s_Rebuilders,
                        "VuruzEngine.UI.ReusePool`1<VuruzEngine.UI.LayoutRebuilder>",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    builder.ClassConstructor(&LayoutRebuilder_cctor);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t shared = pub | kMethodAttrStatic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", LayoutRebuilder_ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Initialize", LayoutRebuilder_Initialize, "System.Void", "VuruzEngine.RectTransform",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("Clear", LayoutRebuilder_Clear, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ReapplyDrivenProperties", LayoutRebuilder_ReapplyDrivenProperties, "System.Void",
                  "VuruzEngine.RectTransform", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("get_transform", LayoutRebuilder_get_transform, "VuruzEngine.Transform", "",
                  virt | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsDestroyed", LayoutRebuilder_IsDestroyed, "System.Boolean", "", virt);
    VO2ROD_METHOD("ForceRebuildLayoutImmediate", LayoutRebuilder_ForceRebuildLayoutImmediate, "System.Void",
                  "VuruzEngine.RectTransform", shared);
    VO2ROD_METHOD("Rebuild", LayoutRebuilder_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("MarkLayoutForRebuild", LayoutRebuilder_MarkLayoutForRebuild, "System.Void",
                  "VuruzEngine.RectTransform", shared);
    VO2ROD_METHOD("LayoutComplete", LayoutRebuilder_LayoutComplete, "System.Void", "", virt);
    VO2ROD_METHOD("GraphicUpdateComplete", LayoutRebuilder_GraphicUpdateComplete, "System.Void", "", virt);
    VO2ROD_METHOD("GetHashCode", LayoutRebuilder_GetHashCode, "System.Int32", "", virt);
    VO2ROD_METHOD("Equals", LayoutRebuilder_Equals, "System.Boolean", "System.Object", virt);
    VO2ROD_METHOD("ToString", LayoutRebuilder_ToString, "System.String", "", virt);
VO2ROD_CLASS_END()
