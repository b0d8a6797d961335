#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/RingBufferMemoryFileData.h"

namespace
{
// "VuruzWeb" streams keep an 8-byte size after their 5 LZMA property bytes.
constexpr uint64_t kWebPropertyBytes = 5;
constexpr uint64_t kWebSizeBytes = 8;
// Long enough for every signature and its zero byte ("VuruzArchive").
constexpr uint64_t kSignatureBytes = 12;

int32_t BlockKind(const ArchiveStorageBlock& block)
{
    return block.flags & kArchiveBlockCompressionMask;
}
} // namespace

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener)
    , m_Input(nullptr)
    , m_InputFile(nullptr)
    , m_Fed(0)
    , m_Consumed(0)
    , m_Source(kMemFile)
    , m_Processed(0)
    , m_End(0)
    , m_HeaderRead(false)
    , m_DirectoryAnnounced(false)
    , m_InputComplete(false)
    , m_CopyOutput(nullptr)
    , m_Creator(nullptr)
    , m_Buffer(kMemFile)
    , m_ChunkSize(0)
    , m_Block(0)
    , m_BlockStored(0)
    , m_BlockUncompressed(0)
    , m_BlockDecoded(false)
    , m_Threaded(threaded)
    , m_WorkerStarted(false)
    , m_Failed(false)
{
    m_Input = VZ_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile);
    m_Input->SetGrowable(true);
    m_Input->SetBlocking(threaded);
    m_InputFile = VZ_NEW(MemoryFile, kMemFile)(kMemFile, m_Input, kFileAccessRead);
    m_InputAccessor.OpenEntry(MakeFileEntryForFile(kMemFile, m_InputFile, false), kFileAccessRead);
    m_Worker.SetName("ArchiveStorageConverter");
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    m_Input->SetBlocking(false);
    StopWorker();
    if (m_CopyOutput != nullptr)
        VZ_DELETE(m_CopyOutput, kMemFile);
    if (m_Creator != nullptr)
        VZ_DELETE(m_Creator, kMemFile);
    m_InputAccessor.Close();
    VZ_DELETE(m_InputFile, kMemFile);
    m_Input->Release();
}

void ArchiveStorageConverter::SetPriority(int priority)
{
    m_Worker.SetPriority(priority);
}

int32_t ArchiveStorageConverter::Feed(const void* bytes, uint64_t size)
{
    // A failed conversion stays failed: the caller destroys the converter.
    if (m_Failed.load())
        return kProcessFailed;
    if (!m_Threaded)
        return FeedAndProcess(static_cast<const uint8_t*>(bytes), size);
    const uint64_t written = m_Input->WriteData(m_Fed.load(), size, bytes);
    m_Fed.fetch_add(written);
    if (written != size)
        return kProcessFailed;
    if (m_Failed.load())
        return kProcessFailed;
    if (!m_WorkerStarted)
    {
        m_WorkerStarted = true;
        m_Worker.Run(&ArchiveStorageConverter::WorkerMain, this);
    }
    return kProcessComplete;
}

int32_t ArchiveStorageConverter::FeedAndProcess(const uint8_t* bytes, uint64_t size)
{
    // A few ring blocks at a time until the header is read; a copy then takes the rest straight
    // from the caller's bytes.
    constexpr uint64_t kSlice = 4 * RingBufferMemoryFileData::kBlockSize;
    int32_t result = kProcessNeedsData;
    uint64_t done = 0;
    do
    {
        uint64_t slice = size - done;
        if (result == kProcessNeedsData)
        {
            const uint64_t straight = StraightCopyLength(size - done);
            if (straight != 0)
            {
                uint64_t written = 0;
                if (!m_CopyOutput->Write(straight, bytes + done, written) || written != straight ||
                    !m_Input->SkipAhead(straight))
                {
                    m_Failed = true;
                    return kProcessFailed;
                }
                m_Fed.fetch_add(straight);
                m_Processed += straight;
                m_Consumed = m_Processed;
                done += straight;
                result = Process();
                if (result == kProcessFailed)
                {
                    m_Failed = true;
                    return result;
                }
                continue;
            }
            slice = std::min(slice, kSlice);
        }
        const uint64_t written = m_Input->WriteData(m_Fed.load(), slice, bytes + done);
        m_Fed.fetch_add(written);
        done += written;
        if (written != slice)
            return kProcessFailed;
        // Once complete, what follows is only kept, as it was when all of it came first.
        if (result == kProcessNeedsData)
            result = Process();
        if (result == kProcessFailed)
        {
            m_Failed = true;
            return result;
        }
    } while (done < size);
    return result;
}

