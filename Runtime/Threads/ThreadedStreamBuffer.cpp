/*
 * Carries typed items and raw bytes from one writer to one reader through a single buffer. A
 * request is first tested against a cached limit; when that falls short, the overflow handlers
 * start the next lap if needed, refresh the limit from the other side's published total and, in
 * mode 0, spin and then sleep. Written bytes become readable through PublishWriter, and read bytes
 * writable again through PublishReader. The flag saying that a side sleeps sits in the other
 * side's block, where its waker polls it.
 */
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Totals run modulo 2^32; their differences are taken in unsigned arithmetic and read as signed.
int32_t WrappingSub(int32_t a, int32_t b)
{
    // Signed subtraction could overflow, which is undefined. With a = -2147483640, just past the
    // wrap, and b = 2147483640, this gives 16, the true distance.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

bool IsValidAlignment(int32_t alignment)
{
    // AlignUp masks with -alignment, which works for powers of two only: 8 & 7 is 0 and passes, 12
    // & 11 is 8 and is refused.
    return alignment > 0 && (alignment & (alignment - 1)) == 0;
}
} // namespace

ThreadedStreamBuffer::ThreadedStreamBuffer(MemLabelId label) : m_Label(label)
{
    // During construction the virtual call runs this class's Reset, not an override in a derived
    // class.
    Reset();
}

ThreadedStreamBuffer::ThreadedStreamBuffer(int32_t mode, int32_t size, MemLabelId label) : m_Label(label)
{
    Reset();
    Create(mode, size);
}

ThreadedStreamBuffer::ThreadedStreamBuffer(const void* data, int32_t size) : m_Label(kMemDefault)
{
    Reset();
    m_Reader.buffer = static_cast<uint8_t*>(const_cast<void*>(data));
    m_Reader.readLimit = size;
    m_Reader.bufferSize = size;
    // Needed besides readLimit: a read past the end recomputes the limit from this total, and with
    // 0 here the bytes still unread would become unreachable.
    m_WriterPublished.store(size);
}

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    // Both sides must be done with the stream by now, as nothing here waits for them. A view over
    // outside data has no owned block and skips the free.
    if (m_OwnedBuffer != nullptr)
        FreeWithLabel(m_OwnedBuffer, m_Label);
    VZ_DELETE(m_WriterSemaphore, kMemThread);
    VZ_DELETE(m_ReaderSemaphore, kMemThread);
}

// Leaves the owned block, the semaphores and the hooks alone, so that Create can reuse them.
// Neither side may be active meanwhile: most of these fields are plain, not atomic.
void ThreadedStreamBuffer::ClearPositions()
{
    m_ReaderPublished.store(0);
    m_WriterPublished.store(0);
    m_Reader.buffer = nullptr;
    m_Reader.readPos = 0;
    m_Reader.readLimit = 0;
    m_Reader.bufferSize = 0;
    m_Reader.readerBase = 0;
    m_Reader.writerWaiting.store(0);
    m_Reader.spinCount = 0;
    m_Writer.buffer = nullptr;
    m_Writer.writePos = 0;
    m_Writer.writeLimit = 0;
    m_Writer.bufferSize = 0;
    m_Writer.writerBase = 0;
    m_Writer.readerWaiting.store(0);
}

void ThreadedStreamBuffer::Reset()
{
    m_Mode = kModeReadOnly;
    m_MaxBlockSize = kUnlimitedBlockSize;
    m_OwnedBuffer = nullptr;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    ClearPositions();
    m_ReaderWaitHook = nullptr;
    m_WriterWaitHook = nullptr;
    m_ReaderPollHook = nullptr;
    m_ReaderIdleHook.store(nullptr);
}

