#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/animcore/BlobBlockWrite.h"
#include "Runtime/Animation/animcore/BlobImageWrite.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
// Lays the record tree out in the given buffer as one relocatable block (64-bit offsets).
template <class T> void WriteBlob(T& root, dynamic_array<uint8_t>& buffer, bool reduceCopies)
{
    BlobBlockWrite blob(buffer, kNoTransferInstructionFlags, -2);
    blob.SetReduceCopies(reduceCopies);
    blob.PushRegion(BlobSizeOf(root), alignof(T));
    SerializeTraits<T>::Transfer(root, blob);
    blob.PopRegion();
}

// Room for most controller and clip blocks; larger ones double it.
constexpr size_t kCopyBlobFirstRoom = 32 * 1024;

// A self-contained copy of the record tree in one piece of the allocator's memory (alignment 16),
// usable wherever it lies; null (size 0) when the allocator gives no memory.
template <class T> T* CopyBlob(T& root, memory::RuntimeBaseAllocator& allocator, size_t& size)
{
    static_assert(alignof(T) <= 16, "blob copies are taken at alignment 16");
    size = 0;
    // The blob writer's bytes, by record images where the layouts allow it, written in one pass
    // into a scratch buffer and then copied whole.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.reserve(kCopyBlobFirstRoom);
    BlobImageWrite image(buffer);
    image.WriteRoot(root);
    if (image.OutOfMemory())
        return nullptr;
    if (!image.Failed())
    {
        const size_t blockSize = static_cast<size_t>(image.GetSize());
        void* copy = allocator.Allocate(blockSize, 16);
        if (copy == nullptr)
            return nullptr;
        std::memcpy(copy, buffer.data(), blockSize);
        size = blockSize;
        return static_cast<T*>(copy);
    }
    buffer.clear();
    WriteBlob(root, buffer, false);
    void* copy = allocator.Allocate(buffer.size(), 16);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, buffer.data(), buffer.size());
    size = buffer.size();
    return static_cast<T*>(copy);
}
} // namespace animcore
