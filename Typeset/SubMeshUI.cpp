/*
 * Draws the part of a canvas text that uses an extra material, as a maskable graphic whose
 * vertices come from the parent text. A new child is stretched over the parent's rect, tied to the
 * parent, and only then given its material. Material setters store the shared material with its
 * padding, then push material and texture to the canvas renderer at once. Vertex changes go up to
 * the parent instead. Stencil and fallback materials are uses held from the material manager,
 * given back on disable or destroy. The class block at the end binds these functions to the
 * managed type.
 */
#include "Typeset/SubMeshUI.h"
#include "Typeset/SubMeshChildObject.h"
#include "Typeset/SubMeshCommon.h"
#include "Typeset/ObjectChecks.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TypesetImage.h"
#include "Typeset/TypesetUI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_TYP_SubMeshUI SubMesh;
// Common reads and writes the child's fields by name, so m_sharedMaterial, m_padding,
// m_fallbackMaterial and the others it touches must keep their names in this struct too.
typedef TYP_SubMeshCommon<SubMesh> Common;

constexpr int32_t kMadeHideFlags = 61;
constexpr int32_t kStagePreRender = 3;
const char kObjectPrefix[] = "TYP UI SubObject [";
const char kNoGeometry[] = "A text sub-mesh keeps the geometry its parent text writes.";

VuruzEngine_Component* AsComponent(SubMesh* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

VuruzEngine_UI_Graphic* AsGraphic(SubMesh* self)
{
    return &self->base.base;
}

Typeset_TYP_Text* Parent(SubMesh* self)
{
    // The null test comes first because forming the address of base through a null m_TextComponent
    // would be undefined behaviour.
    return self->m_TextComponent != nullptr ? &self->m_TextComponent->base : nullptr;
}

bool IsActive(SubMesh* self)
{
    return UIBehaviour_CallIsActive(self);
}

// A child has no vertices of its own to rebuild, so the request becomes one on the parent: its
// properties are flagged as changed, then its geometry is marked dirty. An inactive child, or one
// not yet tied to a parent, asks for nothing.
void SetVerticesDirty(SubMesh* self)
{
    if (!IsActive(self) || self->m_TextComponent == nullptr)
        return;
    TYP_Text_set_havePropertiesChanged(Parent(self), true);
    TypesetUI_SetGeometryDirty(self->m_TextComponent);
}

// Pushes the material right away and also leaves m_materialDirty set, so the next pre-render
// Rebuild pushes it once more and clears the flag. There is no active check here, unlike in
// SetVerticesDirty, so an inactive child gets its renderer updated too.
void SetMaterialDirty(SubMesh* self)
{
    self->m_materialDirty = true;
    TYP_SubMeshUI_UpdateMaterial(self);
    if (AsGraphic(self)->m_OnDirtyMaterialCallback != nullptr)
    {
        // The invoke reports a managed exception through this variable instead of throwing. It is
        // raised again below so that the caller sees it; by then the material has already been
        // pushed.
        ScriptingObject* exception = nullptr;
        ManagedDelegate::Invoke(AsGraphic(self)->m_OnDirtyMaterialCallback, nullptr, &exception);
        if (exception != nullptr)
            scripting_raise_exception(exception);
    }
}

void Ctor(SubMesh* self)
{
    MaskableGraphic_ctor(&self->base);
}

void OnEnable(SubMesh* self)
{
    if (!self->m_isRegisteredForEvents)
        self->m_isRegisteredForEvents = true;
    // The child may have been moved under another mask while disabled, so the stored stencil value
    // is not relied on: the flag makes the next GetModifiedMaterial look it up again.
    self->base.m_ShouldRecalculateStencil = true;
    MaskableGraphic_RecalculateClipping(&self->base);
    MaskableGraphic_RecalculateMasking(&self->base);
}

// Leaves the rebuild queue first, then gives back the mask and fallback uses. Both fields are null
// by the time the base class's OnDisable runs, and a later OnDestroy finds nothing left to give
// back a second time.
void OnDisable(SubMesh* self)
{
    CanvasUpdateRegistry_UnregisterForRebuild(reinterpret_cast<ScriptingObject*>(self));
    if (self->base.m_MaskMaterial != nullptr)
    {
        TYP_MaterialManager_ReleaseStencilMaterial(self->base.m_MaskMaterial);
        self->base.m_MaskMaterial = nullptr;
    }
    TYP_SubMeshMaterials_ReleaseFallback(&self->m_fallbackMaterial);
    MaskableGraphic_OnDisable(&self->base);
}

void OnDestroy(SubMesh* self)
{
    // The mesh was created by this child in get_mesh, so the child has to destroy it; dropping the
    // managed reference alone would not free the engine's object.
    Common::DestroyMesh(self);
    // The use goes back; the reference stays.
    if (self->base.m_MaskMaterial != nullptr)
        TYP_MaterialManager_ReleaseStencilMaterial(self->base.m_MaskMaterial);
    Common::Release(self);
    MaskableGraphic_RecalculateClipping(&self->base);
}

void OnTransformParentChanged(SubMesh* self)
{
    if (!IsActive(self))
        return;
    // A new parent can mean a different mask depth and a different clipping rect, so both are
    // worked out again. An inactive child skips this because OnEnable does the same work.
    self->base.m_ShouldRecalculateStencil = true;
    MaskableGraphic_RecalculateClipping(&self->base);
    MaskableGraphic_RecalculateMasking(&self->base);
}

void Nothing(SubMesh*) {}

// Acts at the pre-render stage only. With the flag set, an update of 2 returns and leaves the flag
// alone; an update of 3 pushes the material and clears it, so another 3 does nothing until the
// material is marked dirty again.
void Rebuild(SubMesh* self, int32_t update)
{
    if (update != kStagePreRender || !self->m_materialDirty)
        return;
    TYP_SubMeshUI_UpdateMaterial(self);
    self->m_materialDirty = false;
}

// Takes the place of the base class's geometry step and only logs, so a call that arrives here
// cannot overwrite the vertices written by the parent.
void UpdateGeometry(SubMesh*)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(kNoGeometry)));
}

