#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/animcore/BlobImageWrite.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Serialize/TransferFunctions/BlobWrite.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
// Lays the record tree out in the given buffer as one relocatable block (64-bit offsets).
template <class T> void WriteBlob(T& root, dynamic_array<uint8_t>& buffer, bool reduceCopies)
{
    BlobWrite blob(buffer, kNoTransferInstructionFlags, -2);
    blob.SetReduceCopies(reduceCopies);
    blob.PushRegion(BlobSizeOf(root), alignof(T));
    SerializeTraits<T>::Transfer(root, blob);
    blob.PopRegion();
}

// A self-contained copy of the record tree in one piece of the allocator's memory (alignment 16),
// usable wherever it lies; null (size 0) when the allocator gives no memory.
template <class T> T* CopyBlob(T& root, memory::RuntimeBaseAllocator& allocator, size_t& size)
{
    static_assert(alignof(T) <= 16, "blob copies are taken at alignment 16");
    size = 0;
    // The blob writer's bytes, by record images where the layouts allow it: measured, then written
    // straight into the copy.
    BlobImageWrite measure(nullptr);
    measure.WriteRoot(root);
    if (!measure.Failed())
    {
        void* copy = allocator.Allocate(static_cast<size_t>(measure.GetSize()), 16);
        if (copy == nullptr)
            return nullptr;
        BlobImageWrite write(static_cast<uint8_t*>(copy));
        write.WriteRoot(root);
        size = static_cast<size_t>(write.GetSize());
        return static_cast<T*>(copy);
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteBlob(root, buffer, false);
    void* copy = allocator.Allocate(buffer.size(), 16);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, buffer.data(), buffer.size());
    size = buffer.size();
    return static_cast<T*>(copy);
}
} // namespace animcore
