/*
 * Clips registered targets to the overlap of the canvas-space rectangles of one or more rect
 * masks, and culls them when that overlap misses this mask's own rectangle. Hierarchy callbacks
 * and target changes mark the state stale; RectMask2D_PerformClipping later gathers the masks
 * again if needed, intersects their rectangles and hands the result to the targets. The last
 * rectangle is kept so that a pass in which nothing changed does little work. The constructor must
 * have run first, because the lists, the corner array and the vertex clipper are used without null
 * checks.
 */
#include "UI/Widgets/RectMask2D.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/ClipperRegistry.h"
#include "UI/Core/Clipping.h"
#include "UI/Widgets/MaskInterfaces.h"
#include "UI/Widgets/MaskUtilities.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef VuruzEngine_UI_RectMask2D RectMask2D;
typedef VuruzEngine_Rect Rect;

constexpr int32_t kRenderModeScreenSpaceCamera = 1;

VuruzEngine_Component* AsComponent(RectMask2D* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

// Looks the component up on first use and keeps it; once the field is set, later calls return it
// without another lookup.
VuruzEngine_RectTransform* RectOf(RectMask2D* self)
{
    if (self->m_RectTransform == nullptr)
        self->m_RectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(Component_GetComponent(
            AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    return self->m_RectTransform;
}

// The intersection of the masks' canvas rectangles; not valid when empty.
Rect FindCullAndClipWorldRect(ManagedList<RectMask2D*>* masks, bool& validRect)
{
    const int32_t count = List_get_Count(masks);
    // Index 0 is read below only when the list has an entry; no masks at all gives the invalid
    // zero rectangle.
    validRect = count > 0;
    if (!validRect)
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    Rect clip = RectMask2D_get_canvasRect(List_get_Item(masks, 0));
    for (int32_t i = 1; i < count; ++i)
        clip = Clipping_RectIntersect(clip, RectMask2D_get_canvasRect(List_get_Item(masks, i)));
    // A width or height of exactly 0 counts as empty too, so masks spanning x 0 to 100 and x 100
    // to 150 leave nothing to draw. Returning zeros gives all empty overlaps the same value, so
    // going from one empty overlap to another is not seen as a change by
    // RectMask2D_PerformClipping.
    if (clip.width <= 0.0f || clip.height <= 0.0f)
    {
        validRect = false;
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return clip;
}

// The result is this mask's own rectangle expressed in the root canvas's space, not the rectangle
// of the canvas. Without a canvas the corners stay in world space.
Rect RootCanvasRect(RectMask2D* self)
{
    RectTransform_GetWorldCorners(RectOf(self), self->m_Corners);
    VuruzEngine_Vector3* corners = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->m_Corners);
    VuruzEngine_Canvas* canvas = RectMask2D_get_Canvas(self);
    if (UIExists(canvas))
    {
        auto* root = reinterpret_cast<VuruzEngine_Transform*>(
            Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(Canvas_get_rootCanvas(canvas))));
        // The conversion overwrites m_Corners in place, so the array is scratch space that is
        // refilled at the start of each call.
        for (int i = 0; i < 4; ++i)
            corners[i] = Transform_InverseTransformPoint(root, corners[i]);
    }
    // Corners 0 and 2 are taken as opposite ones: (-50, -20) and (50, 20) give x -50, y -20, width
    // 100 and height 40. A mask mirrored relative to the canvas gives a negative width or height.
    return Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool IsMaskableGraphic(ScriptingObject* target)
{
    return UIExists(target) &&
           scripting_class_is_subclass_of(scripting_object_get_class(target), VO2ROD_CLASS(VuruzEngine_UI_MaskableGraphic));
}

void RectMask2D_OnEnable(RectMask2D* self)
{
    UIBehaviour_Hook(&self->base);
    self->m_ShouldRecalculateClipRects = true;
    ClipperRegistry_Register(reinterpret_cast<ScriptingObject*>(self));
    MaskUtilities_Notify2DMaskStateChanged(AsComponent(self));
}

// Both lists are emptied before the state change is announced. A target that unregisters in
// response still has its clipping switched off by RectMask2D_RemoveClippable, although the list no
// longer holds it. The emptied mask list is gathered again after OnEnable marks it stale.
void RectMask2D_OnDisable(RectMask2D* self)
{
    UIBehaviour_Hook(&self->base);
    List_Clear(self->m_ClipTargets);
    List_Clear(self->m_Clippers);
    ClipperRegistry_Unregister(reinterpret_cast<ScriptingObject*>(self));
    MaskUtilities_Notify2DMaskStateChanged(AsComponent(self));
}

void RectMask2D_OnTransformParentChanged(RectMask2D* self)
{
    UIBehaviour_Hook(&self->base);
    // A new parent can put other masks above this one, so the gathered list cannot be reused.
    self->m_ShouldRecalculateClipRects = true;
}

void RectMask2D_OnCanvasHierarchyChanged(RectMask2D* self)
{
    // Dropped before the base callback, so that a lookup from here on searches the hierarchy again
    // instead of returning the previous canvas.
    self->m_Canvas = nullptr;
    UIBehaviour_Hook(&self->base);
    self->m_ShouldRecalculateClipRects = true;
}

bool RectMask2D_IsRaycastLocationValid(RectMask2D* self, VuruzEngine_Vector2 sp, VuruzEngine_Camera* eventCamera)
{
    // A mask that is not active and enabled blocks no point. An enabled one tests its own
    // rectangle alone, not the overlap with the masks above it.
    if (!Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(self)))
        return true;
    return RectTransformUtility_RectangleContainsScreenPoint(RectOf(self), sp, eventCamera);
}

VuruzEngine_RectTransform* RectMask2D_get_rectTransform(RectMask2D* self)
{
    return RectOf(self);
}
} // namespace

void RectMask2D_ctor(VuruzEngine_UI_RectMask2D* self)
{
    self->m_VertexClipper = RectangularVertexClipper_New();
    self->m_ClipTargets = List_New<ScriptingObject*>();
    self->m_Clippers = List_New<RectMask2D*>();
    // Four elements are required, as RootCanvasRect indexes corners 0 to 3.
    self->m_Corners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    UIBehaviour_ctor(&self->base);
}

VuruzEngine_Canvas* RectMask2D_get_Canvas(VuruzEngine_UI_RectMask2D* self)
{
    // A mask that has no canvas caches null and therefore repeats the search on each call.
    if (UIExists(self->m_Canvas))
        return self->m_Canvas;
    ManagedList<ScriptingObject*>* canvases = PooledList<ScriptingObject*>::Get();
    GameObject_GetComponentsInternal(UIGameObjectOf(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Canvas)),
                                     false, true, false, true, reinterpret_cast<ScriptingObject*>(canvases));
    const int32_t count = List_get_Count(canvases);
    self->m_Canvas = count > 0 ? reinterpret_cast<VuruzEngine_Canvas*>(List_get_Item(canvases, count - 1)) : nullptr;
    // The list goes back to the pool only after its last entry has been read, since another user
    // may refill it from then on.
    PooledList<ScriptingObject*>::Release(canvases);
    return self->m_Canvas;
}