void Cull(SubMesh* self, VuruzEngine_Rect clipRect, bool validRect)
{
    // The parent's setting decides for its children as well: when the text ignores rect mask
    // culling, the child skips the base test and keeps its present cull state.
    Typeset_TYP_Text* text = Parent(self);
    if (text != nullptr && text->m_ignoreRectMaskCulling)
        return;
    MaskableGraphic_Cull(&self->base, clipRect, validRect);
}

void RecalculateMasking(SubMesh* self)
{
    self->base.m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
}

// Swaps the base material for a stencil version when the child sits under a mask. The stencil
// value is cached and looked up again only when m_ShouldRecalculateStencil is set. A value of 0
// returns baseMaterial itself; a value of 1 returns a stencil material, whose use is held in
// m_MaskMaterial.
VuruzEngine_Material* GetModifiedMaterial(SubMesh* self, VuruzEngine_Material* baseMaterial)
{
    if (self->base.m_ShouldRecalculateStencil)
    {
        self->base.m_StencilValue = TYP_MaterialManager_GetStencilId(
            reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self))));
        self->base.m_ShouldRecalculateStencil = false;
    }
    if (self->base.m_StencilValue <= 0)
        return baseMaterial;
    // The new use is taken before the old one goes back. If the manager returns the same material
    // for both, it therefore stays held throughout.
    VuruzEngine_Material* stencil = TYP_MaterialManager_GetStencilMaterial(baseMaterial, self->base.m_StencilValue);
    if (self->base.m_MaskMaterial != nullptr)
        TYP_MaterialManager_ReleaseStencilMaterial(self->base.m_MaskMaterial);
    self->base.m_MaskMaterial = stencil;
    return stencil;
}

VuruzEngine_Material* GetMaterialForRendering(SubMesh* self)
{
    return TYP_MaterialManager_GetMaterialForRendering(&self->base, self->m_sharedMaterial);
}

