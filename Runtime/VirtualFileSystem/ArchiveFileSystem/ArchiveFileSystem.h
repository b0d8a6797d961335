#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class ArchiveStorageReader;
struct ArchiveStorageNode;

// The nodes of mounted archives as read-only files. A node answers under the root or under its
// archive's folder, by the key "<reader's mount prefix><node path>". One mutex covers the tables and
// every lookup; open files then read through their reader's own locks.
class ArchiveFileSystem : public FileSystemHandler
{
public:
    // A trailing "/" of the root is dropped: "archive:/" answers as "archive:".
    ArchiveFileSystem(MemLabelId label, const char* root);
    ~ArchiveFileSystem() override;

    // Reads the archive's header and adds its nodes. False when the header cannot be read or the path
    // is mounted already. The file system owns the reader it creates.
    bool Mount(const char* archivePath, const char* mountPrefix = nullptr);
    // The caller keeps the reader alive until it removes it again.
    bool AddReader(ArchiveStorageReader* reader);
    // Removes the reader's keys, even where another reader's node had replaced them.
    bool RemoveReader(ArchiveStorageReader* reader);
    bool HasReaders();
    // The node-map key a path names.
    core::string PathToNode(const char* path);
    const core::string& GetRoot() const { return m_Root; }

    bool Open(FileEntry& entry, int32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t length) override;
    uint64_t Size(FileEntry& entry) override;

    bool ClaimsPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void BindEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override;
    bool GetParentPath(const char* path, core::string& parent) override;
    const char* GetLastComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool HasAttributeBit2(FileEntry& entry) override;
    bool IsSymbolicLink(FileEntry& entry) override;
    int64_t GetModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool ReservedQuery(FileEntry& entry, int32_t value) override;
    bool SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateAsFile(FileEntry& entry) override;
    bool CreateAsDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteTree(FileEntry& entry) override;
    bool GetCanonicalPath(FileEntry& entry, FileEntry& canonical) override;
    bool Lock(FileEntry& entry, int32_t operation) override;
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    FileReservedInfo GetReservedInfo(FileEntry& entry) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Touch(FileEntry& entry) override;
    bool Exists(FileEntry& entry) override;

private:
    struct NodeRef
    {
        ArchiveStorageReader* reader;
        const ArchiveStorageNode* node;
    };
    typedef std::map<core::string, NodeRef, StringLessThan> NodeMap;
    typedef std::map<core::string, ArchiveStorageReader*, StringLessThan> MountTable;

    // Under the mutex.
    core::string PathToNodeLocked(const char* path) const;
    bool FindNode(const char* path, NodeRef& found);

    core::string m_Root;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    MountTable m_MountTable;
    Mutex m_Mutex;
    NodeMap m_Nodes;
    MemLabelId m_Label;
};