void ThreadedStreamBuffer::Create(int32_t mode, int32_t size)
{
    m_Mode = mode;
    ClearPositions();
    if (size > 0)
    {
        void* buffer = ReallocWithLabel(m_OwnedBuffer, size, 64, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        // On failure the allocator has reported it; the old block is still ours and the stream stays
        // without a buffer rather than pointing at nothing with a non-zero size.
        if (buffer != nullptr)
        {
            m_OwnedBuffer = buffer;
            m_Reader.buffer = m_Writer.buffer = static_cast<uint8_t*>(buffer);
            m_Reader.bufferSize = m_Writer.bufferSize = size;
            // The writer may fill the whole first lap at once. The read limit stays 0, so the
            // first read has to look at the published total.
            m_Writer.writeLimit = size;
        }
    }
    if (mode == kModeThreaded)
    {
        // Semaphores from an earlier Create are kept; the other modes never wait and need none.
        if (m_WriterSemaphore == nullptr)
            m_WriterSemaphore = VZ_NEW(Semaphore, kMemThread)();
        if (m_ReaderSemaphore == nullptr)
            m_ReaderSemaphore = VZ_NEW(Semaphore, kMemThread)();
    }
    // A threaded buffer of 65536 bytes gives 32768; if the allocation failed, the size and thus
    // this limit are 0.
    m_MaxBlockSize = mode == kModeThreaded ? m_Writer.bufferSize / 2 : kUnlimitedBlockSize;
}

void ThreadedStreamBuffer::ResetGrowable()
{
    // The block and its write limit stay, so the next recording grows only once it passes the
    // capacity already reached.
    m_Writer.writePos = 0;
    m_WriterPublished.store(0);
}

int32_t ThreadedStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_Writer.writePos : m_Writer.bufferSize;
}

void* ThreadedStreamBuffer::GetWriteDataPointerSlow(int32_t size)
{
    // Keeps the rounding and the end position within 32 bits: at position 100 the largest size
    // accepted is 2147483544, which ends at 2147483644. Valid sizes above the buffer size also
    // pass through here, which lets mode 2 grow for them.
    if (size < 0 || size > kUnlimitedBlockSize - 3 - m_Writer.writePos)
    {
        ErrorString("ThreadedStreamBuffer: invalid write size");
        return nullptr;
    }
    return WriteReserveAt(m_Writer.writePos, (size + 3) & ~3);
}

void* ThreadedStreamBuffer::GetReadDataPointerSlow(int32_t size)
{
    if (size < 0 || size > kUnlimitedBlockSize - 3 - m_Reader.readPos)
    {
        ErrorString("ThreadedStreamBuffer: invalid read size");
        return nullptr;
    }
    return ReadAcquireAt(m_Reader.readPos, (size + 3) & ~3);
}

uint8_t* ThreadedStreamBuffer::WriteReserveSlow(int32_t start, int32_t end)
{
    if (!HandleWriteOverflow(start, end))
        return nullptr;
    // The handler may have changed both positions for a new lap, and Grow may have moved the
    // block, so start, end and the buffer pointer are used only after it returns.
    m_Writer.writePos = end;
    return m_Writer.buffer + start;
}

uint8_t* ThreadedStreamBuffer::ReadAcquireSlow(int32_t start, int32_t end)
{
    if (!HandleReadOverflow(start, end))
        return nullptr;
    m_Reader.readPos = end;
    return m_Reader.buffer + start;
}

// The sleeper stores its flag and then loads the other side's position, while the publisher stores
// its position and then loads the flag: both pairs must be sequentially consistent, or each could
// miss the other's store and both would sleep.
void ThreadedStreamBuffer::PublishWriter()
{
    // With a base of 128 and a write position of 20, the total published is 148.
    m_WriterPublished.store(WrappingAdd(m_Writer.writerBase, m_Writer.writePos), std::memory_order_seq_cst);
}

void ThreadedStreamBuffer::PublishReader()
{
    m_ReaderPublished.store(WrappingAdd(m_Reader.readerBase, m_Reader.readPos), std::memory_order_seq_cst);
}

// The waiting flag is raised only in mode 0, so in the other modes the semaphore, which may be
// null there, is not touched.
void ThreadedStreamBuffer::WriteSubmitData()
{
    PublishWriter();
    if (m_Writer.readerWaiting.load(std::memory_order_seq_cst) != 0)
        SendWriteSignal();
}

void ThreadedStreamBuffer::SendWriteSignal()
{
    int32_t waiting = 1;
    // The plain load avoids a locked exchange when nobody waits. Whoever turns the flag from 1 to
    // 0 signals, so a sleep gets one signal; a second would stay counted and end a later wait
    // early.
    if (m_Writer.readerWaiting.load() == 1 && m_Writer.readerWaiting.compare_exchange_strong(waiting, 0))
        m_ReaderSemaphore->Signal();
}

void ThreadedStreamBuffer::WriteSignal()
{
    SendWriteSignal();
}

