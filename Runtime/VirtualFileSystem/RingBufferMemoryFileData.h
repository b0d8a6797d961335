#pragma once
#include <atomic>
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/MemoryFileData.h"

// A byte stream from exactly one writer thread to one reader thread through a few fixed-size
// blocks. The reader hands blocks back with Discard; the writer reuses them instead of allocating.
// Positions are stream positions: the reader reads at increasing positions and never before what
// it discarded.
class RingBufferMemoryFileData : public MemoryFileData
{
public:
    static constexpr uint64_t kBlockSize = 32768;
    static constexpr uint32_t kDefaultMaxBlocks = 4;

    explicit RingBufferMemoryFileData(MemLabelId label);

    // A stream cannot be presented as one block.
    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    // Short when blocking is off and the data has not arrived, and at the end of a finished stream.
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    // The reader's view of the bytes at the position without copying them: at most up to the end of
    // their block, valid until the reader discards that block. Waits as ReadData does.
    uint64_t ReadInPlace(uint64_t position, uint64_t size, const uint8_t*& data);
    // The position is ignored: bytes go to the end of the stream. Short when blocking is off and
    // no block can be had, or when the stream is finished.
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataSize(uint64_t size) override;
    // Discarded plus queued bytes; a partly filled block counts once flushed by FinishWriting.
    uint64_t GetDataSize() override;
    MemoryFileData* Clone() override;

    // The writer is done: the partly filled block is queued and further writes store nothing.
    void FinishWriting();
    // Hands every whole queued block lying before the position back to the writer.
    void Discard(uint64_t position);
    // The writer passed bytes on by another way: the stream goes on after them. Only while nothing
    // is queued or partly written; false otherwise.
    bool SkipAhead(uint64_t size);
    // Switching it off wakes both sides so that a waiting party returns.
    void SetBlocking(bool blocking);
    // Only raises the limit.
    void SetMaxBlocks(uint32_t maxBlocks);
    // Growable buffers allocate beyond the limit instead of waiting.
    void SetGrowable(bool growable);

    uint64_t GetDiscardedBytes();
    uint32_t GetAllocatedBlockCount();

protected:
    ~RingBufferMemoryFileData() override;

private:
    // Null when none can be had (or blocking was switched off while waiting).
    uint8_t* TakeWriteBlock();
    // The queued block holding the position; false when it is discarded, or not there and not to
    // be waited for.
    bool WaitForBlock(uint64_t position, const uint8_t*& block, uint64_t& offset, uint64_t& available);
    void QueueWriteBlock(uint64_t bytes);
    void FreeBlockList(dynamic_array<uint8_t*>& blocks);

    uint8_t* m_WriteBlock;
    uint64_t m_WriteBlockFill;
    uint64_t m_DiscardedBytes;
    uint64_t m_QueuedBytes;
    dynamic_array<uint8_t*> m_Queue;
    Mutex m_QueueMutex;
    dynamic_array<uint8_t*> m_FreeBlocks;
    Mutex m_FreeMutex;
    uint32_t m_MaxBlocks;
    uint32_t m_AllocatedBlocks;
    std::atomic<bool> m_Growable;
    std::atomic<bool> m_Finished;
    std::atomic<bool> m_Blocking;
    CappedSemaphore m_FreeBlockSemaphore;
    CappedSemaphore m_DataSemaphore;
};
