/*
 * Walks the transform hierarchy to answer masking questions: how many stencil masks enclose an
 * object, which rect masks clip it, and which objects must recompute when a mask changes.
 * Notifications search downward from a mask, while the depth and rect-mask queries go up through
 * the parents. A canvas that overrides sorting cuts an object off from the masks above that
 * canvas, both for stencil depth and for rect clipping. The searches work on lists borrowed from a
 * pool, and each list is released before its function returns.
 */
#include "UI/Widgets/MaskUtilities.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/MaskInterfaces.h"
#include "UI/Widgets/RectMask2D.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
// Untyped on purpose: one pooled list type serves components, masks and canvases, and the reader
// casts entries to the class it searched for.
typedef ManagedList<ScriptingObject*> ComponentList;

ScriptingObject* TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

// The components of the class on the object and below it, active objects only.
void InChildren(VuruzEngine_Component* component, ScriptingClass* klass, ComponentList* results)
{
    // InParents passes the same flags except for the last one, which turns the search upward.
    GameObject_GetComponentsInternal(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(component)),
                                     TypeOf(klass), false, true, false, false, reinterpret_cast<ScriptingObject*>(results));
}

// Null gives false, so the class is read from a real object only.
bool IsA(ScriptingObject* value, ScriptingClass* klass)
{
    return value != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(value), klass);
}

// Runs call on each component below the mask that implements the interface. The search asks for
// the Component base class and the interface test is done here per entry.
template <typename Call>
void NotifyBelow(VuruzEngine_Component* mask, ScriptingClass* interface, Call call)
{
    ComponentList* components = PooledList<ScriptingObject*>::Get();
    InChildren(mask, VO2ROD_CLASS(VuruzEngine_Component), components);
    VuruzEngine_GameObject* own = UIGameObjectOf(mask);
    for (int32_t i = 0; i < List_get_Count(components); ++i)
    {
        ScriptingObject* component = List_get_Item(components, i);
        // The existence test comes first because the other two read from the component. Components
        // on the mask's own object are skipped, so a graphic sitting beside the mask has to
        // refresh itself, as MaskableGraphic does when it is enabled or disabled.
        if (!UIExists(component) || UISameObject(UIGameObjectOf(component), own) || !IsA(component, interface))
            continue;
        call(component);
    }
    // The loop leaves entries with continue, not return, so that the list gets back to the pool.
    PooledList<ScriptingObject*>::Release(components);
}
} // namespace

void MaskUtilities_NotifyStencilStateChanged(VuruzEngine_Component* mask)
{
    NotifyBelow(mask, VO2ROD_CLASS(VuruzEngine_UI_IMaskable), &IMaskable_RecalculateMasking);
}

void MaskUtilities_Notify2DMaskStateChanged(VuruzEngine_Component* mask)
{
    NotifyBelow(mask, VO2ROD_CLASS(VuruzEngine_UI_IClippable), &IClippable_RecalculateClipping);
}

VuruzEngine_Transform* MaskUtilities_FindRootSortOverrideCanvas(VuruzEngine_Transform* start)
{
    ComponentList* canvases = PooledList<ScriptingObject*>::Get();
    GameObject_GetComponentsInternal(UIGameObjectOf(start), TypeOf(VO2ROD_CLASS(VuruzEngine_Canvas)), false, true, false,
                                     true, reinterpret_cast<ScriptingObject*>(canvases));
    ScriptingObject* found = nullptr;
    for (int32_t i = 0; i < List_get_Count(canvases); ++i)
    {
        // Assigned before the test, so the last canvas visited remains when none overrides
        // sorting. With A plain, B overriding and C above them, the result is B; with A and B both
        // plain it is B as the outermost; with no canvas it stays null.
        found = List_get_Item(canvases, i);
        if (Canvas_get_overrideSorting(reinterpret_cast<VuruzEngine_Canvas*>(found)))
            break;
    }
    PooledList<ScriptingObject*>::Release(canvases);
    return found != nullptr ? reinterpret_cast<VuruzEngine_Transform*>(
                                  Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(found)))
                            : nullptr;
}

