#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"

struct TestArchiveNode
{
    std::string path;
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
};

// How BuildTestArchive cuts and encodes the data stream.
struct TestBlockLayout
{
    int32_t kind;
    bool streamed;
    // Uncompressed bytes per block; 0 puts everything in one block.
    size_t chunkSize;
};

inline std::string EncodeTestBlock(const std::string& raw, int32_t kind)
{
    switch (kind)
    {
    case kCompressionLzma:
        return EncodeLzmaForTest(raw);
    case kCompressionLz4:
        return EncodeLz4ForTest(raw, false);
    case kCompressionLz4HC:
        return EncodeLz4ForTest(raw, true);
    default:
        return raw;
    }
}

// The uncompressed block info: an empty hash, the block list and the directory.
inline std::string BuildTestBlockInfo(const std::vector<ArchiveStorageBlock>& blocks,
                                      const std::vector<TestArchiveNode>& nodes)
{
    ArchiveBytes blob;
    blob.Zeros(16).U32(uint32_t(blocks.size()));
    for (const ArchiveStorageBlock& block : blocks)
        blob.Block(block.uncompressedSize, block.compressedSize, block.flags);
    blob.U32(uint32_t(nodes.size()));
    for (const TestArchiveNode& node : nodes)
        blob.Node(node.offset, node.size, node.flags, node.path);
    return blob.Str();
}

// A "VuruzFS" archive with an uncompressed block info after the header, encoded with the SDK and
// liblz4 directly so that every kind can be made (the writer compresses LZ4 only).
inline std::string BuildTestArchiveWithBlocks(const std::vector<ArchiveStorageBlock>& blocks,
                                              const std::string& storedData, const std::vector<TestArchiveNode>& nodes)
{
    const std::string blob = BuildTestBlockInfo(blocks, nodes);
    const uint32_t blobSize = uint32_t(blob.size());
    ArchiveBytes header;
    header.FsHeader(0, blobSize, blobSize, kArchiveDirectoryInBlockInfo);
    const uint64_t total = header.Size() + blobSize + storedData.size();
    return ArchiveBytes().FsHeader(total, blobSize, blobSize, kArchiveDirectoryInBlockInfo).Str() + blob + storedData;
}

inline std::string BuildTestArchive(const std::string& data, const TestBlockLayout& layout,
                                    const std::vector<TestArchiveNode>& nodes)
{
    std::vector<ArchiveStorageBlock> blocks;
    std::string stored;
    const size_t chunk = layout.chunkSize == 0 ? data.size() : layout.chunkSize;
    for (size_t at = 0; at < data.size(); at += chunk)
    {
        const std::string raw = data.substr(at, chunk);
        const std::string encoded = EncodeTestBlock(raw, layout.kind);
        const uint16_t flags = uint16_t(layout.kind | (layout.streamed ? kArchiveBlockStreamed : 0));
        blocks.push_back({uint32_t(raw.size()), uint32_t(encoded.size()), flags});
        stored += encoded;
    }
    return BuildTestArchiveWithBlocks(blocks, stored, nodes);
}

// Three nodes cut from the data: a small one, one that spans blocks, and the rest.
inline std::vector<TestArchiveNode> ThreeNodesOver(size_t dataSize)
{
    return {{"CAB-small", 0, 100, kArchiveNodeSerializedFile},
            {"CAB-small.resS", 100, dataSize / 2, 0},
            {"CAB-rest", 100 + dataSize / 2, dataSize - 100 - dataSize / 2, 0}};
}

// Captures what goes to the console while it lives.
class ConsoleRecorder
{
public:
    ConsoleRecorder()
    {
        s_Current = this;
        SetPrintHook(&ConsoleRecorder::OnPrint);
    }
    ~ConsoleRecorder()
    {
        SetPrintHook(nullptr);
        s_Current = nullptr;
    }
    ConsoleRecorder(const ConsoleRecorder&) = delete;
    ConsoleRecorder& operator=(const ConsoleRecorder&) = delete;

    std::string text;

private:
    static bool OnPrint(LogType, const char* format, va_list args)
    {
        char buffer[4096];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        if (s_Current != nullptr)
            s_Current->text += buffer;
        return false;
    }

    static inline ConsoleRecorder* s_Current = nullptr;
};
