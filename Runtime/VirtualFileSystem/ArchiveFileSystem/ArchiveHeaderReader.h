#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"

class ArchiveByteReader;
class FileAccessor;

// What a header read returns.
enum ArchiveHeaderResult : int32_t
{
    kArchiveHeaderOk = 0,
    // The file ended early, a read failed, or the bytes contradict themselves.
    kArchiveHeaderTruncated = 1,
    // Not an archive this reader supports.
    kArchiveHeaderUnsupported = -1,
};

// Everything a header read learns about an archive.
struct ArchiveStorageContents
{
    ArchiveStorageHeader header;
    uint8_t hash[kArchiveHashSize];
    dynamic_array<ArchiveStorageBlock> blocks;
    dynamic_array<ArchiveStorageNode> directory;
    // False only for "VuruzWeb" archives, whose directory sits in their compressed data.
    bool directoryLoaded;
    // Base offset + data offset: the file position of block 0's stored bytes.
    uint64_t dataStart;
    // "VuruzWeb" streams keep an 8-byte size after their 5 LZMA property bytes: stored reads at
    // offset 5 and beyond skip it.
    bool webSkip;

    explicit ArchiveStorageContents(MemLabelId label = kMemFile);
    void Reset();
};

// Reads header, block list and directory of the archive at baseOffset in the open file and leaves
// the file at the data start. Returns an ArchiveHeaderResult. With log set, an unsupported archive
// logs "Unable to read header from archive file: <the file's path>".
int32_t ReadArchiveStorageHeader(FileAccessor& file, uint64_t baseOffset, ArchiveStorageContents& contents, bool log);

// The decompressed block-info blob: hash, block list and, with hasDirectory, the directory.
bool ParseArchiveBlockInfo(ArchiveByteReader& in, bool hasDirectory, ArchiveStorageContents& contents);
// The directory at the start of the data of "VuruzRaw" and "VuruzWeb" archives.
bool ParseLegacyArchiveDirectory(ArchiveByteReader& in, dynamic_array<ArchiveStorageNode>& directory);
