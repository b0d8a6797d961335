#pragma once
#include <cstdint>
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class GpuProgramParameters;

// A GPU program another thread asks the render thread to create. The requester owns it and waits
// on `done`; the worker fills `result` and signals.
struct GpuProgramCreateRequest
{
    int32_t programType = 0;
    dynamic_array<char> source{kMemDynamicArray};
    Semaphore done;
    GpuProgramParameters* outParameters = nullptr;
    GpuProgram** result = nullptr;
};
