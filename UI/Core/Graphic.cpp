/*
 * Turns a UI element's colour, rectangle, material and texture into what its CanvasRenderer draws.
 * Changes only set dirty flags and queue the element with CanvasUpdateRegistry; Graphic_Rebuild
 * later does the work for whichever flags are set. Enabling finds the canvas, registers with it
 * and marks everything dirty, while disabling takes the element out of the registries and clears
 * its renderer. Internal calls that a subclass may replace go through Virtual. The vertex helper
 * and worker mesh are static and shared, so each graphic must hand its mesh to its renderer before
 * another one is built.
 */
#include "UI/Core/Graphic.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Core/TweenCallbacks.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"
#include "VuruzEngine/UIModule/ICanvasRaycastFilter.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef VuruzEngine_UI_Graphic Graphic;
typedef VuruzEngine_UI_CoroutineTween_ColorTween ColorTween;
typedef ManagedList<ScriptingObject*> ComponentList;

// Hidden, not editable, never saved and never unloaded with unused assets.
constexpr int32_t kWorkerMeshHideFlags = 61;

// Requesting class initialisation first makes sure Graphic_cctor has run, so s_VertexHelper can be
// used without a null check.
VuruzEngine_UI_Graphic_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_Graphic));
    return VO2ROD_STATICS(VuruzEngine_UI_Graphic);
}

void Graphic_cctor()
{
    // The statics are read directly here because Statics() would ask for the very initialisation
    // this function is part of.
    VuruzEngine_UI_Graphic_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_UI_Graphic);
    statics->s_DefaultUI = nullptr;
    statics->s_WhiteTexture = nullptr;
    statics->s_VertexHelper = VertexHelper_New();
}

// The receiver's override of a member Graphic declares, found by the base body it replaces.
template <typename F>
F Virtual(Graphic* self, F base)
{
    // A null receiver has no class to search, so it raises the managed exception here, before the
    // lookup.
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The match is by function pointer, so base must be exactly the function registered with
    // VO2ROD_METHOD at the end of the file. Passing &Graphic_SetVerticesDirty, for example, finds
    // the "SetVerticesDirty" entry, and the runtime then gives the version belonging to the
    // receiver's class.
    for (const ScriptingMethod& declared : VO2ROD_CLASS(VuruzEngine_UI_Graphic)->methods)
        if (declared.nativeFunction == reinterpret_cast<void*>(base))
            return reinterpret_cast<F>(
                scripting_object_get_virtual_method(reinterpret_cast<ScriptingObject*>(self), &declared)->nativeFunction);
    // A function without an entry in the class definition is called as it stands, and no override
    // is consulted.
    return base;
}

// The overloads under names of their own.
void PopulateHelper(Graphic* self, VuruzEngine_UI_VertexHelper* vh)
{
    Graphic_OnPopulateMesh(self, vh);
}

// Virtual needs one unambiguous address per overload, and the class definition must register that
// same address, so this wrapper and PopulateHelper are used in both places.
void PopulateMesh(Graphic* self, VuruzEngine_Mesh* mesh)
{
    Graphic_OnPopulateMesh(self, mesh);
}

void CrossFadeColor4(Graphic* self, VuruzEngine_Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    // The last argument is useRGB: this form fades the colour channels in every case and leaves
    // only alpha to the caller.
    Graphic_CrossFadeColor(self, targetColor, duration, ignoreTimeScale, useAlpha, true);
}

ScriptingObject* Object(const void* value)
{
    return static_cast<ScriptingObject*>(const_cast<void*>(value));
}

VuruzEngine_Component* AsComponent(Graphic* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

VuruzEngine_GameObject* GameObjectOf(Graphic* self)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self)));
}

bool IsActive(Graphic* self)
{
    return Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(self));
}

bool Graphic_IsDestroyed(Graphic* self)
{
    return UIComponentLookup_IsNull(self);
}

void Invoke(System_MulticastDelegate* callback)
{
    if (callback == nullptr)
        return;
    // The exception is collected and raised again here, so a listener that throws also ends the
    // method that was notifying it.
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

bool IsA(ScriptingObject* value, ScriptingClass* klass)
{
    // A null value belongs to no class, which lets Graphic_Raycast test list entries without a
    // check of its own.
    return value != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(value), klass);
}

// Sets m_Canvas to the first active and enabled canvas in the list that the engine search returns.
// An empty list sets it to null; a list in which no canvas is enabled leaves the field as it was,
// which is why callers reacting to a hierarchy change clear it first.
void CacheCanvas(Graphic* self)
{
    ComponentList* canvases = PooledList<ScriptingObject*>::Get();
    GameObject_GetComponentsInternal(GameObjectOf(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Canvas)),
                                     true, true, false, true, Object(canvases));
    if (List_get_Count(canvases) == 0)
        self->m_Canvas = nullptr;
    else
        for (int32_t i = 0; i < List_get_Count(canvases); ++i)
        {
            auto* canvas = reinterpret_cast<VuruzEngine_Canvas*>(List_get_Item(canvases, i));
            if (Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(canvas)))
            {
                self->m_Canvas = canvas;
                break;
            }
        }
    // The list comes from a pool and has to go back once the canvas has been copied out of it.
    PooledList<ScriptingObject*>::Release(canvases);
}