void ThreadedStreamBuffer::ReadReleaseData()
{
    PublishReader();
    if (m_Reader.writerWaiting.load(std::memory_order_seq_cst) != 0)
        SendReadSignal();
}

void ThreadedStreamBuffer::SendReadSignal()
{
    int32_t waiting = 1;
    if (m_Reader.writerWaiting.load() == 1 && m_Reader.writerWaiting.compare_exchange_strong(waiting, 0))
        m_WriterSemaphore->Signal();
}

void ThreadedStreamBuffer::UpdateWriteLimit(int32_t readerPublished)
{
    // With a 64-byte buffer, a writer base of 64 and 40 bytes released, the limit is 40 - 64 + 64
    // = 40: offsets 40 to 63 still hold unread bytes of the previous lap.
    const int32_t free = WrappingAdd(WrappingSub(readerPublished, m_Writer.writerBase), m_Writer.bufferSize);
    m_Writer.writeLimit = Clamp(free, 0, m_Writer.bufferSize);
}

void ThreadedStreamBuffer::UpdateReadLimit(int32_t writerPublished)
{
    // A total of 100 with a base of 64 gives 36 readable bytes. A reader that starts a lap ahead
    // of the writer gets a negative difference, clamped to 0; a writer already in the next lap
    // leaves the rest of this one readable.
    m_Reader.readLimit = Clamp(WrappingSub(writerPublished, m_Reader.readerBase), 0, m_Reader.bufferSize);
}

bool ThreadedStreamBuffer::Grow(int32_t end)
{
    // Widened to 64 bits because doubling a size above 1 GiB would overflow an int32.
    const int64_t doubled = 2 * static_cast<int64_t>(m_Writer.bufferSize);
    // From 4096 bytes, an end of 5000 gives 8192 and an end of 10000 gives 10000; an empty buffer
    // starts at 4096.
    int64_t newSize = std::max<int64_t>(std::max<int64_t>(doubled, end), kMinimumGrowableSize);
    newSize = std::min<int64_t>(newSize, kUnlimitedBlockSize);
    void* buffer = ReallocWithLabel(m_OwnedBuffer, static_cast<size_t>(newSize), 64, m_Label, kAllocateOptionNone,
                                    __FILE__, __LINE__);
    if (buffer == nullptr)
    {
        // The old buffer and everything recorded in it stay intact; only this item is lost.
        ErrorString("ThreadedStreamBuffer: could not grow the buffer");
        return false;
    }
    m_OwnedBuffer = buffer;
    // The block may have moved, so pointers handed out before this must not be used afterwards.
    m_Reader.buffer = m_Writer.buffer = static_cast<uint8_t*>(buffer);
    m_Reader.bufferSize = m_Writer.bufferSize = static_cast<int32_t>(newSize);
    m_Writer.writeLimit = static_cast<int32_t>(newSize);
    return true;
}

bool ThreadedStreamBuffer::HandleWriteOverflow(int32_t& start, int32_t& end)
{
    if (m_Mode == kModeGrowable)
        return Grow(end);
    WriterBlock& writer = m_Writer;
    // Checked before any state moves, so that both sides still agree on the laps afterwards.
    if (m_Mode != kModeThreaded || end - start > writer.bufferSize)
    {
        ErrorString(m_Mode != kModeThreaded ? "ThreadedStreamBuffer: the stream has no writable buffer"
                                            : "ThreadedStreamBuffer: item larger than the buffer");
        return false;
    }
    if (end > writer.bufferSize)
    {
        // In a 64-byte buffer, 8 bytes at offset 60 would end at 68: the item becomes 0 to 8 and
        // the base rises by 64. The reader must ask for the same sizes and alignments to skip the
        // same 4 bytes.
        end -= start;
        start = 0;
        writer.writePos = 0;
        writer.writerBase = WrappingAdd(writer.writerBase, writer.bufferSize);
    }

    // Acquire pairs with the store in PublishReader, so the reader's accesses to the released
    // bytes come before they are overwritten.
    int32_t readerPublished = m_ReaderPublished.load(std::memory_order_acquire);
    UpdateWriteLimit(readerPublished);
    if (end <= writer.writeLimit)
        return true;

    for (int spin = 0; spin < kSpinCount; ++spin)
    {
        CpuYield();
        readerPublished = m_ReaderPublished.load(std::memory_order_acquire);
        UpdateWriteLimit(readerPublished);
        if (end <= writer.writeLimit)
            return true;
    }

    // A loop, because one wake may bring less space than the item needs.
    while (end > writer.writeLimit)
    {
        m_Reader.writerWaiting.store(1, std::memory_order_seq_cst);
        // The reader moved since the last look: take the flag back. If the reader won the exchange it
        // signals instead; either way the wait below returns at once.
        if (m_ReaderPublished.load(std::memory_order_seq_cst) != readerPublished &&
            m_Reader.writerWaiting.exchange(0) == 1)
            m_WriterSemaphore->Signal();
        // Before sleeping, wake a reader that still waits: data may have been published without a
        // signal, and then both sides would sleep.
        SendWriteSignal();
        if (m_WriterWaitHook != nullptr)
            m_WriterWaitHook(true);
        m_WriterSemaphore->WaitForSignal();
        if (m_WriterWaitHook != nullptr)
            m_WriterWaitHook(false);
        readerPublished = m_ReaderPublished.load(std::memory_order_acquire);
        UpdateWriteLimit(readerPublished);
    }
    return true;
}