VuruzEngine_Texture* GetMainTexture(SubMesh* self)
{
    // A destroyed material (its font unloaded first) has no texture to give.
    return !IsNull(self->m_sharedMaterial) ? Material_get_mainTexture(self->m_sharedMaterial) : nullptr;
}

// Reading this property has effects: the first read replaces the shared material with the child's
// own instance. On a second read m_sharedMaterial already is m_material, so the ids match and no
// new copy is made, but the vertices and the material are still marked dirty.
VuruzEngine_Material* GetMaterialProperty(SubMesh* self)
{
    return TYP_SubMeshUI_GetMaterial(self, self->m_sharedMaterial);
}

void SetMaterialProperty(SubMesh* self, VuruzEngine_Material* value)
{
    // Compares ids so that setting the current material again costs no regeneration. With no
    // shared material yet, the value is taken without a comparison.
    if (self->m_sharedMaterial != nullptr && IdOf(value) == IdOf(self->m_sharedMaterial))
        return;
    self->m_material = value;
    Common::Share(self, value);
    SetVerticesDirty(self);
    SetMaterialDirty(self);
}

VuruzEngine_Material* GetSharedMaterialProperty(SubMesh* self)
{
    return self->m_sharedMaterial;
}

// Computes the padding afresh from the parent's current flags and returns it without storing it in
// m_padding.
float GetPaddingForMaterial(SubMesh* self)
{
    return Common::PaddingFor(self, self->m_sharedMaterial);
}
} // namespace

Typeset_TYP_SubMeshUI* TYP_SubMeshUI_AddSubTextObject(Typeset_TypesetUI* textComponent,
                                                      Typeset_MaterialReference materialReference)
{
    VuruzEngine_RectTransform* parentRect = TypesetUI_get_rectTransform(textComponent);
    VuruzEngine_GameObject* go = TYP_SubMeshChildObject_New(
        kObjectPrefix, materialReference.material, {VO2ROD_CLASS(VuruzEngine_RectTransform)},
        reinterpret_cast<VuruzEngine_Transform*>(parentRect), reinterpret_cast<VuruzEngine_Component*>(textComponent));
    auto* rect = reinterpret_cast<VuruzEngine_RectTransform*>(GameObject_get_transform(go));
    // Anchors at the parent's two corners with a zero size delta make the child's rect equal to
    // the parent's: under a 200 by 50 text the child is 200 by 50 and follows later resizes. The
    // pivot is copied as a value, so SetPivotDirty has to carry over later changes.
    RectTransform_set_anchorMin(rect, VuruzEngine_Vector2{0.0f, 0.0f});
    RectTransform_set_anchorMax(rect, VuruzEngine_Vector2{1.0f, 1.0f});
    RectTransform_set_sizeDelta(rect, VuruzEngine_Vector2{0.0f, 0.0f});
    RectTransform_set_pivot(rect, RectTransform_get_pivot(parentRect));

    auto* self = reinterpret_cast<SubMesh*>(GameObject_AddComponent(go, TypeOf(VO2ROD_CLASS(Typeset_TYP_SubMeshUI))));
    TYP_SubMeshUI_get_canvasRenderer(self);
    // The parent must be set before the material, because SetSharedMaterial computes the padding
    // from the parent's extra padding and bold flags. Without a parent both would count as false.
    Common::Adopt(self, textComponent, materialReference);
    self->m_materialReferenceIndex = materialReference.index;
    TYP_SubMeshUI_SetSharedMaterial(self, materialReference.material);
    return self;
}

VuruzEngine_Mesh* TYP_SubMeshUI_get_mesh(SubMesh* self)
{
    // The mesh is made on first use, and made again if the one held has been destroyed, so callers
    // should fetch it here instead of keeping the pointer.
    if (IsNull(self->m_mesh))
    {
        self->m_mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->m_mesh);
        EngineObject_set_hideFlags(AsObject(self->m_mesh), kMadeHideFlags);
    }
    return self->m_mesh;
}

