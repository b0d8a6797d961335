#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"

struct VuruzEngine_Material;
struct VuruzEngine_MaterialPropertyBlock;
struct VuruzEngine_Mesh;

// VuruzEngine.Rendering.CommandBuffer: owns one reference to an engine command buffer from
// construction until Dispose or finalisation. Not an engine object: m_Ptr is the native buffer.
struct VuruzEngine_Rendering_CommandBuffer
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_CommandBuffer);

void CommandBuffer_ctor(VuruzEngine_Rendering_CommandBuffer* self);
// Releases and clears m_Ptr without testing it first: a second call raises ArgumentNullException.
void CommandBuffer_Dispose(VuruzEngine_Rendering_CommandBuffer* self, bool disposing);
void CommandBuffer_Dispose(VuruzEngine_Rendering_CommandBuffer* self);
void CommandBuffer_Finalize(VuruzEngine_Rendering_CommandBuffer* self);

void CommandBuffer_set_name(VuruzEngine_Rendering_CommandBuffer* self, ScriptingString* value);
void CommandBuffer_Clear(VuruzEngine_Rendering_CommandBuffer* self);
// A missing mesh or material raises ArgumentNullException; an index outside the mesh's sub-meshes
// is clamped into them with a warning (to -1 for a mesh without any).
void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex,
                            int32_t shaderPass, VuruzEngine_MaterialPropertyBlock* properties);
void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex,
                            int32_t shaderPass);
// Every pass (-1).
void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material, int32_t submeshIndex);
// Sub-mesh 0, every pass.
void CommandBuffer_DrawMesh(VuruzEngine_Rendering_CommandBuffer* self, VuruzEngine_Mesh* mesh,
                            VuruzEngine_Matrix4x4 matrix, VuruzEngine_Material* material);
void CommandBuffer_ClearRenderTarget(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                     VuruzEngine_Color backgroundColor, float depth);
// Depth 1.0.
void CommandBuffer_ClearRenderTarget(VuruzEngine_Rendering_CommandBuffer* self, bool clearDepth, bool clearColor,
                                     VuruzEngine_Color backgroundColor);
// Loads and stores both buffers.
void CommandBuffer_SetRenderTarget(VuruzEngine_Rendering_CommandBuffer* self,
                                   VuruzEngine_Rendering_RenderTargetIdentifier rt);
