#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageEncoding.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

namespace
{
constexpr size_t kStreamOutputSize = 131072;
constexpr size_t kCopyChunkSize = 32768;
// Block sizes are 32-bit: a streamed block that would grow past this continues in a new block.
constexpr uint64_t kMaxBlockSize = 0xFFFFFFFFu;

uint64_t EndOfRange(uint64_t offset, uint64_t size)
{
    return size > UINT64_MAX - offset ? UINT64_MAX : offset + size;
}
} // namespace

ArchiveStorageCreator::ArchiveStorageCreator(MemLabelId label)
    : m_Path(kMemString), m_Blocks(label), m_Nodes(label), m_UncompressedTotal(0), m_StoredTotal(0),
      m_HeaderAndBlockInfoSize(0), m_Checksum(0), m_Level(5), m_BlockSize(0), m_Compressor(nullptr),
      m_StreamState(nullptr), m_Pending(kMemDynamicArray), m_Compressed(kMemDynamicArray), m_CurrentBlock(),
      m_BlockOpen(false), m_Label(label)
{
    std::memset(m_Hash, 0, sizeof(m_Hash));
}

ArchiveStorageCreator::~ArchiveStorageCreator()
{
    DropStreamState();
    VZ_DELETE(m_Compressor, m_Label);
    ReleasePending();
}

void ArchiveStorageCreator::PostError(const core::string& message) const
{
    DebugStringToFile(message.c_str(), "", 0, kLogModeError);
}

void ArchiveStorageCreator::DropStreamState()
{
    if (m_StreamState != nullptr && m_Compressor != nullptr)
        m_Compressor->EndStream(m_StreamState);
    m_StreamState = nullptr;
}

void ArchiveStorageCreator::ReleasePending()
{
    // Pending bytes may be the caller's: forget them rather than keep a pointer into its memory.
    if (m_Pending.owns_data())
        m_Pending.clear();
    else
        m_Pending.clear_dealloc();
}

bool ArchiveStorageCreator::ReserveHeader()
{
    if (m_Output.Truncate(m_Header.GetHeaderLength()) && m_Output.Seek(0, kFileSeekEnd))
        return true;
    PostError(FormatString("Unable to reserve header in the archive file: '%s'", m_Path.c_str()));
    return false;
}

bool ArchiveStorageCreator::Begin(const char* path, int32_t mode)
{
    DropStreamState();
    VZ_DELETE(m_Compressor, m_Label);
    m_Compressor = nullptr;
    ReleasePending();
    m_Output.Close();
    m_NodeNames.clear();
    m_Blocks.clear_dealloc();
    m_Nodes.clear_dealloc();
    m_UncompressedTotal = 0;
    m_StoredTotal = 0;
    m_HeaderAndBlockInfoSize = 0;
    m_Header = ArchiveStorageHeader();
    m_CurrentBlock = ArchiveStorageBlock();
    m_BlockOpen = false;
    m_Path = path;

    if (mode == kArchiveCreatorBlockInfoAtEnd)
        m_Header.flags |= kArchiveBlockInfoAtEnd;
    else
        m_Header.flags &= ~uint32_t(kArchiveBlockInfoAtEnd);
    m_Checksum = IsBlockInfoFirst() ? Crc32Begin() : 0;

    const core::string target = IsBlockInfoFirst() ? m_Path + ".tmp" : m_Path;
    if (!m_Output.Open(target.c_str(), kFileAccessWriteTruncate))
    {
        PostError(FormatString("Unable to open archive file for writing: '%s', error: %d", target.c_str(),
                               m_Output.GetEntry().GetError()));
        return false;
    }
    return IsBlockInfoFirst() || ReserveHeader();
}

void ArchiveStorageCreator::AdoptCompressor(ICompressor* compressor)
{
    DropStreamState();
    if (m_Compressor != nullptr)
        VZ_DELETE(m_Compressor, m_Label);
    m_Compressor = compressor;
}