uint64_t ArchiveStorageConverter::StraightCopyLength(uint64_t available) const
{
    // Only a byte-for-byte copy that has passed on everything fed so far.
    if (m_CopyOutput == nullptr || m_Processed.load() != m_Fed.load() || m_Processed.load() >= m_End.load())
        return 0;
    // No further than the ring would have let the copy go: its whole blocks, and the archive's end.
    const uint64_t blockSize = RingBufferMemoryFileData::kBlockSize;
    const uint64_t fedEnd = m_Fed.load() + available;
    const uint64_t end = std::min<uint64_t>(fedEnd - fedEnd % blockSize, m_End.load());
    return end > m_Processed.load() ? end - m_Processed.load() : 0;
}

void* ArchiveStorageConverter::WorkerMain(void* object)
{
    ArchiveStorageConverter& converter = *static_cast<ArchiveStorageConverter*>(object);
    while (!converter.m_Worker.IsQuitSignaled())
    {
        const int32_t result = converter.Process();
        if (result == kProcessFailed)
        {
            converter.m_Failed = true;
            // Hands every block back, so a feeder waiting for room returns.
            converter.m_Input->Discard(converter.m_Fed.load());
            converter.m_Input->SetGrowable(true);
            break;
        }
        if (result == kProcessComplete)
            break;
        CpuYield();
    }
    return nullptr;
}

void ArchiveStorageConverter::StopWorker()
{
    m_Worker.WaitForExit(true);
}

bool ArchiveStorageConverter::NeedsRecompression(const ArchiveStorageContents& source, int32_t kind)
{
    for (const ArchiveStorageBlock& block : source.blocks)
    {
        const int32_t blockKind = BlockKind(block);
        if ((block.flags & kArchiveBlockStreamed) != 0 && blockKind != kCompressionNone)
            return true;
        const bool matches = blockKind == kind || (kind == kCompressionLz4 && blockKind == kCompressionLz4HC);
        if (!matches)
            return true;
    }
    return false;
}

