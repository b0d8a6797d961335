#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/MaterialPropertyBlock.h"

// VuruzEngine.Renderer: the base of every renderer component. All state is native; materials and
// property blocks travel as their managed objects.
struct VuruzEngine_Renderer
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Renderer);

// The world-space box.
VuruzEngine_Bounds Renderer_get_bounds(VuruzEngine_Renderer* self);
// The renderer's own instance of its first material, made on first use.
VuruzEngine_Material* Renderer_get_material(VuruzEngine_Renderer* self);
// Both setters write slot 0; a list of one or none becomes one slot, a longer list keeps its length.
void Renderer_set_material(VuruzEngine_Renderer* self, VuruzEngine_Material* value);
VuruzEngine_Material* Renderer_get_sharedMaterial(VuruzEngine_Renderer* self);
void Renderer_set_sharedMaterial(VuruzEngine_Renderer* self, VuruzEngine_Material* value);
// The slots become the array; null raises ArgumentNullException in the engine.
void Renderer_set_materials(VuruzEngine_Renderer* self, ScriptingArray* value);
// A new array on every call.
ScriptingArray* Renderer_get_sharedMaterials(VuruzEngine_Renderer* self);
void Renderer_set_sharedMaterials(VuruzEngine_Renderer* self, ScriptingArray* value);
// Null removes the renderer's block (or the slot's).
void Renderer_SetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties);
void Renderer_SetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties,
                               int32_t materialIndex);
// Copies into dest, or clears it when there is nothing to copy.
void Renderer_GetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest);
void Renderer_GetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest,
                               int32_t materialIndex);
bool Renderer_HasPropertyBlock(VuruzEngine_Renderer* self);

bool Renderer_get_enabled(VuruzEngine_Renderer* self);
void Renderer_set_enabled(VuruzEngine_Renderer* self, bool value);
int32_t Renderer_get_shadowCastingMode(VuruzEngine_Renderer* self);
void Renderer_set_shadowCastingMode(VuruzEngine_Renderer* self, int32_t value);
bool Renderer_get_receiveShadows(VuruzEngine_Renderer* self);
void Renderer_set_receiveShadows(VuruzEngine_Renderer* self, bool value);
int32_t Renderer_get_motionVectorGenerationMode(VuruzEngine_Renderer* self);
void Renderer_set_motionVectorGenerationMode(VuruzEngine_Renderer* self, int32_t value);
int32_t Renderer_get_lightProbeUsage(VuruzEngine_Renderer* self);
void Renderer_set_lightProbeUsage(VuruzEngine_Renderer* self, int32_t value);
int32_t Renderer_get_reflectionProbeUsage(VuruzEngine_Renderer* self);
void Renderer_set_reflectionProbeUsage(VuruzEngine_Renderer* self, int32_t value);
int32_t Renderer_get_sortingLayerID(VuruzEngine_Renderer* self);
void Renderer_set_sortingLayerID(VuruzEngine_Renderer* self, int32_t value);
// Kept in 16 bits: 40000 reads back as -25536.
int32_t Renderer_get_sortingOrder(VuruzEngine_Renderer* self);
void Renderer_set_sortingOrder(VuruzEngine_Renderer* self, int32_t value);
VuruzEngine_Transform* Renderer_get_probeAnchor(VuruzEngine_Renderer* self);
void Renderer_set_probeAnchor(VuruzEngine_Renderer* self, VuruzEngine_Transform* value);
