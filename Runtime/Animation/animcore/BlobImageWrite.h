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
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
template <class T> class OffsetPtr;
template <class T> struct IsOffsetPtr : std::false_type
{
};
template <class T> struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};

// Lays a record tree out exactly as the blob writer does (every pointed-to record or array in an
// area of its own behind what was written so far, 64-bit self-relative offsets, no merging), but
// copies each record and array as its memory image and then only rewrites the offset slots. That
// holds for records whose blob layout is their memory layout; the first record that is not makes
// the write fail, and the caller takes the field-by-field writer instead.
// Without a destination it only measures; a second pass then writes straight into memory of the
// measured size (padding between areas zeroed). Given a growable buffer instead, it writes in one
// pass: the buffer's whole capacity is the room, doubled when an area does not fit, and GetSize
// tells how much of it holds the block.
class BlobImageWrite
{
public:
    explicit BlobImageWrite(uint8_t* destination) : m_Destination(destination) {}
    explicit BlobImageWrite(dynamic_array<uint8_t>& buffer) : m_Buffer(&buffer)
    {
        buffer.resize_uninitialized(buffer.capacity());
        m_Destination = buffer.data();
        m_Room = buffer.size();
    }

    TransferInstructionFlags GetFlags() const { return kNoTransferInstructionFlags; }
    void* GetUserData() const { return nullptr; }
    bool Failed() const { return m_Failed; }
    // The growable buffer could not grow: nothing more was written.
    bool OutOfMemory() const { return m_OutOfMemory; }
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

    // A new area at the buffer's end holding a copy of size bytes, with the slot pointing at it;
    // its position. One call per area keeps the writer's state in registers: every byte stored
    // may alias the members, so they are read once before the stores and written before them.
    uint64_t PlaceArea(uint64_t slot, const void* bytes, uint64_t size, uint64_t alignment)
    {
        const uint64_t end = m_Size;
        const uint64_t position = (end + alignment - 1) & ~(alignment - 1);
        const uint64_t areaEnd = position + size;
        // Only a growable buffer has a bounded room.
        if (areaEnd > m_Room)
            Grow(areaEnd);
        uint8_t* const destination = m_Destination;
        m_Size = areaEnd;
        if (destination != nullptr)
        {
            for (uint64_t i = end; i < position; ++i)
                destination[i] = 0;
            const int64_t offset = static_cast<int64_t>(position - slot);
            std::memcpy(destination + slot, &offset, sizeof(offset));
            CopyBytes(destination + position, static_cast<const uint8_t*>(bytes), static_cast<size_t>(size));
        }
        return position;
    }
    // The slot in the buffer of a field of the record being written.
    uint64_t SlotOf(const void* field) const { return reinterpret_cast<uintptr_t>(field) + m_Shift; }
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
        const uint64_t saved = m_Shift;
        m_Shift = position - reinterpret_cast<uintptr_t>(&record);
        SerializeTraits<T>::Transfer(record, *this);
        m_Shift = saved;
    }

    // Visits the pointers of count elements whose images lie back to back at position.
    template <class T> void VisitElements(T* elements, uint32_t count, uint64_t position)
    {
        if constexpr (IsOffsetPtr<T>::value)
        {
            // Arrays of pointers are most of a controller: their slots are known without a walk.
            typedef typename T::value_type Target;
            for (uint32_t i = 0; i < count; ++i)
            {
                // The image holds 0 for a null pointer already.
                if (Target* target = elements[i].Get())
                {
                    const uint64_t area =
                        PlaceArea(position + uint64_t(i) * sizeof(T), target, sizeof(Target), alignof(Target));
                    if constexpr (!IsPlainImage<Target>())
                        VisitRecord(*target, area);
                }
            }
        }
        else
        {
            const uint64_t saved = m_Shift;
            m_Shift = position - reinterpret_cast<uintptr_t>(elements);
            for (uint32_t i = 0; i < count && !m_Failed; ++i)
                SerializeTraits<T>::Transfer(elements[i], *this);
            m_Shift = saved;
        }
    }

    // The callers test for null inline; the work is out of line, so that the many null pointers
    // inside records cost no register saves.
    template <class T> [[gnu::noinline]] void WriteTarget(uint64_t slot, T& target)
    {
        const uint64_t position = PlaceArea(slot, &target, sizeof(T), alignof(T));
        if constexpr (!IsPlainImage<T>())
            VisitRecord(target, position);
    }
    template <class T> void WriteElements(uint64_t slot, T* elements, uint32_t count)
    {
        const uint64_t position = PlaceArea(slot, elements, static_cast<uint64_t>(count) * sizeof(T), alignof(T));
        if constexpr (!IsPlainImage<T>())
            VisitElements(elements, count, position);
    }

    template <class T> void WriteRoot(T& root)
    {
        const uint64_t end = m_Size;
        const uint64_t position = (end + alignof(T) - 1) & ~uint64_t(alignof(T) - 1);
        if (position + sizeof(T) > m_Room && m_Buffer != nullptr)
            Grow(position + sizeof(T));
        m_Size = position + sizeof(T);
        if (m_Destination != nullptr)
        {
            for (uint64_t i = end; i < position; ++i)
                m_Destination[i] = 0;
            std::memcpy(m_Destination + position, &root, sizeof(T));
        }
        VisitRecord(root, position);
    }

    // Values with no pointers inside: their image is all there is.
    template <class T> static constexpr bool IsPlainImage()
    {
        return std::is_arithmetic<T>::value || std::is_same<T, float3>::value || std::is_same<T, float4>::value ||
               std::is_same<T, Vector2f>::value;
    }

private:
    // Most records and arrays are a few words: copied inline, a library call costs more than the copy.
    static void CopyBytes(uint8_t* to, const uint8_t* from, size_t size)
    {
        if (size > 64)
            std::memcpy(to, from, size);
        else if (size >= 8)
        {
            // Word copies, the last one overlapping the one before when size is no multiple of 8.
            for (size_t i = 0; i + 8 < size; i += 8)
                std::memcpy(to + i, from + i, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        }
        else
            for (size_t i = 0; i < size; ++i)
                to[i] = from[i];
    }

    void Grow(uint64_t needed)
    {
        if (m_OutOfMemory)
            return;
        uint64_t room = m_Room < 4096 ? 4096 : m_Room;
        while (room < needed && room <= UINT64_MAX / 2)
            room *= 2;
        if (room < needed)
            room = needed;
        if (room <= SIZE_MAX)
            m_Buffer->resize_uninitialized(static_cast<size_t>(room));
        if (m_Buffer->size() != room)
        {
            m_OutOfMemory = true;
            m_Destination = nullptr;
            m_Room = UINT64_MAX;
            return;
        }
        m_Destination = m_Buffer->data();
        m_Room = room;
    }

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
    dynamic_array<uint8_t>* m_Buffer = nullptr;
    // Bytes that may be written at m_Destination; unbounded for a fixed destination.
    uint64_t m_Room = UINT64_MAX;
    uint64_t m_Size = 0;
    // Buffer position minus source address of the record (or elements) being visited: a field's
    // slot is its address plus this.
    uint64_t m_Shift = 0;
    bool m_Failed = false;
    bool m_OutOfMemory = false;
};
} // namespace animcore
