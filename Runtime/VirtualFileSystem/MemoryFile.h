#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/VirtualFileSystem/IFile.h"

class MemoryFileData;

// An open file over memory: a position and an access mode over one counted reference to the bytes.
// I/O runs on the data object's own lock, so files on one data object may be used from different
// threads.
class MemoryFile : public IFile
{
public:
    // mode: FileAccessMode. Takes a reference to data; without data a new multi-block data object is
    // made under the label.
    MemoryFile(MemLabelId label, MemoryFileData* data, int32_t mode);
    ~MemoryFile() override;

    bool IsOpen() override;
    // Releases the data reference.
    bool Close() override;
    // Needs a reading mode. At or past the end: true with 0 bytes at the end, false beyond it.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override;
    // Needs a writing mode; a short write still answers true.
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(uint64_t size, const void* data, uint64_t& bytesWritten) override;
    // From the end the target is size - offset. Beyond the end fails.
    bool Seek(int64_t offset, int32_t origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;
    bool ReservedCapability() override { return true; }

    MemoryFileData* GetData() const { return m_Data; }
    int32_t GetMode() const { return m_Mode; }
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    MemoryFileData* m_Data;
    int32_t m_Mode;
    MemLabelId m_Label;
    uint64_t m_Position;
};
