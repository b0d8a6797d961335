#pragma once
#include <cstdint>

class TypeTree;
struct TypeTreeNode;

// Names a node by position, so it stays valid while nodes are appended and the array moves.
// Navigation needs only the levels of the depth-first node order.
class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_Tree(nullptr), m_Position(0) {}
    TypeTreeIterator(const TypeTree* tree, uint64_t position) : m_Tree(tree), m_Position(position) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    uint64_t GetPosition() const { return m_Position; }

    const TypeTreeNode& GetNode() const;
    const char* Name() const;
    const char* Type() const;

    // Each gives the empty iterator where there is no such node.
    TypeTreeIterator Children() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    // The last sibling; the node itself when it has no next sibling.
    TypeTreeIterator Last() const;

    // -1 when no offset was recorded for the node.
    int32_t GetByteOffset() const;

    bool operator==(const TypeTreeIterator& other) const
    {
        return m_Tree == other.m_Tree && m_Position == other.m_Position;
    }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

private:
    const TypeTree* m_Tree;
    uint64_t m_Position;
};
