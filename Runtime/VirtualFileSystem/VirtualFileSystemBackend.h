#pragma once
#include "Runtime/Utilities/FileSystemBackend.h"

// The engine's file helpers (Utilities' back-end seam) answered by the virtual file system: each
// path goes through a FileEntry, so "mem:" and "res:" paths work in the helpers too.
// CreateFileSystem installs one; DestroyFileSystem puts the previous back end back.
class VirtualFileSystemBackend : public FileSystemBackend
{
public:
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
};
