/*
 * Runs a value through the block transfers and back, so that tests can compare both the stream
 * bytes and the values read. WriteBlockStream produces the bytes, GenerateBlockTree the TypeTree
 * that ReadBlockConverting needs beside them, and StreamBytes builds byte sequences by hand. Both
 * readers hand the caller's allocator to the transfer for the targets of pointers and arrays, so
 * that allocator must outlive the value read.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

// Block transfers as their owners run them: the animcore allocator rides in the user data.

template <class T>
std::vector<uint8_t> WriteBlockStream(T& value, animcore::memory::RuntimeBaseAllocator* allocator = nullptr)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer(kNoTransferInstructionFlags, BinaryStreamWriteTransfer::kTargetThisProcess,
                                       allocator);
    transfer.GetCachedWriter().InitWrite(&stream);
    transfer.Transfer(value, "Base");
    // The length and the cache blocks are read below, so the writer has to finish first.
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    // The stream lies in blocks of kBlockSize bytes: the quotient picks the block and the
    // remainder the byte in it, so byte kBlockSize is the first byte of block 1.
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(
            stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

// True when the reader stayed inside the bytes.
template <class T>
bool ReadBlockStream(const std::vector<uint8_t>& bytes, T& value, animcore::memory::RuntimeBaseAllocator& allocator)
{
    BlockedBytes blocked(bytes);
    MemoryCacherReadBlocks cacher(blocked.Blocks(), static_cast<int32_t>(blocked.Length()), BlockedBytes::kBlockSize);
    BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags, &allocator, kMemTempAlloc);
    transfer.GetCachedReader().Init(&cacher, 0, blocked.Length());
    transfer.Transfer(value, "Base");
    // Asked before End(), while the reader is still attached to the cacher.
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// Reads bytes laid out as stored describes, which need not match what T transfers now. True when
// the reader stayed inside the bytes.
template <class T>
bool ReadBlockConverting(const TypeTree& stored, const std::vector<uint8_t>& bytes, T& value,
                         animcore::memory::RuntimeBaseAllocator& allocator)
{
    BlockedBytes blocked(bytes);
    MemoryCacherReadBlocks cacher(blocked.Blocks(), static_cast<int32_t>(blocked.Length()), BlockedBytes::kBlockSize);
    ConvertingReadTransfer transfer;
    transfer.Init(stored.Root(), 0, blocked.Length(), kNoTransferInstructionFlags, kMemTempAlloc)
        .Init(&cacher, 0, blocked.Length());
    // This transfer takes the allocator here and not in its constructor, so it has to be set
    // before Transfer runs.
    transfer.SetUserData(&allocator);
    transfer.Transfer(value, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// Fills tree by running value's own Transfer, so the nodes come in the order in which its fields
// are written.
template <class T> void GenerateBlockTree(T& value, TypeTree& tree)
{
    TypeTreeGenerateTransfer transfer(tree, kNoTransferInstructionFlags);
    transfer.Transfer(value, "Base");
}

// The first node below from whose name is name (depth first), or null.
inline TypeTreeIterator FindNode(const TypeTreeIterator& from, const char* name)
{
    for (TypeTreeIterator child = from.Children(); !child.IsNull(); child = child.Next())
    {
        if (std::strcmp(child.Name(), name) == 0)
            return child;
        const TypeTreeIterator inner = FindNode(child, name);
        // A null result only means that nothing matched below this child; the search goes on with
        // the next sibling.
        if (!inner.IsNull())
            return inner;
    }
    return TypeTreeIterator();
}

// Little-endian stream bytes, value by value.
class StreamBytes
{
public:
    template <class T> StreamBytes& Put(T value)
    {
        // Appends the value's own memory with no padding between values, so uint32_t(4) becomes 04
        // 00 00 00 on a little-endian machine. T must be plain data.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
