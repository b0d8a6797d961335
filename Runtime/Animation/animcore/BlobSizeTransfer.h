#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

namespace animcore
{
// Measures the bytes a record occupies in a blob: each field at the next multiple of its alignment,
// nested records rounded to theirs, pointed-to records left out (they get areas of their own).
class BlobSizeTransfer
{
public:
    TransferInstructionFlags GetFlags() const { return kNoTransferInstructionFlags; }
    void* GetUserData() const { return nullptr; }

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        if constexpr (std::is_arithmetic<T>::value)
            TransferBasicData(data);
        else
        {
            m_Size = AlignUp(m_Size, alignof(T));
            SerializeTraits<T>::Transfer(data, *this);
            m_Size = AlignUp(m_Size, alignof(T));
            m_Alignment = std::max<size_t>(m_Alignment, alignof(T));
        }
    }

    // A value stored as its memory image.
    template <class T> void TransferBasicData(T&) { AddField(sizeof(T), sizeof(T)); }
    void AddField(size_t size, size_t alignment)
    {
        m_Size = AlignUp(m_Size, alignment) + size;
        m_Alignment = std::max(m_Alignment, alignment);
    }

    size_t GetSize() const { return AlignUp(m_Size, m_Alignment); }
    size_t GetAlignment() const { return m_Alignment; }

    void SetVersion(int32_t) {}
    void Align() {}
    void TransferTypelessData(uint32_t&, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessBytes(uint32_t, const void*) {}
    void TransferStreamingInfo(const char*, StreamingInfo&) {}

private:
    static size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

    size_t m_Size = 0;
    size_t m_Alignment = 1;
};

template <class T> size_t BlobSizeOf(T& record)
{
    BlobSizeTransfer transfer;
    SerializeTraits<T>::Transfer(record, transfer);
    return transfer.GetSize();
}
} // namespace animcore