bool ArchiveStorageConverter::OpenOutput(const char* path, int32_t kind, uint32_t chunkSize, uint32_t level)
{
    if (m_CopyOutput != nullptr || m_Creator != nullptr || !m_HeaderRead)
        return false;
    if (NeedsRecompression(m_Source, kind))
    {
        m_ChunkSize = chunkSize;
        m_Creator = VZ_NEW(ArchiveStorageCreator, kMemFile)(kMemFile);
        const bool streamed = kind == kCompressionNone;
        const bool begun = m_Creator->Begin(path, kArchiveCreatorBlockInfoAtEnd) &&
                           m_Creator->BeginBlock(streamed, kind, level, streamed ? 4294967295u : chunkSize);
        if (!begun)
        {
            VZ_DELETE(m_Creator, kMemFile);
            m_Creator = nullptr;
            return false;
        }
        bool hasStreamed = false;
        uint64_t largestStored = 0;
        for (const ArchiveStorageBlock& block : m_Source.blocks)
        {
            hasStreamed = hasStreamed || (block.flags & kArchiveBlockStreamed) != 0;
            largestStored = std::max<uint64_t>(largestStored, block.compressedSize);
        }
        // Each source block is decoded whole, so the ring must hold the largest one; a streamed
        // block has no bound worth holding back for.
        if (m_Threaded && !hasStreamed)
        {
            const uint64_t blockSize = RingBufferMemoryFileData::kBlockSize;
            const uint64_t span = std::max<uint64_t>(3 * largestStored, chunkSize);
            const uint64_t blocks = blockSize == 0 ? 2 : 2 * span / blockSize + 2;
            m_Input->SetMaxBlocks(static_cast<uint32_t>(std::min<uint64_t>(blocks, 0xFFFFFFFFu)));
            m_Input->SetGrowable(false);
        }
        // Header and block info are parsed: a bounded ring that still held them could fill up
        // before the first block is whole, leaving feeder and worker waiting on each other.
        DropBefore(m_Source.dataStart);
        return true;
    }

    m_CopyOutput = VZ_NEW(FileAccessor, kMemFile)();
    if (!m_CopyOutput->Open(path, kFileAccessWriteTruncate))
    {
        VZ_DELETE(m_CopyOutput, kMemFile);
        m_CopyOutput = nullptr;
        DebugStringToFile(FormatString("Unable to open archive file for writing: '%s'", path).c_str(), "", 0,
                          kLogModeError);
        return false;
    }
    m_End = m_Source.header.totalSize;
    // The copy starts at the archive's first byte, not at its data.
    m_Consumed = 0;
    return true;
}

bool ArchiveStorageConverter::Finish(uint32_t& checksum)
{
    checksum = 0;
    m_Input->FinishWriting();
    m_Input->SetBlocking(false);
    StopWorker();
    // Only now may missing bytes count as a failure: a worker step that read just before the last
    // block was flushed would otherwise fail a stream that is whole.
    m_InputComplete = true;
    if (m_Failed.load() || Process() != kProcessComplete)
        return false;
    if (m_CopyOutput != nullptr)
    {
        if (!m_CopyOutput->Close())
        {
            DebugStringToFile("Failed to close archive file after conversion", "", 0, kLogModeError);
            return false;
        }
        return true;
    }
    if (m_Creator == nullptr || !m_Source.directoryLoaded)
        return false;
    for (const ArchiveStorageNode& node : m_Source.directory)
        if (!m_Creator->AddNode(node.path.c_str(), node.flags, node.offset, node.size))
            return false;
    return m_Creator->Finalize(checksum);
}

float ArchiveStorageConverter::GetProgress() const
{
    if (!m_HeaderRead || m_End == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(m_Processed.load()) / static_cast<double>(m_End.load()));
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderRead ? m_Source.header.totalSize : 0;
}

const dynamic_array<ArchiveStorageNode>* ArchiveStorageConverter::GetSourceDirectory() const
{
    return m_HeaderRead && m_Source.directoryLoaded ? &m_Source.directory : nullptr;
}

uint64_t ArchiveStorageConverter::GetExpectedSize() const
{
    if (!m_HeaderRead)
        return 0;
    uint64_t size = m_End.load() + m_Source.header.GetHeaderLength() + 4;
    for (const ArchiveStorageNode& node : m_Source.directory)
        size += 21 + node.path.size();
    return size + 20 + 10 * static_cast<uint64_t>(m_Source.blocks.size());
}

int32_t ArchiveStorageConverter::Process()
{
    if (!m_HeaderRead)
    {
        const int32_t result = ReadHeader();
        if (result != kProcessComplete)
            return result;
    }
    if (!m_DirectoryAnnounced && m_Source.directoryLoaded)
    {
        m_DirectoryAnnounced = true;
        if (m_Listener != nullptr && !m_Listener->OnDirectoryRead(*this, m_Source))
            return kProcessFailed;
    }
    if (m_CopyOutput != nullptr)
        return CopyStep();
    if (m_Creator != nullptr)
        return RecompressStep();
    return kProcessFailed;
}