VuruzEngine_CanvasRenderer* TYP_SubMeshUI_get_canvasRenderer(SubMesh* self)
{
    // Looks for a renderer on the object before adding one, and repeats the search if the cached
    // one has been destroyed.
    if (IsNull(self->m_canvasRenderer))
        self->m_canvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(
            FindOn(self, VO2ROD_CLASS(VuruzEngine_CanvasRenderer)));
    if (self->m_canvasRenderer == nullptr)
        self->m_canvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(GameObject_AddComponent(
            reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self))),
            TypeOf(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
    // The base graphic keeps its own renderer field. Writing it on each call keeps both fields on
    // the same renderer, including after a replacement.
    AsGraphic(self)->m_CanvasRenderer = self->m_canvasRenderer;
    return self->m_canvasRenderer;
}

void TYP_SubMeshUI_SetSharedMaterial(SubMesh* self, VuruzEngine_Material* material)
{
    Common::Share(self, material);
    // The base graphic has a material field too, which Share does not touch, so it is set here
    // before the push.
    AsGraphic(self)->m_Material = material;
    SetMaterialDirty(self);
}

void TYP_SubMeshUI_set_fallbackMaterial(SubMesh* self, VuruzEngine_Material* value)
{
    // The early return covers a value that is already held: no use changes hands and nothing is
    // pushed to the renderer.
    if (!Common::ShareFallback(self, value))
        return;
    AsGraphic(self)->m_Material = value;
    SetMaterialDirty(self);
}

// Makes the child draw with its own copy, so that edits to the result do not reach other users of
// the source material. The parent is asked to regenerate because the padding was computed again
// along with the material.
VuruzEngine_Material* TYP_SubMeshUI_GetMaterial(SubMesh* self, VuruzEngine_Material* material)
{
    Common::ShareInstanceOf(self, material);
    SetVerticesDirty(self);
    SetMaterialDirty(self);
    return self->m_sharedMaterial;
}

// Takes the flags from the caller instead of reading them from the parent, and only stores the
// result: neither vertices nor material are marked dirty.
void TYP_SubMeshUI_UpdateMeshPadding(SubMesh* self, bool isExtraPadding, bool isUsingBold)
{
    Common::UpdateMeshPadding(self, isExtraPadding, isUsingBold);
}

void TYP_SubMeshUI_UpdateMaterial(SubMesh* self)
{
    VuruzEngine_CanvasRenderer* renderer = TYP_SubMeshUI_get_canvasRenderer(self);
    // The slot count is set before slot 0 is filled, since the renderer accepts only indexes below
    // its count.
    CanvasRenderer_set_materialCount(renderer, 1);
    // The child's own material for rendering: the graphic's would ask for an instance of the material.
    CanvasRenderer_SetMaterial(renderer, GetMaterialForRendering(self), 0);
    CanvasRenderer_SetTexture(renderer, GetMainTexture(self));
}

void TYP_SubMeshUI_SetPivotDirty(SubMesh* self)
{
    if (!IsActive(self) || self->m_TextComponent == nullptr)
        return;
    auto* rect = reinterpret_cast<VuruzEngine_RectTransform*>(Component_get_transform(AsComponent(self)));
    RectTransform_set_pivot(rect, RectTransform_get_pivot(TypesetUI_get_rectTransform(self->m_TextComponent)));
}

