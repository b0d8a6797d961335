#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

class ICompressor;

// How Begin lays the archive out.
enum ArchiveCreatorMode : int32_t
{
    // The data goes straight to the archive; the block info follows it at the end.
    kArchiveCreatorBlockInfoAtEnd = 0,
    // The data goes to "<path>.tmp" first so that the block info can precede it; the data's CRC-32
    // is computed on the way.
    kArchiveCreatorBlockInfoFirst = 1,
};

// Writes a "VuruzFS" archive: Begin, then per block BeginBlock and AddData, AddNode for every
// node, and Finalize. Every call answers false after logging why. A failed archive is left as far
// as it was written: removing it is the caller's choice.
class ArchiveStorageCreator
{
public:
    explicit ArchiveStorageCreator(MemLabelId label = kMemFile);
    ~ArchiveStorageCreator();
    ArchiveStorageCreator(const ArchiveStorageCreator&) = delete;
    ArchiveStorageCreator& operator=(const ArchiveStorageCreator&) = delete;

    // mode: ArchiveCreatorMode (any value but 0 puts the block info first).
    bool Begin(const char* path, int32_t mode);
    // Ends the open block first. A streamed block is one stream of the compressor (LZ4 cannot
    // stream); a chunked block becomes one block record per blockSize uncompressed bytes.
    bool BeginBlock(bool streamed, int32_t compressionType, uint32_t level, uint32_t blockSize);
    // For kinds the engine only reads, after Begin: blocks of the compressor's kind use it. It must
    // come from VZ_NEW under the creator's label; the creator deletes it.
    void AdoptCompressor(ICompressor* compressor);
    bool AddData(const void* data, size_t size);
    // Writes what is pending; final closes the block.
    bool EndBlock(bool final);
    // offset and size address the uncompressed data, added so far or later.
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    // checksum: the data's CRC-32 with the block info first, else 0.
    bool Finalize(uint32_t& checksum);

    uint64_t GetUncompressedTotal() const { return m_UncompressedTotal; }
    uint64_t GetStoredTotal() const { return m_StoredTotal; }
    // Header length + block-info size, known once finalised.
    uint64_t GetHeaderAndBlockInfoSize() const { return m_HeaderAndBlockInfoSize; }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    const ArchiveStorageHeader& GetHeader() const { return m_Header; }

private:
    typedef std::pair<const core::string, uint32_t> NodeNameEntry;
    typedef std::map<core::string, uint32_t, StringLessThan, stl_allocator<NodeNameEntry, FileId> > NodeNameMap;

    bool IsBlockInfoFirst() const { return (m_Header.flags & kArchiveBlockInfoAtEnd) == 0; }
    bool IsCurrentBlockStreamed() const { return (m_CurrentBlock.flags & kArchiveBlockStreamed) != 0; }
    void PostError(const core::string& message) const;
    void DropStreamState();
    void ReleasePending();
    bool ReserveHeader();
    bool FlushChunk();
    bool WriteStream(const uint8_t* data, size_t size, bool final);
    bool WriteStreamPart(const uint8_t* data, size_t size, bool final);
    bool WriteBlockInfo();
    bool CopyTemporaryData(const core::string& temporaryPath);

    core::string m_Path;
    FileAccessor m_Output;
    NodeNameMap m_NodeNames;
    ArchiveStorageHeader m_Header;
    uint8_t m_Hash[kArchiveHashSize];
    dynamic_array<ArchiveStorageBlock> m_Blocks;
    dynamic_array<ArchiveStorageNode> m_Nodes;
    uint64_t m_UncompressedTotal;
    uint64_t m_StoredTotal;
    uint64_t m_HeaderAndBlockInfoSize;
    uint32_t m_Checksum;
    uint32_t m_Level;
    uint32_t m_BlockSize;
    ICompressor* m_Compressor;
    void* m_StreamState;
    dynamic_array<uint8_t> m_Pending;
    dynamic_array<uint8_t> m_Compressed;
    ArchiveStorageBlock m_CurrentBlock;
    bool m_BlockOpen;
    MemLabelId m_Label;
};
