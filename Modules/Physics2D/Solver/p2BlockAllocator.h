#pragma once
#include "Runtime/Allocator/MemoryLabels.h"

const int p2_chunkSize = 16 * 1024;
const int p2_maxBlockSize = 640;
const int p2_blockSizes = 14;
const int p2_chunkArrayIncrement = 128;

struct p2Block;
struct p2Chunk;

// Small-object pool: fixed size classes, each fed from 16 KB chunks. Chunks go back to the memory
// manager only when the allocator dies.
class p2BlockAllocator
{
public:
    explicit p2BlockAllocator(MemLabelId label);
    ~p2BlockAllocator();
    p2BlockAllocator(const p2BlockAllocator&) = delete;
    p2BlockAllocator& operator=(const p2BlockAllocator&) = delete;

    void* Allocate(int size);
    // size must be the one given to Allocate: nothing is recorded per block.
    void Free(void* p, int size);

    int GetChunkCount() const { return m_chunkCount; }
    static int GetBlockSize(int sizeClass) { return s_blockSizes[sizeClass]; }
    // The size class a request of 1..640 bytes is served from.
    static int GetSizeClass(int size);

private:
    static void InitializeLookup();

    p2Chunk* m_chunks;
    int m_chunkCount;
    int m_chunkSpace;
    MemLabelId m_label;
    p2Block* m_freeLists[p2_blockSizes];

    static const int s_blockSizes[p2_blockSizes];
    static unsigned char s_blockSizeLookup[p2_maxBlockSize + 1];
    static bool s_blockSizeLookupInitialized;
};
