#pragma once
// A "staticvector": a fixed array of its full capacity in memory (no stored count), stored as an
// "Array" of "data" elements with a count. Writers store the whole capacity; readers clamp a stored
// count to the capacity, read that many elements and move past the rest, so elements beyond a
// smaller count keep what they held.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/VectorTypes.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace animcore
{
template <class T, size_t N> class StaticVectorRef
{
public:
    typedef T value_type;

    // Elements past the capacity land in a scratch element: the converting read walks every stored
    // element it accepted.
    class iterator
    {
    public:
        iterator(StaticVectorRef* owner, size_t index) : m_Owner(owner), m_Index(index) {}
        T& operator*() const { return m_Index < N ? m_Owner->m_Elements[m_Index] : m_Owner->m_Spill; }
        T* operator->() const { return &**this; }
        iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }
        bool operator==(const iterator& other) const { return m_Index == other.m_Index; }

    private:
        StaticVectorRef* m_Owner;
        size_t m_Index;
    };

    explicit StaticVectorRef(T (&elements)[N]) : m_Elements(elements), m_Count(N), m_Spill() {}

    static const char* GetTypeString() { return "staticvector"; }
    size_t size() const { return m_Count; }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_Count); }
    // Stored element count of the last read (the capacity otherwise).
    size_t StoredCount() const { return m_Count; }
    size_t ReadCount() const { return m_Count < N ? m_Count : N; }
    void SetCount(size_t count) { m_Count = count; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
            ReadBinary(transfer);
        else
            transfer.TransferSTLStyleArray(*this);
    }

private:
    void ReadBinary(BinaryStreamReadTransfer& transfer)
    {
        CachedReader& reader = transfer.GetCachedReader();
        int32_t stored = 0;
        reader.Read(stored);
        m_Count = reader.AcceptStoredCount(stored, reader.GetPosition(), MinimumStreamSize<T>::value);
        for (size_t i = 0; i < m_Count && !reader.IsOutOfBounds(); ++i)
            transfer.Transfer(i < N ? m_Elements[i] : m_Spill, "data");
    }

    T* m_Elements;
    size_t m_Count;
    T m_Spill;
};

template <class T, size_t N> void ResizeForRead(StaticVectorRef<T, N>& data, size_t count)
{
    data.SetCount(count);
}

// Transfers a fixed array under name; returns the stored count (the capacity when not reading).
template <class TransferFunction, class T, size_t N>
size_t TransferStaticVector(TransferFunction& transfer, T (&elements)[N], const char* name,
                            TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    if constexpr (IsBlobTransfer<TransferFunction>::value)
    {
        // In a blob the array is inline, exactly as in memory.
        for (size_t i = 0; i < N; ++i)
            transfer.Transfer(elements[i], "data");
        return N;
    }
    else
    {
        StaticVectorRef<T, N> ref(elements);
        transfer.Transfer(ref, name, metaFlags);
        return ref.StoredCount();
    }
}
} // namespace animcore