bool SkipsPixelAdjustment(VuruzEngine_Canvas* canvas)
{
    // The null test comes first because the other tests read the canvas. Adjustment is left only
    // for a pixel-perfect canvas that is not in world space and has a scale factor other than
    // zero.
    return canvas == nullptr || Canvas_get_renderMode(canvas) == kCanvasRenderModeWorldSpace ||
           Canvas_get_scaleFactor(canvas) == 0.0f || !Canvas_get_pixelPerfect(canvas);
}

// A rect of negative size draws nothing rather than an inverted quad.
bool HasGeometry(Graphic* self)
{
    // A size of zero still counts as geometry: 0 by 20 passes, while -1 by 20 does not. A missing
    // RectTransform also counts as no geometry.
    VuruzEngine_RectTransform* rectTransform = Graphic_get_rectTransform(self);
    if (UIComponentLookup_IsNull(rectTransform))
        return false;
    const VuruzEngine_Rect rect = RectTransform_get_rect(rectTransform);
    return rect.width >= 0.0f && rect.height >= 0.0f;
}

// Builds the geometry in the shared vertex helper, lets the mesh modifiers edit it there, and
// writes it to the worker mesh once at the end. Used when useLegacyMeshGeneration is false.
void DoMeshGeneration(Graphic* self)
{
    VuruzEngine_UI_VertexHelper* vh = Statics()->s_VertexHelper;
    // The helper may still hold the vertices of the graphic built before this one, so it is
    // cleared when there is nothing to populate.
    if (HasGeometry(self))
        Virtual(self, &PopulateHelper)(self, vh);
    else
        VertexHelper_Clear(vh);
    // Modifiers run after the populate step and in list order, each seeing what the one before it
    // left. They run for an emptied helper too, so a modifier must cope with having no vertices.
    ComponentList* modifiers = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(self), VO2ROD_CLASS(VuruzEngine_UI_IMeshModifier), modifiers);
    for (int32_t i = 0; i < List_get_Count(modifiers); ++i)
        IMeshModifier_ModifyMesh(List_get_Item(modifiers, i), vh);
    PooledList<ScriptingObject*>::Release(modifiers);
    // The worker mesh is filled only now, when the last modifier is done; anything added to the
    // helper later would not reach the renderer.
    VertexHelper_FillMesh(vh, Graphic_get_workerMesh());
    CanvasRenderer_SetMesh(Graphic_get_canvasRenderer(self), Graphic_get_workerMesh());
}

// Differs from DoMeshGeneration in what the modifiers receive: here the mesh is filled by the
// populate step and each modifier edits that mesh, not the vertex helper. This is the path a new
// graphic takes, since the constructor turns the flag on.
void DoLegacyMeshGeneration(Graphic* self)
{
    VuruzEngine_Mesh* mesh = Graphic_get_workerMesh();
    // The worker mesh is shared as well, so without the clear the renderer would be given the
    // previous graphic's shape.
    if (HasGeometry(self))
        Virtual(self, &PopulateMesh)(self, mesh);
    else
        Mesh_Clear(mesh);
    ComponentList* modifiers = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(self), VO2ROD_CLASS(VuruzEngine_UI_IMeshModifier), modifiers);
    for (int32_t i = 0; i < List_get_Count(modifiers); ++i)
        IMeshModifier_ModifyMesh(List_get_Item(modifiers, i), mesh);
    PooledList<ScriptingObject*>::Release(modifiers);
    CanvasRenderer_SetMesh(Graphic_get_canvasRenderer(self), mesh);
}

VuruzEngine_Transform* Graphic_get_transform(Graphic* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
}

void Graphic_LayoutComplete(Graphic*)
{
}

void Graphic_GraphicUpdateComplete(Graphic*)
{
}

void Graphic_SetNativeSize(Graphic*)
{
}

void Graphic_OnRectTransformDimensionsChange(Graphic* self)
{
    // Only the game object is tested here. A disabled graphic on an active object gets past this
    // line, but the base SetVerticesDirty and SetLayoutDirty turn it away themselves.
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    Virtual(self, &Graphic_SetVerticesDirty)(self);
    // Sizes the layout pass sets must not queue layout again.
    if (!CanvasUpdateRegistry_IsRebuildingLayout())
        Virtual(self, &Graphic_SetLayoutDirty)(self);
}

void Graphic_OnBeforeTransformParentChanged(Graphic* self)
{
    // This has to happen while m_Canvas still names the old canvas;
    // Graphic_OnTransformParentChanged clears the field.
    GraphicRegistry_UnregisterGraphicForCanvas(Graphic_get_canvas(self), self);
    // The rebuild is requested directly, so it is made even for an inactive graphic, and the
    // dirty-layout callback is not called.
    LayoutRebuilder_MarkLayoutForRebuild(Graphic_get_rectTransform(self));
}

void Graphic_OnTransformParentChanged(Graphic* self)
{
    // Cleared before the active test, so an inactive graphic does not keep the canvas of its old
    // parent. It looks for a new one when it is enabled.
    self->m_Canvas = nullptr;
    if (!IsActive(self))
        return;
    CacheCanvas(self);
    GraphicRegistry_RegisterGraphicForCanvas(self->m_Canvas, self);
    // Layout, vertices and material may all depend on the new parent or canvas, so all three are
    // queued again.
    Virtual(self, &Graphic_SetAllDirty)(self);
}

