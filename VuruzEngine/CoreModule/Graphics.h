#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/CommandBuffer.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Texture;

// VuruzEngine.Graphics: texture copies, immediate command buffers and the instancing limit.
struct VuruzEngine_Graphics
{
    ScriptingObject header;
};
struct VuruzEngine_Graphics_StaticFields
{
    int32_t kMaxDrawMeshInstanceCount; // read once by the class constructor
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Graphics);

// The twelve arguments go to the engine as they come; null textures included, the engine reports.
void Graphics_CopyTexture(VuruzEngine_Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                          int32_t srcWidth, int32_t srcHeight, VuruzEngine_Texture* dst, int32_t dstElement,
                          int32_t dstMip, int32_t dstX, int32_t dstY);
// Runs the buffer's commands now.
void Graphics_ExecuteCommandBuffer(VuruzEngine_Rendering_CommandBuffer* buffer);
int32_t Graphics_GetMaxDrawMeshInstanceCount();