int32_t MaskUtilities_GetStencilDepth(VuruzEngine_Transform* transform, VuruzEngine_Transform* stopAfter)
{
    int32_t depth = 0;
    // An object that is itself the stopping point has no mask between the two, so the depth is 0.
    // Returning here, before a list is borrowed, leaves nothing to release.
    if (UISameObject(transform, stopAfter))
        return depth;
    VuruzEngine_Transform* t = Transform_get_parent(transform);
    ComponentList* masks = PooledList<ScriptingObject*>::Get();
    while (!UIComponentLookup_IsNull(t))
    {
        // One list serves each level of the walk, which relies on the lookup replacing the
        // previous contents.
        UIComponentLookup_OnObject(UIGameObjectOf(t), VO2ROD_CLASS(VuruzEngine_UI_Mask), masks);
        for (int32_t i = 0; i < List_get_Count(masks); ++i)
        {
            auto* mask = reinterpret_cast<VuruzEngine_UI_Mask*>(List_get_Item(masks, i));
            if (UIExists(mask) && Mask_CallMaskEnabled(mask) && UIBehaviour_CallIsActive(Mask_get_graphic(mask)))
            {
                // An object adds one level at most, however many masks it carries. A mask whose
                // graphic is inactive adds none.
                ++depth;
                break;
            }
        }
        // Tested after counting, so masks on stopAfter itself are included: one mask there and one
        // on an object in between give 2. If stopAfter is null or not among the parents, the walk
        // ends at the root.
        if (UISameObject(t, stopAfter))
            break;
        t = Transform_get_parent(t);
    }
    PooledList<ScriptingObject*>::Release(masks);
    return depth;
}

// Climbs from child towards the root looking for father, so the argument order matters. A null on
// either side gives false.
bool MaskUtilities_IsDescendantOrSelf(VuruzEngine_Transform* father, VuruzEngine_Transform* child)
{
    if (UIComponentLookup_IsNull(father) || UIComponentLookup_IsNull(child))
        return false;
    if (UISameObject(father, child))
        return true;
    for (VuruzEngine_Transform* t = Transform_get_parent(child); !UIComponentLookup_IsNull(t); t = Transform_get_parent(t))
        if (UISameObject(t, father))
            return true;
    return false;
}

namespace
{
// The search starts on the component's own object and lists the nearest matches first; the callers
// below depend on that order.
void InParents(const void* component, ScriptingClass* klass, ComponentList* results)
{
    GameObject_GetComponentsInternal(UIGameObjectOf(component), TypeOf(klass), false, true, false, true,
                                     reinterpret_cast<ScriptingObject*>(results));
}

VuruzEngine_Transform* TransformOf(ScriptingObject* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(component)));
}

// Whether an override-sorting canvas on the chain lies below the mask (neither its object nor above it).
bool SortingCanvasBetween(ComponentList* canvases, ScriptingObject* mask)
{
    // A canvas on the clippable's own object counts as between, while one on the mask's object
    // does not. The hierarchy test runs first, so overrideSorting is read just for canvases below
    // the mask.
    for (int32_t i = List_get_Count(canvases) - 1; i >= 0; --i)
    {
        ScriptingObject* canvas = List_get_Item(canvases, i);
        if (!MaskUtilities_IsDescendantOrSelf(TransformOf(canvas), TransformOf(mask)) &&
            Canvas_get_overrideSorting(reinterpret_cast<VuruzEngine_Canvas*>(canvas)))
            return true;
    }
    return false;
}
} // namespace

