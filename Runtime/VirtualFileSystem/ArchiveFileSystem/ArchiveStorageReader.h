#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/MappedFileBytes.h"

class IDecompressor;
class MemoryFileData;
struct ArchiveBlockCacheEntry;

// The object behind an opened archive: header, block index and directory, and reads at positions
// of the uncompressed data stream. Recently decoded blocks stay in a small cache shared by every
// thread that reads. Shared by the archive file system, its open files and the bundle loaders:
// the holder that drops the reference count to 0 destroys it.
class ArchiveStorageReader
{
public:
    // Size of the windows that streamed blocks are decoded in.
    static constexpr uint32_t kStreamWindowSize = 65536;
    // Compression kinds with a decompressor slot; a higher kind reads as one without decompressor.
    static constexpr int32_t kDecompressorSlots = 5;

    // Reference count 1, close when idle set.
    explicit ArchiveStorageReader(MemLabelId label);
    ArchiveStorageReader(const ArchiveStorageReader&) = delete;
    ArchiveStorageReader& operator=(const ArchiveStorageReader&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the reader when this was the last reference.
    void Release();

    // An ArchiveHeaderResult. On success the file stays open: the caller releases it when done
    // with the header. An entry without a path (bytes in memory) cannot be opened again: it is opened
    // as given and stays open until the reader goes, whatever closeWhenIdle says.
    int32_t ReadHeader(const FileEntry& entry, uint64_t baseOffset, bool closeWhenIdle, bool log);
    // Every call must be matched by ReleaseFile, also a failed one.
    bool OpenFile(bool log) { return OpenFile(log, nullptr); }
    // With close when idle, the last release closes the file and empties the block cache.
    void ReleaseFile();

    // From the uncompressed data stream. At its end the read returns the bytes that exist; a read
    // starting at or past the end fails.
    bool Read(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead);
    bool FindBlock(uint64_t position, size_t& blockIndex) const;
    // Where a node stored in uncompressed blocks lies inside a real file.
    bool GetNodeLocation(const ArchiveStorageNode& node, core::string& path, uint64_t& offset, uint64_t& size);
    bool HasStreamedCompressedBlocks() const;

    const ArchiveStorageHeader& GetHeader() const { return m_Contents.header; }
    const uint8_t* GetHash() const { return m_Contents.hash; }
    const dynamic_array<ArchiveStorageBlock>& GetBlocks() const { return m_Contents.blocks; }
    const dynamic_array<ArchiveStorageNode>& GetDirectory() const { return m_Contents.directory; }
    bool IsDirectoryLoaded() const { return m_Contents.directoryLoaded; }
    uint64_t GetDataStart() const { return m_Contents.dataStart; }
    uint64_t GetDataPosition() const { return m_DataPosition; }
    // Bytes of the uncompressed data stream.
    uint64_t GetUncompressedSize() const;
    // Largest stored read a streaming consumer should expect; sizes the converter's buffers.
    uint32_t GetMaximumReadSize() const { return m_MaximumReadSize; }
    const core::string& GetPath() const { return m_Path; }
    const core::string& GetArchiveFolder() const { return m_ArchiveFolder; }
    void SetArchiveFolder(const core::string& folder) { m_ArchiveFolder = folder; }
    const core::string& GetMountPrefix() const { return m_MountPrefix; }
    void SetMountPrefix(const core::string& prefix) { m_MountPrefix = prefix; }
    // Stored bytes read from the archive file so far.
    uint64_t GetStoredBytesRead() const { return m_StoredBytesRead.load(std::memory_order_relaxed); }
    size_t GetCacheEntryCount();
    bool IsFileOpen();
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    ~ArchiveStorageReader();

    void BuildIndex();
    // Opens the given entry the first time, else the entry of the path.
    bool OpenFile(bool log, const FileEntry* given);
    int32_t GetBlockKind(size_t blockIndex) const;
    bool IsBlockStreamed(size_t blockIndex) const;
    IDecompressor* GetDecompressor(int32_t kind);

    bool ReadStored(uint64_t storedOffset, uint64_t size, void* buffer, uint64_t& bytesRead);
    bool ReadWholeBlock(size_t blockIndex, uint8_t* buffer, uint64_t& bytesRead);
    bool ReadPartOfBlock(size_t blockIndex, uint32_t inBlock, uint32_t size, uint8_t* buffer, uint64_t& bytesRead);

    ArchiveBlockCacheEntry* LookupCacheEntry(uint32_t blockIndex, uint32_t inBlock);
    // claimedElsewhere: another thread holds an entry for this non-streamed block; look it up again.
    ArchiveBlockCacheEntry* AcquireCacheEntry(uint32_t blockIndex, bool& claimedElsewhere);
    void GiveBackCacheEntry(ArchiveBlockCacheEntry* entry);
    void ResetCacheEntry(ArchiveBlockCacheEntry& entry, uint32_t blockIndex);
    void EndStreamState(ArchiveBlockCacheEntry& entry);
    void FreeCacheEntries();
    // Whole-block reads stage the stored bytes in buffers kept for reuse (one per concurrent read),
    // instead of a fresh allocation per block.
    dynamic_array<uint8_t>* TakeStagingBuffer();
    void GiveBackStagingBuffer(dynamic_array<uint8_t>* buffer);

    // Whether a compressed block's claimed size is one its stored bytes can decode to.
    bool IsDecodedSizePossible(size_t blockIndex);
    // Before a non-streamed block is given room: its stored bytes must be in the file (else 1) and
    // its claimed size possible (else -1); 0 when both hold.
    int32_t CheckWholeBlockClaims(size_t blockIndex);
    // 0 success, 1 the file ended early, -1 decode failure, -2 read failure. DecodeBlock's caller
    // checked the block's claims.
    int32_t DecodeBlock(ArchiveBlockCacheEntry& entry, uint8_t* window);
    int32_t DecodeNextWindow(ArchiveBlockCacheEntry& entry, uint8_t* window, uint32_t windowLimit);

    // ReadAt on the file, from the mapping when it holds the bytes; the caller holds m_FileMutex.
    bool ReadFileAt(uint64_t position, uint64_t size, uint8_t* buffer, uint64_t& bytesRead);
    // Decodes a non-streamed LZ4 block straight from the mapping: 0 or -1 as DecodeBlock, 2 when the
    // mapping cannot serve it and the block is to be read as usual.
    int32_t DecodeMappedBlock(ArchiveBlockCacheEntry& entry, IDecompressor& decompressor, uint8_t* window);

    void DiscoverWebDirectory(uint64_t position, const uint8_t* bytes, uint64_t size);

    std::atomic<int32_t> m_RefCount;
    ArchiveStorageContents m_Contents;
    dynamic_array<uint64_t> m_UncompressedOffsets;
    dynamic_array<uint64_t> m_CompressedOffsets;
    uint32_t m_MaximumReadSize;
    MemoryFileData* m_WebDirectoryBuffer;
    core::string m_Path;
    FileAccessor m_File;
    // The local file's bytes, mapped while it is open, so that blocks are read and decoded without a
    // copy. Shared: a decode running outside the file lock keeps its mapping alive.
    std::shared_ptr<const MappedFileBytes> m_Mapped;
    bool m_CloseWhenIdle;
    uint64_t m_DataPosition;
    int32_t m_OpenCount;
    bool m_FileOpened;
    Mutex m_FileMutex;
    core::string m_MountPrefix;
    core::string m_ArchiveFolder;
    dynamic_array<ArchiveBlockCacheEntry*> m_Cache;
    Mutex m_CacheMutex;
    dynamic_array<dynamic_array<uint8_t>*> m_StagingBuffers;
    Mutex m_StagingMutex;
    int32_t m_NextStamp;
    IDecompressor* m_Decompressors[kDecompressorSlots];
    std::atomic<uint64_t> m_StoredBytesRead;
    MemLabelId m_Label;
};