void Graphic_OnCanvasHierarchyChanged(Graphic* self)
{
    // The old canvas is remembered because CacheCanvas overwrites the field, and the graphic must
    // be taken off the old canvas's list before it joins the new one.
    VuruzEngine_Canvas* previous = self->m_Canvas;
    self->m_Canvas = nullptr;
    if (!IsActive(self))
        return;
    CacheCanvas(self);
    // With the same canvas as before, the existing registration still holds and is left alone.
    if (UISameObject(previous, self->m_Canvas))
        return;
    GraphicRegistry_UnregisterGraphicForCanvas(previous, self);
    if (IsActive(self))
        GraphicRegistry_RegisterGraphicForCanvas(self->m_Canvas, self);
}

void Graphic_OnDidApplyAnimationProperties(Graphic* self)
{
    // The message does not say which properties were animated, so everything is marked dirty.
    Virtual(self, &Graphic_SetAllDirty)(self);
}

void Graphic_RegisterDirtyLayoutCallback(Graphic* self, System_MulticastDelegate* action)
{
    // Combining gives back the delegate to keep, so the result must be stored. Removing the last
    // listener leaves null, which Invoke accepts.
    self->m_OnDirtyLayoutCallback = ManagedDelegate::Combine(self->m_OnDirtyLayoutCallback, action);
}

void Graphic_UnregisterDirtyLayoutCallback(Graphic* self, System_MulticastDelegate* action)
{
    self->m_OnDirtyLayoutCallback = ManagedDelegate::Remove(self->m_OnDirtyLayoutCallback, action);
}

bool Graphic_get_useLegacyMeshGeneration(Graphic* self)
{
    return self->useLegacyMeshGeneration;
}

void Graphic_set_useLegacyMeshGeneration(Graphic* self, bool value)
{
    // Takes effect at the next geometry rebuild; changing it does not queue one.
    self->useLegacyMeshGeneration = value;
}
} // namespace

void Graphic_RegisterDirtyMaterialCallback(Graphic* self, System_MulticastDelegate* action)
{
    self->m_OnDirtyMaterialCallback = ManagedDelegate::Combine(self->m_OnDirtyMaterialCallback, action);
}

void Graphic_UnregisterDirtyMaterialCallback(Graphic* self, System_MulticastDelegate* action)
{
    self->m_OnDirtyMaterialCallback = ManagedDelegate::Remove(self->m_OnDirtyMaterialCallback, action);
}

void Graphic_ctor(VuruzEngine_UI_Graphic* self)
{
    self->m_Color = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    self->m_RaycastTarget = true;
    // A runner that already exists is kept, but it is tied to this object in either case, because
    // Graphic_CrossFadeColor uses it without checking.
    if (self->m_ColorTweenRunner == nullptr)
        self->m_ColorTweenRunner = TweenRunner_New<ColorTween>();
    TweenRunner_Init(self->m_ColorTweenRunner, &self->base.base);
    // Selects DoLegacyMeshGeneration until a subclass turns it off through the setter.
    self->useLegacyMeshGeneration = true;
}

VuruzEngine_Material* Graphic_get_defaultGraphicMaterial()
{
    VuruzEngine_UI_Graphic_StaticFields* statics = Statics();
    // Fetched on first use and again whenever the kept material tests as null, so callers should
    // ask here rather than hold the static themselves.
    if (UIComponentLookup_IsNull(statics->s_DefaultUI))
        statics->s_DefaultUI = Canvas_GetDefaultCanvasMaterial();
    return statics->s_DefaultUI;
}

VuruzEngine_Color Graphic_get_color(VuruzEngine_UI_Graphic* self)
{
    return self->m_Color;
}

void Graphic_set_color(VuruzEngine_UI_Graphic* self, VuruzEngine_Color value)
{
    // Setting the colour it already has queues nothing. A real change needs only the vertices,
    // because Graphic_OnPopulateMesh writes the colour into each of them.
    if (!PropertySetHelper_SetColor(self->m_Color, value))
        return;
    Virtual(self, &Graphic_SetVerticesDirty)(self);
}

bool Graphic_get_raycastTarget(VuruzEngine_UI_Graphic* self)
{
    return self->m_RaycastTarget;
}

void Graphic_set_raycastTarget(VuruzEngine_UI_Graphic* self, bool value)
{
    // Nothing is queued, as the flag does not affect drawing. Graphic_Raycast does not read it
    // either, so callers that care must test it themselves.
    self->m_RaycastTarget = value;
}

int32_t Graphic_get_depth(VuruzEngine_UI_Graphic* self)
{
    return CanvasRenderer_get_absoluteDepth(Graphic_get_canvasRenderer(self));
}

