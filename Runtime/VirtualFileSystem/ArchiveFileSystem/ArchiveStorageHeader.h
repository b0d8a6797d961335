#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Header flags of an archive.
enum ArchiveHeaderFlags : uint32_t
{
    // Bits 0-5: the compression kind of the block-info blob.
    kArchiveBlockInfoCompressionMask = 0x3F,
    // The directory follows the block list inside the blob; without it there are no nodes.
    kArchiveDirectoryInBlockInfo = 0x40,
    // The blob sits at the end of the archive instead of right after the header.
    kArchiveBlockInfoAtEnd = 0x80,
    // The header length follows the alternative rule (see GetHeaderLength).
    kArchiveAlternativeHeaderLength = 0x100,
};

extern const char* const kArchiveSignatureFS;
extern const char* const kArchiveSignatureWeb;
extern const char* const kArchiveSignatureRaw;
extern const char* const kArchiveSignatureArchive;

// The newest layout version this engine reads and the one it writes.
constexpr uint32_t kArchiveFormatVersion = 6;

// The archive header as readers and writers keep it. The defaults are what the writer produces.
// Legacy layouts keep their own signature here, with both block-info sizes set to their data offset.
struct ArchiveStorageHeader
{
    core::string signature;
    uint32_t formatVersion;
    core::string playerVersion;
    core::string engineRevision;
    uint64_t totalSize;
    uint32_t compressedBlockInfoSize;
    uint32_t uncompressedBlockInfoSize;
    uint32_t flags;

    ArchiveStorageHeader();

    bool IsLegacyStreamLayout() const; // "VuruzWeb" or "VuruzRaw" (a version-6 "VuruzWeb" reads as "VuruzFS")
    bool IsLegacyArchiveLayout() const;

    // Bytes of the "VuruzFS" header on disk: 50 for the defaults.
    uint64_t GetHeaderLength() const;
    // Archive offset of the block-info blob; false when it is not known yet (blob at the end of an
    // archive whose total size is not known, or a total size too small to hold the blob).
    bool GetBlockInfoOffset(uint64_t& offset) const;
    // Archive offset of the first stored block byte.
    uint64_t GetDataOffset() const;
    // How much of the archive must be present before its block list can be parsed; 0 when not known.
    uint64_t GetBytesNeededForBlockList() const;
};
