#pragma once
#include <cstdint>
#include "Runtime/VirtualFileSystem/IFile.h"

class ArchiveStorageReader;
struct ArchiveStorageNode;

// One node of a mounted archive, opened read-only. Holds a reference to the reader and one open of
// its archive file, so the archive stays readable while the file is open even after an unmount.
class ArchiveReadFile : public IFile
{
public:
    // Takes a new reference to the reader and opens its archive file.
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveStorageNode* node);
    ~ArchiveReadFile() override;

    bool IsOpen() override { return m_Reader != nullptr; }
    bool Close() override;
    // Positions are relative to the node's start.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(uint64_t size, const void* data, uint64_t& bytesWritten) override;
    // The target must lie inside the node: a seek to its size fails.
    bool Seek(int64_t offset, int32_t origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;
    bool ReservedCapability() override { return true; }

    const ArchiveStorageNode* GetNode() const { return m_Node; }

private:
    ArchiveStorageReader* m_Reader;
    const ArchiveStorageNode* m_Node;
    uint64_t m_Position;
};
