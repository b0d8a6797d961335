#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"

// Lays a graph of structures out in one relocatable byte block: every pointed-to structure or array
// gets its own aligned region behind what was written so far, and pointers become self-relative
// offsets. The structures' transfer functions drive it (they measure their sizes and open regions).
class BlobWrite
{
public:
    // {offset-field position, target position, buffer size before the target}.
    struct RegionRecord
    {
        uint64_t offsetPosition;
        uint64_t targetPosition;
        uint64_t sizeBeforeTarget;
    };
    // Every position of the record of a null pointer.
    static constexpr uint64_t kNullRegion = 0xFFFFF;

    // The buffer belongs to the caller; the writer only appends and resizes.
    BlobWrite(dynamic_array<uint8_t>& buffer, TransferInstructionFlags flags, int32_t targetPlatform);

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    // The next structure or value visited starts a region of its own.
    bool IsNewRegion() const { return m_NewRegion != 0; }
    bool HasWideOffsets() const { return m_WideOffsets != 0; }
    void SetReduceCopies(bool merge) { m_ReduceCopies = merge ? 1 : 0; }
    bool GetReduceCopies() const { return m_ReduceCopies != 0; }

    void PushRegion(uint64_t size, uint64_t alignment);
    void PopRegion();
    // Advances the current region's write position to a multiple of mask + 1.
    void AlignRegion(uint64_t mask);

    template <class T> void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        TransferAtAlignment(data, *this);
    }

    template <class T> void TransferBasicData(T& data)
    {
        const bool ownRegion = IsNewRegion();
        if (ownRegion)
            PushRegion(sizeof(T), sizeof(T));
        AlignRegion(sizeof(T) - 1);
        std::memcpy(ReserveAtWritePosition(sizeof(T)), &data, sizeof(T));
        if (ownRegion)
            PopRegion();
    }

    void WriteOffsetPtr(bool hasTarget, RegionRecord& record, uint64_t alignment);
    void ReduceCopies(const RegionRecord& record, uint64_t step);

    // The rest of the common method set has nothing to do in a blob: its arrays are an offset
    // pointer and a separate count, and it has no padding convention of its own.
    template <class Container> void TransferSTLStyleArray(Container&, TransferMetaFlags = kNoTransferMetaFlags) {}
    void SetVersion(int32_t) {}
    void Align() {}
    void TransferTypelessData(uint32_t&, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessBytes(uint32_t, const void*) {}
    void TransferStreamingInfo(const char*, StreamingInfo&) {}

protected:
    // A record held by value starts and ends at its own alignment, where it lies in memory and where the
    // size pass measures it: aligning only each value to its width would place a record whose first
    // field is narrower than the record short of its place, and every field after it with it. Writers
    // derived from this one pass themselves, so that the records' transfer functions see their type.
    template <class T, class Writer> static void TransferAtAlignment(T& data, Writer& writer)
    {
        if constexpr (std::is_arithmetic<T>::value)
            SerializeTraits<T>::Transfer(data, writer);
        else
        {
            // A value written before any region opens its own.
            const bool aligned = !writer.IsNewRegion();
            if (aligned)
                writer.AlignRegion(alignof(T) - 1);
            SerializeTraits<T>::Transfer(data, writer);
            if (aligned)
                writer.AlignRegion(alignof(T) - 1);
        }
    }

private:
    struct Region
    {
        uint64_t start;
        uint64_t written;
    };

    // The bytes at the current write position, advancing it; the buffer grows if a caller's
    // measured size was too small, so a wrong size never writes out of bounds.
    uint8_t* ReserveAtWritePosition(uint64_t size);
    void WriteOffset(uint64_t position, int64_t offset);

    TransferInstructionFlags m_Flags;
    dynamic_array<uint8_t>& m_Buffer;
    int32_t m_TargetPlatform;
    uint8_t m_NewRegion;
    uint8_t m_ReduceCopies;
    uint8_t m_WideOffsets;
    std::deque<Region, stl_allocator<Region, SerializationId>> m_Regions;
};
