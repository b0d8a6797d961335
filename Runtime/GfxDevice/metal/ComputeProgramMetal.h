#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class MTLComputePipelineState;

// A compute kernel ("computeMain") with the thread-group size its blob ends with.
struct ComputeProgramMetal
{
    std::shared_ptr<MTLComputePipelineState> pipeline;
    uint32_t threadGroupSize[3] = {1, 1, 1};
};

// A compute blob is the kernel's source followed by three uint32 thread-group sizes. False for a blob too
// short to hold them.
bool ParseComputeProgramBlob(const uint8_t* code, size_t size, size_t& sourceLength, uint32_t threadGroupSize[3]);
