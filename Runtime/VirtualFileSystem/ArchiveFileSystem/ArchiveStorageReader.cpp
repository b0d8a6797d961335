/*
 * Serves reads at uncompressed positions of an archive by finding the blocks they fall in,
 * fetching the stored bytes from a file mapping or the file, and decoding them. ReadHeader opens
 * the file and builds the offset tables; Read then walks the blocks, decoding whole ones into the
 * caller's buffer and parts of compressed ones through a cache of windows. m_FileMutex guards the
 * open file and its mapping, m_CacheMutex the cache, the decoders and a directory found late;
 * where both are held, the file's is taken first. The last ReleaseFile closes the file and drops
 * the cached windows.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include <sys/stat.h>
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <typeinfo>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveBlockCacheEntry.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"

namespace
{
// "VuruzWeb" streams: the 5 LZMA property bytes, then an 8-byte size that readers skip.
constexpr uint64_t kWebPropertyBytes = 5;
constexpr uint64_t kWebSkippedBytes = 8;
// The larger stored size the read-size estimate starts from.
constexpr uint32_t kMinimumEstimatedStoredSize = 65536;

// Only the engine's own local file systems, which read files as they are: any other handler (or one
// layered over them) sees every read.
bool IsPlainLocalFile(FileAccessor& file)
{
    FileAccessorHandler* io = file.GetEntry().GetIO();
    return io != nullptr &&
           (typeid(*io) == typeid(LocalFileSystemPosix) || typeid(*io) == typeid(LocalFileSystemiPhone));
}

// Null is an ordinary answer, not an error: without a mapping all reads go through the file
// accessor.
std::shared_ptr<const MappedFileBytes> MapLocalFile(FileAccessor& file)
{
    if (!IsPlainLocalFile(file))
        return nullptr;
    std::shared_ptr<MappedFileBytes> mapped = std::make_shared<MappedFileBytes>();
    if (!mapped->Map(LocalFileSystemPosix::GetDescriptor(file.GetEntry())))
        return nullptr;
    return mapped;
}

// The size of the file as it is open: a local file asks its descriptor, since its path may meanwhile
// name another file or none (an archive replaced or unlinked while it is read).
uint64_t SizeOfOpenFile(FileAccessor& file)
{
    if (!IsPlainLocalFile(file))
        return file.GetSize();
    struct stat status;
    const int descriptor = LocalFileSystemPosix::GetDescriptor(file.GetEntry());
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size < 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

// Carries one decode through the plain function pointer that RunOverHeldRange takes. The sizes are
// handed to the decoder as they stand here, and destinationSize is compared with the block's size
// afterwards.
struct DecodeWork
{
    const IDecompressor* decompressor;
    const uint8_t* source;
    size_t sourceSize;
    uint8_t* destination;
    size_t destinationSize;
    bool ok;
};

void DoDecode(void* context)
{
    DecodeWork& work = *static_cast<DecodeWork*>(context);
    work.ok = work.decompressor->Decompress(work.source, work.sourceSize, work.destination, work.destinationSize);
}
} // namespace

ArchiveStorageReader::ArchiveStorageReader(MemLabelId label)
    : m_RefCount(1), m_Contents(label), m_UncompressedOffsets(kMemDynamicArray), m_CompressedOffsets(kMemDynamicArray),
      m_MaximumReadSize(0), m_WebDirectoryBuffer(nullptr), m_Path(label), m_CloseWhenIdle(true), m_DataPosition(0),
      m_OpenCount(0), m_FileOpened(false), m_MountPrefix(label), m_ArchiveFolder(label), m_Cache(label), m_StagingBuffers(label),
      m_NextStamp(0),
      m_StoredBytesRead(0), m_Label(label)
{
    for (IDecompressor*& decompressor : m_Decompressors)
        decompressor = nullptr;
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    if (m_WebDirectoryBuffer != nullptr)
        m_WebDirectoryBuffer->Release();
    // Cached entries go before the decompressors, because ending an entry's stream state needs the
    // decompressor of its kind.
    FreeCacheEntries();
    for (dynamic_array<uint8_t>* buffer : m_StagingBuffers)
        VZ_DELETE(buffer, m_Label);
    for (IDecompressor*& decompressor : m_Decompressors)
    {
        VZ_DELETE(decompressor, m_Label);
        decompressor = nullptr;
    }
    m_File.Close();
}

void ArchiveStorageReader::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference. The label
    // is copied first since the member is gone once the destructor has run, yet the memory must be
    // freed under it.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        const MemLabelId label = m_Label;
        this->~ArchiveStorageReader();
        VZ_FREE(label, this);
    }
}

// A file without a path cannot be opened again by name, so it is opened from the given entry and
// closeWhenIdle is overruled: ReleaseFile then leaves it open. On success the open count taken
// here is kept, and the caller has to balance it with ReleaseFile; on failure it is given back
// here.
int32_t ArchiveStorageReader::ReadHeader(const FileEntry& entry, uint64_t baseOffset, bool closeWhenIdle, bool log)
{
    m_Path = entry.GetPath();
    const bool hasPath = !m_Path.empty();
    m_CloseWhenIdle = closeWhenIdle && hasPath;
    if (!OpenFile(log, hasPath ? nullptr : &entry))
    {
        ReleaseFile();
        return kArchiveHeaderUnsupported;
    }
    int32_t result;
    {
        Mutex::AutoLock lock(m_FileMutex);
        result = ReadArchiveStorageHeader(m_File, baseOffset, m_Contents, log);
        if (result == kArchiveHeaderOk)
            m_DataPosition = m_File.Position();
    }
    if (result != kArchiveHeaderOk)
    {
        ReleaseFile();
        return result;
    }
    BuildIndex();
    return kArchiveHeaderOk;
}

// Both tables hold one entry more than there are blocks, so that entry i + 1 is the end of block i
// and the last one the total. Blocks of 100 and 60 bytes stored as 50 and 60 give 0, 100, 160 and
// 0, 50, 110. FindBlock relies on the first entry being 0.
void ArchiveStorageReader::BuildIndex()
{
    const dynamic_array<ArchiveStorageBlock>& blocks = m_Contents.blocks;
    m_UncompressedOffsets.resize_uninitialized(blocks.size() + 1);
    m_CompressedOffsets.resize_uninitialized(blocks.size() + 1);
    m_UncompressedOffsets[0] = 0;
    m_CompressedOffsets[0] = 0;
    // The estimate divides the largest chunked stored size, at least 65536, by the best
    // compression ratio found. With a smallest ratio of 0.5 and only small blocks it is 65536 /
    // 0.5 = 131072. Streamed blocks count for the ratio but not for the size.
    float largestStored = float(kMinimumEstimatedStoredSize);
    float smallestRatio = FLT_MAX;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const ArchiveStorageBlock& block = blocks[i];
        m_UncompressedOffsets[i + 1] = m_UncompressedOffsets[i] + block.uncompressedSize;
        m_CompressedOffsets[i + 1] = m_CompressedOffsets[i] + block.compressedSize;
        if ((block.flags & kArchiveBlockStreamed) == 0)
            largestStored = std::max(largestStored, float(block.compressedSize));
        // An empty block, stored or decoded, says nothing about the ratio: taking it would turn the
        // estimate into a division by zero.
        if (block.compressedSize != 0 && block.uncompressedSize != 0)
            smallestRatio = std::min(smallestRatio, float(block.compressedSize) / float(block.uncompressedSize));
    }
    if (blocks.empty())
        m_MaximumReadSize = 0;
    else if (smallestRatio == FLT_MAX)
        m_MaximumReadSize = uint32_t(largestStored);
    else
    {
        // A tiny ratio would overflow the estimate; converting such a float is undefined.
        const float estimate = largestStored / smallestRatio;
        // 4294967040 is the largest float below 2^32, so whatever passes the test fits into 32
        // bits.
        m_MaximumReadSize = estimate >= 4294967040.0f ? 0xFFFFFFFFu : uint32_t(estimate);
    }
}

// The count rises even when opening fails, so a failed call needs its ReleaseFile too. While the
// count is above zero, later callers get the remembered result and no new attempt is made.
bool ArchiveStorageReader::OpenFile(bool log, const FileEntry* given)
{
    Mutex::AutoLock lock(m_FileMutex);
    if (++m_OpenCount != 1)
        return m_FileOpened;
    m_FileOpened = m_File.OpenEntry(given != nullptr ? *given : FileEntry(m_Path.c_str()), kFileAccessRead);
    if (!m_FileOpened)
    {
        m_File.Close();
        if (log)
            ErrorString(FormatString("Unable to open archive file: %s", m_Path.c_str()).c_str());
        return false;
    }
    m_Mapped = MapLocalFile(m_File);
    return true;
}

void ArchiveStorageReader::ReleaseFile()
{
    if (!m_CloseWhenIdle)
        return;
    Mutex::AutoLock lock(m_FileMutex);
    if (m_OpenCount <= 0 || --m_OpenCount != 0)
        return;
    // A decode in progress on the mapping holds its own shared pointer, so dropping this one does
    // not take the bytes from under it.
    m_Mapped.reset();
    m_File.Close();
    m_FileOpened = false;
    FreeCacheEntries();
}

bool ArchiveStorageReader::IsFileOpen()
{
    Mutex::AutoLock lock(m_FileMutex);
    return m_OpenCount > 0;
}

size_t ArchiveStorageReader::GetCacheEntryCount()
{
    Mutex::AutoLock lock(m_CacheMutex);
    return m_Cache.size();
}

uint64_t ArchiveStorageReader::GetUncompressedSize() const
{
    return m_UncompressedOffsets.empty() ? 0 : m_UncompressedOffsets.back();
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveStorageBlock& block : m_Contents.blocks)
    {
        if ((block.flags & kArchiveBlockStreamed) != 0 && (block.flags & kArchiveBlockCompressionMask) != 0)
            return true;
    }
    return false;
}

int32_t ArchiveStorageReader::GetBlockKind(size_t blockIndex) const
{
    return m_Contents.blocks[blockIndex].flags & kArchiveBlockCompressionMask;
}

bool ArchiveStorageReader::IsBlockStreamed(size_t blockIndex) const
{
    return (m_Contents.blocks[blockIndex].flags & kArchiveBlockStreamed) != 0;
}

// Decompressors are made on first use and kept until the reader is destroyed, one per kind and
// shared by all threads. Callers such as ResetCacheEntry and FreeCacheEntries already hold
// m_CacheMutex when they get here, so it has to stay a mutex that its owner may lock again.
IDecompressor* ArchiveStorageReader::GetDecompressor(int32_t kind)
{
    if (kind <= kCompressionNone || kind >= kDecompressorSlots)
        return nullptr;
    Mutex::AutoLock lock(m_CacheMutex);
    if (m_Decompressors[kind] == nullptr)
        m_Decompressors[kind] = CreateDecompressor(kind, m_Label);
    return m_Decompressors[kind];
}

// upper_bound finds the first offset beyond the position, and the block before that one holds it.
// With offsets 0, 100, 160, position 99 gives k = 1 and block 0. Empty blocks repeat an offset and
// are passed over together: with 0, 100, 100, 160, position 100 gives k = 3 and block 2.
bool ArchiveStorageReader::FindBlock(uint64_t position, size_t& blockIndex) const
{
    if (m_UncompressedOffsets.size() < 2)
        return false;
    const size_t blockCount = m_UncompressedOffsets.size() - 1;
    const size_t k =
        static_cast<size_t>(std::upper_bound(m_UncompressedOffsets.begin(), m_UncompressedOffsets.end(), position) -
                            m_UncompressedOffsets.begin());
    if (k < blockCount)
    {
        blockIndex = k - 1;
        return true;
    }
    // Here k is either blockCount, meaning the last block, or one more, meaning a position at or
    // past the end, which is refused.
    if (position >= m_UncompressedOffsets[blockCount - 1] && position < m_UncompressedOffsets[blockCount])
    {
        blockIndex = blockCount - 1;
        return true;
    }
    return false;
}

// The start must lie inside the archive, but a size reaching past the end only shortens the
// result. With blocks of 100 and 60 bytes, 80 bytes from position 60 are put together from 40 of
// the first and 40 of the second. When a block fails, bytesRead stays 0 although earlier pieces
// may already be in the buffer.
bool ArchiveStorageReader::Read(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    size_t first = 0;
    if (m_Contents.blocks.empty() || !FindBlock(position, first))
        return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t total = 0;
    for (size_t i = first; i < m_Contents.blocks.size() && total < size; ++i)
    {
        const uint32_t blockSize = m_Contents.blocks[i].uncompressedSize;
        // An empty block inside the stream holds nothing; it must not end the read early.
        if (blockSize == 0)
            continue;
        const uint32_t inBlock = i == first ? uint32_t(position - m_UncompressedOffsets[i]) : 0;
        const uint32_t piece = uint32_t(std::min<uint64_t>(size - total, blockSize - inBlock));
        uint64_t got = 0;
        const bool ok = inBlock == 0 && piece == blockSize ? ReadWholeBlock(i, out + total, got)
                                                           : ReadPartOfBlock(i, inBlock, piece, out + total, got);
        if (!ok)
            return false;
        total += got;
        if (got == 0)
            break;
    }
    // A legacy archive's directory lies in its uncompressed data, so until it is known every
    // successful read is offered to the parser.
    if (total > 0 && !m_Contents.directoryLoaded)
        DiscoverWebDirectory(position, out, total);
    bytesRead = total;
    return true;
}

// Stored offsets count as if the skipped bytes of a web stream were not there, and this is where
// they are put back. Ten bytes from offset 3 become two from dataStart + 3 and, after the skip,
// eight from dataStart + 13. Reaching the end of the file is a success with a smaller bytesRead.
bool ArchiveStorageReader::ReadStored(uint64_t storedOffset, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    Mutex::AutoLock lock(m_FileMutex);
    const uint64_t dataStart = m_Contents.dataStart;
    if (m_Contents.webSkip)
    {
        if (storedOffset < kWebPropertyBytes)
        {
            const uint64_t head = std::min(size, kWebPropertyBytes - storedOffset);
            uint64_t got = 0;
            if (!ReadFileAt(dataStart + storedOffset, head, out, got))
                return false;
            bytesRead += got;
            m_StoredBytesRead.fetch_add(got, std::memory_order_relaxed);
            // The properties themselves are cut short, so nothing behind them can be read either.
            if (got < head)
                return true;
            out += head;
            size -= head;
            storedOffset += head;
        }
        storedOffset += kWebSkippedBytes;
    }
    if (size == 0)
        return true;
    uint64_t got = 0;
    if (!ReadFileAt(dataStart + storedOffset, size, out, got))
        return false;
    bytesRead += got;
    m_StoredBytesRead.fetch_add(got, std::memory_order_relaxed);
    return true;
}

// The caller holds m_FileMutex, which covers both the mapping and the file. Only a failing first
// read is an error; if a continuation fails, the bytes gathered so far are returned as a short
// read.
bool ArchiveStorageReader::ReadFileAt(uint64_t position, uint64_t size, uint8_t* buffer, uint64_t& bytesRead)
{
    // Bytes past the file's current end are never taken from the mapping: the file read says what
    // a shorter file holds.
    if (size > 0 && m_Mapped != nullptr && m_Mapped->CopyHeldRange(position, size, buffer))
    {
        bytesRead = size;
        return true;
    }
    bytesRead = 0;
    if (!m_File.ReadAt(position, size, buffer, bytesRead))
        return false;
    // Only a read that brings nothing is the end of the file; a short one is continued.
    while (bytesRead < size)
    {
        uint64_t more = 0;
        if (!m_File.ReadAt(position + bytesRead, size - bytesRead, buffer + bytesRead, more) || more == 0)
            break;
        bytesRead += more;
    }
    return true;
}

// Decodes without first copying the stored bytes. Answers 0 when the window is filled, -1 for data
// that does not decode to its claimed size, and 2 when the mapping cannot serve the block, upon
// which DecodeBlock reads it from the file. Web streams are left out because the skipped bytes may
// lie in the middle of the block.
int32_t ArchiveStorageReader::DecodeMappedBlock(ArchiveBlockCacheEntry& entry, IDecompressor& decompressor,
                                                uint8_t* window)
{
    const ArchiveStorageBlock& block = m_Contents.blocks[entry.blockIndex];
    const int32_t kind = GetBlockKind(entry.blockIndex);
    if ((kind != kCompressionLz4 && kind != kCompressionLz4HC) || m_Contents.webSkip)
        return 2;
    const uint64_t position = m_Contents.dataStart + m_CompressedOffsets[entry.blockIndex];
    std::shared_ptr<const MappedFileBytes> mapped;
    {
        // The lock lasts just long enough to take a share in the mapping. The decode runs outside
        // it, so other threads can read meanwhile, and the share keeps the mapping alive if the
        // file is released.
        Mutex::AutoLock lock(m_FileMutex);
        if (m_Mapped == nullptr || !m_Mapped->Covers(position, block.compressedSize))
            return 2;
        mapped = m_Mapped;
    }
    DecodeWork work = {&decompressor, mapped->GetData() + position, block.compressedSize, window,
                       block.uncompressedSize, false};
    // A fault, or a file that no longer holds the block, means it was cut: the usual read reports it.
    if (!mapped->RunOverHeldRange(position, block.compressedSize, &DoDecode, &work))
        return 2;
    // Counted only once the mapping has served the block, so that the fallback read does not count
    // the same bytes twice.
    m_StoredBytesRead.fetch_add(block.compressedSize, std::memory_order_relaxed);
    if (!work.ok || work.destinationSize != block.uncompressedSize)
        return -1;
    entry.windowSize = block.uncompressedSize;
    return 0;
}

bool ArchiveStorageReader::ReadWholeBlock(size_t blockIndex, uint8_t* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    const ArchiveStorageBlock& block = m_Contents.blocks[blockIndex];
    if (GetBlockKind(blockIndex) == kCompressionNone)
        return ReadStored(m_CompressedOffsets[blockIndex], block.uncompressedSize, buffer, bytesRead);

    // Decoded straight into the caller's buffer: a whole block gains nothing from the cache.
    ArchiveBlockCacheEntry entry(m_Label);
    entry.blockIndex = uint32_t(blockIndex);
    dynamic_array<uint8_t>* staging = TakeStagingBuffer();
    // The temporary entry borrows a pooled buffer's memory for its input, which saves an
    // allocation per block.
    entry.input.swap(*staging);
    int32_t status;
    if (IsBlockStreamed(blockIndex))
    {
        IDecompressor* decompressor = GetDecompressor(GetBlockKind(blockIndex));
        // streamKind is set only for a stream that began, since EndStreamState uses it to find the
        // decompressor that owns the state.
        if (decompressor != nullptr && decompressor->BeginStream(entry.streamState, block.uncompressedSize))
            entry.streamKind = GetBlockKind(blockIndex);
        status = DecodeNextWindow(entry, buffer, block.uncompressedSize);
        EndStreamState(entry);
    }
    else
    {
        status = CheckWholeBlockClaims(blockIndex);
        if (status == 0)
            status = DecodeBlock(entry, buffer);
    }
    // The memory, perhaps grown by now, must return to the pooled buffer before that is given
    // back; otherwise it would be freed with the entry.
    entry.input.swap(*staging);
    GiveBackStagingBuffer(staging);
    if (status < 0)
        return false;
    // A positive status means the block could not be completed. It is a success with zero bytes,
    // which makes Read stop there and return what it has.
    if (status == 0)
        bytesRead = entry.windowSize;
    return true;
}

// A chunked block has a single window covering all of it, while a streamed one shows one window at
// a time and only moves forward. The entry comes back referenced from either the look-up or the
// acquisition, and every path past the null check gives it back once.
bool ArchiveStorageReader::ReadPartOfBlock(size_t blockIndex, uint32_t inBlock, uint32_t size, uint8_t* buffer,
                                           uint64_t& bytesRead)
{
    bytesRead = 0;
    if (GetBlockKind(blockIndex) == kCompressionNone)
        return ReadStored(m_CompressedOffsets[blockIndex] + inBlock, size, buffer, bytesRead);

    ArchiveBlockCacheEntry* entry = nullptr;
    for (;;)
    {
        entry = LookupCacheEntry(uint32_t(blockIndex), inBlock);
        if (entry != nullptr)
            break;
        // Another thread may have claimed the block between the look-up and here: then wait for its
        // decode through the look-up instead of decoding the block a second time.
        bool claimedElsewhere = false;
        entry = AcquireCacheEntry(uint32_t(blockIndex), claimedElsewhere);
        if (!claimedElsewhere)
            break;
    }
    if (entry == nullptr)
        return false;

    const bool streamed = IsBlockStreamed(blockIndex);
    uint64_t copied = 0;
    uint64_t at = inBlock;
    int32_t status = 0;
    // Each turn either copies what the current window holds or decodes the next one. For a new
    // entry of a streamed block, the windows before the wanted position are decoded and passed
    // over, since a stream cannot be entered in the middle.
    while (copied < size)
    {
        const uint64_t windowEnd = uint64_t(entry->windowStart) + entry->windowSize;
        if (at >= entry->windowStart && at < windowEnd)
        {
            const uint64_t count = std::min<uint64_t>(size - copied, windowEnd - at);
            std::memcpy(buffer + copied, entry->data.data() + (at - entry->windowStart), size_t(count));
            copied += count;
            at += count;
            continue;
        }
        if (!streamed || at < entry->windowStart)
            break;
        status = DecodeNextWindow(*entry, entry->data.data(), kStreamWindowSize);
        if (status != 0 || entry->windowSize == 0)
            break;
    }
    GiveBackCacheEntry(entry);
    bytesRead = copied;
    return status >= 0;
}

// Finds a cached entry that can serve the position and returns it with a reference, to be released
// through GiveBackCacheEntry. Decoded chunked blocks do not change, so many readers may share one.
// A streamed entry moves its window as it is read, so it is handed out busy, to one reader at a
// time.
ArchiveBlockCacheEntry* ArchiveStorageReader::LookupCacheEntry(uint32_t blockIndex, uint32_t inBlock)
{
    const bool streamed = IsBlockStreamed(blockIndex);
    m_CacheMutex.Lock();
    for (size_t i = 0; i < m_Cache.size(); ++i)
    {
        ArchiveBlockCacheEntry* entry = m_Cache[i];
        if (entry->blockIndex != blockIndex)
            continue;
        if (!streamed)
        {
            // The reference is taken under the lock, where AcquireCacheEntry also picks entries to
            // reuse. The lock is then let go for the wait, because a decode that fails needs it to
            // clean up before it turns idle.
            entry->refCount.fetch_add(1, std::memory_order_seq_cst);
            m_CacheMutex.Unlock();
            // Another thread may still be decoding it; the reference keeps it from being reused.
            while (entry->busy.load(std::memory_order_seq_cst) != 0)
                Thread::Sleep(0.01);
            m_CacheMutex.Lock();
            // A failed decode takes the block number off the entry. Null then sends
            // ReadPartOfBlock on to try the block itself.
            if (entry->blockIndex != blockIndex)
            {
                entry->refCount.fetch_sub(1, std::memory_order_seq_cst);
                m_CacheMutex.Unlock();
                return nullptr;
            }
            entry->stamp = m_NextStamp++;
            m_CacheMutex.Unlock();
            return entry;
        }
        if (!entry->TryMakeBusy())
            continue;
        // The window's end is included because decoding can continue from there: a window of 50
        // bytes at 100 serves positions 100 to 150. Earlier positions would need the stream
        // restarted, and later ones do not match.
        if (entry->windowStart <= inBlock && inBlock <= entry->windowStart + entry->windowSize)
        {
            entry->refCount.fetch_add(1, std::memory_order_seq_cst);
            entry->stamp = m_NextStamp++;
            m_CacheMutex.Unlock();
            return entry;
        }
        entry->MakeIdle();
    }
    m_CacheMutex.Unlock();
    return nullptr;
}

// Claims the least recently used free entry, or adds one when all are in use, and decodes the
// block's first window into it. Success returns it with one reference; a streamed entry also stays
// busy until it is given back. Null means failure unless claimedElsewhere is set, which asks the
// caller to look the block up again.
ArchiveBlockCacheEntry* ArchiveStorageReader::AcquireCacheEntry(uint32_t blockIndex, bool& claimedElsewhere)
{
    const bool streamed = IsBlockStreamed(blockIndex);
    ArchiveBlockCacheEntry* entry = nullptr;
    claimedElsewhere = false;
    {
        Mutex::AutoLock lock(m_CacheMutex);
        if (!streamed)
        {
            // This search and the claim below happen under one lock, so two threads cannot both
            // claim the same chunked block. Streamed blocks are not searched for: several entries
            // may hold the same one at different windows.
            for (const ArchiveBlockCacheEntry* existing : m_Cache)
            {
                if (existing->blockIndex == blockIndex)
                {
                    claimedElsewhere = true;
                    return nullptr;
                }
            }
        }
        for (size_t i = 0; i < m_Cache.size(); ++i)
        {
            ArchiveBlockCacheEntry* candidate = m_Cache[i];
            if (candidate->refCount.load(std::memory_order_seq_cst) != 0 || !candidate->TryMakeBusy())
                continue;
            if (candidate->refCount.load(std::memory_order_seq_cst) != 0)
            {
                candidate->MakeIdle();
                continue;
            }
            // Just the best candidate so far is kept busy. With stamps 7, 3 and 9, the first is
            // taken, then let go for the second, and the third is let go at once.
            if (entry == nullptr || candidate->stamp < entry->stamp)
            {
                if (entry != nullptr)
                    entry->MakeIdle();
                entry = candidate;
            }
            else
            {
                candidate->MakeIdle();
            }
        }
        if (entry == nullptr)
        {
            entry = VZ_NEW(ArchiveBlockCacheEntry, m_Label)(m_Label);
            entry->busy.store(1, std::memory_order_seq_cst);
            m_Cache.push_back(entry);
        }
        // The new block number becomes visible while the entry is busy, so a look-up that finds it
        // waits for the decode instead of reading an unfinished window.
        ResetCacheEntry(*entry, blockIndex);
        entry->refCount.store(1, std::memory_order_seq_cst);
    }

    // Decoding runs without the cache lock, leaving other blocks readable; the busy flag and the
    // reference protect this entry.
    int32_t status;
    if (streamed)
    {
        entry->data.resize_uninitialized(kStreamWindowSize);
        status = DecodeNextWindow(*entry, entry->data.data(), kStreamWindowSize);
    }
    else
    {
        // The window is sized to the block's claim: the claim is checked first.
        status = CheckWholeBlockClaims(blockIndex);
        if (status == 0)
        {
            entry->data.resize_uninitialized(m_Contents.blocks[blockIndex].uncompressedSize);
            status = DecodeBlock(*entry, entry->data.data());
        }
    }
    // A streamed window that came out short is still usable for the bytes it holds, but a chunked
    // block is kept only when complete.
    if (status >= 0 && (streamed || status != 1))
    {
        if (!streamed)
            entry->MakeIdle();
        return entry;
    }
    Mutex::AutoLock lock(m_CacheMutex);
    // The block number has to go before the entry turns idle: threads waiting in LookupCacheEntry
    // check it next and would otherwise take the unfinished window for the block.
    ResetCacheEntry(*entry, ArchiveBlockCacheEntry::kNoBlock);
    entry->refCount.fetch_sub(1, std::memory_order_seq_cst);
    entry->MakeIdle();
    return nullptr;
}

void ArchiveStorageReader::GiveBackCacheEntry(ArchiveBlockCacheEntry* entry)
{
    // Read before the reference is dropped, because an idle entry without references may at once
    // be claimed for another block.
    const bool streamed = entry->blockIndex != ArchiveBlockCacheEntry::kNoBlock && IsBlockStreamed(entry->blockIndex);
    entry->refCount.fetch_sub(1, std::memory_order_seq_cst);
    if (streamed)
        entry->MakeIdle();
}

// Goes by the recorded streamKind and not by the block, since the entry may be about to change
// blocks. Calling it without a state does nothing.
void ArchiveStorageReader::EndStreamState(ArchiveBlockCacheEntry& entry)
{
    if (entry.streamState == nullptr)
        return;
    IDecompressor* decompressor = GetDecompressor(entry.streamKind);
    if (decompressor != nullptr)
        decompressor->EndStream(entry.streamState);
    entry.streamState = nullptr;
    entry.streamKind = 0;
}

// Prepares an entry for a block, or for none with kNoBlock. The caller holds m_CacheMutex, which
// also orders the stamps, and keeps the entry busy. A stream state is ended when the next block
// cannot use it; for another streamed block of the same kind it is passed on to BeginStream again.
void ArchiveStorageReader::ResetCacheEntry(ArchiveBlockCacheEntry& entry, uint32_t blockIndex)
{
    const bool newStreamed = blockIndex != ArchiveBlockCacheEntry::kNoBlock && IsBlockStreamed(blockIndex);
    const int32_t newKind = blockIndex != ArchiveBlockCacheEntry::kNoBlock ? GetBlockKind(blockIndex) : 0;
    if (entry.streamState != nullptr && (!newStreamed || newKind != entry.streamKind))
        EndStreamState(entry);
    entry.blockIndex = blockIndex;
    entry.windowStart = 0;
    entry.windowSize = 0;
    entry.input.clear();
    entry.inputPosition = 0;
    entry.storedRead = 0;
    entry.stamp = m_NextStamp++;
    if (newStreamed && newKind != kCompressionNone)
    {
        IDecompressor* decompressor = GetDecompressor(newKind);
        if (decompressor != nullptr &&
            decompressor->BeginStream(entry.streamState, m_Contents.blocks[blockIndex].uncompressedSize))
            entry.streamKind = newKind;
    }
}

// The pool grows to the largest number of whole blocks decoded at the same time; its buffers live
// until the reader is destroyed.
dynamic_array<uint8_t>* ArchiveStorageReader::TakeStagingBuffer()
{
    {
        Mutex::AutoLock lock(m_StagingMutex);
        if (!m_StagingBuffers.empty())
        {
            dynamic_array<uint8_t>* buffer = m_StagingBuffers.back();
            m_StagingBuffers.pop_back();
            return buffer;
        }
    }
    return VZ_NEW(dynamic_array<uint8_t>, m_Label)(m_Label);
}

void ArchiveStorageReader::GiveBackStagingBuffer(dynamic_array<uint8_t>* buffer)
{
    buffer->clear();
    Mutex::AutoLock lock(m_StagingMutex);
    m_StagingBuffers.push_back(buffer);
}

// Entries are deleted without regard to their references or busy flags, so no read may be under
// way: each reader has to keep its OpenFile count until it is done.
void ArchiveStorageReader::FreeCacheEntries()
{
    Mutex::AutoLock lock(m_CacheMutex);
    for (ArchiveBlockCacheEntry* entry : m_Cache)
    {
        EndStreamState(*entry);
        VZ_DELETE(entry, m_Label);
    }
    m_Cache.clear();
}

bool ArchiveStorageReader::IsDecodedSizePossible(size_t blockIndex)
{
    const ArchiveStorageBlock& block = m_Contents.blocks[blockIndex];
    const int32_t kind = GetBlockKind(blockIndex);
    if (kind == kCompressionNone)
        return true;
    // The limit comes from the stored size, so a few stored bytes cannot claim a huge block and
    // have memory set aside for it.
    IDecompressor* decompressor = GetDecompressor(kind);
    return decompressor != nullptr &&
           block.uncompressedSize <= decompressor->GetMaximumDecompressedSize(block.compressedSize);
}

// Compares a block's claimed sizes with the file before a buffer is made for them. Answers 0 when
// they are plausible, 1 when the file ends before the stored bytes do, and -1 when the decoder
// could not produce that much or does not exist.
int32_t ArchiveStorageReader::CheckWholeBlockClaims(size_t blockIndex)
{
    const ArchiveStorageBlock& block = m_Contents.blocks[blockIndex];
    uint64_t storedEnd = m_Contents.dataStart + m_CompressedOffsets[blockIndex] + block.compressedSize;
    // A web block of 100 stored bytes at offset 0 really ends at dataStart + 108, as the skipped
    // bytes lie within it.
    if (m_Contents.webSkip && m_CompressedOffsets[blockIndex] + block.compressedSize > kWebPropertyBytes)
        storedEnd += kWebSkippedBytes;
    {
        Mutex::AutoLock lock(m_FileMutex);
        // A mapping that covers the stored bytes shows the file held them: no size query per block.
        // A file cut since is found by the guarded decode, whose fallback read reports it.
        const bool mapped = m_Mapped != nullptr && m_Mapped->Covers(0, storedEnd);
        // What the file does not hold cannot be read: no room is made for it.
        if (!mapped && storedEnd > SizeOfOpenFile(m_File))
            return 1;
    }
    // A block kept as it was needs no decoder; it is read as stored whatever its kind.
    if (block.compressedSize == block.uncompressedSize)
        return 0;
    return IsDecodedSizePossible(blockIndex) ? 0 : -1;
}

// Fills the window with the whole block. Answers 0 when done, 1 when the file holds too few bytes,
// -1 when there is no decoder or the data does not decode to the claimed size, and -2 when reading
// fails. windowSize stays 0 unless the block is complete.
int32_t ArchiveStorageReader::DecodeBlock(ArchiveBlockCacheEntry& entry, uint8_t* window)
{
    const ArchiveStorageBlock& block = m_Contents.blocks[entry.blockIndex];
    const int32_t kind = GetBlockKind(entry.blockIndex);
    IDecompressor* decompressor = GetDecompressor(kind);
    if (kind != kCompressionNone && decompressor == nullptr)
        return -1;
    entry.windowStart = 0;
    entry.windowSize = 0;
    const uint64_t storedOffset = m_CompressedOffsets[entry.blockIndex];
    uint64_t got = 0;
    // A block whose stored size equals its size was kept as it was, whatever its kind says.
    if (kind == kCompressionNone || block.compressedSize == block.uncompressedSize)
    {
        if (!ReadStored(storedOffset, block.uncompressedSize, window, got))
            return -2;
        if (got < block.uncompressedSize)
            return 1;
        entry.windowSize = block.uncompressedSize;
        return 0;
    }
    const int32_t mapped = DecodeMappedBlock(entry, *decompressor, window);
    if (mapped != 2)
        return mapped;
    entry.input.resize_uninitialized(block.compressedSize);
    if (!ReadStored(storedOffset, block.compressedSize, entry.input.data(), got))
        return -2;
    if (got < block.compressedSize)
        return 1;
    size_t sourceSize = block.compressedSize;
    size_t destinationSize = block.uncompressedSize;
    if (!decompressor->Decompress(entry.input.data(), sourceSize, window, destinationSize) ||
        destinationSize != block.uncompressedSize)
        return -1;
    entry.windowSize = block.uncompressedSize;
    return 0;
}

// Moves the entry to the window behind its current one and fills it, keeping unused input for the
// next call. A block of 100 bytes with a limit of 64 yields windows of 64 and 36 bytes, then an
// empty one with status 0, which callers take as the end. The status values are those of
// DecodeBlock, but with 1 the bytes produced so far still count.
int32_t ArchiveStorageReader::DecodeNextWindow(ArchiveBlockCacheEntry& entry, uint8_t* window, uint32_t windowLimit)
{
    const ArchiveStorageBlock& block = m_Contents.blocks[entry.blockIndex];
    const int32_t kind = GetBlockKind(entry.blockIndex);
    IDecompressor* decompressor = GetDecompressor(kind);
    const uint32_t start = entry.windowStart + entry.windowSize;
    const uint32_t wanted = std::min(windowLimit, block.uncompressedSize - start);
    entry.windowStart = start;
    entry.windowSize = 0;
    if (kind != kCompressionNone && (decompressor == nullptr || entry.streamState == nullptr))
        return -1;
    // The decoder sizes its dictionary by the block's claim: one the stored bytes cannot reach is
    // corruption, refused before the first window allocates anything.
    if (start == 0 && !IsDecodedSizePossible(entry.blockIndex))
        return -1;
    const uint64_t storedOffset = m_CompressedOffsets[entry.blockIndex];
    const bool windowEndsBlock = start + wanted == block.uncompressedSize;
    uint32_t produced = 0;
    int32_t status = 0;
    bool flushed = false;
    while (produced < wanted)
    {
        if (entry.inputPosition == entry.input.size() && entry.storedRead < block.compressedSize)
        {
            // Not less than a stream window even for a smaller block: the decoder's first piece
            // must hold its whole stream header.
            const uint32_t count =
                std::min(std::max(windowLimit, kStreamWindowSize), block.compressedSize - entry.storedRead);
            entry.input.resize_uninitialized(count);
            uint64_t got = 0;
            if (!ReadStored(storedOffset + entry.storedRead, count, entry.input.data(), got))
                return -2;
            // Trimmed to what arrived, so that the decoder does not see uninitialised bytes; after
            // a short read, the next refill asks for the rest.
            entry.input.resize_uninitialized(size_t(got));
            entry.inputPosition = 0;
            entry.storedRead += uint32_t(got);
            if (got == 0)
            {
                status = 1;
                break;
            }
        }
        const size_t available = entry.input.size() - entry.inputPosition;
        if (kind == kCompressionNone)
        {
            if (available == 0)
            {
                status = 1;
                break;
            }
            const size_t count = std::min<size_t>(available, wanted - produced);
            std::memcpy(window + produced, entry.input.data() + entry.inputPosition, count);
            entry.inputPosition += uint32_t(count);
            produced += uint32_t(count);
            continue;
        }
        // The decoder is told to finish only when all stored bytes are read and this window
        // reaches the block's end; in an earlier window more output is still to come.
        const bool final = entry.storedRead == block.compressedSize && windowEndsBlock;
        if (available == 0)
        {
            // Everything is read: one last call lets the decoder flush what it still holds.
            if (!final || flushed)
            {
                status = 1;
                break;
            }
            flushed = true;
        }
        size_t sourceSize = available;
        size_t destinationSize = wanted - produced;
        if (!decompressor->DecompressStream(entry.streamState, entry.input.data() + entry.inputPosition, sourceSize,
                                            window + produced, destinationSize, final))
            return -1;
        entry.inputPosition += uint32_t(sourceSize);
        produced += uint32_t(destinationSize);
        // A call that neither takes input nor gives output would repeat forever, so it ends the
        // window.
        if (sourceSize == 0 && destinationSize == 0)
        {
            status = 1;
            break;
        }
    }
    entry.windowSize = produced;
    return status;
}

// Tries to parse a legacy directory from data that reads happen to decode. A first read from
// position 0 may hold all of it; otherwise the bytes are collected in a buffer, and parsing starts
// over from its beginning each time more arrive. A failed parse is no error, it only waits for
// further reads.
void ArchiveStorageReader::DiscoverWebDirectory(uint64_t position, const uint8_t* bytes, uint64_t size)
{
    Mutex::AutoLock lock(m_CacheMutex);
    // Read tests this flag without the lock, so another thread may have finished the directory in
    // between.
    if (m_Contents.directoryLoaded)
        return;
    dynamic_array<ArchiveStorageNode> directory(m_Label);
    if (position == 0 && m_WebDirectoryBuffer == nullptr)
    {
        ArchiveByteReader in(bytes, size_t(size));
        if (ParseLegacyArchiveDirectory(in, directory))
        {
            m_Contents.directory.swap(directory);
            m_Contents.directoryLoaded = true;
            return;
        }
        // Too short for the whole directory: keep the bytes, or a reader that goes on in order
        // would never have them again.
        directory.clear();
    }
    if (m_WebDirectoryBuffer == nullptr)
        m_WebDirectoryBuffer =
            VZ_NEW(MultiBlocksMemoryFileData, m_Label)(m_Label, MultiBlocksMemoryFileData::kDefaultBlockSize);
    // Only bytes that continue what is held make the directory grow; earlier ones are already in.
    if (position < m_WebDirectoryBuffer->GetDataSize())
        return;
    m_WebDirectoryBuffer->WriteData(position, size, bytes);
    void* data = nullptr;
    if (!m_WebDirectoryBuffer->LockData(data))
        return;
    ArchiveByteReader in(data, size_t(m_WebDirectoryBuffer->GetDataSize()));
    const bool parsed = ParseLegacyArchiveDirectory(in, directory);
    // Unlocked before the result is looked at, so that both outcomes leave the buffer free for
    // more data or for release.
    m_WebDirectoryBuffer->UnlockData(data);
    if (!parsed)
        return;
    m_Contents.directory.swap(directory);
    m_Contents.directoryLoaded = true;
    m_WebDirectoryBuffer->Release();
    m_WebDirectoryBuffer = nullptr;
}

// Tells where a node's bytes lie in the physical file, for callers that want to read them
// directly. That works only if every block it touches is stored uncompressed, otherwise the answer
// is false. The outputs are set only on success.
bool ArchiveStorageReader::GetNodeLocation(const ArchiveStorageNode& node, core::string& path, uint64_t& offset,
                                           uint64_t& size)
{
    FileEntry archive(m_Path.c_str());
    core::string physicalPath;
    uint64_t physicalOffset = 0;
    uint64_t physicalSize = 0;
    if (!archive.GetFileLocation(physicalPath, physicalOffset, physicalSize))
        return false;
    size_t first = 0;
    size_t last = 0;
    if (!FindBlock(node.offset, first))
        return false;
    // An empty node has no last byte, and size - 1 would wrap around.
    if (node.size == 0)
        last = first;
    else if (!FindBlock(node.offset + node.size - 1, last))
        return false;
    for (size_t i = first; i <= last; ++i)
    {
        if (GetBlockKind(i) != kCompressionNone)
            return false;
    }
    path = physicalPath;
    // The bracket turns an uncompressed position into a stored one. With data at 50, a node at 120
    // and a first block starting at 100 but stored at 40, the result is 50 + 120 + (40 - 100) =
    // 110. The difference may wrap, but the unsigned sum still comes out right.
    offset = physicalOffset + m_Contents.dataStart + node.offset +
             (m_CompressedOffsets[first] - m_UncompressedOffsets[first]);
    size = node.size;
    return true;
}
