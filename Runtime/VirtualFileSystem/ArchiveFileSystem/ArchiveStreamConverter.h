#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverterListener.h"

class ArchiveStorageCreator;
class MemoryFile;
class RingBufferMemoryFileData;

// Stores an archive that arrives in parts: byte for byte when its blocks already have the
// wanted compression, otherwise re-compressed through ArchiveStorageCreator. The incoming bytes
// stay in a ring buffer only until they have been passed on.
class ArchiveStorageConverter
{
public:
    enum ProcessResult : int32_t
    {
        kProcessComplete = 0,
        kProcessNeedsData = 1,
        kProcessFailed = -1,
    };
    static constexpr uint32_t kCopySliceSize = 65536;

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    void SetPriority(int priority);
    // Not threaded: the result of one process step. Threaded: 0, or -1 once the worker failed.
    int32_t Feed(const void* bytes, uint64_t size);
    // Called by the listener from OnHeaderRead. kind: CompressionType of the re-stored blocks.
    bool OpenOutput(const char* path, int32_t kind, uint32_t chunkSize, uint32_t level);
    bool Finish(uint32_t& checksum);

    float GetProgress() const;
    uint64_t GetArchiveSize() const;
    // Null until the directory is loaded.
    const dynamic_array<ArchiveStorageNode>* GetSourceDirectory() const;
    // Size of an uncompressed re-store with the source's block count; for the cache's space check.
    uint64_t GetExpectedSize() const;
    bool IsRecompressing() const { return m_Creator != nullptr; }
    const ArchiveStorageContents& GetSource() const { return m_Source; }

    // kind 2 (LZ4) accepts LZ4HC blocks as they are.
    static bool NeedsRecompression(const ArchiveStorageContents& source, int32_t kind);

private:
    int32_t Process();
    int32_t FeedAndProcess(const uint8_t* bytes, uint64_t size);
    // How much of what is being fed may go straight to the copy's output.
    uint64_t StraightCopyLength(uint64_t available) const;
    int32_t ReadHeader();
    int32_t CopyStep();
    int32_t RecompressStep();
    bool DecodeCurrentBlock(int32_t& result);
    bool ReadStored(uint64_t storedOffset, uint64_t size, uint8_t* out);
    uint64_t StoredToFilePosition(uint64_t storedOffset) const;
    void LoadWebDirectory();
    void DropBefore(uint64_t position);
    void StopWorker();
    static void* WorkerMain(void* converter);

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Input;
    MemoryFile* m_InputFile;
    FileAccessor m_InputAccessor;
    std::atomic<uint64_t> m_Fed;
    uint64_t m_Consumed;
    ArchiveStorageContents m_Source;
    // Read by the feeding thread for progress while the worker advances them.
    std::atomic<uint64_t> m_Processed;
    std::atomic<uint64_t> m_End;
    std::atomic<bool> m_HeaderRead;
    bool m_DirectoryAnnounced;
    std::atomic<bool> m_InputComplete;
    FileAccessor* m_CopyOutput;
    ArchiveStorageCreator* m_Creator;
    dynamic_array<uint8_t> m_Buffer;
    uint32_t m_ChunkSize;
    // Re-compression walks the blocks in order; the current block's decoded bytes live in m_Buffer.
    size_t m_Block;
    uint64_t m_BlockStored;
    uint64_t m_BlockUncompressed;
    bool m_BlockDecoded;
    Thread m_Worker;
    bool m_Threaded;
    bool m_WorkerStarted;
    std::atomic<bool> m_Failed;
};
