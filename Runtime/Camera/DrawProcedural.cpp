/*
 * Issues procedural draws on the graphics device and updates the frame statistics. Each path
 * checks the device's capabilities first and logs an error instead of drawing when one is lacking.
 * Direct draws can turn quads into indexed triangles, whereas indirect draws pass the topology
 * through unchanged.
 */
#include "Runtime/Camera/DrawProcedural.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Shader feature bits: instancing, and draws whose arguments live in a GPU buffer.
const uint32_t kShaderCapsInstancing = 1u << 11;
const uint32_t kShaderCapsIndirectArguments = 1u << 14;

void AddProceduralDrawStats(GfxDevice& device, int32_t vertexCount, int32_t instanceCount)
{
    GfxDeviceStats::DrawCounters& draws = device.GetFrameStatsForUpdate().draws;
    ++draws.drawCalls;
    ++draws.batches;
    // The requested vertices, not the emulated index count.
    const int64_t vertices = int64_t(vertexCount) * int64_t(instanceCount);
    // The product is formed in 64 bits because two large 32-bit counts can overflow; the two extra
    // counters keep just its low 32 bits.
    draws.vertices += vertices;
    draws.more[0] += uint32_t(vertices);
    draws.more[1] += uint32_t(vertices);
}
} // namespace

void DrawProceduralCore(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Counts of 0 or 1 need no instancing support, so they pass this check on every device.
    if (instanceCount >= 2 && (caps.shaderCaps & kShaderCapsInstancing) == 0)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Tessellation stages generate their own primitives from whatever topology reaches them.
    if (topology != kPrimitiveQuads || caps.hasNativeQuads || device.IsShaderActive(kShaderHull) ||
        device.IsShaderActive(kShaderDomain))
    {
        device.DrawNullGeometry(topology, vertexCount, instanceCount);
        AddProceduralDrawStats(device, vertexCount, instanceCount);
        return;
    }
    // Fewer than four vertices make no complete quad, so there is nothing to draw and no error is
    // logged.
    if (vertexCount < 4)
        return;
    // Division drops an incomplete last quad: 10 vertices give 2 quads, drawn below with 2 * 6 =
    // 12 indices.
    const uint32_t quadCount = uint32_t(vertexCount) / 4;
    if (quadCount > GfxDevice::kMaxQuads16 && !caps.has32BitIndexBuffer)
    {
        ErrorString("Too much quads for DrawProcedural (platform does not support 32bits index buffer)");
        return;
    }
    GfxBuffer* indexBuffer = device.GetProceduralQuadIndexBuffer(quadCount);
    if (indexBuffer == nullptr)
    {
        ErrorString("Unable to create ProceduralQuad Index Buffer");
        return;
    }
    device.DrawProceduralIndexed(kPrimitiveTriangles, indexBuffer, int32_t(quadCount * 6), instanceCount, 0);
    AddProceduralDrawStats(device, vertexCount, instanceCount);
}

void DrawProceduralIndirectCore(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Both bits must be present, so the masked value is compared with the whole mask rather than
    // with zero.
    const uint32_t needed = kShaderCapsInstancing | kShaderCapsIndirectArguments;
    if ((caps.shaderCaps & needed) != needed)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argumentsBuffer == nullptr)
    {
        ErrorString("Graphics.DrawProceduralIndirect with invalid buffer");
        return;
    }
    // The emulation needs the vertex count on the CPU to size its index buffer, but here the count
    // lies in the arguments buffer.
    if (topology == kPrimitiveQuads && !caps.hasNativeQuads)
    {
        ErrorString("DrawProceduralIndirect can't draw quads if platform does not support quad topology");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawProceduralFromBuffer(topology, argumentsBuffer, argumentsOffset);
    // The vertex totals stay untouched for the same reason: only the draw itself can be counted.
    GfxDeviceStats::DrawCounters& draws = device.GetFrameStatsForUpdate().draws;
    ++draws.drawCalls;
    ++draws.batches;
    ++draws.more[2];
    ++draws.more[3];
    ++draws.more[4];
}
