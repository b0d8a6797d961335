#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxBuffer;

// Device-level cores of the procedural draws: the pass, world matrix and properties are already bound.
// The vertex program makes every vertex from its indices, so nothing but counts reach the device.
// Devices without native quads get them as two triangles each through the shared quad index buffer.
void DrawProceduralCore(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount);

// Draws with arguments the GPU reads from the buffer at the byte offset; there is no quad emulation.
void DrawProceduralIndirectCore(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset);
