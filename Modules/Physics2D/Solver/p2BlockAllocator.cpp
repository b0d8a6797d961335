/*
 * Serves small requests from one free list per size class and cuts up a new chunk when a list is
 * empty; larger requests go straight to p2Alloc. Allocate and Free find the class through the same
 * lookup table, so the size given to Free decides which list receives the block. The table is
 * shared between allocators, while chunks and lists belong to one instance.
 */
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include <cstring>
#include "Modules/Physics2D/Solver/p2Alloc.h"

struct p2Chunk
{
    int blockSize;
    p2Block* blocks;
};

// The link occupies the free block's own bytes, so a block in use carries no overhead.
struct p2Block
{
    p2Block* next;
};

// Sizes must ascend and end at p2_maxBlockSize for the lookup to work. As multiples of 16 they
// also keep blocks on the chunk's 16-byte alignment.
const int p2BlockAllocator::s_blockSizes[p2_blockSizes] = {16, 32, 64, 96, 128, 160, 192,
                                                          224, 256, 320, 384, 448, 512, 640};
unsigned char p2BlockAllocator::s_blockSizeLookup[p2_maxBlockSize + 1];
bool p2BlockAllocator::s_blockSizeLookupInitialized = false;

p2BlockAllocator::p2BlockAllocator(MemLabelId label)
    : m_chunks(nullptr), m_chunkCount(0), m_chunkSpace(p2_chunkArrayIncrement), m_label(label)
{
    m_chunks = static_cast<p2Chunk*>(p2Alloc(m_chunkSpace * sizeof(p2Chunk), m_label));
    std::memset(m_chunks, 0, m_chunkSpace * sizeof(p2Chunk));
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
    InitializeLookup();
}

void p2BlockAllocator::InitializeLookup()
{
    if (s_blockSizeLookupInitialized)
        return;
    int sizeClass = 0;
    for (int i = 1; i <= p2_maxBlockSize; ++i)
    {
        // One step suffices because i grows by one: 16 maps to class 0, 17 to class 1, 33 to class
        // 2.
        if (i > s_blockSizes[sizeClass])
            ++sizeClass;
        s_blockSizeLookup[i] = static_cast<unsigned char>(sizeClass);
    }
    s_blockSizeLookupInitialized = true;
}

p2BlockAllocator::~p2BlockAllocator()
{
    // Blocks still in use go with their chunks. Requests above the maximum size are not recorded
    // here and need their own Free.
    for (int i = 0; i < m_chunkCount; ++i)
        p2Free(m_chunks[i].blocks, m_label);
    p2Free(m_chunks, m_label);
}

int p2BlockAllocator::GetSizeClass(int size)
{
    // Callable before any allocator exists.
    InitializeLookup();
    return s_blockSizeLookup[size];
}

void* p2BlockAllocator::Allocate(int size)
{
    if (size <= 0)
        return nullptr;
    if (size > p2_maxBlockSize)
        return p2Alloc(size, m_label);

    int index = s_blockSizeLookup[size];
    if (p2Block* block = m_freeLists[index])
    {
        m_freeLists[index] = block->next;
        return block;
    }

    if (m_chunkCount == m_chunkSpace)
    {
        p2Chunk* oldChunks = m_chunks;
        m_chunkSpace += p2_chunkArrayIncrement;
        m_chunks = static_cast<p2Chunk*>(p2Alloc(m_chunkSpace * sizeof(p2Chunk), m_label));
        // Only the chunk records move; the blocks stay put, so pointers already handed out remain
        // valid.
        std::memcpy(m_chunks, oldChunks, m_chunkCount * sizeof(p2Chunk));
        std::memset(m_chunks + m_chunkCount, 0, p2_chunkArrayIncrement * sizeof(p2Chunk));
        p2Free(oldChunks, m_label);
    }

    p2Chunk* chunk = m_chunks + m_chunkCount;
    chunk->blocks = static_cast<p2Block*>(p2Alloc(p2_chunkSize, m_label));
    int blockSize = s_blockSizes[index];
    chunk->blockSize = blockSize;
    // For 96-byte blocks this gives 170, with the last 64 bytes of the chunk unused.
    int blockCount = p2_chunkSize / blockSize;
    char* base = reinterpret_cast<char*>(chunk->blocks);
    for (int i = 0; i < blockCount - 1; ++i)
        reinterpret_cast<p2Block*>(base + blockSize * i)->next = reinterpret_cast<p2Block*>(base + blockSize * (i + 1));
    reinterpret_cast<p2Block*>(base + blockSize * (blockCount - 1))->next = nullptr;

    // The first block goes to the caller and the rest become the free list, which was empty on
    // this path.
    m_freeLists[index] = chunk->blocks->next;
    ++m_chunkCount;
    return chunk->blocks;
}

void p2BlockAllocator::Free(void* p, int size)
{
    if (size <= 0)
        return;
    if (size > p2_maxBlockSize)
    {
        p2Free(p, m_label);
        return;
    }
    int index = s_blockSizeLookup[size];
    p2Block* block = static_cast<p2Block*>(p);
    // The block freed last is the next one handed out.
    block->next = m_freeLists[index];
    m_freeLists[index] = block;
}
