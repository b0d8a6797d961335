#pragma once
#include <cstdint>

// An open file that exists without a path of its own: a memory file, a file inside an archive.
// Handlers keep one as an entry's handle; IFileAdapter presents one through the handler interface.
class IFile
{
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    // Implementations close the file first.
    virtual ~IFile() {}

    virtual bool IsOpen() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    // At the current position.
    virtual bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Write(uint64_t size, const void* data, uint64_t& bytesWritten) = 0;
    // origin: kFileSeekBegin, kFileSeekCurrent or kFileSeekEnd.
    virtual bool Seek(int64_t offset, int32_t origin) = 0;
    virtual uint64_t Position() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
    // True in every implementation; nothing asks it.
    virtual bool ReservedCapability() = 0;
};
