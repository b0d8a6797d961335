#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class GpuProgramMetal;
class MTLComputePipelineState;
class MTLFunction;
class VertexDeclarationMetal;

// A compute kernel ("computeMain") with the thread-group size its blob ends with.
struct ComputeProgramMetal
{
    std::shared_ptr<MTLComputePipelineState> pipeline;
    uint32_t threadGroupSize[3] = {1, 1, 1};
};

// A compute blob is the kernel's source followed by three uint32 thread-group sizes. False for a blob too
// short to hold them.
bool ParseComputeProgramBlob(const uint8_t* code, size_t size, size_t& sourceLength, uint32_t threadGroupSize[3]);

// What a compute pipeline is made from: a kernel and, for the patch kernels of tessellated draws, the
// vertex program whose channels it reads (its channel mask and attribute indices), the declaration
// that lays them out, the index type (0 none, 2 or 4 bytes), the first stream slot and the stream
// strides (255: not bound). Compared as raw bytes, so zeroed before it is filled.
struct ComputePipelineKey
{
    MTLFunction* function;
    const GpuProgramMetal* stageInput;
    const VertexDeclarationMetal* vertexChannels;
    uint32_t indexType;
    uint16_t bufferBaseSlot;
    uint8_t streamStrides[4];
    uint8_t padding[2];
    uint8_t trailing[8];

    ComputePipelineKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};
static_assert(sizeof(ComputePipelineKey) == 48, "compute pipeline keys are compared as six 64-bit words");

struct ComputePipelineKeyLess
{
    bool operator()(const ComputePipelineKey& a, const ComputePipelineKey& b) const
    {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    }
};
