#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"

// Appends the "VuruzFS" header fields, big-endian, in their order on disk.
void EncodeArchiveStorageHeader(const ArchiveStorageHeader& header, dynamic_array<uint8_t>& out);

// Bytes of an uncompressed block-info blob with its directory.
uint64_t GetArchiveBlockInfoSize(const dynamic_array<ArchiveStorageBlock>& blocks,
                                 const dynamic_array<ArchiveStorageNode>& directory);
// Appends that blob: hash, block list, directory.
void EncodeArchiveBlockInfo(const uint8_t (&hash)[kArchiveHashSize], const dynamic_array<ArchiveStorageBlock>& blocks,
                            const dynamic_array<ArchiveStorageNode>& directory, dynamic_array<uint8_t>& out);
