#pragma once
#include <cstdint>

// The client's record of a compute constant buffer: the real device's buffer, filled by the real
// device or the worker, and its byte size.
struct ComputeConstantBufferHandle
{
    int64_t realBuffer = 0;
    uint32_t size = 0;
};

// Real devices make and update constant buffers at most this many at a time.
enum { kMaxComputeConstantBuffersPerCall = 16 };
