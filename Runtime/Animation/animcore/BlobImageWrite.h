#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/VectorTypes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

namespace animcore
{
// Lays a record tree out exactly as the blob writer does (every pointed-to record or array in an
// area of its own behind what was written so far, 64-bit self-relative offsets, no merging), but
// copies each record and array as its memory image and then only rewrites the offset slots. That
// holds for records whose blob layout is their memory layout; the first record that is not makes
// the write fail, and the caller takes the field-by-field writer instead.
// Without a destination it only measures; a second pass then writes straight into memory of the
// measured size (padding between areas zeroed), so no temporary buffer is needed.
class BlobImageWrite
{
public:
    explicit BlobImageWrite(uint8_t* destination) : m_Destination(destination) {}

    TransferInstructionFlags GetFlags() const { return kNoTransferInstructionFlags; }
    void* GetUserData() const { return nullptr; }
    bool Failed() const { return m_Failed; }
    uint64_t GetSize() const { return m_Size; }

    // The image is copied whole: plain values need nothing more.
    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        if constexpr (!std::is_arithmetic<T>::value)
            SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferBasicData(T&) {}
    void SetVersion(int32_t) {}
    void Align() {}
    void TransferTypelessData(uint32_t&, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessBytes(uint32_t, const void*) {}
    void TransferStreamingInfo(const char*, StreamingInfo&) {}

    // A new area at the buffer's end; its position.
    uint64_t PushArea(uint64_t size, uint64_t alignment)
    {
        const uint64_t position = (m_Size + alignment - 1) / alignment * alignment;
        if (m_Destination != nullptr && position != m_Size)
            std::memset(m_Destination + m_Size, 0, static_cast<size_t>(position - m_Size));
        m_Size = position + size;
        return position;
    }
    void CopyInto(uint64_t position, const void* bytes, uint64_t size)
    {
        if (m_Destination != nullptr)
            std::memcpy(m_Destination + position, bytes, static_cast<size_t>(size));
    }
    // The slot in the buffer of a field of the record being written.
    uint64_t SlotOf(const void* field) const
    {
        return m_Position + static_cast<uint64_t>(static_cast<const uint8_t*>(field) - m_Base);
    }
    void WriteOffset(uint64_t slot, int64_t offset)
    {
        if (m_Destination != nullptr)
            std::memcpy(m_Destination + slot, &offset, sizeof(offset));
    }

    // Visits the pointers of a record whose image lies at position.
    template <class T> void VisitRecord(T& record, uint64_t position)
    {
        if (!HasImageLayout<T>())
        {
            m_Failed = true;
            return;
        }
        const uint8_t* base = m_Base;
        const uint64_t saved = m_Position;
        m_Base = reinterpret_cast<const uint8_t*>(&record);
        m_Position = position;
        SerializeTraits<T>::Transfer(record, *this);
        m_Base = base;
        m_Position = saved;
    }

    // Visits the pointers of count elements whose images lie back to back at position.
    template <class T> void VisitElements(T* elements, uint32_t count, uint64_t position)
    {
        const uint8_t* base = m_Base;
        const uint64_t saved = m_Position;
        m_Base = reinterpret_cast<const uint8_t*>(elements);
        m_Position = position;
        for (uint32_t i = 0; i < count && !m_Failed; ++i)
            SerializeTraits<T>::Transfer(elements[i], *this);
        m_Base = base;
        m_Position = saved;
    }

    template <class T> void WriteRoot(T& root)
    {
        const uint64_t position = PushArea(sizeof(T), alignof(T));
        CopyInto(position, &root, sizeof(T));
        VisitRecord(root, position);
    }

    // Values with no pointers inside: their image is all there is.
    template <class T> static constexpr bool IsPlainImage()
    {
        return std::is_arithmetic<T>::value || std::is_same<T, float3>::value || std::is_same<T, float4>::value ||
               std::is_same<T, Vector2f>::value;
    }

private:
    template <class T> static bool HasImageLayout()
    {
        static const bool s_Matches = []
        {
            if constexpr (std::is_default_constructible<T>::value)
            {
                T standIn{};
                return BlobSizeOf(standIn) == sizeof(T);
            }
            else
                return false;
        }();
        return s_Matches;
    }

    uint8_t* m_Destination;
    uint64_t m_Size = 0;
    const uint8_t* m_Base = nullptr;
    uint64_t m_Position = 0;
    bool m_Failed = false;
};
} // namespace animcore
