#pragma once
#include <cstdint>

class FileEntry;

// The file operations on an entry: the part of the handler interface that also serves entries
// without a path (IFileAdapter). The entry's handle is whatever open-file state the implementation
// keeps for it; a failing operation may store an error code in the entry.
class FileAccessorHandler
{
public:
    FileAccessorHandler() = default;
    FileAccessorHandler(const FileAccessorHandler&) = delete;
    FileAccessorHandler& operator=(const FileAccessorHandler&) = delete;
    virtual ~FileAccessorHandler() {}

    // mode: FileAccessMode. On success the entry's handle refers to the open file and the entry is
    // bound to whichever handler opened it. flags: callers pass 0 and nothing reads it.
    virtual bool Open(FileEntry& entry, int32_t mode, uint32_t flags) = 0;
    virtual bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                         uint64_t& bytesWritten) = 0;
    virtual bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Close(FileEntry& entry) = 0;
    // origin: FileSeekOrigin.
    virtual bool Seek(FileEntry& entry, int64_t offset, int32_t origin) = 0;
    virtual uint64_t Position(FileEntry& entry) = 0;
    virtual bool Truncate(FileEntry& entry, uint64_t length) = 0;
    virtual uint64_t Size(FileEntry& entry) = 0;
};