VuruzEngine_RectTransform* Graphic_get_rectTransform(VuruzEngine_UI_Graphic* self)
{
    // Looked up once and then kept. A failed lookup leaves the field null, so the next call tries
    // again.
    if (self->m_RectTransform == nullptr)
        self->m_RectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(Component_GetComponent(
            AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    return self->m_RectTransform;
}

VuruzEngine_CanvasRenderer* Graphic_get_canvasRenderer(VuruzEngine_UI_Graphic* self)
{
    // Kept in the same way as the RectTransform.
    if (self->m_CanvasRenderer == nullptr)
        self->m_CanvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(Component_GetComponent(
            AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
    return self->m_CanvasRenderer;
}

VuruzEngine_Canvas* Graphic_get_canvas(VuruzEngine_UI_Graphic* self)
{
    // May still return null when the graphic has no canvas above it, so callers need to allow for
    // that, as SkipsPixelAdjustment does.
    if (UIComponentLookup_IsNull(self->m_Canvas))
        CacheCanvas(self);
    return self->m_Canvas;
}

VuruzEngine_Material* Graphic_get_defaultMaterial(VuruzEngine_UI_Graphic*)
{
    return Graphic_get_defaultGraphicMaterial();
}

VuruzEngine_Material* Graphic_get_material(VuruzEngine_UI_Graphic* self)
{
    // No material of its own means the default, which a subclass can replace. Setting the material
    // to null is therefore the way back to the default.
    if (!UIComponentLookup_IsNull(self->m_Material))
        return self->m_Material;
    return Virtual(self, &Graphic_get_defaultMaterial)(self);
}

void Graphic_set_material(VuruzEngine_UI_Graphic* self, VuruzEngine_Material* value)
{
    // The comparison uses engine equality, and equal materials return before anything is stored or
    // queued.
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(self->m_Material),
                                 reinterpret_cast<VuruzEngine_Object*>(value)))
        return;
    self->m_Material = value;
    Virtual(self, &Graphic_SetMaterialDirty)(self);
}

// Passes the material through each material modifier on the same object, in list order. With
// modifiers A and B, the renderer gets B's answer to A's answer to get_material; without modifiers
// it gets get_material unchanged.
VuruzEngine_Material* Graphic_get_materialForRendering(VuruzEngine_UI_Graphic* self)
{
    ComponentList* modifiers = PooledList<ScriptingObject*>::Get();
    UIComponentLookup_OnSameObject(AsComponent(self), VO2ROD_CLASS(VuruzEngine_UI_IMaterialModifier), modifiers);
    VuruzEngine_Material* current = Virtual(self, &Graphic_get_material)(self);
    for (int32_t i = 0; i < List_get_Count(modifiers); ++i)
        current = IMaterialModifier_GetModifiedMaterial(List_get_Item(modifiers, i), current);
    PooledList<ScriptingObject*>::Release(modifiers);
    return current;
}

VuruzEngine_Texture* Graphic_get_mainTexture(VuruzEngine_UI_Graphic*)
{
    // The texture is put there by Graphic_OnEnable and is null until some graphic has been
    // enabled.
    return Statics()->s_WhiteTexture;
}

void Graphic_SetAllDirty(VuruzEngine_UI_Graphic* self)
{
    // Each part is sent through Virtual on its own, so a subclass that overrides only one of them
    // is still reached from here.
    Virtual(self, &Graphic_SetLayoutDirty)(self);
    Virtual(self, &Graphic_SetVerticesDirty)(self);
    Virtual(self, &Graphic_SetMaterialDirty)(self);
}

void Graphic_SetLayoutDirty(VuruzEngine_UI_Graphic* self)
{
    // An inactive graphic ignores the request. Nothing is lost, because Graphic_OnEnable marks
    // everything dirty again; the vertices and material setters below rely on the same rule.
    if (!IsActive(self))
        return;
    LayoutRebuilder_MarkLayoutForRebuild(Graphic_get_rectTransform(self));
    Invoke(self->m_OnDirtyLayoutCallback);
}

void Graphic_SetVerticesDirty(VuruzEngine_UI_Graphic* self)
{
    if (!IsActive(self))
        return;
    // The flag is what Graphic_Rebuild looks at, while the registry only knows that the element
    // wants a rebuild. Both are needed, since a queued graphic with no flag set does no work.
    self->m_VertsDirty = true;
    CanvasUpdateRegistry_RegisterForGraphicRebuild(Object(self));
    // Listeners are told last, so the flag and the queue entry are already in place if one of them
    // throws.
    Invoke(self->m_OnDirtyVertsCallback);
}

void Graphic_SetMaterialDirty(VuruzEngine_UI_Graphic* self)
{
    if (!IsActive(self))
        return;
    self->m_MaterialDirty = true;
    CanvasUpdateRegistry_RegisterForGraphicRebuild(Object(self));
    Invoke(self->m_OnDirtyMaterialCallback);
}

void Graphic_OnCullingChanged(VuruzEngine_UI_Graphic* self)
{
    // Completes the work that Graphic_Rebuild put off while the graphic was culled. A graphic that
    // has just become culled, or has nothing pending, is not queued.
    if (!CanvasRenderer_get_cull(Graphic_get_canvasRenderer(self)) && (self->m_VertsDirty || self->m_MaterialDirty))
        CanvasUpdateRegistry_RegisterForGraphicRebuild(Object(self));
}

void Graphic_Rebuild(VuruzEngine_UI_Graphic* self, int32_t update)
{
    // The flags stay set while culled: OnCullingChanged queues the graphic again.
    if (CanvasRenderer_get_cull(Graphic_get_canvasRenderer(self)))
        return;
    // Other stages of the update pass call this too; geometry and material are dealt with in the
    // pre-render stage alone.
    if (update != kPreRender)
        return;
    // Each flag is cleared only after its update returns, so an update that throws leaves its work
    // pending. The two are independent: a colour change rebuilds the mesh without touching the
    // material.
    if (self->m_VertsDirty)
    {
        Virtual(self, &Graphic_UpdateGeometry)(self);
        self->m_VertsDirty = false;
    }
    if (self->m_MaterialDirty)
    {
        Virtual(self, &Graphic_UpdateMaterial)(self);
        self->m_MaterialDirty = false;
    }
}

void Graphic_UpdateMaterial(VuruzEngine_UI_Graphic* self)
{
    // Graphic_Rebuild clears the material flag even when this returns early; enabling the graphic
    // sets it again.
    if (!IsActive(self))
        return;
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(self);
    // One material slot is set up before slot 0 is filled.
    CanvasRenderer_set_materialCount(renderer, 1);
    CanvasRenderer_SetMaterial(renderer, Virtual(self, &Graphic_get_materialForRendering)(self), 0);
    CanvasRenderer_SetTexture(renderer, Virtual(self, &Graphic_get_mainTexture)(self));
}

void Graphic_UpdateGeometry(VuruzEngine_UI_Graphic* self)
{
    // Both paths finish by giving the shared worker mesh to this graphic's renderer.
    if (self->useLegacyMeshGeneration)
        DoLegacyMeshGeneration(self);
    else
        DoMeshGeneration(self);
}

// Default shape: one quad covering the pixel-adjusted rectangle, in a single colour. Subclasses
// replace it by overriding the VertexHelper overload, and it is reached on both mesh generation
// paths.
void Graphic_OnPopulateMesh(VuruzEngine_UI_Graphic* self, VuruzEngine_UI_VertexHelper* vh)
{
    const VuruzEngine_Rect r = Graphic_GetPixelAdjustedRect(self);
    // A rectangle of {-50,-20,100,40} gives x from -50 to 50 and y from -20 to 20.
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const VuruzEngine_Color32 color32 = Color32_op_Implicit_FromColor(Virtual(self, &Graphic_get_color)(self));
    // The helper is shared and adding appends, so without the clear the indices 0 to 3 below would
    // point at vertices of an earlier graphic.
    VertexHelper_Clear(vh);
    // The corners go from (x0,y0) up to (x0,y1), across to (x1,y1) and down to (x1,y0), with UVs
    // from 0 to 1 so that the texture spans the whole rectangle.
    VertexHelper_AddVert(vh, VuruzEngine_Vector3{x0, y0, 0.0f}, color32, VuruzEngine_Vector2{0.0f, 0.0f});
    VertexHelper_AddVert(vh, VuruzEngine_Vector3{x0, y1, 0.0f}, color32, VuruzEngine_Vector2{0.0f, 1.0f});
    VertexHelper_AddVert(vh, VuruzEngine_Vector3{x1, y1, 0.0f}, color32, VuruzEngine_Vector2{1.0f, 1.0f});
    VertexHelper_AddVert(vh, VuruzEngine_Vector3{x1, y0, 0.0f}, color32, VuruzEngine_Vector2{1.0f, 0.0f});
    // The two triangles share the diagonal from vertex 0 to vertex 2 and follow the corners in the
    // same direction, so both face the same way. Changing the order of the vertices above means
    // changing these indices.
    VertexHelper_AddTriangle(vh, 0, 1, 2);
    VertexHelper_AddTriangle(vh, 2, 3, 0);
}

// Fills the mesh by way of the VertexHelper overload, called virtually. A subclass that overrides
// only that overload therefore works on the legacy path as well.
void Graphic_OnPopulateMesh(VuruzEngine_UI_Graphic* self, VuruzEngine_Mesh* m)
{
    VuruzEngine_UI_VertexHelper* vh = Statics()->s_VertexHelper;
    Virtual(self, &PopulateHelper)(self, vh);
    VertexHelper_FillMesh(vh, m);
}

VuruzEngine_Rect Graphic_GetPixelAdjustedRect(VuruzEngine_UI_Graphic* self)
{
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(self);
    // Without pixel adjustment the plain local rectangle is used, and this is also the answer for
    // a graphic that has no canvas.
    if (SkipsPixelAdjustment(canvas))
        return RectTransform_get_rect(Graphic_get_rectTransform(self));
    return RectTransformUtility_PixelAdjustRect(Graphic_get_rectTransform(self), canvas);
}

VuruzEngine_Vector2 Graphic_PixelAdjustPoint(VuruzEngine_UI_Graphic* self, VuruzEngine_Vector2 point)
{
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(self);
    // The same conditions as for the rectangle, so a point and the rectangle it belongs to are
    // either both adjusted or both left alone.
    if (SkipsPixelAdjustment(canvas))
        return point;
    return RectTransformUtility_PixelAdjustPoint(point, Graphic_get_transform(self), canvas);
}

// Walks from this object up through its parents and asks each raycast filter on the way whether
// the point counts. The first refusal ends the walk with false; a graphic that meets no filter is
// hit. The rectangle itself is not tested here, so the caller must already know that the point
// lies inside it.
bool Graphic_Raycast(VuruzEngine_UI_Graphic* self, VuruzEngine_Vector2 sp, VuruzEngine_Camera* eventCamera)
{
    if (!IsActive(self))
        return false;
    VuruzEngine_Transform* t = Graphic_get_transform(self);
    ComponentList* components = PooledList<ScriptingObject*>::Get();
    bool ignoreParentGroups = false;
    bool continueTraversal = true;
    bool valid = true;
    // A refusal leaves both loops through their conditions rather than by returning, so the pooled
    // list is still released below.
    while (valid && !UIComponentLookup_IsNull(t))
    {
        // All components are fetched, not just the filters, because canvases have to be noticed
        // too.
        UIComponentLookup_OnSameObject(reinterpret_cast<VuruzEngine_Component*>(t), VO2ROD_CLASS(VuruzEngine_Component),
                                       components);
        for (int32_t i = 0; valid && i < List_get_Count(components); ++i)
        {
            ScriptingObject* component = List_get_Item(components, i);
            // An override-sorting canvas is the top of this graphic's drawing order: filters above it
            // do not apply, but the rest of its own object still does.
            if (IsA(component, VO2ROD_CLASS(VuruzEngine_Canvas)) &&
                Canvas_get_overrideSorting(reinterpret_cast<VuruzEngine_Canvas*>(component)))
                continueTraversal = false;
            if (!IsA(component, VO2ROD_CLASS(VuruzEngine_ICanvasRaycastFilter)))
                continue;
            bool passes = true;
            if (IsA(component, VO2ROD_CLASS(VuruzEngine_CanvasGroup)))
            {
                // Once a group has asked to ignore its parent groups, later groups are skipped
                // while other kinds of filter are still asked. The group that sets the flag is
                // itself asked first: if a panel's group ignores parents, that group can refuse
                // the point, but a group on the panel's parent cannot.
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups =
                    CanvasGroup_get_ignoreParentGroups(reinterpret_cast<VuruzEngine_CanvasGroup*>(component));
                passes = ICanvasRaycastFilter_IsRaycastLocationValid(component, sp, eventCamera);
            }
            else
                passes = ICanvasRaycastFilter_IsRaycastLocationValid(component, sp, eventCamera);
            valid = passes;
        }
        // The walk ends by making t null, either at the root or after the object that carries an
        // override-sorting canvas.
        t = continueTraversal ? Transform_get_parent(t) : nullptr;
    }
    PooledList<ScriptingObject*>::Release(components);
    return valid;
}

void Graphic_CrossFadeColor(VuruzEngine_UI_Graphic* self, VuruzEngine_Color targetColor, float duration,
                            bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(self);
    // With neither RGB nor alpha selected there is nothing to fade, which also means that one of
    // the two is set when the tween mode is chosen below.
    if (UIComponentLookup_IsNull(renderer) || (!useRGB && !useAlpha))
        return;
    const VuruzEngine_Color current = CanvasRenderer_GetColor(renderer);
    // The renderer already shows the target, but a tween still running could move it away again,
    // so that tween is stopped.
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
    {
        TweenRunner_StopTween(self->m_ColorTweenRunner);
        return;
    }
    ColorTween tween{};
    tween.m_Duration = duration;
    tween.m_StartColor = CanvasRenderer_GetColor(renderer);
    tween.m_TargetColor = targetColor;
    // The tween is bound to the renderer's own SetColor. Fading therefore changes the renderer's
    // colour and leaves m_Color and the vertices alone, so no rebuild is queued.
    ColorTween_AddOnChangedCallback(
        tween, reinterpret_cast<VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>*>(ManagedDelegate::Create(
                   EventCallbackRecords<VuruzEngine_Color>::Class(), Object(renderer),
                   scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_CanvasRenderer), "SetColor", 1))));
    tween.m_IgnoreTimeScale = ignoreTimeScale;
    // Both flags give All, useRGB alone gives RGB, and useAlpha alone gives Alpha.
    tween.m_TweenMode = useRGB && useAlpha ? kColorTweenAll : (useRGB ? kColorTweenRGB : kColorTweenAlpha);
    TweenRunner_StartTween(self->m_ColorTweenRunner, tween);
}

