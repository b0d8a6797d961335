#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

// One mesh handed to DynamicBatchMesh: the CPU copy of its stream 0 and its 16-bit indices, which
// refer to whole-mesh vertex numbers.
struct DynamicBatchMeshData
{
    const uint8_t* vertices = nullptr;
    uint32_t vertexStride = 0;
    // The vertices held, starting with vertex number firstHeldVertex: a whole mesh starts at 0, while
    // the copy that travels to the render thread holds only the range drawn.
    uint32_t vertexCount = 0;
    uint32_t firstHeldVertex = 0;
    VertexChannelsInfo channels = {};
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};
