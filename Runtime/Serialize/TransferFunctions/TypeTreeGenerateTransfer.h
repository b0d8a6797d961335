#pragma once
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"

// Builds the type tree of whatever a transfer function visits: one node per field, byte sizes
// summed up the tree (-1 once anything is variable), alignment flags, indices, and the byte offset
// of each field inside the live object (or its managed instance) given as base.
class TypeTreeGenerateTransfer
{
public:
    // The tree is not owned; callers reset it to a single root first.
    TypeTreeGenerateTransfer(TypeTree& tree, TransferInstructionFlags flags);

    void SetNativeObject(const void* base, int32_t size);
    void SetManagedObject(const void* base, int32_t size);

    TransferInstructionFlags GetFlags() const { return m_Flags; }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template <class T> void TransferBasicData(T&) { SetCurrentByteSize(static_cast<int32_t>(sizeof(T))); }

    // The array node "Array" with its "size" and one "data" element; the element is a stand-in
    // value, since a tree describes the layout, not the contents.
    template <class Container>
    void TransferSTLStyleArray(Container&, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        int32_t size = 0;
        BeginArrayTransfer("Array", "Array", &size, metaFlags);
        typename Container::value_type element{};
        Transfer(element, "data", metaFlags);
        EndArrayTransfer();
    }

    void SetVersion(int32_t version);
    void Align();
    void TransferTypelessData(uint32_t& byteCount, const char* name,
                              TransferMetaFlags metaFlags = kNoTransferMetaFlags);
    void TransferTypelessBytes(uint32_t, void*) {}
    void TransferStreamingInfo(const char* name, StreamingInfo& info);

    void BeginTransfer(const char* name, const char* typeName, const void* data, TransferMetaFlags metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, const void* sizeData, TransferMetaFlags metaFlags);
    void EndArrayTransfer();

    const TypeTreeIterator& GetActiveNode() const { return m_Current; }

private:
    TypeTreeNode& CurrentNode();
    void SetCurrentByteSize(int32_t size);

    TransferInstructionFlags m_Flags;
    TypeTree* m_Tree;
    TypeTreeIterator m_Current;
    const void* m_NativeBase;
    int32_t m_NativeSize;
    const void* m_ManagedBase;
    int32_t m_ManagedSize;
    int32_t m_Index;
};