bool ThreadedStreamBuffer::HandleReadOverflow(int32_t& start, int32_t& end)
{
    ReaderBlock& reader = m_Reader;
    if (m_Mode != kModeThreaded)
    {
        // Nobody else will ever write here: what is not there now never comes.
        UpdateReadLimit(m_WriterPublished.load(std::memory_order_acquire));
        if (end <= reader.readLimit)
            return true;
        ErrorString("ThreadedStreamBuffer: read past the end of the data");
        return false;
    }
    if (end - start > reader.bufferSize)
    {
        ErrorString("ThreadedStreamBuffer: item larger than the buffer");
        return false;
    }
    if (end > reader.bufferSize)
    {
        // Mirrors the writer's move to the next lap. The skipped tail is released with the next
        // PublishReader, as the base then includes it.
        end -= start;
        start = 0;
        reader.readPos = 0;
        reader.readerBase = WrappingAdd(reader.readerBase, reader.bufferSize);
    }

    int32_t writerPublished = m_WriterPublished.load(std::memory_order_acquire);
    UpdateReadLimit(writerPublished);
    if (end <= reader.readLimit)
        return true;

    for (;;)
    {
        // Loaded into a local so that the test and the call use the same hook even if another
        // thread replaces it in between.
        if (IdleHook idle = m_ReaderIdleHook.load())
            idle(this);
        // The pause keeps the spin from starving a sibling hardware thread (the writer, often).
        if (m_ReaderPollHook == nullptr || !m_ReaderPollHook())
            CpuYield();
        else
            reader.spinCount = 0;
        // A poll hook that keeps returning true holds the count down, so the reader goes on
        // polling and leaves this loop only when enough data arrives.
        if (reader.spinCount >= kSpinCount)
            break;
        ++reader.spinCount;
        writerPublished = m_WriterPublished.load(std::memory_order_acquire);
        UpdateReadLimit(writerPublished);
        if (end <= reader.readLimit)
        {
            // Data came: the next shortage spins afresh before it sleeps.
            reader.spinCount = 0;
            return true;
        }
    }

    while (end > reader.readLimit)
    {
        // Same handshake as on the writer's side: raise the flag, then look again. If the total
        // has moved, whichever side clears the flag signals, so the wait below cannot miss that
        // data.
        m_Writer.readerWaiting.store(1, std::memory_order_seq_cst);
        if (m_WriterPublished.load(std::memory_order_seq_cst) != writerPublished &&
            m_Writer.readerWaiting.exchange(0) == 1)
            m_ReaderSemaphore->Signal();
        // Space may have been released without a signal, so a waiting writer is woken before this
        // side sleeps.
        SendReadSignal();
        if (m_ReaderWaitHook != nullptr)
            m_ReaderWaitHook(true);
        if (IdleHook idle = m_ReaderIdleHook.load())
            idle(this);
        m_ReaderSemaphore->WaitForSignal();
        if (IdleHook idle = m_ReaderIdleHook.load())
            idle(this);
        if (m_ReaderWaitHook != nullptr)
            m_ReaderWaitHook(false);
        writerPublished = m_WriterPublished.load(std::memory_order_acquire);
        UpdateReadLimit(writerPublished);
    }
    // Without this every later shortage would sleep at once, and every submit would have to wake it.
    reader.spinCount = 0;
    return true;
}

