/*
 * Carries a byte stream from a writer to a reader in blocks that circulate: TakeWriteBlock hands
 * one to the writer, QueueWriteBlock passes it to the reader once full, and Discard returns it to
 * the free list. The queue and its byte counters sit under m_QueueMutex, the free list and block
 * counts under m_FreeMutex, and the two are never held together. The semaphores only say that
 * something changed, so each wait sits in a loop that looks again. FinishWriting comes last on the
 * writer's side, as it queues the partly filled block.
 */
#include "Runtime/VirtualFileSystem/RingBufferMemoryFileData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

RingBufferMemoryFileData::RingBufferMemoryFileData(MemLabelId label)
    : MemoryFileData(label), m_WriteBlock(nullptr), m_WriteBlockFill(0), m_DiscardedBytes(0), m_QueuedBytes(0),
      m_Queue(label), m_FreeBlocks(label), m_MaxBlocks(kDefaultMaxBlocks), m_AllocatedBlocks(0), m_Growable(true),
      m_Finished(false), m_Blocking(false), m_FreeBlockSemaphore(1), m_DataSemaphore(1)
{
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    SetBlocking(false);
    // The write block sits in neither list, so it is freed on its own.
    FreeWithLabel(m_WriteBlock, GetMemoryLabel());
    FreeBlockList(m_Queue);
    FreeBlockList(m_FreeBlocks);
}

void RingBufferMemoryFileData::FreeBlockList(dynamic_array<uint8_t*>& blocks)
{
    for (uint8_t* block : blocks)
        FreeWithLabel(block, GetMemoryLabel());
    blocks.clear();
}

bool RingBufferMemoryFileData::LockData(void*& data)
{
    data = nullptr;
    return false;
}

// LockData never succeeds and takes no lock, so there is nothing to undo.
void RingBufferMemoryFileData::UnlockData(void*) {}

void RingBufferMemoryFileData::SetDataSize(uint64_t) {}

MemoryFileData* RingBufferMemoryFileData::Clone()
{
    return nullptr;
}

uint8_t* RingBufferMemoryFileData::TakeWriteBlock()
{
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_FreeMutex);
            if (!m_FreeBlocks.empty())
            {
                uint8_t* block = m_FreeBlocks.back();
                m_FreeBlocks.pop_back();
                return block;
            }
            // A new block is allocated only when none is free to reuse. m_AllocatedBlocks never
            // goes down, since blocks are recycled and not freed before destruction.
            if (m_Growable.load() || m_AllocatedBlocks < m_MaxBlocks)
            {
                uint8_t* block = static_cast<uint8_t*>(MallocWithLabelAndOptions(
                    kBlockSize, 16, GetMemoryLabel(), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
                if (block != nullptr)
                    ++m_AllocatedBlocks;
                return block;
            }
            if (!m_Blocking.load())
                return nullptr;
        }
        // A Discard between the check above and this wait leaves the count at 1, so the wait
        // returns at once and the loop sees the recycled block: no wake-up is lost.
        m_FreeBlockSemaphore.WaitForSignal();
    }
}

void RingBufferMemoryFileData::QueueWriteBlock(uint64_t bytes)
{
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(m_WriteBlock);
        m_QueuedBytes += bytes;
    }
    // The block now belongs to the reader's side; forgetting it here keeps the writer from
    // touching bytes the reader copies without a lock.
    m_WriteBlock = nullptr;
    m_WriteBlockFill = 0;
    m_DataSemaphore.Signal();
}

uint64_t RingBufferMemoryFileData::WriteData(uint64_t, uint64_t size, const void* source)
{
    if (m_Finished.load() || size == 0)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < size)
    {
        if (m_WriteBlock == nullptr)
        {
            m_WriteBlock = TakeWriteBlock();
            if (m_WriteBlock == nullptr)
                break;
        }
        const uint64_t count = std::min(size - done, kBlockSize - m_WriteBlockFill);
        std::memcpy(m_WriteBlock + m_WriteBlockFill, in + done, static_cast<size_t>(count));
        m_WriteBlockFill += count;
        done += count;
        if (m_WriteBlockFill == kBlockSize)
        {
            QueueWriteBlock(kBlockSize);
            m_WriteBlock = TakeWriteBlock();
            if (m_WriteBlock == nullptr)
                break;
        }
    }
    return done;
}

