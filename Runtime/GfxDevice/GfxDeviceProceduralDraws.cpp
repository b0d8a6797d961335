#include "Runtime/GfxDevice/GfxDevice.h"

// The render loops name these operations by what the procedural draw needs of them; the back ends
// implement them as their null-geometry draws.
GfxBuffer* GfxDevice::GetProceduralQuadIndexBuffer(uint32_t quadCount)
{
    return GetQuadIndexBuffer(quadCount);
}

void GfxDevice::DrawProceduralIndexed(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                                      int32_t instanceCount, int32_t baseVertex)
{
    DrawIndexedNullGeometry(topology, indexBuffer, indexCount, instanceCount, baseVertex);
}

void GfxDevice::DrawProceduralFromBuffer(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                                         uint32_t argumentsOffset)
{
    DrawNullGeometryIndirect(topology, argumentsBuffer, argumentsOffset);
}
