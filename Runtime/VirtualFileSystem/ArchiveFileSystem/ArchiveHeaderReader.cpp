/*
 * Reads the header of an archive file into ArchiveStorageContents: the header fields, the block
 * list and, where it can be reached, the node directory. ReadArchiveStorageHeader resets the
 * contents, lets ReadBySignature choose a layout and leaves the file at the start of the data. The
 * current layout goes through ReadFsHeader, which unpacks the block info if needed and gives it to
 * ParseArchiveBlockInfo; older layouts have readers that fill the same structures. Counts and
 * sizes from the file are checked against the bytes that remain before memory is reserved for
 * them. After a failure the contents may be partly filled.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace
{
constexpr uint32_t kLegacyArchiveVersion = 5;
// The 8-byte size that "VuruzWeb" streams carry after their LZMA properties.
constexpr uint32_t kWebStreamSizeField = 8;
// An LZ4 block cannot expand beyond this: no input byte yields more than 255 output bytes.
constexpr uint64_t kLz4MaxExpansion = 255;
// Smallest legacy directory node: an empty path's zero byte, offset and size.
constexpr uint64_t kLegacyNodeMinSize = 9;
// Per "VuruzArchive" block position: u64 uncompressed position, u64 stored position, kind, streamed.
constexpr uint64_t kLegacyBlockPositionSize = 24;
// First output size tried for LZMA, which has no expansion bound as handy as that of LZ4.
constexpr size_t kLzmaFirstCapacity = 65536;

bool ReadFsNodes(ArchiveByteReader& in, dynamic_array<ArchiveStorageNode>& directory)
{
    uint32_t count = 0;
    // The product is formed in 64 bits, so a huge count cannot wrap into a small size and pass.
    if (!in.ReadU32(count))
        return false;
    // Every node takes at least its fixed fields and a zero byte.
    if (uint64_t(count) * (kArchiveNodeFixedSize + 1) > in.Remaining())
        return false;
    directory.clear_dealloc();
    directory.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveStorageNode& node = directory.emplace_back();
        // The path's memory comes from the same label as the array that holds it.
        node.path.set_memory_label(directory.get_memory_label());
        if (!in.ReadU64(node.offset) || !in.ReadU64(node.size) || !in.ReadU32(node.flags) || !in.ReadText(node.path))
            return false;
    }
    return true;
}

// Judges by the file name alone: "level0", "a.assets" and "a.sharedAssets" count, "a.png" does
// not. The comparison is case-sensitive.
bool IsLegacySerializedFileExtension(const core::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == core::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: in "data.v2/level0" the dot is at 4 and the name
    // starts at 8.
    if (dot == core::string::npos || dot < nameStart)
        return true;
    const char* extension = path.c_str() + dot + 1;
    return *extension == 0 || std::strcmp(extension, "assets") == 0 || std::strcmp(extension, "sharedAssets") == 0;
}

// The blob of a compressed block info, decompressed into `blob`; an ArchiveHeaderResult.
int32_t DecompressBlockInfo(ArchiveByteReader& in, const ArchiveStorageHeader& header, dynamic_array<uint8_t>& blob)
{
    const int32_t kind = static_cast<int32_t>(header.flags & kArchiveBlockInfoCompressionMask);
    IDecompressor* decompressor = CreateDecompressor(kind, kMemTempAlloc);
    if (decompressor == nullptr)
        return kArchiveHeaderUnsupported;

    // From here on failures fall through to the end instead of returning, so that the decompressor
    // is deleted on each path. The result stays "truncated" unless a decode yields exactly the
    // wanted size.
    int32_t result = kArchiveHeaderTruncated;
    const size_t storedSize = header.compressedBlockInfoSize;
    const size_t wanted = header.uncompressedBlockInfoSize;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    // The stored bytes must exist before room is made for them.
    if (storedSize <= in.Remaining())
    {
        stored.resize_uninitialized(storedSize, true);
        if (stored.size() == storedSize && in.ReadBytes(stored.data(), storedSize))
        {
            // The room for the output grows only as far as the stored bytes can really decode.
            size_t capacity = wanted;
            // The wanted size is a mere claim of the header. LZMA starts with at most 65536 bytes
            // and grows when they are really filled; LZ4 is refused outright when the claim
            // exceeds the bound, so 100 stored bytes may claim at most 25500. A capacity of 0,
            // also from a wanted size of 0, skips the loop.
            if (kind == kCompressionLzma)
                capacity = wanted < kLzmaFirstCapacity ? wanted : kLzmaFirstCapacity;
            else if (wanted > storedSize * kLz4MaxExpansion)
                capacity = 0;
            while (capacity != 0)
            {
                blob.resize_uninitialized(capacity, true);
                if (blob.size() != capacity)
                    break;
                // Both counts go in as limits and come back as amounts used, so they are set anew
                // for each try, which decodes from the start again.
                size_t consumed = storedSize;
                size_t produced = capacity;
                if (!decompressor->Decompress(stored.data(), consumed, blob.data(), produced))
                    break;
                // A full buffer short of the wanted size: the stream may go on, so try a larger one.
                if (produced == capacity && capacity < wanted)
                {
                    // Doubles up to the wanted size: for 200000 the tries are 65536, 131072 and
                    // 200000. Comparing with half the wanted size keeps the doubling from passing
                    // it or overflowing.
                    capacity = capacity > wanted / 2 ? wanted : capacity * 2;
                    continue;
                }
                // This can hold only once the capacity has reached the wanted size, so the blob's
                // length is then exact and the caller can use it as the parse limit.
                if (produced == wanted)
                    result = kArchiveHeaderOk;
                break;
            }
        }
    }
    VZ_DELETE(decompressor, kMemTempAlloc);
    return result;
}

int32_t ReadFsHeader(FileAccessor& file, uint64_t baseOffset, ArchiveByteReader& in, ArchiveStorageContents& contents)
{
    ArchiveStorageHeader& header = contents.header;
    // A version 6 archive with the old web signature also comes here and is recorded under the
    // current one from now on.
    header.signature = kArchiveSignatureFS;
    if (!in.ReadU32(header.formatVersion) || !in.ReadText(header.playerVersion) ||
        !in.ReadText(header.engineRevision) || !in.ReadU64(header.totalSize) ||
        !in.ReadU32(header.compressedBlockInfoSize) || !in.ReadU32(header.uncompressedBlockInfoSize) ||
        !in.ReadU32(header.flags))
        return kArchiveHeaderTruncated;
    if (header.formatVersion > kArchiveFormatVersion ||
        header.compressedBlockInfoSize > header.uncompressedBlockInfoSize)
        return kArchiveHeaderUnsupported;

    uint64_t blobOffset = 0;
    // The offset counts from the archive's start, which may lie inside a larger file. The
    // subtraction tests for overflow before the two are added: base 4096 and offset 50 seek to
    // 4146.
    if (!header.GetBlockInfoOffset(blobOffset) || blobOffset > UINT64_MAX - baseOffset)
        return kArchiveHeaderTruncated;
    if (!in.SeekTo(baseOffset + blobOffset))
        return kArchiveHeaderTruncated;

    const bool hasDirectory = (header.flags & kArchiveDirectoryInBlockInfo) != 0;
    if ((header.flags & kArchiveBlockInfoCompressionMask) == kCompressionNone)
    {
        // Parsed in place, but never beyond the blob: what follows it is block data.
        const uint64_t fileEnd = in.Position() + in.Remaining();
        // With the blob at 100, a size of 50 and a file of 1000 bytes, the limit is 150; a claim
        // beyond the file is cut to the file's end.
        const uint64_t blobEnd = in.Position() + header.uncompressedBlockInfoSize;
        // This second reader starts at the position `in` has just sought to and moves the same
        // file, so `in` is not used after it.
        ArchiveByteReader blobIn(file, blobEnd < fileEnd ? blobEnd : fileEnd);
        if (!ParseArchiveBlockInfo(blobIn, hasDirectory, contents))
            return kArchiveHeaderTruncated;
        return kArchiveHeaderOk;
    }

    dynamic_array<uint8_t> blob(kMemTempAlloc);
    const int32_t decoded = DecompressBlockInfo(in, header, blob);
    if (decoded != kArchiveHeaderOk)
        return decoded;
    ArchiveByteReader blobIn(blob.data(), blob.size());
    return ParseArchiveBlockInfo(blobIn, hasDirectory, contents) ? kArchiveHeaderOk : kArchiveHeaderTruncated;
}

// "VuruzRaw" and "VuruzWeb" below version 6: one streamed block and the directory inside the data.
int32_t ReadLegacyStreamHeader(ArchiveByteReader& in, bool web, ArchiveStorageContents& contents)
{
    ArchiveStorageHeader& header = contents.header;
    uint32_t minimumStreamedBytes = 0;
    uint32_t headerSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    uint32_t levelCount = 0;
    if (!in.ReadU32(header.formatVersion) || !in.ReadText(header.playerVersion) ||
        !in.ReadText(header.engineRevision))
        return kArchiveHeaderTruncated;
    // The fields grew with the version: the hash and four more bytes exist from version 4, the
    // complete file size from 2, another four bytes from 3. Skipping one wrongly would shift the
    // fields that follow.
    if (header.formatVersion >= 4 && !in.Skip(kArchiveHashSize + 4))
        return kArchiveHeaderTruncated;
    if (!in.ReadU32(minimumStreamedBytes) || !in.ReadU32(headerSize) || !in.ReadU32(levelsBeforeStreaming) ||
        !in.ReadU32(levelCount))
        return kArchiveHeaderTruncated;
    if (levelsBeforeStreaming > levelCount || uint64_t(levelCount) * 8 > in.Remaining())
        return kArchiveHeaderTruncated;

    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
    // The end positions are cumulative, so just the last pair matters. Levels ending at (100, 300)
    // and (250, 900) become one block of 250 stored and 900 decoded bytes. Without levels both
    // sizes stay 0.
    for (uint32_t i = 0; i < levelCount; ++i)
        if (!in.ReadU32(compressedEnd) || !in.ReadU32(uncompressedEnd))
            return kArchiveHeaderTruncated;

    uint32_t completeFileSize = 0;
    if (header.formatVersion >= 2 && !in.ReadU32(completeFileSize))
        return kArchiveHeaderTruncated;
    if (header.formatVersion >= 3 && !in.Skip(4))
        return kArchiveHeaderTruncated;

    header.totalSize = completeFileSize;
    header.compressedBlockInfoSize = headerSize;
    header.uncompressedBlockInfoSize = headerSize;
    header.flags = 0;

    ArchiveStorageBlock block;
    block.uncompressedSize = uncompressedEnd;
    block.compressedSize = compressedEnd;
    block.flags = kArchiveBlockStreamed | (web ? kCompressionLzma : kCompressionNone);
    // The size field belongs to the stored bytes but not to the block handed to the decoder: 250
    // stored bytes become 242, and webSkip records that the field has to be passed over.
    if (web && block.compressedSize > kWebStreamSizeField)
    {
        block.compressedSize -= kWebStreamSizeField;
        contents.webSkip = true;
    }
    contents.blocks.push_back(block);
    return kArchiveHeaderOk;
}

int32_t ReadLegacyArchiveLayout(ArchiveByteReader& in, ArchiveStorageContents& contents)
{
    ArchiveStorageHeader& header = contents.header;
    uint64_t headerPosition = 0;
    // The positions of this layout are file positions: the base offset does not apply to them.
    if (!in.ReadU64(headerPosition) || !in.SeekTo(headerPosition))
        return kArchiveHeaderTruncated;
    if (!in.ReadU32(header.formatVersion))
        return kArchiveHeaderTruncated;
    if (header.formatVersion != kLegacyArchiveVersion)
        return kArchiveHeaderUnsupported;
    uint32_t unused[2];
    uint32_t directoryOffset = 0;
    if (!in.ReadText(header.playerVersion) || !in.ReadText(header.engineRevision) || !in.Skip(kArchiveHashSize) ||
        !in.ReadU32(unused[0]) || !in.ReadU32(unused[1]) || !in.ReadU32(directoryOffset))
        return kArchiveHeaderTruncated;
    // The directory offset is relative to the header just read, not to the file.
    if (headerPosition > UINT64_MAX - directoryOffset || !in.SeekTo(headerPosition + directoryOffset))
        return kArchiveHeaderTruncated;

    uint32_t dataOffset = 0;
    uint32_t blockCount = 0;
    // The data offset comes first, then nodes in the same form as in the current layout, then the
    // block count.
    if (!in.ReadU32(dataOffset) || !ReadFsNodes(in, contents.directory) || !in.ReadU32(blockCount))
        return kArchiveHeaderTruncated;
    if (blockCount != 0)
    {
        // N blocks are described by N + 1 positions, the last one marking the end. Widening first
        // keeps a count of 0xFFFFFFFF from wrapping to 0.
        const uint64_t positions = uint64_t(blockCount) + 1;
        if (positions * kLegacyBlockPositionSize > in.Remaining())
            return kArchiveHeaderTruncated;
        dynamic_array<uint64_t> uncompressed(kMemTempAlloc);
        uncompressed.resize_uninitialized(positions, true);
        // The uncompressed positions stand together in front of the stored ones, so they are kept
        // until the second loop can pair them.
        for (uint64_t i = 0; i < positions; ++i)
            if (!in.ReadU64(uncompressed[i]))
                return kArchiveHeaderTruncated;
        contents.blocks.reserve(blockCount);
        uint64_t previousStored = 0;
        for (uint64_t i = 0; i < positions; ++i)
        {
            uint64_t stored = 0;
            uint32_t kind = 0;
            uint32_t streamed = 0;
            if (!in.ReadU64(stored) || !in.ReadU32(kind) || !in.ReadU32(streamed))
                return kArchiveHeaderTruncated;
            // Each position closes the block before it and opens the next. Uncompressed 0, 100,
            // 250 with stored 0, 60, 130 give blocks of 100 from 60 and 150 from 70 bytes.
            if (i != 0)
            {
                // Sizes are differences of the positions: falling positions or a block beyond 32 bits
                // would wrap into a wrong size.
                const uint64_t storedSize = stored - previousStored;
                const uint64_t uncompressedSize = uncompressed[i] - uncompressed[i - 1];
                if (stored < previousStored || uncompressed[i] < uncompressed[i - 1] || storedSize > UINT32_MAX ||
                    uncompressedSize > UINT32_MAX)
                    return kArchiveHeaderTruncated;
                contents.blocks.back().compressedSize = static_cast<uint32_t>(storedSize);
                contents.blocks.back().uncompressedSize = static_cast<uint32_t>(uncompressedSize);
            }
            // The block is added with empty sizes that the next round fills in. The last position
            // opens no block, so its kind and streamed values are dropped.
            if (i < blockCount)
            {
                ArchiveStorageBlock block = {0, 0, static_cast<uint16_t>((kind & kArchiveBlockCompressionMask) |
                                                                         ((streamed & 1) << 6))};
                contents.blocks.push_back(block);
            }
            previousStored = stored;
        }
    }
    header.totalSize = 0;
    header.compressedBlockInfoSize = dataOffset;
    header.uncompressedBlockInfoSize = dataOffset;
    header.flags = kArchiveDirectoryInBlockInfo;
    // The nodes were read above along with the blocks, so nothing is left to load from the data.
    contents.directoryLoaded = true;
    return kArchiveHeaderOk;
}

// Chooses the layout by the text at the archive's start. A text that cannot be read counts as
// truncated, an unfamiliar one as unsupported, and the caller logs just the latter.
int32_t ReadBySignature(FileAccessor& file, uint64_t baseOffset, ArchiveStorageContents& contents)
{
    if (!file.Seek(static_cast<int64_t>(baseOffset), kFileSeekBegin))
        return kArchiveHeaderTruncated;
    ArchiveByteReader in(file, file.GetSize());
    ArchiveStorageHeader& header = contents.header;
    if (!in.ReadText(header.signature))
        return kArchiveHeaderTruncated;

    if (header.signature == kArchiveSignatureFS)
        return ReadFsHeader(file, baseOffset, in, contents);

    if (header.signature == kArchiveSignatureArchive)
    {
        header.flags = (header.flags & ~0x7Fu) | kArchiveDirectoryInBlockInfo;
        return ReadLegacyArchiveLayout(in, contents);
    }

    if (header.signature == kArchiveSignatureRaw)
    {
        header.flags = (header.flags & ~0x7Fu) | kArchiveDirectoryInBlockInfo;
        const int32_t result = ReadLegacyStreamHeader(in, false, contents);
        if (result != kArchiveHeaderOk)
            return result;
        // The directory opens the data, which is stored as it is: read it from the file directly.
        if (!in.SeekTo(header.uncompressedBlockInfoSize) || !ParseLegacyArchiveDirectory(in, contents.directory))
            return kArchiveHeaderTruncated;
        contents.directoryLoaded = true;
        return kArchiveHeaderOk;
    }

    if (header.signature == kArchiveSignatureWeb)
    {
        const uint64_t afterSignature = in.Position();
        uint32_t version = 0;
        // The version is only peeked at: both header readers expect to read it themselves, so the
        // position goes back to just after the signature.
        if (!in.ReadU32(version) || !in.SeekTo(afterSignature))
            return kArchiveHeaderTruncated;
        // Version 6 of this signature is the current layout under its old name.
        if (version == kArchiveFormatVersion)
            return ReadFsHeader(file, baseOffset, in, contents);
        header.flags &= ~0x7Fu;
        const int32_t result = ReadLegacyStreamHeader(in, true, contents);
        // Its directory is inside the LZMA stream: known only once the data has been decoded.
        contents.directoryLoaded = false;
        return result;
    }
    return kArchiveHeaderUnsupported;
}
} // namespace

ArchiveStorageContents::ArchiveStorageContents(MemLabelId label)
    : blocks(label), directory(label), directoryLoaded(false), dataStart(0), webSkip(false)
{
    std::memset(hash, 0, sizeof(hash));
}

void ArchiveStorageContents::Reset()
{
    header = ArchiveStorageHeader();
    header.flags = 0;
    std::memset(hash, 0, sizeof(hash));
    blocks.clear_dealloc();
    directory.clear_dealloc();
    directoryLoaded = false;
    dataStart = 0;
    webSkip = false;
}

// Works the same on a file and on an unpacked blob, since the reader hides the difference. The
// order is fixed: hash, block count, block records, then the optional directory. The hash is
// stored but not compared with anything here.
bool ParseArchiveBlockInfo(ArchiveByteReader& in, bool hasDirectory, ArchiveStorageContents& contents)
{
    uint32_t blockCount = 0;
    if (!in.ReadBytes(contents.hash, sizeof(contents.hash)) || !in.ReadU32(blockCount))
        return false;
    if (uint64_t(blockCount) * kArchiveBlockRecordSize > in.Remaining())
        return false;
    contents.blocks.clear_dealloc();
    contents.blocks.reserve(blockCount);
    for (uint32_t i = 0; i < blockCount; ++i)
    {
        ArchiveStorageBlock block;
        if (!in.ReadU32(block.uncompressedSize) || !in.ReadU32(block.compressedSize) || !in.ReadU16(block.flags))
            return false;
        contents.blocks.push_back(block);
    }
    contents.directory.clear_dealloc();
    if (hasDirectory && !ReadFsNodes(in, contents.directory))
        return false;
    // Without a directory the archive still opens: it just has no nodes.
    contents.directoryLoaded = true;
    return true;
}

// Older node form: the path comes first, offset and size have 32 bits, and there are no stored
// flags. The serialized-file flag is therefore derived from the name.
bool ParseLegacyArchiveDirectory(ArchiveByteReader& in, dynamic_array<ArchiveStorageNode>& directory)
{
    uint32_t count = 0;
    if (!in.ReadU32(count))
        return false;
    // Nine bytes are one zero byte and two 32-bit fields, so 100 remaining bytes allow at most 11
    // nodes.
    if (uint64_t(count) * kLegacyNodeMinSize > in.Remaining())
        return false;
    directory.clear_dealloc();
    directory.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveStorageNode& node = directory.emplace_back();
        node.path.set_memory_label(directory.get_memory_label());
        uint32_t offset = 0;
        uint32_t size = 0;
        if (!in.ReadText(node.path) || !in.ReadU32(offset) || !in.ReadU32(size))
            return false;
        node.offset = offset;
        node.size = size;
        node.flags = IsLegacySerializedFileExtension(node.path) ? kArchiveNodeSerializedFile : 0;
    }
    return true;
}

int32_t ReadArchiveStorageHeader(FileAccessor& file, uint64_t baseOffset, ArchiveStorageContents& contents, bool log)
{
    // Needed for contents that are used again: the legacy readers append to the block list without
    // clearing it.
    contents.Reset();
    int32_t result = ReadBySignature(file, baseOffset, contents);
    if (result == kArchiveHeaderOk)
    {
        contents.dataStart = baseOffset + contents.header.GetDataOffset();
        // Success promises that the file stands at the first data byte, so a failed seek turns the
        // result into a failure.
        if (!file.Seek(static_cast<int64_t>(contents.dataStart), kFileSeekBegin))
            result = kArchiveHeaderTruncated;
    }
    if (result == kArchiveHeaderUnsupported && log)
        DebugStringToFile(FormatString("Unable to read header from archive file: %s", file.GetEntry().GetPath()).c_str(),
                          "", 0, kLogModeError);
    return result;
}
