#pragma once
#include <cstdint>

// What the client keeps for a buffer between BeginBufferWrite and EndBufferWrite while recording:
// the staging memory ("GfxThread") the caller writes into, and the range it stands for.
struct BufferWriteStaging
{
    void* memory = nullptr;
    uint64_t offset = 0;
    uint64_t size = 0;
};