bool RingBufferMemoryFileData::WaitForBlock(uint64_t position, const uint8_t*& block, uint64_t& offset,
                                            uint64_t& available)
{
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // Waiting cannot bring discarded bytes back. The test also keeps the subtractions
            // below from wrapping.
            if (position < m_DiscardedBytes)
                return false;
            const uint64_t end = m_DiscardedBytes + m_QueuedBytes;
            // Slot 0 starts at m_DiscardedBytes, not at stream position 0. With 32768 bytes
            // discarded and 65536 queued, position 70000 gives index 1, offset 4464 and 28304
            // available bytes.
            const size_t index = static_cast<size_t>((position - m_DiscardedBytes) / kBlockSize);
            if (position < end && index < m_Queue.size())
            {
                block = m_Queue[index];
                offset = (position - m_DiscardedBytes) % kBlockSize;
                available = std::min(kBlockSize - offset, end - position);
                return true;
            }
        }
        // A finished stream has nothing more to wait for.
        if (!m_Blocking.load() || m_Finished.load())
        {
            // The writer may have queued the last bytes between our look and the flag.
            if (m_Finished.load())
            {
                Mutex::AutoLock lock(m_QueueMutex);
                if (position < m_DiscardedBytes + m_QueuedBytes)
                    continue;
            }
            return false;
        }
        m_DataSemaphore.WaitForSignal();
    }
}

uint64_t RingBufferMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    // Each pass stays within one block; a failed wait ends the read with what was copied so far.
    while (done < size)
    {
        const uint8_t* block = nullptr;
        uint64_t offset = 0;
        uint64_t available = 0;
        if (!WaitForBlock(position + done, block, offset, available))
            break;
        // Queued blocks are never written again and only the reader discards them, so the copy
        // runs outside the lock.
        const uint64_t count = std::min(available, size - done);
        std::memcpy(out + done, block + offset, static_cast<size_t>(count));
        done += count;
    }
    return done;
}

uint64_t RingBufferMemoryFileData::ReadInPlace(uint64_t position, uint64_t size, const uint8_t*& data)
{
    data = nullptr;
    const uint8_t* block = nullptr;
    uint64_t offset = 0;
    uint64_t available = 0;
    if (size == 0 || !WaitForBlock(position, block, offset, available))
        return 0;
    data = block + offset;
    return std::min(available, size);
}

uint64_t RingBufferMemoryFileData::GetDataSize()
{
    Mutex::AutoLock lock(m_QueueMutex);
    // Discard moves bytes from one counter to the other, so the sum does not change; the lock
    // keeps a caller from seeing that move half done.
    return m_DiscardedBytes + m_QueuedBytes;
}

void RingBufferMemoryFileData::FinishWriting()
{
    // Queue before raising the flag: a reader that sees m_Finished looks at the queue once more
    // and must find the last bytes there.
    if (m_WriteBlock != nullptr && m_WriteBlockFill != 0)
        QueueWriteBlock(m_WriteBlockFill);
    m_Finished.store(true);
    // Wakes a waiting reader even when no bytes were left to queue.
    m_DataSemaphore.Signal();
}

void RingBufferMemoryFileData::Discard(uint64_t position)
{
    // Blocks are gathered here so that the queue lock is let go before the free-list lock is
    // taken.
    dynamic_array<uint8_t*> released(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Nothing can go back before a whole block is passed. With none discarded and 98304 bytes
        // queued, position 70000 releases two blocks and m_DiscardedBytes becomes 65536.
        if (position < m_DiscardedBytes + kBlockSize)
            return;
        // Only whole blocks: the flushed last block of a finished stream stays until the end.
        while (!m_Queue.empty() && m_QueuedBytes >= kBlockSize && m_DiscardedBytes + kBlockSize <= position)
        {
            released.push_back(m_Queue[0]);
            m_Queue.erase(m_Queue.begin());
            m_DiscardedBytes += kBlockSize;
            m_QueuedBytes -= kBlockSize;
        }
    }
    if (released.empty())
        return;
    {
        Mutex::AutoLock lock(m_FreeMutex);
        for (uint8_t* block : released)
            m_FreeBlocks.push_back(block);
    }
    m_FreeBlockSemaphore.Signal();
}

bool RingBufferMemoryFileData::SkipAhead(uint64_t size)
{
    if (m_Finished.load() || m_WriteBlockFill != 0)
        return false;
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_QueuedBytes != 0)
        return false;
    // Counting the skipped bytes as discarded keeps later stream positions in step. The counter
    // need not be a multiple of the block size afterwards, so slots must be computed relative to
    // it.
    m_DiscardedBytes += size;
    return true;
}

void RingBufferMemoryFileData::SetBlocking(bool blocking)
{
    // Store before signalling: a woken party tests the flag again and would go back to waiting if
    // it still read true.
    m_Blocking.store(blocking);
    if (!blocking)
    {
        m_FreeBlockSemaphore.Signal();
        m_DataSemaphore.Signal();
    }
}

void RingBufferMemoryFileData::SetMaxBlocks(uint32_t maxBlocks)
{
    Mutex::AutoLock lock(m_FreeMutex);
    m_MaxBlocks = std::max(m_MaxBlocks, maxBlocks);
}

void RingBufferMemoryFileData::SetGrowable(bool growable)
{
    m_Growable.store(growable);
}

uint64_t RingBufferMemoryFileData::GetDiscardedBytes()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_DiscardedBytes;
}

uint32_t RingBufferMemoryFileData::GetAllocatedBlockCount()
{
    Mutex::AutoLock lock(m_FreeMutex);
    return m_AllocatedBlocks;
}
