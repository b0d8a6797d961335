#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Vector4.h"

struct Typeset_TYP_SubMesh;
struct VuruzEngine_MeshFilter;
struct VuruzEngine_Renderer;
struct VuruzEngine_RectTransform;
struct VuruzEngine_Transform;

constexpr const char kTypesetMenuPath[] = "Mesh/Typeset - Text";

// Typeset.Typeset: the text that lives in the scene. The base's pipeline lays it out; this component
// ties the result to the game object: the mesh renderer and filter draw material 0, one TYP_SubMesh
// child draws every further material. Regenerated at most once a frame, by the pre-cull queue.
// Main thread only.
struct Typeset_Typeset
{
    Typeset_TYP_Text base;
    VuruzEngine_Renderer* m_renderer;
    VuruzEngine_MeshFilter* m_meshFilter;
    ScriptingArray* m_subMeshObjects;       // TYP_SubMesh[]: slot i draws material i, slot 0 unused
    ScriptingArray* m_RectTransformCorners; // Vector3[4]
    float m_previousLossyScaleY;            // the scale the distance-field values were written for
    int32_t m_initialCharacterCapacity;
    bool m_isMaskingEnabled;
    bool m_isMaskUpdateRequired;
    int32_t m_maskType;
    VuruzEngine_Matrix4x4 m_EnvMapMatrix;
    bool m_currentAutoSizeMode; // the auto-size flag, kept while the vertical layout pass turns it off
    bool m_isRegisteredForEvents;
    VuruzEngine_Transform* m_transform;
    VuruzEngine_RectTransform* m_rectTransform;
};
VO2ROD_DECLARE_CLASS(Typeset_Typeset);
VO2ROD_MANAGED_TYPE(Typeset_Typeset*, "Typeset.Typeset", Typeset_Typeset);

void Typeset_Awake(Typeset_Typeset* self);
void Typeset_OnEnable(Typeset_Typeset* self);
void Typeset_OnDisable(Typeset_Typeset* self);
void Typeset_OnDestroy(Typeset_Typeset* self);
// The per-frame check: a changed vertical scale rewrites the distance-field scale only.
void Typeset_LateUpdate(Typeset_Typeset* self);

VuruzEngine_Renderer* Typeset_get_renderer(Typeset_Typeset* self);
VuruzEngine_MeshFilter* Typeset_get_meshFilter(Typeset_Typeset* self);
VuruzEngine_Transform* Typeset_get_transform(Typeset_Typeset* self);
VuruzEngine_Mesh* Typeset_get_mesh(Typeset_Typeset* self);
int32_t Typeset_get_sortingLayerID(Typeset_Typeset* self);
void Typeset_set_sortingLayerID(Typeset_Typeset* self, int32_t value);
int32_t Typeset_get_sortingOrder(Typeset_Typeset* self);
void Typeset_set_sortingOrder(Typeset_Typeset* self, int32_t value);
// Slot k of the children, null when empty or outside the array.
Typeset_TYP_SubMesh* Typeset_SubMeshAt(Typeset_Typeset* self, int32_t k);

// Dirty protocol: a text is queued at most once until its next pre-render rebuild.
void Typeset_SetVerticesDirty(Typeset_Typeset* self);
void Typeset_SetLayoutDirty(Typeset_Typeset* self);
void Typeset_SetMaterialDirty(Typeset_Typeset* self);
void Typeset_SetAllDirty(Typeset_Typeset* self);
void Typeset_UpdateMaterial(Typeset_Typeset* self);
void Typeset_Rebuild(Typeset_Typeset* self, int32_t update);
void Typeset_OnPreRenderObject(Typeset_Typeset* self);
void Typeset_ForceMeshUpdate(Typeset_Typeset* self);
// Whatever the flag, the text regenerates even when inactive.
void Typeset_ForceMeshUpdate(Typeset_Typeset* self, bool ignoreActiveState);
void Typeset_CalculateLayoutInputHorizontal(Typeset_Typeset* self);
void Typeset_CalculateLayoutInputVertical(Typeset_Typeset* self);
void Typeset_ComputeMarginSize(Typeset_Typeset* self);
ScriptingArray* Typeset_GetTextContainerLocalCorners(Typeset_Typeset* self);
Typeset_TYP_TextInfo* Typeset_GetTextInfo(Typeset_Typeset* self, ScriptingString* text);

// Glyph look-up and buffer sizing for the codes up to the first 0; returns the element count.
int32_t Typeset_SetArraySizes(Typeset_Typeset* self, ScriptingArray* chars);

// Materials.
void Typeset_LoadFontAsset(Typeset_Typeset* self);
void Typeset_SetSharedMaterial(Typeset_Typeset* self, VuruzEngine_Material* material);
VuruzEngine_Material* Typeset_GetMaterial(Typeset_Typeset* self, VuruzEngine_Material* material);
ScriptingArray* Typeset_GetSharedMaterials(Typeset_Typeset* self);
void Typeset_SetSharedMaterials(Typeset_Typeset* self, ScriptingArray* materials);
ScriptingArray* Typeset_GetMaterials(Typeset_Typeset* self, ScriptingArray* materials);
void Typeset_CreateMaterialInstance(Typeset_Typeset* self);
float Typeset_GetPaddingForMaterial(Typeset_Typeset* self);
float Typeset_GetPaddingForMaterial(Typeset_Typeset* self, VuruzEngine_Material* material);
void Typeset_UpdateMeshPadding(Typeset_Typeset* self);
void Typeset_SetShaderDepth(Typeset_Typeset* self);
void Typeset_SetCulling(Typeset_Typeset* self);
void Typeset_SetPerspectiveCorrection(Typeset_Typeset* self);
void Typeset_UpdateEnvMapMatrix(Typeset_Typeset* self);

// Masking: 0 off, 1 and 2 the two keyword modes; other types change nothing.
void Typeset_SetMask(Typeset_Typeset* self, int32_t type);
void Typeset_SetMask(Typeset_Typeset* self, int32_t type, VuruzEngine_Vector4 maskCoords);
void Typeset_SetMask(Typeset_Typeset* self, int32_t type, VuruzEngine_Vector4 maskCoords, float softnessX,
                     float softnessY);
void Typeset_EnableMasking(Typeset_Typeset* self);
void Typeset_DisableMasking(Typeset_Typeset* self);
void Typeset_UpdateMask(Typeset_Typeset* self);

// Mesh output.
void Typeset_UpdateVertexData(Typeset_Typeset* self, int32_t flags);
void Typeset_UpdateVertexData(Typeset_Typeset* self);
VuruzEngine_Bounds Typeset_GetCompoundBounds(Typeset_Typeset* self);
void Typeset_ClearMesh(Typeset_Typeset* self, bool updateMesh);
void Typeset_SetActiveSubMeshes(Typeset_Typeset* self, bool state);
void Typeset_SetMeshFilters(Typeset_Typeset* self, bool state);