// Describes the type to the runtime: fields first, then methods with their managed names and
// signatures. The virtual entries replace the base graphic's behaviour by name and signature, so a
// changed string would leave the inherited version in force.
VO2ROD_CLASS_BEGIN(Typeset_TYP_SubMeshUI, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SubMeshUI",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    // Stored fields are private but saved with the object through SerializeField. Hidden ones are
    // left out of the saved data and start empty after a load, which suits a mesh that get_mesh
    // can make again and uses that must be taken anew.
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_fontAsset, "Typeset.TYP_FontAsset", stored);
    // The call names no field: it applies to the one declared just before it, so each pair has to
    // stay together when fields are moved or added.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_spriteAsset, "Typeset.TYP_SpriteAsset", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_material, "VuruzEngine.Material", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_sharedMaterial, "VuruzEngine.Material", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_fallbackMaterial, "VuruzEngine.Material", hidden);
    VO2ROD_FIELD(m_fallbackSourceMaterial, "VuruzEngine.Material", hidden);
    VO2ROD_FIELD(m_isDefaultMaterial, "System.Boolean", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_padding, "System.Single", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_canvasRenderer, "VuruzEngine.CanvasRenderer", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_mesh, "VuruzEngine.Mesh", hidden);
    VO2ROD_FIELD(m_TextComponent, "Typeset.TypesetUI", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_isRegisteredForEvents, "System.Boolean", hidden);
    VO2ROD_FIELD(m_materialDirty, "System.Boolean", hidden);
    VO2ROD_FIELD(m_materialReferenceIndex, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // Engine messages and the two update steps are protected virtual in the managed type, while
    // the C++ code here calls its own functions directly.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("AddSubTextObject", TYP_SubMeshUI_AddSubTextObject, "Typeset.TYP_SubMeshUI",
                  "Typeset.TypesetUI,Typeset.MaterialReference", pub | kMethodAttrStatic);
    VO2ROD_METHOD("get_material", GetMaterialProperty, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("set_material", SetMaterialProperty, "System.Void", "VuruzEngine.Material", virtProp);
    VO2ROD_METHOD("get_sharedMaterial", GetSharedMaterialProperty, "VuruzEngine.Material", "", prop);
    VO2ROD_METHOD("set_sharedMaterial", TYP_SubMeshUI_SetSharedMaterial, "System.Void", "VuruzEngine.Material", prop);
    VO2ROD_METHOD("set_fallbackMaterial", TYP_SubMeshUI_set_fallbackMaterial, "System.Void", "VuruzEngine.Material",
                  prop);
    VO2ROD_METHOD("get_mesh", TYP_SubMeshUI_get_mesh, "VuruzEngine.Mesh", "", prop);
    VO2ROD_METHOD("get_canvasRenderer", TYP_SubMeshUI_get_canvasRenderer, "VuruzEngine.CanvasRenderer", "", virtProp);
    VO2ROD_METHOD("get_mainTexture", GetMainTexture, "VuruzEngine.Texture", "", virtProp);
    VO2ROD_METHOD("get_materialForRendering", GetMaterialForRendering, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("OnEnable", OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", OnDestroy, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", OnTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("GetMaterial", TYP_SubMeshUI_GetMaterial, "VuruzEngine.Material", "VuruzEngine.Material",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("GetPaddingForMaterial", GetPaddingForMaterial, "System.Single", "", pub);
    VO2ROD_METHOD("UpdateMeshPadding", TYP_SubMeshUI_UpdateMeshPadding, "System.Void", "System.Boolean,System.Boolean",
                  pub);
    // Requests to dirty everything or the layout end here without effect, so they reach neither
    // the parent text nor the renderer.
    VO2ROD_METHOD("SetAllDirty", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetVerticesDirty", SetVerticesDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetMaterialDirty", SetMaterialDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetPivotDirty", TYP_SubMeshUI_SetPivotDirty, "System.Void", "", pub);
    VO2ROD_METHOD("Rebuild", Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("UpdateGeometry", UpdateGeometry, "System.Void", "", message);
    VO2ROD_METHOD("UpdateMaterial", TYP_SubMeshUI_UpdateMaterial, "System.Void", "", message);
    VO2ROD_METHOD("Cull", Cull, "System.Void", "VuruzEngine.Rect,System.Boolean", virt);
    VO2ROD_METHOD("RecalculateMasking", RecalculateMasking, "System.Void", "", virt);
    VO2ROD_METHOD("GetModifiedMaterial", GetModifiedMaterial, "VuruzEngine.Material", "VuruzEngine.Material", virt);
VO2ROD_CLASS_END()
