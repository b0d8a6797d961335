/*
 * Runs a child object that draws part of a text with its own mesh, mesh filter and renderer.
 * TYP_SubMesh_AddSubTextObject creates the child, ties it to the text and gives it its material
 * and sorting. Material changes go first through the shared helper TYP_SubMeshCommon and then
 * through PushMaterial, which hands the renderer whatever m_sharedMaterial holds by then. Geometry
 * changes are reported upwards to the owning text, which does the rebuilding. The renderer, mesh
 * filter and mesh are obtained at first use, so code here asks the getters and not the fields.
 */
#include "Typeset/SubMesh.h"
#include "Typeset/SubMeshChildObject.h"
#include "Typeset/SubMeshCommon.h"
#include "Typeset/ObjectChecks.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TypesetImage.h"
#include "Typeset/TypesetText.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "VuruzEngine/CoreModule/MeshRenderer.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_TYP_SubMesh SubMesh;
// The material, padding and clean-up logic sits in this template; the functions here add the steps
// that concern the renderer and the mesh filter.
typedef TYP_SubMeshCommon<SubMesh> Common;

constexpr int32_t kMadeHideFlags = 61;
// An index for TYP_ShaderUtilities_ID, not a shader property ID in itself.
constexpr int32_t kClipRectProperty = 33;
const char kObjectPrefix[] = "TYP SubMesh [";

// The cast holds because the class derives from MonoBehaviour, which is itself a component.
VuruzEngine_Component* AsComponent(SubMesh* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

// Last step of a material change: it reads m_sharedMaterial, so running it before the field is
// updated would leave the old material on the renderer.
void PushMaterial(SubMesh* self)
{
    Renderer_set_sharedMaterial(TYP_SubMesh_get_renderer(self), self->m_sharedMaterial);
}

// Can run while the child is still being created, before it has a text or a material, so neither
// may be assumed here.
void OnEnable(SubMesh* self)
{
    if (!self->m_isRegisteredForEvents)
        self->m_isRegisteredForEvents = true;
    // Puts back the mesh that OnDisable took out of the filter, and makes one if there is none
    // yet.
    MeshFilter_set_sharedMesh(TYP_SubMesh_get_meshFilter(self), TYP_SubMesh_get_mesh(self));
    // A child starts unclipped.
    if (!IsNull(self->m_sharedMaterial))
        Material_SetVector(self->m_sharedMaterial, TYP_ShaderUtilities_ID(kClipRectProperty),
                           VuruzEngine_Vector4{-32767.0f, -32767.0f, 32767.0f, 32767.0f});
}

// Takes the mesh out of the filter but keeps it in m_mesh, so that enabling the child again needs
// no new mesh.
void OnDisable(SubMesh* self)
{
    MeshFilter_set_sharedMesh(TYP_SubMesh_get_meshFilter(self), nullptr);
    // Passed by address so that the helper can change the field as well as the material.
    TYP_SubMeshMaterials_ReleaseFallback(&self->m_fallbackMaterial);
}

// An engine mesh made from code does not go away with the object that shows it, so it is destroyed
// explicitly.
void OnDestroy(SubMesh* self)
{
    Common::DestroyMesh(self);
    Common::Release(self);
}

// Reads the field without side effects, unlike get_material, which may replace the material.
VuruzEngine_Material* GetSharedMaterialProperty(SubMesh* self)
{
    return self->m_sharedMaterial;
}

Typeset_TYP_FontAsset* GetFontAsset(SubMesh* self)
{
    return self->m_fontAsset;
}

// Only stores the reference; neither the material nor the mesh is updated.
void SetFontAsset(SubMesh* self, Typeset_TYP_FontAsset* value)
{
    self->m_fontAsset = value;
}

Typeset_TYP_SpriteAsset* GetSpriteAsset(SubMesh* self)
{
    return self->m_spriteAsset;
}

void SetSpriteAsset(SubMesh* self, Typeset_TYP_SpriteAsset* value)
{
    self->m_spriteAsset = value;
}

VuruzEngine_Material* GetFallbackMaterial(SubMesh* self)
{
    return self->m_fallbackMaterial;
}

VuruzEngine_Material* GetFallbackSourceMaterial(SubMesh* self)
{
    return self->m_fallbackSourceMaterial;
}

void SetFallbackSourceMaterial(SubMesh* self, VuruzEngine_Material* value)
{
    self->m_fallbackSourceMaterial = value;
}

bool GetIsDefaultMaterial(SubMesh* self)
{
    return self->m_isDefaultMaterial;
}

void SetIsDefaultMaterial(SubMesh* self, bool value)
{
    self->m_isDefaultMaterial = value;
}

float GetPadding(SubMesh* self)
{
    return self->m_padding;
}

// Stores the number without marking the vertices dirty, so geometry already built does not change
// by this call.
void SetPadding(SubMesh* self, float value)
{
    self->m_padding = value;
}

// Changes the field only; the mesh filter receives the new mesh at the next OnEnable. After a null
// is stored, the next TYP_SubMesh_get_mesh makes a fresh mesh and puts it in the filter.
void SetMesh(SubMesh* self, VuruzEngine_Mesh* value)
{
    self->m_mesh = value;
}

Typeset_Typeset* GetTextComponent(SubMesh* self)
{
    return self->m_TextComponent;
}
} // namespace

