#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/MemoryFileData.h"

// Fixed-size blocks allocated on first write: growing never moves written bytes, and blocks never
// written cost nothing and read as zeros.
class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    // What memory files and the memory file system use.
    static constexpr uint64_t kDefaultBlockSize = 8192;

    MultiBlocksMemoryFileData(MemLabelId label, uint64_t blockSize);

    // Gives the first block itself when it holds the whole content, else a temporary copy.
    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataSize(uint64_t size) override;
    uint64_t GetDataSize() override;
    MemoryFileData* Clone() override;

    uint64_t GetBlockSize() const { return m_BlockSize; }
    // Blocks that hold memory (for tests of the sparse layout).
    size_t CountAllocatedBlocks();

protected:
    ~MultiBlocksMemoryFileData() override;

private:
    uint8_t* AllocateBlock();
    void FreeBlocksFrom(size_t first);

    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks;
    uint64_t m_Size;
    Mutex m_Mutex;
};
