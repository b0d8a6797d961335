#pragma once
// Every allocation of the kit goes through the callbacks the engine installs (its labelled allocator);
// without them the C heap serves.
#include "Platform/AudioKit/AudioKitTypes.h"
#include <new>
#include <utility>
#include <vector>

void AudioKit_SetMemoryCallbacks(AudioKitAllocCallback alloc, AudioKitReallocCallback realloc, AudioKitFreeCallback free, unsigned typeMask);

namespace AudioKitMemory
{
void* Allocate(size_t size, unsigned type);
void Free(void* ptr, unsigned type);

template<class T, class... Args>
T* New(unsigned type, Args&&... args)
{
    void* memory = Allocate(sizeof(T), type);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template<class T>
void Delete(T* object, unsigned type)
{
    if (object == nullptr)
        return;
    object->~T();
    Free(object, type);
}
}

// The memory type tells the engine's callbacks what the bytes are for (they label them by it).
template<class T, unsigned Type = kMemoryPersistent>
struct AudioKitAllocator
{
    typedef T value_type;
    template<class U>
    struct rebind
    {
        typedef AudioKitAllocator<U, Type> other;
    };
    AudioKitAllocator() = default;
    template<class U>
    AudioKitAllocator(const AudioKitAllocator<U, Type>&) {}
    T* allocate(size_t n)
    {
        void* memory = AudioKitMemory::Allocate(n * sizeof(T), Type);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t) { AudioKitMemory::Free(p, Type); }
    template<class U>
    bool operator==(const AudioKitAllocator<U, Type>&) const { return true; }
    template<class U>
    bool operator!=(const AudioKitAllocator<U, Type>&) const { return false; }
};

template<class T, unsigned Type = kMemoryPersistent>
using AudioKitVector = std::vector<T, AudioKitAllocator<T, Type>>;

// Decoded sample data, stream buffers and mixing buffers.
typedef AudioKitVector<float, kMemorySampleData> AudioKitSampleBuffer;
typedef AudioKitVector<float, kMemoryStreamDecode> AudioKitStreamBuffer;
typedef AudioKitVector<float, kMemoryDSPBuffer> AudioKitDSPBuffer;