// Builds a complete child for one material reference. The order matters: the components must exist
// before they are fetched, and the text and material reference are adopted before the material
// goes to the renderer.
Typeset_TYP_SubMesh* TYP_SubMesh_AddSubTextObject(Typeset_Typeset* textComponent,
                                                  Typeset_MaterialReference materialReference)
{
    // The child's class needs a mesh renderer and a mesh filter, so they come first.
    VuruzEngine_GameObject* go = TYP_SubMeshChildObject_New(
        kObjectPrefix, materialReference.material,
        {VO2ROD_CLASS(VuruzEngine_MeshRenderer), VO2ROD_CLASS(VuruzEngine_MeshFilter), VO2ROD_CLASS(Typeset_TYP_SubMesh)},
        Typeset_get_transform(textComponent), reinterpret_cast<VuruzEngine_Component*>(textComponent));
    // The component was created together with the object, as the last class in the list above, so
    // it is fetched here and not added.
    auto* self = reinterpret_cast<SubMesh*>(GameObject_GetComponent(go, TypeOf(VO2ROD_CLASS(Typeset_TYP_SubMesh))));
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(go));
    // Zero offset, no rotation and unit scale make the child's local space equal to the parent's.
    // A vertex at (1, 0, 0) then lands on the same world point whether it is in the text's mesh or
    // in the child's.
    Transform_set_localPosition(transform, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    Transform_set_localRotation(transform, Quaternion_get_identity());
    Transform_set_localScale(transform, VuruzEngine_Vector3{1.0f, 1.0f, 1.0f});

    // Called for its side effect of filling m_meshFilter; the result is not needed.
    TYP_SubMesh_get_meshFilter(self);
    Common::Adopt(self, textComponent, materialReference);
    TYP_SubMesh_SetSharedMaterial(self, materialReference.material);

    VuruzEngine_Renderer* renderer = TYP_SubMesh_get_renderer(self);
    // Sorting layer and order are copied once. A later change on the text has to be passed on to
    // the child's renderer separately.
    Renderer_set_sortingLayerID(renderer, Typeset_get_sortingLayerID(textComponent));
    Renderer_set_sortingOrder(renderer, Typeset_get_sortingOrder(textComponent));
    return self;
}

// Makes the mesh on demand, and again if the earlier one is gone. Callers can therefore rely on a
// mesh being there, but a call may also change what the filter shows.
VuruzEngine_Mesh* TYP_SubMesh_get_mesh(SubMesh* self)
{
    if (IsNull(self->m_mesh))
    {
        self->m_mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(self->m_mesh);
        EngineObject_set_hideFlags(AsObject(self->m_mesh), kMadeHideFlags);
        // The new mesh goes straight to the filter, so one made outside OnEnable is shown too.
        MeshFilter_set_mesh(TYP_SubMesh_get_meshFilter(self), self->m_mesh);
    }
    return self->m_mesh;
}

// Asks for the base renderer class, which also matches the mesh renderer the child is created
// with. The result is cached; if none is found, the next call looks again.
VuruzEngine_Renderer* TYP_SubMesh_get_renderer(SubMesh* self)
{
    if (IsNull(self->m_renderer))
        self->m_renderer = reinterpret_cast<VuruzEngine_Renderer*>(
            Component_GetComponent(AsComponent(self), TypeOf(VO2ROD_CLASS(VuruzEngine_Renderer))));
    return self->m_renderer;
}

// Cached like the renderer, and looked up again if the cached filter is null.
VuruzEngine_MeshFilter* TYP_SubMesh_get_meshFilter(SubMesh* self)
{
    if (IsNull(self->m_meshFilter))
        self->m_meshFilter = reinterpret_cast<VuruzEngine_MeshFilter*>(
            Component_GetComponent(AsComponent(self), TypeOf(VO2ROD_CLASS(VuruzEngine_MeshFilter))));
    return self->m_meshFilter;
}