void Graphic_CrossFadeAlpha(VuruzEngine_UI_Graphic* self, float alpha, float duration, bool ignoreTimeScale)
{
    // The zeros for RGB only fill the colour argument; with useRGB false the tween runs in alpha
    // mode.
    Graphic_CrossFadeColor(self, VuruzEngine_Color{0.0f, 0.0f, 0.0f, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic_RegisterDirtyVerticesCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action)
{
    self->m_OnDirtyVertsCallback = ManagedDelegate::Combine(self->m_OnDirtyVertsCallback, action);
}

void Graphic_UnregisterDirtyVerticesCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action)
{
    self->m_OnDirtyVertsCallback = ManagedDelegate::Remove(self->m_OnDirtyVertsCallback, action);
}

// Returns the one mesh that graphics build into, making it on first use or when the kept one tests
// as null. Its contents last only until the next graphic is built, so it is no place to keep
// geometry.
VuruzEngine_Mesh* Graphic_get_workerMesh()
{
    VuruzEngine_UI_Graphic_StaticFields* statics = Statics();
    if (UIComponentLookup_IsNull(statics->s_Mesh))
    {
        auto* mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(mesh);
        EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(mesh), scripting_string_new("Shared UI Mesh"));
        // The name and flags are set before the mesh is stored in the static, so other callers get
        // it fully set up.
        EngineObject_set_hideFlags(reinterpret_cast<VuruzEngine_Object*>(mesh), kWorkerMeshHideFlags);
        statics->s_Mesh = mesh;
    }
    return statics->s_Mesh;
}

