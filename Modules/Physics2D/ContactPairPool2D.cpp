/*
 * Hands out contact pair records from fixed blocks and takes them back without moving the others,
 * so a record's address holds until it is freed. Allocation tries the block used last, then the
 * list from its start, and adds a block when none has room. Freeing finds the owning block by
 * address range.
 */
#include "Modules/Physics2D/ContactPairPool2D.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

struct ContactPairPool2D::Block
{
    static constexpr int kRecords = 255;

    ContactPair2D records[kRecords];
    uint8_t nextFree[kRecords];
    uint8_t firstFree;
    uint8_t freeCount;
    Block* next;

    bool Holds(const ContactPair2D* pair) const { return pair >= records && pair < records + kRecords; }
};

ContactPairPool2D::ContactPairPool2D(MemLabelId label)
    : m_Label(label), m_First(nullptr), m_Last(nullptr), m_Current(nullptr), m_BlockCount(0)
{
}

ContactPairPool2D::~ContactPairPool2D()
{
    // Blocks go whole, so records still handed out become invalid with the pool.
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        FreeWithLabel(block, m_Label);
        block = next;
    }
}

ContactPairPool2D::Block* ContactPairPool2D::NewBlock()
{
    void* memory = MallocWithLabel(sizeof(Block), m_Label, 16, __FILE__, __LINE__);
    Block* block = static_cast<Block*>(memory);
    // The chain starts as 1, 2, 3 and so on; the last entry holds 255, which is no record, and
    // freeCount keeps it from being followed.
    for (int i = 0; i < Block::kRecords; ++i)
        block->nextFree[i] = static_cast<uint8_t>(i + 1);
    block->firstFree = 0;
    block->freeCount = Block::kRecords;
    block->next = nullptr;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    ++m_BlockCount;
    return block;
}

ContactPair2D* ContactPairPool2D::Allocate()
{
    Block* block = m_Current != nullptr && m_Current->freeCount != 0 ? m_Current : nullptr;
    for (Block* candidate = m_First; block == nullptr && candidate != nullptr; candidate = candidate->next)
        if (candidate->freeCount != 0)
            block = candidate;
    if (block == nullptr)
        block = NewBlock();
    m_Current = block;
    const uint8_t index = block->firstFree;
    block->firstFree = block->nextFree[index];
    --block->freeCount;
    // The contents are not cleared, so the caller must fill the record in.
    return &block->records[index];
}

void ContactPairPool2D::Free(ContactPair2D* pair)
{
    if (pair == nullptr)
        return;
    for (Block* block = m_First; block != nullptr; block = block->next)
    {
        if (!block->Holds(pair))
            continue;
        const uint8_t index = static_cast<uint8_t>(pair - block->records);
        // The freed record becomes the head of the chain and is the next one taken from this
        // block.
        block->nextFree[index] = block->firstFree;
        block->firstFree = index;
        ++block->freeCount;
        return;
    }
}
