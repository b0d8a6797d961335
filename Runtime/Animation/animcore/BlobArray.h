#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Animation/animcore/VectorTypes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"

// Blob arrays: a UInt32 count followed (at the next multiple of 8) by an OffsetPtr to the elements,
// serialized as one "vector" field. Records call TransferBlobArray(transfer, count, data, name).

namespace animcore
{
// Vector-valued elements are written flow-style in text forms.
template <class T> struct BlobElementMetaFlags
{
    static constexpr TransferMetaFlags value = kNoTransferMetaFlags;
};
template <> struct BlobElementMetaFlags<float3>
{
    static constexpr TransferMetaFlags value = kTransferUsingFlowMappingStyle;
};
template <> struct BlobElementMetaFlags<float4>
{
    static constexpr TransferMetaFlags value = kTransferUsingFlowMappingStyle;
};
template <> struct BlobElementMetaFlags<Vector2f>
{
    static constexpr TransferMetaFlags value = kTransferUsingFlowMappingStyle;
};

// Sets the count and takes fresh storage from the allocator: plain values and pointers zeroed,
// records given their defaults. Count 0 (or storage the allocator does not give) leaves the array
// empty. Old storage is not given back: it goes with the allocator's memory.
template <class T> bool ResizeBlobArray(uint32_t& count, OffsetPtr<T>& data, size_t newCount,
                                        memory::RuntimeBaseAllocator* allocator)
{
    count = 0;
    data.Set(nullptr);
    if (newCount == 0 || allocator == nullptr || newCount > UINT32_MAX / sizeof(T))
        return newCount == 0;
    T* elements = static_cast<T*>(allocator->Allocate(newCount * sizeof(T), alignof(T)));
    if (elements == nullptr)
        return false;
    if constexpr (std::is_arithmetic<T>::value || IsOffsetPtr<T>::value)
        std::memset(static_cast<void*>(elements), 0, newCount * sizeof(T));
    else if constexpr (!std::is_same<T, Vector2f>::value)
        for (size_t i = 0; i < newCount; ++i)
            new (elements + i) T();
    data.Set(elements);
    count = static_cast<uint32_t>(newCount);
    return true;
}

// The container face the framework's array transfers expect. When the block's allocator gives no
// storage for a stored count, the stream is still consumed and the array stays empty: elements land
// in one spill element (the element-wise reads), or are skipped where the binary reader would take
// them as one memory block (no temporary memory is needed to pass them by).
template <class T> class BlobArrayView
{
public:
    typedef T value_type;

    class iterator
    {
    public:
        iterator(BlobArrayView* view, size_t index) : m_View(view), m_Index(index) {}
        T& operator*() const { return m_View->At(m_Index); }
        T* operator->() const { return &m_View->At(m_Index); }
        iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Index == other.m_Index; }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }

    private:
        BlobArrayView* m_View;
        size_t m_Index;
    };

    BlobArrayView(uint32_t& count, OffsetPtr<T>& data, memory::RuntimeBaseAllocator* allocator)
        : m_Count(count), m_Data(data), m_Allocator(allocator), m_Dropped(0), m_Spill()
    {
    }
    BlobArrayView(const BlobArrayView&) = delete;
    BlobArrayView& operator=(const BlobArrayView&) = delete;

    size_t size() const { return m_Dropped != 0 ? m_Dropped : m_Count; }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }

    friend void ResizeForRead(BlobArrayView& view, size_t count) { view.Resize(count); }

    // The binary reader's block read of plain elements, with the bytes of a dropped array skipped.
    void ReadBlock(BinaryStreamReadTransfer& transfer)
    {
        CachedReader& reader = transfer.GetCachedReader();
        int32_t stored = 0;
        reader.Read(stored);
        const size_t count = reader.AcceptStoredCount(stored, reader.GetPosition(), MinimumStreamSize<T>::value);
        Resize(count);
        if (count == 0)
            return;
        const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
        if (m_Dropped != 0)
        {
            reader.Skip(bytes);
            return;
        }
        reader.ReadRange(m_Data.Get(), bytes);
        // A damaged stream may hold any byte where a bool is stored; only 0 and 1 are bools.
        if constexpr (std::is_same<T, bool>::value)
        {
            uint8_t* flags = reinterpret_cast<uint8_t*>(m_Data.Get());
            for (size_t i = 0; i < count; ++i)
                flags[i] = flags[i] != 0 ? 1 : 0;
        }
    }