// More than a plain read: it goes through TYP_SubMesh_GetMaterial, which can swap m_sharedMaterial
// for an instance and marks the text for a rebuild. Code that only wants to look should use the
// shared material.
VuruzEngine_Material* TYP_SubMesh_get_material(SubMesh* self)
{
    return TYP_SubMesh_GetMaterial(self, self->m_sharedMaterial);
}

void TYP_SubMesh_set_material(SubMesh* self, VuruzEngine_Material* value)
{
    // Compared by instance ID, so assigning the material already in use costs nothing and triggers
    // no rebuild.
    if (IdOf(value) == IdOf(self->m_sharedMaterial))
        return;
    // Recorded as the child's own material as well as the shared one;
    // TYP_SubMesh_SetSharedMaterial does not write this field itself.
    self->m_material = value;
    Common::Share(self, value);
    TYP_SubMesh_SetVerticesDirty(self);
    PushMaterial(self);
}

// Has no test for an unchanged material and does not mark the vertices dirty, so a caller whose
// new material needs different geometry must call TYP_SubMesh_SetVerticesDirty as well.
void TYP_SubMesh_SetSharedMaterial(SubMesh* self, VuruzEngine_Material* material)
{
    Common::Share(self, material);
    PushMaterial(self);
}

void TYP_SubMesh_set_fallbackMaterial(SubMesh* self, VuruzEngine_Material* value)
{
    // The helper reports whether the shared material has to be pushed; on false the renderer is
    // left alone.
    if (Common::ShareFallback(self, value))
        PushMaterial(self);
}

// Returns m_sharedMaterial as the helper left it, which need not be the material passed in. Each
// call marks the vertices dirty and updates the renderer.
VuruzEngine_Material* TYP_SubMesh_GetMaterial(SubMesh* self, VuruzEngine_Material* material)
{
    TYP_SubMesh_get_renderer(self);
    Common::ShareInstanceOf(self, material);
    TYP_SubMesh_SetVerticesDirty(self);
    PushMaterial(self);
    return self->m_sharedMaterial;
}

// Asks the renderer and not the field, so the two can differ if something else has set the
// renderer's material.
VuruzEngine_Material* TYP_SubMesh_GetSharedMaterial(SubMesh* self)
{
    return Renderer_get_sharedMaterial(TYP_SubMesh_get_renderer(self));
}

// Computed for the current shared material, so call it after a material change and not before.
float TYP_SubMesh_GetPaddingForMaterial(SubMesh* self)
{
    return Common::PaddingFor(self, self->m_sharedMaterial);
}

void TYP_SubMesh_UpdateMeshPadding(SubMesh* self, bool isExtraPadding, bool isUsingBold)
{
    Common::UpdateMeshPadding(self, isExtraPadding, isUsingBold);
}

// Takes effect at once; nothing is queued for a later rebuild.
void TYP_SubMesh_UpdateMaterial(SubMesh* self)
{
    PushMaterial(self);
}

void TYP_SubMesh_SetVerticesDirty(SubMesh* self)
{
    // A disabled child does not trigger a rebuild of its text. This is the component's own switch,
    // not the active state of its game object.
    if (!Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self)))
        return;
    // There is no text to notify until AddSubTextObject has tied the child to one.
    if (self->m_TextComponent == nullptr)
        return;
    // Set before the text is marked dirty, so that the rebuild finds its properties flagged as
    // changed.
    TYP_Text_set_havePropertiesChanged(&self->m_TextComponent->base, true);
    Typeset_SetVerticesDirty(self->m_TextComponent);
}

// Despite the name there is no delay: the material is pushed to the renderer immediately.
void TYP_SubMesh_SetMaterialDirty(SubMesh* self)
{
    TYP_SubMesh_UpdateMaterial(self);
}