int32_t ArchiveStorageConverter::ReadHeader()
{
    // Only bytes the ring buffer can hand out count: a partly filled block waits for its flush.
    if (m_Input->GetDataSize() <= kSignatureBytes)
        return kProcessNeedsData;
    // Streams carry "VuruzFS" or the legacy stream layouts; the old archive layout is refused before
    // its fields are looked at.
    char signature[kSignatureBytes + 1] = {};
    uint64_t got = 0;
    if (!m_InputAccessor.ReadAt(0, sizeof(signature), signature, got) || got != sizeof(signature))
        return kProcessFailed;
    if (std::memcmp(signature, kArchiveSignatureArchive, sizeof(signature)) == 0)
        return kProcessFailed;
    const int32_t result = ReadArchiveStorageHeader(m_InputAccessor, 0, m_Source, true);
    if (result == kArchiveHeaderTruncated)
        return m_InputComplete.load() ? kProcessFailed : kProcessNeedsData;
    if (result != kArchiveHeaderOk || m_Source.header.IsLegacyArchiveLayout())
        return kProcessFailed;

    m_Consumed = m_Source.dataStart;
    m_Processed = 0;
    m_End = 0;
    for (const ArchiveStorageBlock& block : m_Source.blocks)
        m_End += block.uncompressedSize;
    m_HeaderRead = true;
    if (m_Listener != nullptr && !m_Listener->OnHeaderRead(*this, m_Source))
        return kProcessFailed;
    return kProcessComplete;
}

void ArchiveStorageConverter::DropBefore(uint64_t position)
{
    m_Consumed = position;
    m_Input->Discard(position);
}

int32_t ArchiveStorageConverter::CopyStep()
{
    while (m_Processed < m_End)
    {
        // Written straight from the ring's block: the bytes pass through no buffer of ours.
        const uint64_t want = std::min<uint64_t>(m_End - m_Processed, kCopySliceSize);
        const uint8_t* bytes = nullptr;
        const uint64_t got = m_Input->ReadInPlace(m_Processed, want, bytes);
        if (got == 0)
            return m_InputComplete.load() ? kProcessFailed : kProcessNeedsData;
        uint64_t written = 0;
        if (!m_CopyOutput->Write(got, bytes, written) || written != got)
            return kProcessFailed;
        m_Processed += got;
        // Only what has been copied may go: the copy reads the header bytes too.
        DropBefore(m_Processed);
    }
    return kProcessComplete;
}

uint64_t ArchiveStorageConverter::StoredToFilePosition(uint64_t storedOffset) const
{
    uint64_t position = m_Source.dataStart + storedOffset;
    if (m_Source.webSkip && storedOffset >= kWebPropertyBytes)
        position += kWebSizeBytes;
    return position;
}

bool ArchiveStorageConverter::ReadStored(uint64_t storedOffset, uint64_t size, uint8_t* out)
{
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t offset = storedOffset + done;
        uint64_t part = size - done;
        if (m_Source.webSkip && offset < kWebPropertyBytes)
            part = std::min(part, kWebPropertyBytes - offset);
        uint64_t got = 0;
        if (!m_InputAccessor.ReadAt(StoredToFilePosition(offset), part, out + done, got) || got != part)
            return false;
        done += part;
    }
    return true;
}