VuruzEngine_UI_RectMask2D* MaskUtilities_GetRectMaskForClippable(ScriptingObject* clippable)
{
    ComponentList* masks = PooledList<ScriptingObject*>::Get();
    InParents(clippable, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D), masks);
    ScriptingObject* found = nullptr;
    VuruzEngine_GameObject* own = UIGameObjectOf(clippable);
    for (int32_t i = 0; i < List_get_Count(masks) && found == nullptr; ++i)
    {
        ScriptingObject* mask = List_get_Item(masks, i);
        // A mask on the clippable's own object does not clip it, and inactive masks are passed
        // over in favour of the next one up.
        if (UISameObject(UIGameObjectOf(mask), own) || !UIBehaviour_CallIsActive(mask))
            continue;
        found = mask;
    }
    if (found != nullptr)
    {
        ComponentList* canvases = PooledList<ScriptingObject*>::Get();
        InParents(clippable, VO2ROD_CLASS(VuruzEngine_Canvas), canvases);
        // There is no need to try a mask further up after this: a canvas that lies below the
        // nearest active mask also lies below those above it, so they would be cut off as well.
        if (SortingCanvasBetween(canvases, found))
            found = nullptr;
        PooledList<ScriptingObject*>::Release(canvases);
    }
    PooledList<ScriptingObject*>::Release(masks);
    return reinterpret_cast<VuruzEngine_UI_RectMask2D*>(found);
}

void MaskUtilities_GetRectMasksForClip(VuruzEngine_UI_RectMask2D* clipper, ManagedList<VuruzEngine_UI_RectMask2D*>* masks)
{
    List_Clear(masks);
    ComponentList* found = PooledList<ScriptingObject*>::Get();
    ComponentList* canvases = PooledList<ScriptingObject*>::Get();
    // Includes the clipper's own object, so an active clipper appears in its own result.
    InParents(clipper, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D), found);
    if (List_get_Count(found) > 0)
        InParents(clipper, VO2ROD_CLASS(VuruzEngine_Canvas), canvases);
    // Walking backwards turns nearest-first into outermost-first: found as clipper, P, Q, the
    // masks are added as Q, P, clipper. An overriding canvas on the clipper's object removes P and
    // Q but keeps the clipper, since that canvas is not below it.
    for (int32_t i = List_get_Count(found) - 1; i >= 0; --i)
    {
        ScriptingObject* mask = List_get_Item(found, i);
        if (!UIBehaviour_CallIsActive(mask) || SortingCanvasBetween(canvases, mask))
            continue;
        List_Add(masks, reinterpret_cast<VuruzEngine_UI_RectMask2D*>(mask));
    }
    // Released even when no mask was found and the canvas list was never filled.
    PooledList<ScriptingObject*>::Release(canvases);
    PooledList<ScriptingObject*>::Release(found);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_MaskUtilities, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "MaskUtilities",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    // These are static methods, so the native functions take no receiver and their parameters must
    // match the type strings one for one.
    VO2ROD_METHOD("Notify2DMaskStateChanged", MaskUtilities_Notify2DMaskStateChanged, "System.Void",
                  "VuruzEngine.Component", shared);
    VO2ROD_METHOD("NotifyStencilStateChanged", MaskUtilities_NotifyStencilStateChanged, "System.Void",
                  "VuruzEngine.Component", shared);
    VO2ROD_METHOD("FindRootSortOverrideCanvas", MaskUtilities_FindRootSortOverrideCanvas, "VuruzEngine.Transform",
                  "VuruzEngine.Transform", shared);
    VO2ROD_METHOD("GetStencilDepth", MaskUtilities_GetStencilDepth, "System.Int32",
                  "VuruzEngine.Transform,VuruzEngine.Transform", shared);
    VO2ROD_METHOD("IsDescendantOrSelf", MaskUtilities_IsDescendantOrSelf, "System.Boolean",
                  "VuruzEngine.Transform,VuruzEngine.Transform", shared);
    VO2ROD_METHOD("GetRectMaskForClippable", MaskUtilities_GetRectMaskForClippable, "VuruzEngine.UI.RectMask2D",
                  "VuruzEngine.UI.IClippable", shared);
    VO2ROD_METHOD("GetRectMasksForClip", MaskUtilities_GetRectMasksForClip, "System.Void",
                  "VuruzEngine.UI.RectMask2D,System.Collections.Generic.List`1<VuruzEngine.UI.RectMask2D>", shared);
VO2ROD_CLASS_END()