int32_t ThreadedStreamBuffer::CheckStreamingRequest(int32_t size, int32_t alignment, int32_t step,
                                                    int32_t bufferSize) const
{
    if (size < 0 || step <= 0 || !IsValidAlignment(alignment))
    {
        ErrorString("ThreadedStreamBuffer: invalid streaming request");
        return 0;
    }
    const int32_t granule = std::max(alignment, 4);
    // Leaves headroom for AlignUp, which adds up to granule - 1 to a chunk's length before
    // masking.
    if (step > kUnlimitedBlockSize - 2 * granule)
    {
        ErrorString("ThreadedStreamBuffer: invalid streaming request");
        return 0;
    }
    // Tests the largest rounded chunk, not the whole block: 10000 bytes in steps of 4096 are
    // accepted for an 8192-byte buffer and refused for a 2048-byte one.
    if (m_Mode == kModeThreaded && size > 0 && AlignUp(std::min(step, size), granule) > bufferSize)
    {
        ErrorString("ThreadedStreamBuffer: item larger than the buffer");
        return 0;
    }
    return granule;
}

bool ThreadedStreamBuffer::WriteStreamingData(const void* data, int32_t size, bool wake, int32_t alignment,
                                              int32_t step)
{
    // Refused before the length word goes out, so that the reader never meets half a block.
    const int32_t granule = CheckStreamingRequest(size, alignment, step, m_Writer.bufferSize);
    if (granule == 0)
        return false;
    uint8_t* header = WriteReserveAt(AlignUp(m_Writer.writePos, 4), 4);
    if (header == nullptr)
        return false;
    const uint32_t length = static_cast<uint32_t>(size);
    std::memcpy(header, &length, sizeof(length));

    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (int32_t done = 0; done < size;)
    {
        const int32_t chunk = std::min(step, size - done);
        // After the length word the position is already a multiple of 4, so only larger alignments
        // need a move. With alignment 16 from offset 0, the length takes 0 to 4 and 10 bytes of
        // data reserve 16 to 32.
        const int32_t start = alignment > 4 ? AlignUp(m_Writer.writePos, alignment) : m_Writer.writePos;
        uint8_t* destination = WriteReserveAt(start, AlignUp(chunk, granule));
        if (destination == nullptr)
            return false;
        std::memcpy(destination, source + done, chunk);
        done += chunk;
        // Publishes and signals whatever `wake` says, so the reader can drain one chunk while the
        // next is being written.
        WriteSubmitData();
    }
    // With size 0 the loop does not run, and this is what publishes the length word.
    PublishWriter();
    if (wake && m_Writer.readerWaiting.load(std::memory_order_seq_cst) != 0)
        SendWriteSignal();
    return true;
}

bool ThreadedStreamBuffer::ReadStreamingData(void* destination, int32_t size, bool wake, int32_t alignment,
                                             int32_t step)
{
    // Size, alignment and step must equal the writer's, since the chunk positions are computed
    // again from them rather than read from the stream.
    const int32_t granule = CheckStreamingRequest(size, alignment, step, m_Reader.bufferSize);
    if (granule == 0)
        return false;
    // The length word is not checked: both sides have to agree on the size anyway.
    if (ReadAcquireAt(AlignUp(m_Reader.readPos, 4), 4) == nullptr)
        return false;

    uint8_t* target = static_cast<uint8_t*>(destination);
    for (int32_t done = 0; done < size;)
    {
        const int32_t chunk = std::min(step, size - done);
        const int32_t start = alignment > 4 ? AlignUp(m_Reader.readPos, alignment) : m_Reader.readPos;
        const uint8_t* source = ReadAcquireAt(start, AlignUp(chunk, granule));
        if (source == nullptr)
            return false;
        if (target != nullptr)
            std::memcpy(target + done, source, chunk);
        done += chunk;
        // Released only after the copy, because the writer may overwrite the chunk from here on.
        ReadReleaseData();
    }
    // For an empty block this releases the length word, which the loop has not done.
    PublishReader();
    if (wake && m_Reader.writerWaiting.load(std::memory_order_seq_cst) != 0)
        SendReadSignal();
    return true;
}
