/*
 * Writes an object's bytes into memory blocks along with a type tree generated from that same
 * object, and reads such bytes back into another object. StoreObject fills both halves, a test may
 * then edit the tree, and LoadObject reads the bytes. Edits to the tree can reach only the
 * converting reader, because the plain reader is never given the tree.
 */
#pragma once
#include <cstring>
#include <memory>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"

// One object's stream bytes with the type tree generated from the same object; tests then age the
// tree (versions, renamed fields) to stand for older data.
struct StoredObject
{
    BlockMemoryCacheWriter stream{kMemTempAlloc};
    TypeTree tree;

    // The first node named name below (or at) the root, or -1.
    int64_t FindNode(const char* name) const
    {
        for (size_t i = 0; i < tree.Nodes().size(); ++i)
            if (std::strcmp(TypeTreeIterator(&tree, i).Name(), name) == 0)
                return static_cast<int64_t>(i);
        return -1;
    }
    // The index is used as it comes, so a -1 from FindNode has to be ruled out before this call.
    void SetVersion(int64_t node, int16_t version) { tree.Nodes()[node].m_Version = version; }
    void Rename(int64_t node, const char* name) { tree.AssignNameString(TypeTreeIterator(&tree, node), name); }
};

inline std::unique_ptr<StoredObject> StoreObject(Object& object)
{
    std::unique_ptr<StoredObject> stored(new StoredObject);
    BinaryStreamWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(&stored->stream);
    object.Transfer(write);
    // Writing has to be finished before LoadObject asks the stream for its length and its blocks.
    write.GetCachedWriter().CompleteWriting();
    // The same Transfer method runs a second time to describe the fields, so the tree follows the
    // layout of the bytes just written.
    TypeTreeGenerateTransfer generate(stored->tree, 0);
    object.Transfer(generate);
    return stored;
}

// False when the reader went out of bounds.
inline bool LoadObject(Object& object, StoredObject& stored, bool converting)
{
    const uint64_t length = stored.stream.GetFileLength();
    MemoryCacherReadBlocks blocks(stored.stream.GetCacheBlocks(), static_cast<int32_t>(length),
                                  BlockMemoryCacheWriter::kBlockSize);
    if (converting)
    {
        ConvertingReadTransfer read;
        read.Init(stored.tree.Root(), 0, length, 0, kMemTempAlloc).Init(&blocks, 0, length);
        object.Transfer(read);
        // The bounds state is taken before End finishes with the reader.
        const bool ok = !read.GetCachedReader().IsOutOfBounds();
        read.GetCachedReader().End();
        return ok;
    }
    BinaryStreamReadTransfer read(0);
    read.GetCachedReader().Init(&blocks, 0, length);
    object.Transfer(read);
    const bool ok = !read.GetCachedReader().IsOutOfBounds();
    read.GetCachedReader().End();
    return ok;
}
