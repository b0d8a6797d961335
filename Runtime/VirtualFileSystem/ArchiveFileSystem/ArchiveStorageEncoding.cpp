/*
 * Serialises archive metadata by appending to a caller's byte array, so one buffer can take the
 * header and then the block info. Fixed-width helpers write the most significant byte first, and
 * texts end in a zero byte instead of carrying a length. GetArchiveBlockInfoSize repeats the
 * layout of EncodeArchiveBlockInfo as arithmetic, so a change to the records must be made in both.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageEncoding.h"

namespace
{
void AppendBytes(dynamic_array<uint8_t>& out, const void* bytes, size_t size)
{
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), first, first + size);
}

// Shifting, unlike copying the integer's memory, gives the same bytes on every host: 0x1234
// becomes 0x12, 0x34.
void AppendU16(dynamic_array<uint8_t>& out, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    AppendBytes(out, bytes, sizeof(bytes));
}

void AppendU32(dynamic_array<uint8_t>& out, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    AppendBytes(out, bytes, sizeof(bytes));
}

void AppendU64(dynamic_array<uint8_t>& out, uint64_t value)
{
    AppendU32(out, uint32_t(value >> 32));
    AppendU32(out, uint32_t(value));
}

// The extra byte copies the terminator that c_str() guarantees, so an empty text still takes one
// byte.
void AppendText(dynamic_array<uint8_t>& out, const core::string& text)
{
    AppendBytes(out, text.c_str(), text.size() + 1);
}
} // namespace

void EncodeArchiveStorageHeader(const ArchiveStorageHeader& header, dynamic_array<uint8_t>& out)
{
    AppendText(out, header.signature);
    AppendU32(out, header.formatVersion);
    AppendText(out, header.playerVersion);
    AppendText(out, header.engineRevision);
    AppendU64(out, header.totalSize);
    AppendU32(out, header.compressedBlockInfoSize);
    AppendU32(out, header.uncompressedBlockInfoSize);
    AppendU32(out, header.flags);
}

uint64_t GetArchiveBlockInfoSize(const dynamic_array<ArchiveStorageBlock>& blocks,
                                 const dynamic_array<ArchiveStorageNode>& directory)
{
    // Hash, block count and node count, then the records.
    uint64_t size = kArchiveHashSize + 4 + 4 + uint64_t(blocks.size()) * kArchiveBlockRecordSize;
    for (const ArchiveStorageNode& node : directory)
        size += kArchiveNodeFixedSize + node.path.size() + 1;
    return size;
}

void EncodeArchiveBlockInfo(const uint8_t (&hash)[kArchiveHashSize], const dynamic_array<ArchiveStorageBlock>& blocks,
                            const dynamic_array<ArchiveStorageNode>& directory, dynamic_array<uint8_t>& out)
{
    // Existing content is kept and counted in, since the blob is appended; one reservation spares
    // the array from growing record by record.
    out.reserve(out.size() + GetArchiveBlockInfoSize(blocks, directory));
    AppendBytes(out, hash, kArchiveHashSize);
    AppendU32(out, static_cast<uint32_t>(blocks.size()));
    for (const ArchiveStorageBlock& block : blocks)
    {
        AppendU32(out, block.uncompressedSize);
        AppendU32(out, block.compressedSize);
        AppendU16(out, block.flags);
    }
    // The node count is written even when there are no nodes, as four zero bytes.
    AppendU32(out, static_cast<uint32_t>(directory.size()));
    for (const ArchiveStorageNode& node : directory)
    {
        AppendU64(out, node.offset);
        AppendU64(out, node.size);
        AppendU32(out, node.flags);
        AppendText(out, node.path);
    }
}
