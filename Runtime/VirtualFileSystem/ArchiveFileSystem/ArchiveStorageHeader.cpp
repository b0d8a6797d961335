/*
 * Works out where the parts of an archive lie from its header fields alone, without touching a
 * file. The signature separates the legacy layouts from the current one, and the flags choose
 * whether the block info precedes or follows the data. The offsets build on GetHeaderLength, so it
 * must agree with the bytes the header takes on disk.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"

const char* const kArchiveSignatureFS = "VuruzFS";
const char* const kArchiveSignatureWeb = "VuruzWeb";
const char* const kArchiveSignatureRaw = "VuruzRaw";
const char* const kArchiveSignatureArchive = "VuruzArchive";

ArchiveStorageHeader::ArchiveStorageHeader()
    : signature(kArchiveSignatureFS), formatVersion(kArchiveFormatVersion), playerVersion("5.x.x"),
      engineRevision("10.42.113f1"), totalSize(0), compressedBlockInfoSize(0), uncompressedBlockInfoSize(0), flags(0)
{
}

bool ArchiveStorageHeader::IsLegacyStreamLayout() const
{
    return signature == kArchiveSignatureWeb || signature == kArchiveSignatureRaw;
}

bool ArchiveStorageHeader::IsLegacyArchiveLayout() const
{
    return signature == kArchiveSignatureArchive;
}

// The defaults give 7 + 5 + 11 + 27 = 50 bytes, where 27 is 3 terminators, 4 + 8 bytes for version
// and total size, and 3 * 4 for the rest.
uint64_t ArchiveStorageHeader::GetHeaderLength() const
{
    // Zero bytes of the three texts, the version, total size, both blob sizes and the flags.
    if ((flags & kArchiveAlternativeHeaderLength) != 0)
        return playerVersion.size() + engineRevision.size() + 36;
    return signature.size() + playerVersion.size() + engineRevision.size() + 27;
}

bool ArchiveStorageHeader::GetBlockInfoOffset(uint64_t& offset) const
{
    if ((flags & kArchiveBlockInfoAtEnd) == 0)
    {
        offset = GetHeaderLength();
        return true;
    }
    offset = 0;
    if (totalSize == 0 || totalSize < compressedBlockInfoSize)
        return false;
    // A total size of 1000 with an 80-byte blob puts it at 920; the test above keeps this
    // subtraction from wrapping.
    offset = totalSize - compressedBlockInfoSize;
    return true;
}

uint64_t ArchiveStorageHeader::GetDataOffset() const
{
    // The legacy readers store their data offset in the blob sizes.
    if (IsLegacyStreamLayout() || IsLegacyArchiveLayout())
        return uncompressedBlockInfoSize;
    if ((flags & kArchiveBlockInfoAtEnd) != 0)
        return GetHeaderLength();
    return GetHeaderLength() + compressedBlockInfoSize;
}

uint64_t ArchiveStorageHeader::GetBytesNeededForBlockList() const
{
    if ((flags & kArchiveBlockInfoAtEnd) != 0 && totalSize == 0)
        return 0;
    if (IsLegacyStreamLayout())
        return uncompressedBlockInfoSize;
    uint64_t offset = 0;
    if (!GetBlockInfoOffset(offset))
        return 0;
    // With the blob at the end this sum equals totalSize, so the whole archive must be present.
    return offset + compressedBlockInfoSize;
}
