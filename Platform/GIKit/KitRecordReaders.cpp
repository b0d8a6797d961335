/*
 * Reads precomputed records from a stream into aligned memory and frees them again. The public
 * readers choose a RecordLayout and share ReadRecord, which checks magic and version, reads the
 * fixed header, then takes the blocks in file order through ReadBlock. A returned record owns its
 * block data and must go back to the Free function of its own type, which knows the block count
 * and the allocation tag. Visibility data takes a simpler path, with a length and one allocation.
 */
#include "Platform/GIKit/KitRecordReaders.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoStream.h"

namespace Enlighten
{
namespace
{
struct RecordLayout
{
    const char* readerName;
    uint32_t version;
    // Bytes read straight into the record's header array, so it must not exceed that array's size.
    uint32_t headerSize;
    int blockCount;
    uint32_t blockBits[5]; // 0: always read
};

constexpr RecordLayout kInputWorkspaceLayout = {"ReadInputWorkspace", 17, 16, 4, {0, 2, 8, 16}};
constexpr RecordLayout kAlbedoLayout = {"ReadClusterAlbedoWorkspaceMaterialData", 12, 16, 2, {0, 0}};
constexpr RecordLayout kSystemCoreLayout = {"ReadRadSystemCore", 37, 48, 4, {0, 8, 4, 1}};
// Bits are listed in the blocks' file order, not by value: a mask of 9 loads blocks 0 and 1 and
// skips the other three.
constexpr RecordLayout kProbeSetLayout = {"ReadRadProbeSetCore", 40, 192, 5, {1, 8, 2, 4, 16}};

void Report(const RecordLayout& layout, const char* what)
{
    char message[128];
    std::snprintf(message, sizeof(message), "%s failed : %s", layout.readerName, what);
    Geo::ReportError(message);
}

void FreeBlocks(DataBlock* blocks, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Geo::AlignedFree(blocks[i].m_DataStart, "DataBlock");
        blocks[i].m_DataStart = nullptr;
    }
}

// False on a short header, a negative length or one the stream cannot hold.
bool ReadBlock(Geo::IGeoStream& stream, DataBlock& block, bool wanted)
{
    uint8_t head[8];
    if (!stream.ReadAll(head, 1, sizeof(head)))
        return false;
    // On disk the order is type, platform, length, unlike the order of DataBlock's members, so
    // each field is copied separately.
    std::memcpy(&block.m_Type, head, 2);
    std::memcpy(&block.m_Platform, head + 2, 2);
    std::memcpy(&block.m_Length, head + 4, 4);
    block.m_DataStart = nullptr;
    // Tested before allocating, so a damaged length cannot ask for more memory than a stream of
    // known size could fill.
    if (block.m_Length < 0 || !Geo::StreamHolds(stream, static_cast<uint64_t>(block.m_Length)))
        return false;
    // An empty block succeeds with a null data pointer.
    if (block.m_Length < 1)
        return true;
    if (!wanted)
    {
        // Kept as on disk, length and all, so a user can tell the block was there.
        return stream.Seek(stream.Tell() + block.m_Length);
    }
    block.m_DataStart = Geo::AlignedMalloc(static_cast<size_t>(block.m_Length), 16, "DataBlock");
    if (block.m_DataStart == nullptr)
        return false;
    // On a short read the memory stays attached to the block, and ReadRecord frees it with the
    // others.
    return stream.ReadAll(block.m_DataStart, 1, static_cast<size_t>(block.m_Length));
}

// Record is a struct {header[H]; DataBlock blocks[N];}.
template <class Record>
Record* ReadRecord(Geo::IGeoStream& stream, const RecordLayout& layout, uint32_t mask)
{
    uint32_t magicAndVersion[2] = {0, 0};
    if (!stream.ReadAll(magicAndVersion, 4, 2) || magicAndVersion[0] != kRecordMagic)
    {
        Report(layout, "invalid data format");
        return nullptr;
    }
    // Eight bytes have been consumed by now, so a caller that wants to try another reader must
    // seek back itself.
    if (magicAndVersion[1] != layout.version)
        return nullptr;
    void* memory = Geo::AlignedMalloc(sizeof(Record), 16, layout.readerName);
    if (memory == nullptr)
        return nullptr;
    // The parentheses zero the record, so blocks never reached after a failure hold null pointers
    // when FreeBlocks walks them all.
    Record* record = new (memory) Record();
    std::memset(record->header, 0, sizeof(record->header));
    std::memset(record->header, 0xFF, 16);
    bool whole = stream.ReadAll(record->header, 1, layout.headerSize);
    for (int i = 0; whole && i < layout.blockCount; ++i)
    {
        const uint32_t bit = layout.blockBits[i];
        // A skipped block must still pass through ReadBlock, which moves the stream on to the next
        // one. For an input workspace, mask 2 loads blocks 0 and 1 and steps over 2 and 3.
        whole = ReadBlock(stream, record->blocks[i], bit == 0 || (mask & bit) != 0);
    }
    if (!whole || !stream.IsOk())
    {
        Report(layout, "corrupt data");
        FreeBlocks(record->blocks, layout.blockCount);
        Geo::AlignedFree(record, layout.readerName);
        return nullptr;
    }
    return record;
}

template <class Record>
void FreeRecord(Record* record, int blockCount, const char* tag)
{
    if (record == nullptr)
        return;
    // The blocks go first, because their pointers live inside the record.
    FreeBlocks(record->blocks, blockCount);
    Geo::AlignedFree(record, tag);
}
} // namespace

InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadRecord<InputWorkspace>(stream, kInputWorkspaceLayout, blockMask);
}

RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadRecord<RadSystemCore>(stream, kSystemCoreLayout, blockMask);
}

RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t blockMask)
{
    return ReadRecord<RadProbeSetCore>(stream, kProbeSetLayout, blockMask);
}

ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream)
{
    // Both blocks of this layout have bit 0 and are read whatever the mask, so 0 is enough.
    return ReadRecord<ClusterAlbedoWorkspaceMaterialData>(stream, kAlbedoLayout, 0);
}

VisibilityData* ReadVisibilityData(Geo::IGeoStream& stream)
{
    uint32_t length = 0;
    if (!stream.ReadAll(&length, 4, 1) || !Geo::StreamHolds(stream, length))
        return nullptr;
    // Header and bytes share one allocation: a length of 100 takes 116 bytes, with the data 16
    // bytes in.
    void* memory = Geo::AlignedMalloc(sizeof(VisibilityData) + length, 16, "VisibilityData");
    if (memory == nullptr)
        return nullptr;
    VisibilityData* data = new (memory) VisibilityData();
    data->length = length;
    if (!stream.ReadAll(data->GetData(), 1, length))
    {
        Geo::AlignedFree(memory, "VisibilityData");
        return nullptr;
    }
    return data;
}

void FreeInputWorkspace(InputWorkspace* record)
{
    FreeRecord(record, 4, kInputWorkspaceLayout.readerName);
}

void FreeRadSystemCore(RadSystemCore* record)
{
    FreeRecord(record, 4, kSystemCoreLayout.readerName);
}

void FreeRadProbeSetCore(RadProbeSetCore* record)
{
    FreeRecord(record, 5, kProbeSetLayout.readerName);
}

void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* record)
{
    FreeRecord(record, 2, kAlbedoLayout.readerName);
}

void FreeVisibilityData(VisibilityData* data)
{
    // One call releases header and bytes together.
    Geo::AlignedFree(data, "VisibilityData");
}
} // namespace Enlighten
