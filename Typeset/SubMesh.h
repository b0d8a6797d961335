#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/MaterialReference.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Mesh.h"

struct Typeset_Typeset;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;
struct VuruzEngine_MeshFilter;
struct VuruzEngine_Renderer;

// Typeset.TYP_SubMesh: the child object that draws one extra material of a world-space text. The
// parent writes its vertex buffers; the child only keeps its mesh and material in step and sends
// every change back to the parent. Main thread only.
struct Typeset_TYP_SubMesh
{
    VuruzEngine_MonoBehaviour base;
    Typeset_TYP_FontAsset* m_fontAsset;
    Typeset_TYP_SpriteAsset* m_spriteAsset;
    VuruzEngine_Material* m_material;
    VuruzEngine_Material* m_sharedMaterial;
    VuruzEngine_Material* m_fallbackMaterial; // one use held from the material manager
    VuruzEngine_Material* m_fallbackSourceMaterial;
    bool m_isDefaultMaterial;
    float m_padding;
    VuruzEngine_Renderer* m_renderer;
    VuruzEngine_MeshFilter* m_meshFilter;
    VuruzEngine_Mesh* m_mesh;
    Typeset_Typeset* m_TextComponent;
    bool m_isRegisteredForEvents;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SubMesh);
VO2ROD_MANAGED_TYPE(Typeset_TYP_SubMesh*, "Typeset.TYP_SubMesh", Typeset_TYP_SubMesh);

// A child under the text, with its own mesh renderer and mesh filter, drawing the reference's
// material and sorted like the text's renderer at the time it is made.
Typeset_TYP_SubMesh* TYP_SubMesh_AddSubTextObject(Typeset_Typeset* textComponent,
                                                  Typeset_MaterialReference materialReference);
VuruzEngine_Mesh* TYP_SubMesh_get_mesh(Typeset_TYP_SubMesh* self);
VuruzEngine_Renderer* TYP_SubMesh_get_renderer(Typeset_TYP_SubMesh* self);
VuruzEngine_MeshFilter* TYP_SubMesh_get_meshFilter(Typeset_TYP_SubMesh* self);
VuruzEngine_Material* TYP_SubMesh_get_material(Typeset_TYP_SubMesh* self);
void TYP_SubMesh_set_material(Typeset_TYP_SubMesh* self, VuruzEngine_Material* value);
void TYP_SubMesh_SetSharedMaterial(Typeset_TYP_SubMesh* self, VuruzEngine_Material* material);
// Swaps the held use: the previous fallback's use goes back, one of the new one is taken.
void TYP_SubMesh_set_fallbackMaterial(Typeset_TYP_SubMesh* self, VuruzEngine_Material* value);
VuruzEngine_Material* TYP_SubMesh_GetMaterial(Typeset_TYP_SubMesh* self, VuruzEngine_Material* material);
VuruzEngine_Material* TYP_SubMesh_GetSharedMaterial(Typeset_TYP_SubMesh* self);
float TYP_SubMesh_GetPaddingForMaterial(Typeset_TYP_SubMesh* self);
void TYP_SubMesh_UpdateMeshPadding(Typeset_TYP_SubMesh* self, bool isExtraPadding, bool isUsingBold);
void TYP_SubMesh_UpdateMaterial(Typeset_TYP_SubMesh* self);
// Any change on a child regenerates the whole parent text.
void TYP_SubMesh_SetVerticesDirty(Typeset_TYP_SubMesh* self);
void TYP_SubMesh_SetMaterialDirty(Typeset_TYP_SubMesh* self);
void TYP_SubMesh_DestroySelf(Typeset_TYP_SubMesh* self);