void Graphic_OnEnable(VuruzEngine_UI_Graphic* self)
{
    // The canvas is found first because the registration on the next line reads m_Canvas directly.
    CacheCanvas(self);
    GraphicRegistry_RegisterGraphicForCanvas(self->m_Canvas, self);
    VuruzEngine_UI_Graphic_StaticFields* statics = Statics();
    // Filled before the graphic is marked dirty, so the texture is there when the material update
    // asks for get_mainTexture.
    if (UIComponentLookup_IsNull(statics->s_WhiteTexture))
        statics->s_WhiteTexture = reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture());
    Virtual(self, &Graphic_SetAllDirty)(self);
}

void Graphic_OnDisable(VuruzEngine_UI_Graphic* self)
{
    // Taken off the canvas's list and out of the rebuild queues before the renderer is cleared, so
    // the graphic does not stay queued after it has been emptied.
    GraphicRegistry_UnregisterGraphicForCanvas(Graphic_get_canvas(self), self);
    CanvasUpdateRegistry_UnregisterForRebuild(Object(self));
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(self);
    // The renderer keeps drawing what it was last given, so it has to be cleared; it may already
    // be gone when the object is being torn down.
    if (!UIComponentLookup_IsNull(renderer))
        CanvasRenderer_Clear(renderer);
    // Called directly because SetLayoutDirty ignores an inactive graphic, yet the surrounding
    // layout still has to close the gap.
    LayoutRebuilder_MarkLayoutForRebuild(Graphic_get_rectTransform(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Graphic, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Graphic",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    // Material, colour and raycast target are the serialized state. The fields marked
    // NotSerialized hold cached components, dirty flags, listeners and settings that are set up
    // again at run time.
    VO2ROD_FIELD(m_Material, "VuruzEngine.Material", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Color, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_RaycastTarget, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_RectTransform, "VuruzEngine.RectTransform", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_CanvasRenderer, "VuruzEngine.CanvasRenderer", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_Canvas, "VuruzEngine.Canvas", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_VertsDirty, "System.Boolean", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_MaterialDirty, "System.Boolean", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_OnDirtyLayoutCallback, "System.Action", kFieldAttrFamily | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_OnDirtyVertsCallback, "System.Action", kFieldAttrFamily | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_OnDirtyMaterialCallback, "System.Action", kFieldAttrFamily | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_ColorTweenRunner, "VuruzEngine.UI.CoroutineTween.TweenRunner`1<VuruzEngine.UI.CoroutineTween.ColorTween>",
                 kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(useLegacyMeshGeneration, "System.Boolean", kFieldAttrPrivate | kFieldAttrNotSerialized);
    typedef VuruzEngine_UI_Graphic_StaticFields Statics;
    const uint32_t staticField = kFieldAttrFamily | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_DefaultUI, "VuruzEngine.Material", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_WhiteTexture, "VuruzEngine.Texture2D", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_Mesh, "VuruzEngine.Mesh", staticField);
    VO2ROD_STATIC_FIELD(Statics, s_VertexHelper, "VuruzEngine.UI.VertexHelper", kFieldAttrPrivate | kFieldAttrStatic);
    // This is the function that Statics() triggers through class initialisation.
    builder.ClassConstructor(&Graphic_cctor);
    const uint32_t pub = kMethodAttrPublic;
    // Members called through Virtual are registered with the virtual flag, from here or from
    // message below; without an entry, Virtual would call the base function and skip overrides.
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // The engine messages and the update and populate steps are open to subclasses but not to
    // other callers.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Graphic_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnEnable", Graphic_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Graphic_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", Graphic_OnRectTransformDimensionsChange, "System.Void", "", message);
    VO2ROD_METHOD("OnBeforeTransformParentChanged", Graphic_OnBeforeTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", Graphic_OnTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", Graphic_OnDidApplyAnimationProperties, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", Graphic_OnCanvasHierarchyChanged, "System.Void", "", message);
    VO2ROD_METHOD("get_color", Graphic_get_color, "VuruzEngine.Color", "", virtProp);
    VO2ROD_METHOD("set_color", Graphic_set_color, "System.Void", "VuruzEngine.Color", virtProp);
    VO2ROD_METHOD("get_raycastTarget", Graphic_get_raycastTarget, "System.Boolean", "", virtProp);
    VO2ROD_METHOD("set_raycastTarget", Graphic_set_raycastTarget, "System.Void", "System.Boolean", virtProp);
    VO2ROD_METHOD("SetAllDirty", Graphic_SetAllDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", Graphic_SetLayoutDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetVerticesDirty", Graphic_SetVerticesDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetMaterialDirty", Graphic_SetMaterialDirty, "System.Void", "", virt);
    VO2ROD_METHOD("get_defaultMaterial", Graphic_get_defaultMaterial, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("get_material", Graphic_get_material, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("set_material", Graphic_set_material, "System.Void", "VuruzEngine.Material", virtProp);
    VO2ROD_METHOD("get_materialForRendering", Graphic_get_materialForRendering, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("get_mainTexture", Graphic_get_mainTexture, "VuruzEngine.Texture", "", virtProp);
    VO2ROD_METHOD("OnCullingChanged", Graphic_OnCullingChanged, "System.Void", "", virt);
    VO2ROD_METHOD("Rebuild", Graphic_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("LayoutComplete", Graphic_LayoutComplete, "System.Void", "", virt);
    VO2ROD_METHOD("GraphicUpdateComplete", Graphic_GraphicUpdateComplete, "System.Void", "", virt);
    VO2ROD_METHOD("UpdateMaterial", Graphic_UpdateMaterial, "System.Void", "", message);
    VO2ROD_METHOD("UpdateGeometry", Graphic_UpdateGeometry, "System.Void", "", message);
    // The two entries share a managed name and differ in parameter type, so each must keep its own
    // wrapper; swapping them would call a function with the wrong argument.
    VO2ROD_METHOD("OnPopulateMesh", PopulateMesh, "System.Void", "VuruzEngine.Mesh", message);
    VO2ROD_METHOD("OnPopulateMesh", PopulateHelper, "System.Void", "VuruzEngine.UI.VertexHelper", message);
    VO2ROD_METHOD("SetNativeSize", Graphic_SetNativeSize, "System.Void", "", virt);
    VO2ROD_METHOD("Raycast", Graphic_Raycast, "System.Boolean", "VuruzEngine.Vector2,VuruzEngine.Camera", virt);
    // The four-argument form is registered under its wrapper, and the five-argument form under the
    // function that does the work.
    VO2ROD_METHOD("CrossFadeColor", CrossFadeColor4, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean", virt);
    VO2ROD_METHOD("CrossFadeColor", Graphic_CrossFadeColor, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean,System.Boolean", virt);
    VO2ROD_METHOD("CrossFadeAlpha", Graphic_CrossFadeAlpha, "System.Void", "System.Single,System.Single,System.Boolean",
                  virt);
    // Virtual and final together let the method fill an interface slot while keeping subclasses
    // from overriding it.
    VO2ROD_METHOD("get_transform", Graphic_get_transform, "VuruzEngine.Transform", "", virtProp | kMethodAttrFinal);
    VO2ROD_METHOD("IsDestroyed", Graphic_IsDestroyed, "System.Boolean", "", virt);
    VO2ROD_METHOD("get_defaultGraphicMaterial", Graphic_get_defaultGraphicMaterial, "VuruzEngine.Material", "",
                  prop | kMethodAttrStatic);
    // The entries with prop are not virtual, which is why the code above calls these getters
    // directly.
    VO2ROD_METHOD("get_depth", Graphic_get_depth, "System.Int32", "", prop);
    VO2ROD_METHOD("get_rectTransform", Graphic_get_rectTransform, "VuruzEngine.RectTransform", "", prop);
    VO2ROD_METHOD("get_canvasRenderer", Graphic_get_canvasRenderer, "VuruzEngine.CanvasRenderer", "", prop);
    VO2ROD_METHOD("get_canvas", Graphic_get_canvas, "VuruzEngine.Canvas", "", prop);
    VO2ROD_METHOD("get_useLegacyMeshGeneration", Graphic_get_useLegacyMeshGeneration, "System.Boolean", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_useLegacyMeshGeneration", Graphic_set_useLegacyMeshGeneration, "System.Void", "System.Boolean",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetPixelAdjustedRect", Graphic_GetPixelAdjustedRect, "VuruzEngine.Rect", "", pub);
    VO2ROD_METHOD("PixelAdjustPoint", Graphic_PixelAdjustPoint, "VuruzEngine.Vector2", "VuruzEngine.Vector2", pub);
    VO2ROD_METHOD("RegisterDirtyLayoutCallback", Graphic_RegisterDirtyLayoutCallback, "System.Void", "System.Action", pub);
    VO2ROD_METHOD("UnregisterDirtyLayoutCallback", Graphic_UnregisterDirtyLayoutCallback, "System.Void", "System.Action",
                  pub);
    VO2ROD_METHOD("RegisterDirtyVerticesCallback", Graphic_RegisterDirtyVerticesCallback, "System.Void", "System.Action",
                  pub);
    VO2ROD_METHOD("UnregisterDirtyVerticesCallback", Graphic_UnregisterDirtyVerticesCallback, "System.Void",
                  "System.Action", pub);
    VO2ROD_METHOD("RegisterDirtyMaterialCallback", Graphic_RegisterDirtyMaterialCallback, "System.Void", "System.Action",
                  pub);
    VO2ROD_METHOD("UnregisterDirtyMaterialCallback", Graphic_UnregisterDirtyMaterialCallback, "System.Void",
                  "System.Action", pub);
    VO2ROD_METHOD("get_workerMesh", Graphic_get_workerMesh, "VuruzEngine.Mesh", "", prop | kMethodAttrStatic);
VO2ROD_CLASS_END()