bool ArchiveStorageConverter::DecodeCurrentBlock(int32_t& result)
{
    const ArchiveStorageBlock& block = m_Source.blocks[m_Block];
    // Without the worker nobody waits for data: a block is decoded once all of it is here.
    const uint64_t storedEnd = StoredToFilePosition(m_BlockStored + block.compressedSize);
    if (!m_Threaded && m_Input->GetDataSize() < storedEnd)
    {
        result = m_InputComplete.load() ? kProcessFailed : kProcessNeedsData;
        return false;
    }
    result = kProcessFailed;
    // Room is made only for stored bytes that can arrive: inside the size the header states, and
    // once the input is complete, inside what came.
    const uint64_t statedSize = m_Source.header.totalSize;
    if ((statedSize != 0 && storedEnd > statedSize) || (m_InputComplete.load() && m_Input->GetDataSize() < storedEnd))
        return false;
    const int32_t kind = BlockKind(block);
    // As the reader does: a whole block whose stored size equals its size was kept as it was,
    // whatever its kind says.
    const bool keptAsItWas =
        (block.flags & kArchiveBlockStreamed) == 0 && block.compressedSize == block.uncompressedSize;
    if (kind == kCompressionNone || keptAsItWas)
    {
        if (block.compressedSize != block.uncompressedSize)
            return false;
        m_Buffer.resize_uninitialized(block.uncompressedSize);
        if (!ReadStored(m_BlockStored, block.compressedSize, m_Buffer.data()))
            return false;
    }
    else
    {
        IDecompressor* decompressor = CreateDecompressor(kind, kMemFile);
        if (decompressor == nullptr)
            return false;
        // The buffer is sized to the block's claim: a claim its stored bytes cannot decode to is
        // corruption, refused before room is made for it.
        if (block.uncompressedSize > decompressor->GetMaximumDecompressedSize(block.compressedSize))
        {
            VZ_DELETE(decompressor, kMemFile);
            return false;
        }
        m_Buffer.resize_uninitialized(block.uncompressedSize);
        dynamic_array<uint8_t> stored(kMemTempAlloc);
        stored.resize_uninitialized(block.compressedSize);
        if (!ReadStored(m_BlockStored, block.compressedSize, stored.data()))
        {
            VZ_DELETE(decompressor, kMemFile);
            return false;
        }
        size_t sourceSize = stored.size();
        size_t produced = m_Buffer.size();
        const bool decoded = decompressor->Decompress(stored.data(), sourceSize, m_Buffer.data(), produced);
        VZ_DELETE(decompressor, kMemFile);
        if (!decoded || produced != block.uncompressedSize)
            return false;
    }
    m_BlockDecoded = true;
    // The stored bytes are no longer needed once decoded.
    DropBefore(storedEnd);
    if (!m_Source.directoryLoaded)
        LoadWebDirectory();
    return true;
}

void ArchiveStorageConverter::LoadWebDirectory()
{
    // "VuruzWeb" keeps its directory at the start of the decoded data.
    if (m_Block != 0)
        return;
    ArchiveByteReader in(m_Buffer.data(), m_Buffer.size());
    if (ParseLegacyArchiveDirectory(in, m_Source.directory))
        m_Source.directoryLoaded = true;
}

int32_t ArchiveStorageConverter::RecompressStep()
{
    while (m_Processed < m_End)
    {
        const ArchiveStorageBlock& block = m_Source.blocks[m_Block];
        if (!m_BlockDecoded && block.uncompressedSize != 0)
        {
            int32_t result = kProcessFailed;
            if (!DecodeCurrentBlock(result))
                return result;
            if (!m_DirectoryAnnounced && m_Source.directoryLoaded)
            {
                m_DirectoryAnnounced = true;
                if (m_Listener != nullptr && !m_Listener->OnDirectoryRead(*this, m_Source))
                    return kProcessFailed;
            }
        }
        const uint64_t inBlock = m_Processed - m_BlockUncompressed;
        const uint64_t slice = std::min<uint64_t>(std::max<uint32_t>(m_ChunkSize, 1), block.uncompressedSize - inBlock);
        if (slice > 0 && !m_Creator->AddData(m_Buffer.data() + inBlock, static_cast<size_t>(slice)))
            return kProcessFailed;
        m_Processed += slice;
        if (m_Processed - m_BlockUncompressed >= block.uncompressedSize)
        {
            m_BlockStored += block.compressedSize;
            m_BlockUncompressed += block.uncompressedSize;
            m_BlockDecoded = false;
            ++m_Block;
        }
    }
    return kProcessComplete;
}
