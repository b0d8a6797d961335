#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

// A stored object written out by hand: its type tree node by node and its bytes value by value.
class StoredObject
{
public:
    explicit StoredObject(const char* rootType = "TestClass", const char* rootName = "Base")
    {
        m_Tree.AssignTypeString(m_Tree.Root(), rootType);
        m_Tree.AssignNameString(m_Tree.Root(), rootName);
        Node(m_Tree.Root()).m_ByteSize = -1;
    }

    TypeTreeIterator Add(const TypeTreeIterator& parent, const char* type, const char* name, int32_t byteSize,
                         uint32_t metaFlags = 0, bool isArray = false, int16_t version = 1)
    {
        const TypeTreeIterator it = m_Tree.AddChildNode(parent);
        m_Tree.AssignTypeString(it, type);
        m_Tree.AssignNameString(it, name);
        TypeTreeNode& node = Node(it);
        node.m_ByteSize = byteSize;
        node.m_MetaFlag = metaFlags;
        node.m_IsArray = isArray ? 1 : 0;
        node.m_Version = version;
        return it;
    }
    // A field "name" of the container type holding "Array" {"size", "data" of the element}.
    TypeTreeIterator AddArray(const TypeTreeIterator& parent, const char* type, const char* name,
                              uint32_t metaFlags = 0)
    {
        const TypeTreeIterator field = Add(parent, type, name, -1, metaFlags);
        const TypeTreeIterator array = Add(field, "Array", "Array", -1, 0, true);
        Add(array, "int", "size", 4);
        return array;
    }
    // A string field as the generator writes it: aligned char array.
    TypeTreeIterator AddString(const TypeTreeIterator& parent, const char* name)
    {
        const TypeTreeIterator field = Add(parent, "string", name, -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = Add(field, "Array", "Array", -1, kHideInEditorMask | kAlignBytesFlag, true);
        Add(array, "int", "size", 4, kHideInEditorMask);
        Add(array, "char", "data", 1, kHideInEditorMask);
        return field;
    }

    template <class T> StoredObject& Value(T value, bool bigEndian = false)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if (bigEndian)
            for (size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    StoredObject& Bytes(const std::vector<uint8_t>& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Length-prefixed and aligned, as stored strings are.
    StoredObject& Text(const char* text)
    {
        Value(static_cast<int32_t>(std::strlen(text)));
        m_Bytes.insert(m_Bytes.end(), text, text + std::strlen(text));
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }

    TypeTree& Tree() { return m_Tree; }
    TypeTreeIterator Root() const { return m_Tree.Root(); }

    // Runs body inside the root field, as an object's converting-read operation does; small blocks
    // so that fields cross block borders.
    void Read(const std::function<void(ConvertingReadTransfer&)>& body,
              TransferInstructionFlags flags = kNoTransferInstructionFlags, const char* rootType = "TestClass")
    {
        ReadWith(
            [&](ConvertingReadTransfer& transfer)
            {
                if (transfer.BeginTransfer("Base", rootType, nullptr, ConvertingReadTransfer::kMatchAnyType) != 0)
                {
                    body(transfer);
                    transfer.EndTransfer();
                }
            },
            flags);
    }
    // The body opens the root itself (an object's converting-read operation).
    void ReadWith(const std::function<void(ConvertingReadTransfer&)>& body,
                  TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        std::vector<uint8_t> bytes = m_Bytes;
        bytes.resize(bytes.size() + kBlockSize);
        std::vector<uint8_t*> blocks;
        for (size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
            blocks.push_back(bytes.data() + offset);
        MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(m_Bytes.size()), kBlockSize);
        ConvertingReadTransfer transfer;
        transfer.Init(m_Tree.Root(), 0, m_Bytes.size(), flags, kMemTempAlloc).Init(&cacher, 0, m_Bytes.size());
        body(transfer);
        m_OutOfBounds = transfer.GetCachedReader().IsOutOfBounds();
        m_End = transfer.GetCachedReader().End();
    }
    bool WasOutOfBounds() const { return m_OutOfBounds; }
    // Where the reader ended, as the serialized file checks it against the stored size.
    uint64_t EndPosition() const { return m_End; }

private:
    static constexpr uint64_t kBlockSize = 8;
    TypeTreeNode& Node(const TypeTreeIterator& it) { return m_Tree.Nodes()[it.GetPosition()]; }

    TypeTree m_Tree;
    std::vector<uint8_t> m_Bytes;
    bool m_OutOfBounds = false;
    uint64_t m_End = 0;
};
