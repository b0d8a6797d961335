#pragma once
#include <cstdint>
#include <cstring>

class GpuProgramMetal;
class VertexDeclarationMetal;
struct DeviceBlendState;

namespace metal
{
// What a render pipeline state is made from. Hashed and compared as raw bytes, so it is zeroed
// before it is filled.
struct PipeKey
{
    GpuProgramMetal* vertexProgram;
    GpuProgramMetal* fragmentProgram;
    const VertexDeclarationMetal* declaration; // null for draws without vertex input
    const DeviceBlendState* blendState;
    uint64_t remap;
    uint16_t formatSetIndex;
    uint16_t firstVertexBufferIndex;
    uint8_t tessellation;
    uint8_t streamStrides[4]; // 0xFF: stream not used
    uint8_t padding[7];

    PipeKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};
static_assert(sizeof(PipeKey) == 56, "pipeline key is seven 64-bit words");
} // namespace metal
