#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Material.h"

// Typeset.TYP_MaterialManager: the materials the text components derive from their font materials,
// shared by use count. Stencil copies are one per (base material, stencil id); fallback copies one
// per (source material, fallback atlas), and are destroyed only at the next camera pre-render or
// canvas will-render event, so a text that drops and takes one again within a frame keeps it.
// Main thread only.
struct Typeset_TYP_MaterialManager_StencilMaterial
{
    ScriptingObject header;
    VuruzEngine_Material* baseMaterial;
    VuruzEngine_Material* stencilMaterial;
    int32_t useCount;
    int32_t stencilId;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_MaterialManager_StencilMaterial);
VO2ROD_MANAGED_TYPE(Typeset_TYP_MaterialManager_StencilMaterial*, "Typeset.TYP_MaterialManager/StencilMaterial",
                    Typeset_TYP_MaterialManager_StencilMaterial);

struct Typeset_TYP_MaterialManager_FallbackMaterial
{
    ScriptingObject header;
    int32_t sourceMaterialId;
    VuruzEngine_Material* sourceMaterial;
    int64_t fallbackKey;
    VuruzEngine_Material* fallbackMaterial;
    int32_t useCount; // creation is not a use
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_MaterialManager_FallbackMaterial);
VO2ROD_MANAGED_TYPE(Typeset_TYP_MaterialManager_FallbackMaterial*, "Typeset.TYP_MaterialManager/FallbackMaterial",
                    Typeset_TYP_MaterialManager_FallbackMaterial);

struct Typeset_TYP_MaterialManager
{
    ScriptingObject header;
};
struct Typeset_TYP_MaterialManager_StaticFields
{
    ManagedList<Typeset_TYP_MaterialManager_StencilMaterial*>* m_StencilMaterials;
    ManagedDictionary<int64_t, Typeset_TYP_MaterialManager_FallbackMaterial*>* m_FallbackMaterials;
    ManagedDictionary<int32_t, int64_t>* m_FallbackMaterialLookup; // fallback material id -> key
    ManagedList<Typeset_TYP_MaterialManager_FallbackMaterial*>* m_FallbackCleanupList;
    bool isFallbackListDirty;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_MaterialManager);

// A base without the stencil-reference property comes back itself, with a warning.
VuruzEngine_Material* TYP_MaterialManager_GetStencilMaterial(VuruzEngine_Material* baseMaterial, int32_t stencilID);
// Destroys the copy at its last use.
void TYP_MaterialManager_ReleaseStencilMaterial(VuruzEngine_Material* stencilMaterial);
VuruzEngine_Material* TYP_MaterialManager_GetBaseMaterial(VuruzEngine_Material* stencilMaterial);
VuruzEngine_Material* TYP_MaterialManager_SetStencilProperties(VuruzEngine_Material* material, int32_t stencilID);
void TYP_MaterialManager_RegisterStencilMaterial(VuruzEngine_Material* baseMaterial, VuruzEngine_Material* stencilMaterial,
                                                 int32_t stencilID);
// Forgets the record; destroys nothing.
void TYP_MaterialManager_RemoveStencilMaterial(VuruzEngine_Material* stencilMaterial);
void TYP_MaterialManager_ReleaseBaseMaterial(VuruzEngine_Material* baseMaterial);
void TYP_MaterialManager_ClearStencilMaterials();
// 2^n - 1 for n counted mask levels above the object up to its sorting canvas, at most 255.
int32_t TYP_MaterialManager_GetStencilId(VuruzEngine_GameObject* gameObject);
VuruzEngine_Transform* TYP_MaterialManager_FindStencilRoot(VuruzEngine_Transform* transform);
VuruzEngine_Material* TYP_MaterialManager_GetMaterialForRendering(VuruzEngine_UI_MaskableGraphic* graphic,
                                                                  VuruzEngine_Material* baseMaterial);

// A copy of the source with the target's atlas and its atlas values when both are distance-field
// materials, else a copy of the target; takes no reference.
VuruzEngine_Material* TYP_MaterialManager_GetFallbackMaterial(VuruzEngine_Material* sourceMaterial,
                                                              VuruzEngine_Material* targetMaterial);
void TYP_MaterialManager_AddFallbackMaterialReference(VuruzEngine_Material* fallbackMaterial);
void TYP_MaterialManager_RemoveFallbackMaterialReference(VuruzEngine_Material* fallbackMaterial);
void TYP_MaterialManager_ReleaseFallbackMaterial(VuruzEngine_Material* fallbackMaterial);
void TYP_MaterialManager_CleanupFallbackMaterials();
void TYP_MaterialManager_CopyMaterialPresetProperties(VuruzEngine_Material* source, VuruzEngine_Material* destination);

// Destroys every cached copy and empties both caches; the render handlers stay subscribed.
void TYP_MaterialManager_ResetForTests();