private:
    T& At(size_t index) { return m_Dropped != 0 ? m_Spill : m_Data[index]; }
    void Resize(size_t count)
    {
        m_Dropped = 0;
        if (!ResizeBlobArray(m_Count, m_Data, count, m_Allocator))
            m_Dropped = count;
    }

    uint32_t& m_Count;
    OffsetPtr<T>& m_Data;
    memory::RuntimeBaseAllocator* m_Allocator;
    size_t m_Dropped;
    T m_Spill;
};

// Readers and the stream writer go through the framework's own array transfer (the binary block read
// through its like above), which refuses a stored count that the bytes left cannot hold before
// anything is allocated.
template <class T, class TransferFunction>
void TransferBlobArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    BlobArrayView<T> view(count, data, GetTransferAllocator(transfer));
    transfer.Transfer(view, name);
}

template <class T>
void TransferBlobArray(TypeTreeGenerateTransfer& transfer, uint32_t&, OffsetPtr<T>&, const char* name)
{
    transfer.BeginTransfer(name, "vector", nullptr, kNoTransferMetaFlags);
    int32_t size = 0;
    transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferMetaFlags);
    T standIn{};
    transfer.Transfer(standIn, "data", BlobElementMetaFlags<T>::value);
    transfer.EndArrayTransfer();
    // Bytes are padded to 4 inside the field, as strings are.
    if constexpr (std::is_same<T, bool>::value)
        transfer.Align();
    transfer.EndTransfer();
}

template <class T> void TransferBlobArray(PPtrRemapTransfer&, uint32_t&, OffsetPtr<T>&, const char*) {}

template <class T> void TransferBlobArray(BlobSizeTransfer& transfer, uint32_t& count, OffsetPtr<T>& data, const char*)
{
    transfer.Transfer(count, "size");
    transfer.Transfer(data, "data");
}

// The count, then the slot; all elements share one area at the element's alignment.
template <class T> void TransferBlobArray(BlobBlockWrite& blob, uint32_t& count, OffsetPtr<T>& data, const char*)
{
    blob.Transfer(count, "size");
    blob.AlignRegion(alignof(int64_t) - 1);
    T* elements = data.Get();
    const bool hasTarget = elements != nullptr && count != 0;
    BlobWrite::RegionRecord record;
    blob.WriteOffsetPtr(hasTarget, record, alignof(T));
    if (hasTarget)
    {
        blob.PushRegion(static_cast<uint64_t>(count) * sizeof(T), alignof(T));
        for (uint32_t i = 0; i < count; ++i)
        {
            blob.AlignRegion(alignof(T) - 1);
            SerializeTraits<T>::Transfer(elements[i], blob);
        }
        blob.PopRegion();
    }
    blob.ReduceCopies(record, alignof(T));
}
// A null array is 0 in the copied image already; an empty one with storage is written as null.
template <class T> void TransferBlobArray(BlobImageWrite& image, uint32_t& count, OffsetPtr<T>& data, const char*)
{
    T* elements = data.Get();
    if (elements == nullptr)
        return;
    const uint64_t slot = image.SlotOf(&data);
    if (count == 0)
    {
        image.WriteOffset(slot, 0);
        return;
    }
    image.WriteElements(slot, elements, count);
}
} // namespace animcore

template <class T> struct SerializeTraits<animcore::BlobArrayView<T>>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction> static void Transfer(animcore::BlobArrayView<T>& data, TransferFunction& transfer)
    {
        if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value &&
                      IsStreamMemoryImage<T>::value)
            data.ReadBlock(transfer);
        else
            transfer.TransferSTLStyleArray(data, animcore::BlobElementMetaFlags<T>::value);
    }
};

template <class T> struct MinimumStreamSize<animcore::BlobArrayView<T>>
{
    static constexpr uint64_t value = 4;
};
