/*
 * Walks a type tree using only the positions and levels of its depth-first node array. A child is
 * the next entry one level deeper, a sibling the next entry at the same level before any shallower
 * one, and a father the nearest earlier entry one level up.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"

const TypeTreeNode& TypeTreeIterator::GetNode() const
{
    return m_Tree->Nodes()[m_Position];
}

const char* TypeTreeIterator::Name() const
{
    return m_Tree->GetText(GetNode().m_NameStrOffset);
}

const char* TypeTreeIterator::Type() const
{
    return m_Tree->GetText(GetNode().m_TypeStrOffset);
}

TypeTreeIterator TypeTreeIterator::Children() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint64_t next = m_Position + 1;
    if (next < nodes.size() && nodes[next].m_Level == nodes[m_Position].m_Level + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Position].m_Level;
    for (uint64_t j = m_Position + 1; j < nodes.size(); ++j)
    {
        // Deeper entries are the node's own subtree and are passed over: from position 1 in levels
        // 0 1 2 1, the 2 is skipped and position 3 returned.
        if (nodes[j].m_Level == level)
            return TypeTreeIterator(m_Tree, j);
        if (nodes[j].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Position].m_Level;
    if (level == 0)
        return TypeTreeIterator();
    for (uint64_t j = m_Position; j > 0; --j)
    {
        if (nodes[j - 1].m_Level == level - 1)
            return TypeTreeIterator(m_Tree, j - 1);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); !next.IsNull(); next = next.Next())
        last = next;
    return last;
}

int32_t TypeTreeIterator::GetByteOffset() const
{
    const dynamic_array<int32_t>& offsets = m_Tree->ByteOffsets();
    // The offsets reach only as far as one was recorded, so later positions lie past their end.
    return m_Position < offsets.size() ? offsets[m_Position] : -1;
}
