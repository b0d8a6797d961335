#include "Runtime/Serialize/TransferFunctions/BlobWrite.h"

namespace
{
uint64_t RoundUp(uint64_t value, uint64_t alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Targets whose pointers are 8 bytes; -2 is data for this build.
bool UsesWideOffsets(int32_t targetPlatform)
{
    return targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25 || targetPlatform == -2;
}
} // namespace

BlobWrite::BlobWrite(dynamic_array<uint8_t>& buffer, TransferInstructionFlags flags, int32_t targetPlatform)
    : m_Flags(flags), m_Buffer(buffer), m_TargetPlatform(targetPlatform), m_NewRegion(1), m_ReduceCopies(0),
      m_WideOffsets(UsesWideOffsets(targetPlatform) ? 1 : 0)
{
}

void BlobWrite::PushRegion(uint64_t size, uint64_t alignment)
{
    const uint64_t position = RoundUp(m_Buffer.size(), alignment);
    m_Regions.push_back(Region{position, 0});
    m_Buffer.resize_initialized(static_cast<size_t>(position + size));
    m_NewRegion = 0;
}

void BlobWrite::PopRegion()
{
    m_Regions.pop_back();
}

void BlobWrite::AlignRegion(uint64_t mask)
{
    Region& region = m_Regions.back();
    region.written += (0 - (region.start + region.written)) & mask;
}

uint8_t* BlobWrite::ReserveAtWritePosition(uint64_t size)
{
    Region& region = m_Regions.back();
    const uint64_t position = region.start + region.written;
    if (position + size > m_Buffer.size())
        m_Buffer.resize_initialized(static_cast<size_t>(position + size));
    region.written += size;
    return m_Buffer.data() + position;
}

void BlobWrite::WriteOffset(uint64_t position, int64_t offset)
{
    if (HasWideOffsets())
        std::memcpy(m_Buffer.data() + position, &offset, 8);
    else
    {
        const int32_t narrow = static_cast<int32_t>(offset);
        std::memcpy(m_Buffer.data() + position, &narrow, 4);
    }
}

void BlobWrite::WriteOffsetPtr(bool hasTarget, RegionRecord& record, uint64_t alignment)
{
    const uint64_t width = HasWideOffsets() ? 8 : 4;
    const Region& region = m_Regions.back();
    const uint64_t slot = region.start + region.written;
    ReserveAtWritePosition(width);
    const uint64_t sizeBefore = m_Buffer.size();
    const uint64_t target = RoundUp(sizeBefore, alignment);
    if (hasTarget)
    {
        WriteOffset(slot, static_cast<int64_t>(target - slot));
        record = RegionRecord{slot, target, sizeBefore};
    }
    else
    {
        WriteOffset(slot, 0);
        record = RegionRecord{kNullRegion, kNullRegion, kNullRegion};
    }
    m_NewRegion = hasTarget ? 1 : 0;
}

void BlobWrite::ReduceCopies(const RegionRecord& record, uint64_t step)
{
    if (!GetReduceCopies() || record.targetPosition == kNullRegion || record.targetPosition == 0)
        return;
    // A target that opened no region (an empty array) has nothing to merge.
    if (m_Buffer.size() <= record.targetPosition || step == 0)
        return;
    const uint64_t length = m_Buffer.size() - record.targetPosition;
    const uint8_t* bytes = m_Buffer.data();
    // Only earlier data wholly before the new region counts: a pattern that runs into it is no copy.
    for (uint64_t candidate = 0; candidate < record.targetPosition && candidate + length <= record.sizeBeforeTarget;
         candidate += step)
    {
        if (std::memcmp(bytes + candidate, bytes + record.targetPosition, static_cast<size_t>(length)) == 0)
        {
            WriteOffset(record.offsetPosition,
                        static_cast<int64_t>(candidate) - static_cast<int64_t>(record.offsetPosition));
            m_Buffer.resize_uninitialized(static_cast<size_t>(record.sizeBeforeTarget));
            return;
        }
    }
}
