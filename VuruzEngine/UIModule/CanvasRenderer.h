/*
 * Declares the interface to one graphic's native drawing state and the helpers that convert
 * between whole vertices and separate attribute lists. Renderer functions take the object as their
 * first argument and work on state kept by the engine. Material slots have to be sized before they
 * are filled, either by setting the count or through the combined material and texture setter. The
 * stream helpers need no renderer and can be used on lists alone.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Texture.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// VuruzEngine.CanvasRenderer: one graphic's drawing state inside a canvas, all of it native.
struct VuruzEngine_CanvasRenderer
{
    // As the first and only member, the base shares the renderer's address, which is what lets the
    // source file pass the renderer pointer as a plain scripting object. Per-renderer data belongs
    // to the engine, not in this struct.
    VuruzEngine_Component base;
};
// Declares the runtime class that the registration block in the source file defines.
VO2ROD_DECLARE_CLASS(VuruzEngine_CanvasRenderer);

// Sent to the engine as 1 or 0; no getter is declared beside it.
void CanvasRenderer_set_hasPopInstruction(VuruzEngine_CanvasRenderer* self, bool value);
// Valid slot indices run from 0 to this count minus one: a count of 2 gives slots 0 and 1.
int32_t CanvasRenderer_get_materialCount(VuruzEngine_CanvasRenderer* self);
// Set this before filling slots by index. Only SetMaterialAndTexture makes sure of a slot by
// itself.
void CanvasRenderer_set_materialCount(VuruzEngine_CanvasRenderer* self, int32_t value);
// Goes through its own engine call, apart from materialCount, so the two counts are set
// independently.
void CanvasRenderer_set_popMaterialCount(VuruzEngine_CanvasRenderer* self, int32_t value);
// -1 while the renderer is in no canvas batch.
int32_t CanvasRenderer_get_absoluteDepth(VuruzEngine_CanvasRenderer* self);
bool CanvasRenderer_get_hasMoved(VuruzEngine_CanvasRenderer* self);
bool CanvasRenderer_get_cull(VuruzEngine_CanvasRenderer* self);
// The flag is held by the engine, and get_cull reads it back from there.
void CanvasRenderer_set_cull(VuruzEngine_CanvasRenderer* self, bool value);
void CanvasRenderer_SetColor(VuruzEngine_CanvasRenderer* self, VuruzEngine_Color color);
VuruzEngine_Color CanvasRenderer_GetColor(VuruzEngine_CanvasRenderer* self);
// The rect is taken by value, so changing the caller's variable afterwards has no effect until
// this is called again.
void CanvasRenderer_EnableRectClipping(VuruzEngine_CanvasRenderer* self, VuruzEngine_Rect rect);
void CanvasRenderer_DisableRectClipping(VuruzEngine_CanvasRenderer* self);
// A slot outside the renderer's slots logs "Failed setting material. Index is out of bounds.".
void CanvasRenderer_SetMaterial(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material, int32_t index);
// At least one slot; the material goes to slot 0, then the texture is set.
void CanvasRenderer_SetMaterialAndTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material,
                                          VuruzEngine_Texture* texture);
// Null outside the slots.
VuruzEngine_Material* CanvasRenderer_GetMaterial(VuruzEngine_CanvasRenderer* self, int32_t index);
// Same as asking for index 0, including the null result when there are no slots.
VuruzEngine_Material* CanvasRenderer_GetMaterial(VuruzEngine_CanvasRenderer* self);
// The index refers to the pop material slots, sized with set_popMaterialCount, not to those
// counted by materialCount.
void CanvasRenderer_SetPopMaterial(VuruzEngine_CanvasRenderer* self, VuruzEngine_Material* material, int32_t index);
// SetMaterialAndTexture ends with this same call, so whichever of the two runs last decides the
// texture.
void CanvasRenderer_SetTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Texture* texture);
// Uses a different engine call from SetTexture. SetMaterialAndTexture does not make this call, so
// an alpha texture has to be given separately.
void CanvasRenderer_SetAlphaTexture(VuruzEngine_CanvasRenderer* self, VuruzEngine_Texture* texture);
void CanvasRenderer_SetMesh(VuruzEngine_CanvasRenderer* self, VuruzEngine_Mesh* mesh);
void CanvasRenderer_Clear(VuruzEngine_CanvasRenderer* self);

// The vertex-stream helpers: the engine refills the output lists in place.
void CanvasRenderer_SplitUIVertexStreams(ManagedList<VuruzEngine_UIVertex>* verts,
                                         ManagedList<VuruzEngine_Vector3>* positions,
                                         ManagedList<VuruzEngine_Color32>* colors,
                                         ManagedList<VuruzEngine_Vector2>* uv0S, ManagedList<VuruzEngine_Vector2>* uv1S,
                                         ManagedList<VuruzEngine_Vector2>* uv2S, ManagedList<VuruzEngine_Vector2>* uv3S,
                                         ManagedList<VuruzEngine_Vector3>* normals,
                                         ManagedList<VuruzEngine_Vector4>* tangents, ManagedList<int32_t>* indices);
// Splits without an index stream.
void CanvasRenderer_AddUIVertexStream(ManagedList<VuruzEngine_UIVertex>* verts,
                                      ManagedList<VuruzEngine_Vector3>* positions,
                                      ManagedList<VuruzEngine_Color32>* colors, ManagedList<VuruzEngine_Vector2>* uv0S,
                                      ManagedList<VuruzEngine_Vector2>* uv1S, ManagedList<VuruzEngine_Vector2>* uv2S,
                                      ManagedList<VuruzEngine_Vector2>* uv3S, ManagedList<VuruzEngine_Vector3>* normals,
                                      ManagedList<VuruzEngine_Vector4>* tangents);
// One vertex per index; an index outside the streams is reported and verts left as it was.
void CanvasRenderer_CreateUIVertexStream(ManagedList<VuruzEngine_UIVertex>* verts,
                                         ManagedList<VuruzEngine_Vector3>* positions,
                                         ManagedList<VuruzEngine_Color32>* colors,
                                         ManagedList<VuruzEngine_Vector2>* uv0S, ManagedList<VuruzEngine_Vector2>* uv1S,
                                         ManagedList<VuruzEngine_Vector2>* uv2S, ManagedList<VuruzEngine_Vector2>* uv3S,
                                         ManagedList<VuruzEngine_Vector3>* normals,
                                         ManagedList<VuruzEngine_Vector4>* tangents, ManagedList<int32_t>* indices);
