#pragma once
#include <cstdint>
#include "Runtime/VirtualFileSystem/FileEntry.h"

// An open file: an entry plus the fact that it was opened. Read, write, seek and close go to the
// entry's I/O object; all answer false or 0 without one. Destroying an opened accessor closes it.
class FileAccessor
{
public:
    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // mode: FileAccessMode. The accessor counts as opened even when the open failed, so the
    // destructor closes what the handler may have set up.
    bool Open(const char* path, int32_t mode, uint32_t flags = 0);
    bool OpenEntry(const FileEntry& entry, int32_t mode, uint32_t flags = 0);

    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead);
    bool Write(uint64_t size, const void* data, uint64_t& bytesWritten);
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten);
    // origin: FileSeekOrigin.
    bool Seek(int64_t offset, int32_t origin);
    uint64_t Position();
    bool Truncate(uint64_t length);
    uint64_t GetSize();
    // True when never opened. The opened flag stays set: closing again is harmless.
    bool Close();

    bool IsOpened() const { return m_Opened; }
    FileEntry& GetEntry() { return m_Entry; }
    const FileEntry& GetEntry() const { return m_Entry; }

private:
    bool OpenBoundEntry(int32_t mode, uint32_t flags);

    FileEntry m_Entry;
    bool m_Opened;
};

// Writes the whole buffer: a short write continues where it stopped, so no bytes are dropped, and
// a write that makes no progress fails instead of looping forever. bytesWritten says how far it got.
bool WriteFully(FileAccessor& destination, const char* data, uint64_t size, uint64_t& bytesWritten);
inline bool WriteFully(FileAccessor& destination, const char* data, uint64_t size)
{
    uint64_t bytesWritten = 0;
    return WriteFully(destination, data, size, bytesWritten);
}