// Nothing is cached here: the corners are fetched on each call, so a mask that moved or was
// resized affects the next clipping pass without a flag being set.
VuruzEngine_Rect RectMask2D_get_canvasRect(VuruzEngine_UI_RectMask2D* self)
{
    return RectangularVertexClipper_GetCanvasRect(self->m_VertexClipper, RectOf(self), RectMask2D_get_Canvas(self));
}

void RectMask2D_AddClippable(VuruzEngine_UI_RectMask2D* self, ScriptingObject* clippable)
{
    if (clippable == nullptr)
        return;
    self->m_ShouldRecalculateClipRects = true;
    if (!List_Contains(self->m_ClipTargets, clippable))
        List_Add(self->m_ClipTargets, clippable);
    // Needed even when the rectangle stays the same, because a new target has not received it yet.
    // Adding a target twice keeps one entry but still raises both flags.
    self->m_ForceClip = true;
}

void RectMask2D_RemoveClippable(VuruzEngine_UI_RectMask2D* self, ScriptingObject* clippable)
{
    if (clippable == nullptr)
        return;
    self->m_ShouldRecalculateClipRects = true;
    // Switched off here because, once the target is out of the list, later passes no longer reach
    // it.
    IClippable_SetClipRect(clippable, Rect{0.0f, 0.0f, 0.0f, 0.0f}, false);
    List_Remove(self->m_ClipTargets, clippable);
    self->m_ForceClip = true;
}