bool ArchiveStorageCreator::BeginBlock(bool streamed, int32_t compressionType, uint32_t level, uint32_t blockSize)
{
    if (m_BlockOpen && !EndBlock(true))
        return false;

    // The previous block's stream ended with it; a new block never continues it.
    DropStreamState();
    if (m_Compressor != nullptr && m_Compressor->GetCompressionType() != compressionType)
    {
        VZ_DELETE(m_Compressor, m_Label);
        m_Compressor = nullptr;
    }
    m_BlockSize = blockSize;
    m_Level = level;
    if (!streamed && blockSize == 0)
    {
        // Chunks of 0 bytes would never fill, and AddData would never return.
        PostError(FormatString("Block size of a chunked block must not be 0 in the archive '%s'!", m_Path.c_str()));
        return false;
    }
    if (compressionType != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(compressionType, m_Label);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && !m_Compressor->BeginStream(m_StreamState, level))
    {
        m_StreamState = nullptr;
        return false;
    }
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    m_CurrentBlock.flags = static_cast<uint16_t>((uint32_t(compressionType) & kCompressionTypeMask) |
                                                 (streamed ? kArchiveBlockStreamed : 0));
    m_BlockOpen = true;
    return true;
}

bool ArchiveStorageCreator::AddData(const void* data, size_t size)
{
    if (!m_BlockOpen)
    {
        PostError(FormatString("BeginBlock must be called before adding any data to the archive '%s'!", m_Path.c_str()));
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (IsCurrentBlockStreamed())
    {
        if (!m_Pending.empty())
        {
            PostError(core::string("Compression buffer must not be used for the streamed block!"));
            return false;
        }
        return WriteStream(bytes, size, false);
    }

    while (size > 0)
    {
        const size_t room = m_BlockSize - m_Pending.size();
        const size_t take = size < room ? size : room;
        // A whole chunk at once is compressed straight from the caller's memory.
        if (m_Pending.empty() && take == m_BlockSize)
            m_Pending.assign_external(const_cast<uint8_t*>(bytes), const_cast<uint8_t*>(bytes) + take);
        else
            m_Pending.insert(m_Pending.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        if (m_Pending.size() == m_BlockSize && !FlushChunk())
            return false;
    }
    return true;
}

bool ArchiveStorageCreator::EndBlock(bool final)
{
    if (!m_BlockOpen)
    {
        PostError(FormatString("BeginBlock must be called before adding any data to the archive '%s'!", m_Path.c_str()));
        return false;
    }
    bool result;
    if (IsCurrentBlockStreamed())
    {
        result = WriteStream(m_Pending.data(), m_Pending.size(), final);
        ReleasePending();
    }
    else
    {
        result = FlushChunk();
    }
    if (final)
        m_BlockOpen = false;
    return result;
}

bool ArchiveStorageCreator::FlushChunk()
{
    if (m_Pending.empty())
        return true;
    const size_t pendingSize = m_Pending.size();
    if (IsBlockInfoFirst())
        Crc32Update(m_Checksum, m_Pending.begin(), m_Pending.end());

    const uint8_t* stored = m_Pending.data();
    size_t storedSize = pendingSize;
    uint32_t kind = kCompressionNone;
    if (m_Compressor != nullptr)
    {
        // No larger than the input: a chunk that does not shrink is stored as it is anyway.
        m_Compressed.resize_uninitialized(pendingSize);
        size_t produced = pendingSize;
        if (m_Compressed.size() == pendingSize &&
            m_Compressor->Compress(m_Pending.data(), pendingSize, m_Compressed.data(), produced, m_Level) &&
            produced < pendingSize)
        {
            stored = m_Compressed.data();
            storedSize = produced;
            kind = static_cast<uint32_t>(m_Compressor->GetCompressionType());
        }
    }

    uint64_t written = 0;
    if (!m_Output.Write(storedSize, stored, written) || written != storedSize)
    {
        PostError(FormatString("Failed to write compressed chunk to the archive '%s'! Error: %d", m_Path.c_str(),
                               m_Output.GetEntry().GetError()));
        // A chunk taken straight from the caller's memory must not outlive the call that lent it.
        if (!m_Pending.owns_data())
            ReleasePending();
        return false;
    }

    m_UncompressedTotal += pendingSize;
    m_StoredTotal += storedSize;
    ArchiveStorageBlock block = m_CurrentBlock;
    block.uncompressedSize += static_cast<uint32_t>(pendingSize);
    block.compressedSize += static_cast<uint32_t>(storedSize);
    block.flags = static_cast<uint16_t>((block.flags & ~kArchiveBlockCompressionMask) | kind);
    m_Blocks.push_back(block);
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    ReleasePending();
    return true;
}

bool ArchiveStorageCreator::WriteStream(const uint8_t* data, size_t size, bool final)
{
    for (;;)
    {
        const uint64_t room = kMaxBlockSize - m_CurrentBlock.uncompressedSize;
        if (size <= room)
            return WriteStreamPart(data, size, final);
        // What fits ends this block; the rest opens the next one with the same flags.
        if (!WriteStreamPart(data, static_cast<size_t>(room), true))
            return false;
        data += room;
        size -= static_cast<size_t>(room);
        m_CurrentBlock.uncompressedSize = 0;
        m_CurrentBlock.compressedSize = 0;
        if (m_Compressor != nullptr)
        {
            DropStreamState();
            if (!m_Compressor->BeginStream(m_StreamState, m_Level))
            {
                m_StreamState = nullptr;
                return false;
            }
        }
    }
}

bool ArchiveStorageCreator::WriteStreamPart(const uint8_t* data, size_t size, bool final)
{
    if (m_Compressor != nullptr && m_Compressed.size() != kStreamOutputSize)
        m_Compressed.resize_uninitialized(kStreamOutputSize, true);
    size_t remaining = size;
    while (remaining > 0 || final)
    {
        const uint8_t* output = data;
        size_t consumed = remaining;
        size_t produced = remaining;
        if (m_Compressor != nullptr)
        {
            produced = m_Compressed.size();
            if (!m_Compressor->CompressStream(m_StreamState, data, consumed, m_Compressed.data(), produced,
                                              remaining == 0))
            {
                PostError(FormatString("Failed to compress stream when creating archive '%s'!", m_Path.c_str()));
                return false;
            }
            if (produced == 0 && consumed == 0)
                break;
            output = m_Compressed.data();
        }
        else if (remaining == 0)
        {
            break;
        }
        if (IsBlockInfoFirst())
            Crc32Update(m_Checksum, data, data + consumed);

        uint64_t written = 0;
        if (produced != 0 && (!m_Output.Write(produced, output, written) || written != produced))
        {
            PostError(FormatString("Failed to write compressed stream to the archive '%s'!", m_Path.c_str()));
            return false;
        }
        m_UncompressedTotal += consumed;
        m_StoredTotal += produced;
        m_CurrentBlock.uncompressedSize += static_cast<uint32_t>(consumed);
        m_CurrentBlock.compressedSize += static_cast<uint32_t>(produced);
        data += consumed;
        remaining -= consumed;
    }
    if (final && (m_CurrentBlock.uncompressedSize != 0 || m_CurrentBlock.compressedSize != 0))
    {
        m_Blocks.push_back(m_CurrentBlock);
        m_CurrentBlock.uncompressedSize = 0;
        m_CurrentBlock.compressedSize = 0;
    }
    return true;
}

bool ArchiveStorageCreator::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    const core::string key(path, kMemFile);
    if (m_NodeNames.find(key) != m_NodeNames.end())
    {
        PostError(FormatString("Node '%s' already exists in the archive", path));
        return false;
    }
    const uint64_t end = EndOfRange(offset, size);
    for (const ArchiveStorageNode& existing : m_Nodes)
    {
        if (existing.offset < end && offset < EndOfRange(existing.offset, existing.size))
        {
            PostError(FormatString("Node '%s' overlaps with existing node '%s' in the archive", path,
                                   existing.path.c_str()));
            return false;
        }
    }
    // Recorded only once accepted: a refused node leaves its name free for a corrected retry.
    m_NodeNames.insert(NodeNameEntry(key, static_cast<uint32_t>(m_Nodes.size())));
    ArchiveStorageNode& node = m_Nodes.emplace_back();
    node.offset = offset;
    node.size = size;
    node.flags = flags;
    node.path.set_memory_label(m_Nodes.get_memory_label());
    node.path = path;
    return true;
}

bool ArchiveStorageCreator::WriteBlockInfo()
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    EncodeArchiveBlockInfo(m_Hash, m_Blocks, m_Nodes, blob);
    uint64_t written = 0;
    if (!m_Output.Write(blob.size(), blob.data(), written) || written != blob.size())
        return false;
    m_Header.flags = (m_Header.flags & ~0x7Fu) | kArchiveDirectoryInBlockInfo;
    m_Header.compressedBlockInfoSize = static_cast<uint32_t>(blob.size());
    m_Header.uncompressedBlockInfoSize = static_cast<uint32_t>(blob.size());
    m_Header.totalSize = m_Header.GetHeaderLength() + blob.size() + m_StoredTotal;
    return true;
}

