#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryMacros.h"

// A short-lived buffer: on the stack below 2000 bytes, where PEM texts and host names usually fit,
// from the temporary label above.
class TlsScratchBuffer
{
public:
    explicit TlsScratchBuffer(size_t size)
        : m_Data(size < sizeof(m_Local) ? m_Local : static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, size)))
    {
    }
    ~TlsScratchBuffer()
    {
        if (m_Data != m_Local)
            VZ_FREE(kMemTempAlloc, m_Data);
    }
    TlsScratchBuffer(const TlsScratchBuffer&) = delete;
    TlsScratchBuffer& operator=(const TlsScratchBuffer&) = delete;

    uint8_t* Get() { return m_Data; }

private:
    uint8_t m_Local[2000];
    uint8_t* m_Data;
};
