#pragma once
#include <cstdint>
#include "Modules/Physics2D/ContactPair2D.h"
#include "Runtime/Allocator/MemoryLabels.h"

// Pair records in blocks of 255, each block keeping its free records as a chain of one-byte indices.
// Blocks are released only with the pool, so steady contact reporting allocates nothing.
class ContactPairPool2D
{
public:
    explicit ContactPairPool2D(MemLabelId label);
    ~ContactPairPool2D();
    ContactPairPool2D(const ContactPairPool2D&) = delete;
    ContactPairPool2D& operator=(const ContactPairPool2D&) = delete;

    ContactPair2D* Allocate();
    void Free(ContactPair2D* pair);
    int32_t GetBlockCount() const { return m_BlockCount; }

private:
    struct Block;
    Block* NewBlock();

    MemLabelId m_Label;
    Block* m_First;
    Block* m_Last;
    Block* m_Current;
    int32_t m_BlockCount;
};
