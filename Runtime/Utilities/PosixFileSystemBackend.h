#pragma once
#include <climits>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/FileSystemBackend.h"

// The default back end: the local file system through POSIX calls. Relative paths resolve against
// the engine's current-directory text, or the process's working directory while that is empty.
class PosixFileSystemBackend : public FileSystemBackend
{
public:
    // Same size as the engine's current-directory buffer: the system's longest path.
    static constexpr size_t kCurrentDirectoryCapacity = PATH_MAX;
    // Extended attribute that holds the flags of SetFileFlags (Linux has no per-file flag word).
    static constexpr const char* kFileFlagsAttribute = "user.vuruz.fileflags";

    PosixFileSystemBackend();

    core::string ToAbsolutePath(core::string_ref path) override;
    bool Exists(const char* path) override;
    bool IsDirectory(const char* path) override;
    int64_t GetSize(const char* path) override;
    bool CreateAsDirectory(const char* path, int32_t& errorCode) override;
    bool CreateAsFile(const char* path) override;
    bool Delete(const char* path, bool recursive) override;
    bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags) override;
    void Enumerate(const char* path, uint32_t flags, dynamic_array<core::string>& out) override;
    FileSystemAccessor* Open(const char* path, int32_t mode, uint32_t flags) override;
    core::string GetLastErrorText() override;
    core::string GetCurrentDirectory() override;
    core::string SetCurrentDirectory(core::string_ref path) override;

private:
    Mutex m_CurrentDirectoryLock;
    char m_CurrentDirectory[kCurrentDirectoryCapacity];
};
