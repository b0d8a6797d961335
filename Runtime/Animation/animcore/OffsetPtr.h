#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/BlobBlockWrite.h"
#include "Runtime/Animation/animcore/BlobImageWrite.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace animcore
{
// A self-relative pointer: the target lies at the field's own address plus the stored offset, so a
// block that moves as a whole keeps its meaning. 0 is null. Copying one field elsewhere would break
// it, so it cannot be copied.
template <class T> class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() : m_Offset(0) {}
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }

    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0
                                     : static_cast<int64_t>(reinterpret_cast<intptr_t>(target) -
                                                            reinterpret_cast<intptr_t>(this));
    }
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

    static const char* GetTypeString() { return "OffsetPtr"; }

private:
    int64_t m_Offset;
};
static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 8, "offset pointers are 8 bytes");

// The animcore allocator every block transfer carries as its user data.
template <class TransferFunction> memory::RuntimeBaseAllocator* GetTransferAllocator(TransferFunction& transfer)
{
    return static_cast<memory::RuntimeBaseAllocator*>(transfer.GetUserData());
}

// The readers and the stream writer: a null pointer first gets a default target from the transfer's
// allocator (writing may add records to the block), then the target is visited as "data". Without
// memory the stream is still consumed (or written) through a default stand-in.
template <class T, class TransferFunction> void TransferOffsetPtr(OffsetPtr<T>& data, TransferFunction& transfer)
{
    if (data.IsNull())
    {
        memory::RuntimeBaseAllocator* allocator = GetTransferAllocator(transfer);
        if (allocator != nullptr)
            data.Set(allocator->Construct<T>());
    }
    if (T* target = data.Get())
        transfer.Transfer(*target, "data");
    else
    {
        T standIn{};
        transfer.Transfer(standIn, "data");
    }
}

// The tree describes the layout only: a stand-in target when there is none.
template <class T> void TransferOffsetPtr(OffsetPtr<T>& data, TypeTreeGenerateTransfer& transfer)
{
    if (T* target = data.Get())
        transfer.Transfer(*target, "data");
    else
    {
        T standIn{};
        transfer.Transfer(standIn, "data");
    }
}

// Blocks hold no object references.
template <class T> void TransferOffsetPtr(OffsetPtr<T>&, PPtrRemapTransfer&) {}

template <class T> void TransferOffsetPtr(OffsetPtr<T>&, BlobSizeTransfer& transfer)
{
    transfer.AddField(sizeof(int64_t), alignof(int64_t));
}

// The slot, then the target in an area of its own behind everything written so far.
template <class T> void TransferOffsetPtr(OffsetPtr<T>& data, BlobBlockWrite& blob)
{
    const bool holder = blob.IsNewRegion();
    if (holder)
        blob.PushRegion(sizeof(int64_t), alignof(int64_t));
    blob.AlignRegion(alignof(int64_t) - 1);
    T* target = data.Get();
    BlobWrite::RegionRecord record;
    blob.WriteOffsetPtr(target != nullptr, record, alignof(T));
    if (target != nullptr)
    {
        blob.PushRegion(BlobSizeOf(*target), alignof(T));
        SerializeTraits<T>::Transfer(*target, blob);
        blob.PopRegion();
    }
    blob.ReduceCopies(record, alignof(T));
    if (holder)
        blob.PopRegion();
}
// The target's image in an area of its own, then its pointers. A null slot is 0 in the copied
// image already.
template <class T> [[gnu::always_inline]] inline void TransferOffsetPtr(OffsetPtr<T>& data, BlobImageWrite& image)
{
    if (T* target = data.Get())
        image.WriteTarget(image.SlotOf(&data), *target);
}
} // namespace animcore

template <class T> struct SerializeTraits<animcore::OffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    template <class TransferFunction> static void Transfer(animcore::OffsetPtr<T>& data, TransferFunction& transfer)
    {
        animcore::TransferOffsetPtr(data, transfer);
    }
};

template <class T> struct MinimumStreamSize<animcore::OffsetPtr<T>>
{
    static constexpr uint64_t value = MinimumStreamSize<T>::value;
};
