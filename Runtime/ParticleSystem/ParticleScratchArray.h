#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryMacros.h"

// A per-call array of trivially copyable elements: on the stack while it needs fewer than kStackBytes,
// else from the temporary allocator; freed with the object, also when the call leaves by an exception.
template <class T, size_t kStackBytes> class ParticleScratchArray
{
public:
    explicit ParticleScratchArray(size_t count)
        : m_Data(reinterpret_cast<T*>(m_Stack)), m_OnHeap(count * sizeof(T) >= kStackBytes)
    {
        if (m_OnHeap)
            m_Data = static_cast<T*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T)));
    }
    ~ParticleScratchArray()
    {
        if (m_OnHeap)
            VZ_FREE(kMemTempAlloc, m_Data);
    }
    ParticleScratchArray(const ParticleScratchArray&) = delete;
    ParticleScratchArray& operator=(const ParticleScratchArray&) = delete;

    T* data() { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }
    bool OnHeap() const { return m_OnHeap; }

private:
    T* m_Data;
    bool m_OnHeap;
    alignas(16) unsigned char m_Stack[kStackBytes];
};