bool ArchiveStorageCreator::CopyTemporaryData(const core::string& temporaryPath)
{
    FileAccessor source;
    if (!source.Open(temporaryPath.c_str(), kFileAccessRead))
    {
        PostError(FormatString("Unable to open temporary archive file for reading: '%s'", m_Path.c_str()));
        return false;
    }
    dynamic_array<uint8_t> buffer(kCopyChunkSize, kMemTempAlloc);
    uint64_t copied = 0;
    for (;;)
    {
        uint64_t got = 0;
        if (!source.Read(buffer.size(), buffer.data(), got) || got == 0)
            break;
        uint64_t written = 0;
        const bool ok = m_Output.Write(got, buffer.data(), written);
        copied += written;
        if (!ok || written != got)
            break;
    }
    if (copied != m_StoredTotal)
    {
        PostError(FormatString("Copying data failed when creating archive file: '%s'", m_Path.c_str()));
        return false;
    }
    source.Close();
    FileEntry(temporaryPath.c_str()).Delete(false);
    return true;
}

bool ArchiveStorageCreator::Finalize(uint32_t& checksum)
{
    checksum = 0;
    if (m_BlockOpen && !EndBlock(true))
    {
        PostError(FormatString("Unable to process final block of to archive file: '%s'", m_Path.c_str()));
        return false;
    }

    const bool blockInfoFirst = IsBlockInfoFirst();
    const core::string temporaryPath = m_Path + ".tmp";
    if (blockInfoFirst)
    {
        if (!m_Output.Close())
        {
            PostError(FormatString("Failed to close temporary archive file: '%s'", m_Path.c_str()));
            return false;
        }
        if (!m_Output.Open(m_Path.c_str(), kFileAccessWriteTruncate))
        {
            PostError(FormatString("Unable to open final archive file for writing: %s", m_Path.c_str()));
            return false;
        }
        if (!ReserveHeader())
            return false;
        m_Checksum = Crc32End(m_Checksum);
    }

    if (!WriteBlockInfo())
    {
        PostError(FormatString("Unable to write directory to archive file: '%s'", m_Path.c_str()));
        return false;
    }
    if (blockInfoFirst && !CopyTemporaryData(temporaryPath))
        return false;

    if (!m_Output.Seek(0, kFileSeekBegin))
    {
        PostError(FormatString("Unable to seek archive file: '%s'", m_Path.c_str()));
        return false;
    }
    dynamic_array<uint8_t> header(kMemTempAlloc);
    EncodeArchiveStorageHeader(m_Header, header);
    uint64_t written = 0;
    if (!m_Output.Write(header.size(), header.data(), written) || written != header.size())
    {
        PostError(FormatString("Unable to write header to archive file: '%s'", m_Path.c_str()));
        return false;
    }

    const uint64_t headerAndBlockInfo = m_Header.GetHeaderLength() + m_Header.uncompressedBlockInfoSize;
    const uint64_t expected = headerAndBlockInfo + m_StoredTotal;
    const uint64_t actual = m_Output.GetSize();
    if (expected != actual)
    {
        PostError(FormatString("Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
                               static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual)));
        return false;
    }
    if (!m_Output.Close())
    {
        PostError(FormatString("Failed to close archive file: '%s'", m_Path.c_str()));
        return false;
    }
    m_HeaderAndBlockInfoSize = headerAndBlockInfo;
    checksum = blockInfoFirst ? m_Checksum : 0;
    return true;
}
