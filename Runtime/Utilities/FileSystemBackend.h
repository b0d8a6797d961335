#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// The seam through which the path and file functions reach the file system. The runtime starts
// with a POSIX back end; the virtual file system installs its own at start-up, so this library
// never depends on it.

enum FileOpenMode : int32_t
{
    kFileReadMode = 0,
    kFileWriteMode = 1,
};

enum FileOpenFlags : uint32_t
{
    kFileOpenFlagNone = 0,
    // A file another process may hold briefly (a cache being written): try a few times.
    kFileOpenFlagRetry = 2,
};

// Error code of a failed directory creation when the entry exists after all (a racing creator).
constexpr int32_t kFileErrorEntryExists = 7;
constexpr int32_t kFileErrorFailed = 1;

// One open file. Back ends allocate accessors under kMemResource; the owner frees them with
// VZ_DELETE(accessor, kMemResource) after Close.
class FileSystemAccessor
{
public:
    virtual ~FileSystemAccessor() {}
    // A short count with true means the end of the file was reached.
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Write(uint64_t size, const void* buffer, uint64_t& bytesWritten) = 0;
    virtual bool Close() = 0;
};

// Every path given to these is absolute (the result of ToAbsolutePath).
class FileSystemBackend
{
public:
    virtual ~FileSystemBackend() {}

    virtual core::string ToAbsolutePath(core::string_ref path) = 0;
    virtual bool Exists(const char* path) = 0;
    virtual bool IsDirectory(const char* path) = 0;
    // -1 when the size cannot be determined.
    virtual int64_t GetSize(const char* path) = 0;
    virtual bool CreateAsDirectory(const char* path, int32_t& errorCode) = 0;
    virtual bool CreateAsFile(const char* path) = 0;
    virtual bool Delete(const char* path, bool recursive) = 0;
    virtual bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags) = 0;
    // Appends the absolute paths of the folder's entries.
    virtual void Enumerate(const char* path, uint32_t flags, dynamic_array<core::string>& out) = 0;
    // Null when the file cannot be opened.
    virtual FileSystemAccessor* Open(const char* path, int32_t mode, uint32_t flags) = 0;
    // Text of the calling thread's last failure.
    virtual core::string GetLastErrorText() = 0;
    virtual core::string GetCurrentDirectory() = 0;
    // Returns the previous text; the empty text stands for the process's working directory.
    virtual core::string SetCurrentDirectory(core::string_ref path) = 0;
};

FileSystemBackend& GetFileSystemBackend();
// Installs a back end (null restores the POSIX one) and returns the previous. The caller keeps
// ownership and must outlive every use.
FileSystemBackend* SetFileSystemBackend(FileSystemBackend* backend);
