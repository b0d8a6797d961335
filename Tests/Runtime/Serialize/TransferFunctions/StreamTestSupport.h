/*
 * Runs one value through a write, type-tree, streamed-read or converting-read transfer, so that
 * tests can work with plain byte vectors. WriteStream() yields bytes that both read functions
 * take, and GenerateTree() the tree by which ReadConverting() interprets them. The read functions
 * split the bytes into 8-byte blocks through BlockedBytes, change the value in place and return
 * whether the reader stayed inside the data.
 */
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

// One value as the root field "Base" under each transfer kind, over byte vectors.

template <class T> std::vector<uint8_t> WriteStream(T& value, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(&stream);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    // The cache is split into blocks, so byte i sits in block i / kBlockSize at position i %
    // kBlockSize. Length and blocks are taken after CompleteWriting(), when the cached writer is
    // done.
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

template <class T> void GenerateTree(T& value, TypeTree& tree, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    TypeTreeGenerateTransfer transfer(tree, flags);
    transfer.Transfer(value, "Base");
}

// Small blocks, so that values cross block borders.
class BlockedBytes
{
public:
    static constexpr uint64_t kBlockSize = 8;

    explicit BlockedBytes(const std::vector<uint8_t>& bytes)
        : m_Length(bytes.size()), m_Bytes(bytes)
    {
        // The spare zeros make each block that holds data a full 8 bytes: 5 bytes become 13, with
        // blocks at 0 and 8. The resize has to come before the pointers are taken, because it may
        // move the buffer.
        m_Bytes.resize(bytes.size() + kBlockSize);
        for (size_t offset = 0; offset < m_Bytes.size(); offset += kBlockSize)
            m_Blocks.push_back(m_Bytes.data() + offset);
    }
    uint8_t** Blocks() { return m_Blocks.data(); }
    uint64_t Length() const { return m_Length; }

private:
    // Length without the padding; this is the bound the readers get.
    uint64_t m_Length;
    std::vector<uint8_t> m_Bytes;
    // Points into m_Bytes, whose buffer must therefore stay put; a copied BlockedBytes would still
    // refer to the source's bytes.
    std::vector<uint8_t*> m_Blocks;
};

// True when the reader stayed inside the bytes.
template <class T>
bool ReadStream(const std::vector<uint8_t>& bytes, T& value, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    BlockedBytes blocked(bytes);
    MemoryCacherReadBlocks cacher(blocked.Blocks(), static_cast<int32_t>(blocked.Length()), BlockedBytes::kBlockSize);
    BinaryStreamReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(&cacher, 0, blocked.Length());
    transfer.Transfer(value, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

template <class T>
bool ReadConverting(const TypeTree& stored, const std::vector<uint8_t>& bytes, T& value,
                    TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    BlockedBytes blocked(bytes);
    MemoryCacherReadBlocks cacher(blocked.Blocks(), static_cast<int32_t>(blocked.Length()), BlockedBytes::kBlockSize);
    ConvertingReadTransfer transfer;
    // The first Init() takes the root of the stored tree and returns the reader, whose own Init()
    // attaches the blocks. The root iterator refers to the tree, so the tree has to outlive the
    // transfer.
    transfer.Init(stored.Root(), 0, blocked.Length(), flags, kMemTempAlloc).Init(&cacher, 0, blocked.Length());
    transfer.Transfer(value, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// Little-endian 32-bit values followed by zero bytes, for hand-made stored data.
inline std::vector<uint8_t> StoredWords(std::initializer_list<uint32_t> words, size_t trailingZeros = 0)
{
    std::vector<uint8_t> bytes;
    // Shifting makes the result independent of the host's byte order: 0x80000000 becomes 00 00 00
    // 80.
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    bytes.resize(bytes.size() + trailingZeros, 0);
    return bytes;
}