void RectMask2D_PerformClipping(VuruzEngine_UI_RectMask2D* self)
{
    VuruzEngine_Canvas* canvas = RectMask2D_get_Canvas(self);
    // Leaving before a flag is cleared keeps the pending work for a later pass that does find a
    // canvas.
    if (!UIExists(canvas))
        return;
    if (self->m_ShouldRecalculateClipRects)
    {
        MaskUtilities_GetRectMasksForClip(self, self->m_Clippers);
        self->m_ShouldRecalculateClipRects = false;
    }
    bool valid = false;
    const Rect clipRect = FindCullAndClipWorldRect(self->m_Clippers, valid);
    bool culled = false;
    // World-space canvases are not culled by their root's rectangle.
    if (Canvas_get_renderMode(Canvas_get_rootCanvas(canvas)) <= kRenderModeScreenSpaceCamera)
    {
        Rect root = RootCanvasRect(self);
        culled = !Rect_Overlaps(&root, clipRect, true);
    }
    // This refers to the field itself, so the comparison has to be finished before the field is
    // overwritten at the end. The comparison is exact: the smallest difference in one component
    // counts as a change.
    const Rect& last = self->m_LastClipRectCanvasSpace;
    const bool changed = clipRect.x != last.x || clipRect.y != last.y || clipRect.width != last.width ||
                         clipRect.height != last.height;
    const bool force = self->m_ForceClip;
    // The count is read again on each turn, so a list that shrinks during the calls below is not
    // read past its end.
    for (int32_t i = 0; i < List_get_Count(self->m_ClipTargets); ++i)
    {
        ScriptingObject* target = List_get_Item(self->m_ClipTargets, i);
        if (changed || force)
            IClippable_SetClipRect(target, clipRect, valid);
        // The class test comes first because only a maskable graphic may be cast and asked for its
        // renderer. Targets of other kinds are culled again on each pass.
        if (IsMaskableGraphic(target) && !changed &&
            !CanvasRenderer_get_hasMoved(Graphic_get_canvasRenderer(reinterpret_cast<VuruzEngine_UI_Graphic*>(target))))
            continue;
        // No overlap between the masks and no overlap with this mask reach the target in the same
        // form: a zero rectangle marked invalid.
        if (culled)
            IClippable_Cull(target, Rect{0.0f, 0.0f, 0.0f, 0.0f}, false);
        else
            IClippable_Cull(target, clipRect, valid);
    }
    self->m_LastClipRectCanvasSpace = clipRect;
    self->m_ForceClip = false;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_RectMask2D, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "RectMask2D",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.IClipper");
    builder.Interface("VuruzEngine.ICanvasRaycastFilter");
    // None of this state is serialized, so a loaded mask starts from what the constructor and the
    // callbacks set.
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_VertexClipper, "VuruzEngine.UI.RectangularVertexClipper", hidden);
    VO2ROD_FIELD(m_RectTransform, "VuruzEngine.RectTransform", hidden);
    VO2ROD_FIELD(m_ClipTargets, "System.Collections.Generic.List`1<System.Object>", hidden);
    VO2ROD_FIELD(m_ShouldRecalculateClipRects, "System.Boolean", hidden);
    VO2ROD_FIELD(m_Clippers, "System.Collections.Generic.List`1<VuruzEngine.UI.RectMask2D>", hidden);
    VO2ROD_FIELD(m_LastClipRectCanvasSpace, "VuruzEngine.Rect", hidden);
    VO2ROD_FIELD(m_ForceClip, "System.Boolean", hidden);
    VO2ROD_FIELD(m_Canvas, "VuruzEngine.Canvas", hidden);
    VO2ROD_FIELD(m_Corners, "VuruzEngine.Vector3[]", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", RectMask2D_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Canvas", RectMask2D_get_Canvas, "VuruzEngine.Canvas", "", prop);
    VO2ROD_METHOD("get_canvasRect", RectMask2D_get_canvasRect, "VuruzEngine.Rect", "", prop);
    VO2ROD_METHOD("get_rectTransform", RectMask2D_get_rectTransform, "VuruzEngine.RectTransform", "", prop);
    VO2ROD_METHOD("IsRaycastLocationValid", RectMask2D_IsRaycastLocationValid, "System.Boolean",
                  "VuruzEngine.Vector2,VuruzEngine.Camera", virt);
    VO2ROD_METHOD("PerformClipping", RectMask2D_PerformClipping, "System.Void", "", virt);
    VO2ROD_METHOD("AddClippable", RectMask2D_AddClippable, "System.Void", "VuruzEngine.UI.IClippable", pub);
    VO2ROD_METHOD("RemoveClippable", RectMask2D_RemoveClippable, "System.Void", "VuruzEngine.UI.IClippable", pub);
    VO2ROD_METHOD("OnEnable", RectMask2D_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", RectMask2D_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", RectMask2D_OnTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", RectMask2D_OnCanvasHierarchyChanged, "System.Void", "", message);
VO2ROD_CLASS_END()
