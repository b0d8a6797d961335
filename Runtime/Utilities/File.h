#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class FileSystemAccessor;

// A plain file for whole-file and sequential reads and writes. Used by one thread at a time.
class File
{
public:
    typedef void (*SleepFunction)(double seconds);
    static constexpr int kRetryAttempts = 5;
    static constexpr double kRetryPause = 0.2;

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(core::string_ref path, int32_t mode, uint32_t flags = 0);
    // The entry is an absolute path as the file system gives it.
    bool OpenEntry(core::string_ref entry, int32_t mode, uint32_t flags = 0);
    // Returns the bytes read; the position moves to position + bytes read.
    uint64_t Read(uint64_t position, uint64_t size, void* buffer);
    uint64_t ReadNext(void* buffer, uint64_t size);
    // True only when every byte was written.
    bool Write(const void* buffer, uint64_t size);
    int64_t GetSize() const;
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    uint64_t GetPosition() const { return m_Position; }
    // False when the file system reported a failed close.
    bool Close();

    // Test seam for the pause between open attempts (null restores the real sleep).
    static void SetRetrySleepFunctionForTesting(SleepFunction function);

private:
    core::string* m_Entry;
    FileSystemAccessor* m_Accessor;
    uint64_t m_Position;
};
