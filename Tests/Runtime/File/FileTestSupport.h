#pragma once
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/File/CacheReaderBase.h"
#include "Runtime/Threads/Semaphore.h"
#include "Tests/Runtime/VirtualFileSystem/TestFileSystemHandler.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

// A stream whose bytes differ from block to block at every block size the tests use.
inline uint8_t PatternByte(uint64_t i)
{
    return static_cast<uint8_t>((i * 131u) ^ (i >> 8) ^ (i >> 16));
}

inline std::string PatternBytes(uint64_t size, uint64_t start = 0)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (uint64_t i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(PatternByte(start + i));
    return bytes;
}

inline std::string BlockBytes(const uint8_t* begin, const uint8_t* end)
{
    return std::string(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
}

// Files under "gate:" whose reads can be failed, or held when they run on another thread than the
// test's (the read manager's), so that a test controls exactly when a read-ahead finishes.
class GatedFileSystemHandler : public TestFileSystemHandler
{
public:
    GatedFileSystemHandler() : TestFileSystemHandler("gate:", "Gate"), m_TestThread(std::this_thread::get_id()) {}

    std::atomic<bool> holdOtherThreads{false};
    std::atomic<bool> failAll{false};
    // Reads that start at this file offset fail.
    std::atomic<uint64_t> failOffset{~uint64_t(0)};
    // Signalled when a held read starts; the read goes on after release is signalled.
    Semaphore entered;
    Semaphore release;

    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        OpenFile* file = static_cast<OpenFile*>(entry.GetHandle());
        if (file == nullptr)
            return false;
        const bool other = std::this_thread::get_id() != m_TestThread;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Offsets.push_back(file->position);
        }
        if (other && holdOtherThreads)
        {
            entered.Signal();
            release.WaitForSignal();
        }
        if (failAll || file->position == failOffset)
            return false;
        const std::string& data = files.find(file->path)->second;
        const uint64_t available = data.size() > file->position ? data.size() - file->position : 0;
        bytesRead = size < available ? size : available;
        std::memcpy(buffer, data.data() + file->position, static_cast<size_t>(bytesRead));
        file->position += bytesRead;
        return true;
    }

    // File offsets of the reads so far, in the order they started.
    std::vector<uint64_t> Offsets()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Offsets;
    }

private:
    std::thread::id m_TestThread;
    std::mutex m_Mutex;
    std::vector<uint64_t> m_Offsets;
};

// Passes everything to another cacher and records the direct reads it forwards.
class RecordingCacher : public CacheReaderBase
{
public:
    struct DirectReadCall
    {
        uint64_t position;
        uint64_t size;
        bool operator==(const DirectReadCall& o) const { return position == o.position && size == o.size; }
    };

    explicit RecordingCacher(CacheReaderBase& inner) : m_Inner(inner) {}

    bool DirectRead(void* buffer, uint64_t position, uint64_t size) override
    {
        directReads.push_back(DirectReadCall{position, size});
        return m_Inner.DirectRead(buffer, position, size);
    }
    bool LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override
    {
        return m_Inner.LockCacheBlock(block, begin, end);
    }
    void UnlockCacheBlock(int32_t block) override { m_Inner.UnlockCacheBlock(block); }
    uint64_t GetCacheSize() const override { return m_Inner.GetCacheSize(); }
    core::string GetPathName() const override { return m_Inner.GetPathName(); }
    uint64_t GetFileLength() const override { return m_Inner.GetFileLength(); }

    std::vector<DirectReadCall> directReads;

private:
    CacheReaderBase& m_Inner;
};

inline std::string CorruptedMessage(const std::string& path)
{
    return "The file '" + path + "' is corrupted! Remove it and launch vuruz again!\n[Position out of bounds!]";
}