// Destroys the whole child object, so the renderer and mesh filter go with this component. With a
// delay of 0 the engine still removes it only at the end of the current frame, and references stay
// usable until then.
void TYP_SubMesh_DestroySelf(SubMesh* self)
{
    EngineObject_Destroy(AsObject(Component_get_gameObject(AsComponent(self))), 0.0f);
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_SubMesh, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SubMesh",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    // Two kinds of private field: those marked stored are saved through the SerializeField
    // attribute that follows them, while the hidden ones are left out and start empty after
    // loading.
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_fontAsset, "Typeset.TYP_FontAsset", stored);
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
    VO2ROD_FIELD(m_renderer, "VuruzEngine.Renderer", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_meshFilter, "VuruzEngine.MeshFilter", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Not saved, so a loaded child has no mesh and gets a new one when OnEnable asks for it.
    VO2ROD_FIELD(m_mesh, "VuruzEngine.Mesh", hidden);
    VO2ROD_FIELD(m_TextComponent, "Typeset.Typeset", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_isRegisteredForEvents, "System.Boolean", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // The engine finds these messages by name even though they are private, so OnEnable, OnDisable
    // and OnDestroy must keep their exact spelling below.
    const uint32_t message = kMethodAttrPrivate;
    VO2ROD_METHOD("AddSubTextObject", TYP_SubMesh_AddSubTextObject, "Typeset.TYP_SubMesh",
                  "Typeset.Typeset,Typeset.MaterialReference", pub | kMethodAttrStatic);
    VO2ROD_METHOD("get_fontAsset", GetFontAsset, "Typeset.TYP_FontAsset", "", prop);
    VO2ROD_METHOD("set_fontAsset", SetFontAsset, "System.Void", "Typeset.TYP_FontAsset", prop);
    VO2ROD_METHOD("get_spriteAsset", GetSpriteAsset, "Typeset.TYP_SpriteAsset", "", prop);
    VO2ROD_METHOD("set_spriteAsset", SetSpriteAsset, "System.Void", "Typeset.TYP_SpriteAsset", prop);
    VO2ROD_METHOD("get_material", TYP_SubMesh_get_material, "VuruzEngine.Material", "", prop);
    VO2ROD_METHOD("set_material", TYP_SubMesh_set_material, "System.Void", "VuruzEngine.Material", prop);
    // The getter reads the field while the setter below also updates the renderer, so managed code
    // should change the shared material through this property.
    VO2ROD_METHOD("get_sharedMaterial", GetSharedMaterialProperty, "VuruzEngine.Material", "", prop);
    VO2ROD_METHOD("set_sharedMaterial", TYP_SubMesh_SetSharedMaterial, "System.Void", "VuruzEngine.Material", prop);
    VO2ROD_METHOD("get_fallbackMaterial", GetFallbackMaterial, "VuruzEngine.Material", "", prop);
    VO2ROD_METHOD("set_fallbackMaterial", TYP_SubMesh_set_fallbackMaterial, "System.Void", "VuruzEngine.Material",
                  prop);
    VO2ROD_METHOD("get_fallbackSourceMaterial", GetFallbackSourceMaterial, "VuruzEngine.Material", "", prop);
    VO2ROD_METHOD("set_fallbackSourceMaterial", SetFallbackSourceMaterial, "System.Void", "VuruzEngine.Material",
                  prop);
    VO2ROD_METHOD("get_isDefaultMaterial", GetIsDefaultMaterial, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_isDefaultMaterial", SetIsDefaultMaterial, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_padding", GetPadding, "System.Single", "", prop);
    VO2ROD_METHOD("set_padding", SetPadding, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_renderer", TYP_SubMesh_get_renderer, "VuruzEngine.Renderer", "", prop);
    VO2ROD_METHOD("get_meshFilter", TYP_SubMesh_get_meshFilter, "VuruzEngine.MeshFilter", "", prop);
    VO2ROD_METHOD("get_mesh", TYP_SubMesh_get_mesh, "VuruzEngine.Mesh", "", prop);
    VO2ROD_METHOD("set_mesh", SetMesh, "System.Void", "VuruzEngine.Mesh", prop);
    // No setter is registered: the text is assigned when the child is created.
    VO2ROD_METHOD("get_textComponent", GetTextComponent, "Typeset.Typeset", "", prop);
    VO2ROD_METHOD("OnEnable", OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", OnDestroy, "System.Void", "", message);
    VO2ROD_METHOD("DestroySelf", TYP_SubMesh_DestroySelf, "System.Void", "", pub);
    VO2ROD_METHOD("GetMaterial", TYP_SubMesh_GetMaterial, "VuruzEngine.Material", "VuruzEngine.Material",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("GetSharedMaterial", TYP_SubMesh_GetSharedMaterial, "VuruzEngine.Material", "", kMethodAttrPrivate);
    VO2ROD_METHOD("GetPaddingForMaterial", TYP_SubMesh_GetPaddingForMaterial, "System.Single", "", pub);
    VO2ROD_METHOD("UpdateMeshPadding", TYP_SubMesh_UpdateMeshPadding, "System.Void", "System.Boolean,System.Boolean",
                  pub);
    VO2ROD_METHOD("SetVerticesDirty", TYP_SubMesh_SetVerticesDirty, "System.Void", "", pub);
    VO2ROD_METHOD("SetMaterialDirty", TYP_SubMesh_SetMaterialDirty, "System.Void", "", pub);
    // Registered as protected, so outside managed code reaches it through the public
    // SetMaterialDirty.
    VO2ROD_METHOD("UpdateMaterial", TYP_SubMesh_UpdateMaterial, "System.Void", "", kMethodAttrFamily);
VO2ROD_CLASS_END()
