#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// Bits 0-5 of block flags are the block's compression kind.
constexpr uint16_t kArchiveBlockCompressionMask = 0x3F;
// The block is one continuous compressed stream, decodable in parts from its start.
constexpr uint16_t kArchiveBlockStreamed = 0x40;

constexpr uint32_t kArchiveNodeDirectory = 1;
constexpr uint32_t kArchiveNodeSerializedFile = 4;

// Sizes of the records on disk.
constexpr uint32_t kArchiveHashSize = 16;
constexpr uint32_t kArchiveBlockRecordSize = 10;
// Offset, size and flags; the path and its zero byte follow.
constexpr uint32_t kArchiveNodeFixedSize = 20;

struct ArchiveStorageBlock
{
    uint32_t uncompressedSize;
    uint32_t compressedSize;
    uint16_t flags;
};

// A node addresses the uncompressed data stream: every block decoded, in block order.
struct ArchiveStorageNode
{
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
    core::string path;
};

template <>
struct IsBitwiseRelocatable<ArchiveStorageNode> : std::true_type
{
};
