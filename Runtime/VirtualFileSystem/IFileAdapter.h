#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/VirtualFileSystem/FileAccessorHandler.h"

class IFile;

// Presents an IFile that has no path (a memory buffer, a file inside an archive) as the I/O object
// of an entry. Serves exactly one entry and destroys itself when that entry is closed.
class IFileAdapter : public FileAccessorHandler
{
public:
    // label: the adapter's own allocation, and the file's when owned.
    IFileAdapter(IFile* file, MemLabelId label, bool ownsFile);

    bool Open(FileEntry& entry, int32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    // Closes (and, when owned, destroys) the file, then destroys this adapter and clears the
    // entry's handle and I/O object.
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t length) override;
    uint64_t Size(FileEntry& entry) override;

    IFile* GetFile() const { return m_File; }

private:
    IFile* OpenFile(FileEntry& entry) const;

    IFile* m_File;
    MemLabelId m_Label;
    bool m_OwnsFile;
};
