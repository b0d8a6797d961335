#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Utilities/DynamicArray.h"

// One serialized field. The same 24 bytes in memory and in the blob form of a file, so a stored tree
// is read with two block copies.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    // Bit 31 set: position in the common type-tree strings; clear: position in the tree's own buffer.
    int32_t m_TypeStrOffset;
    int32_t m_NameStrOffset;
    // -1 when the size of the data is variable.
    int32_t m_ByteSize;
    // Running number of the field within the tree; -1 when it takes none.
    int32_t m_Index;
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "the node record is part of the file format");
static_assert(offsetof(TypeTreeNode, m_TypeStrOffset) == 4 && offsetof(TypeTreeNode, m_MetaFlag) == 20,
              "the node record is part of the file format");

constexpr uint32_t kCommonStringOffsetBit = 0x80000000u;

// Both null: equal; one null: different; both inside the common table: equal only as the same
// pointer; otherwise compared byte by byte.
bool CommonStringEqual(const char* a, const char* b);

// The serialized layout of one class: nodes in depth-first order (every node followed by its
// subtree, then its next sibling), the tree's own texts, and the byte offsets of a live object's
// fields when the tree was generated from one.
class TypeTree
{
public:
    // Limits of the nested stored form.
    static constexpr int32_t kMaxNestedChildCount = 5000;
    static constexpr int32_t kMaxNestedDepth = 50;

    // A single root node.
    explicit TypeTree(MemLabelId label = kMemTypeTree);

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }

    // Appends a node one level below parent; callers add only to the last open branch, which keeps
    // the depth-first order.
    TypeTreeIterator AddChildNode(const TypeTreeIterator& parent);
    void AssignTypeString(const TypeTreeIterator& it, const char* text);
    void AssignNameString(const TypeTreeIterator& it, const char* text);
    // Grows the offsets with -1 as needed.
    void SetByteOffset(const TypeTreeIterator& it, int32_t offset);

    // Reads a stored tree from [cursor, end) and advances the cursor. Format versions 10 and above 11
    // use the blob form, all others the nested form. False when the data is invalid.
    bool ReadTypeTree(const uint8_t*& cursor, const uint8_t* end, int32_t formatVersion, bool swap);

    // The text a stored offset names; the empty text for an own offset beyond the buffer (the
    // defaults of a fresh node before its names are assigned).
    const char* GetText(int32_t offset) const;

    dynamic_array<TypeTreeNode>& Nodes() { return m_Nodes; }
    const dynamic_array<TypeTreeNode>& Nodes() const { return m_Nodes; }
    const dynamic_array<char>& StringBuffer() const { return m_StringBuffer; }
    const dynamic_array<int32_t>& ByteOffsets() const { return m_ByteOffsets; }
    MemLabelId GetMemoryLabel() const { return m_Nodes.get_memory_label(); }

private:
    int32_t StringOffsetFor(const char* text);
    bool ReadBlob(const uint8_t*& cursor, const uint8_t* end, bool swap);
    bool ReadNestedNode(const TypeTreeIterator& it, const uint8_t*& cursor, const uint8_t* end, int32_t formatVersion,
                        bool swap, int32_t depth);

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<int32_t> m_ByteOffsets;
};
