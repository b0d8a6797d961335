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

#define FILE_SYSTEM_HANDLER_OVERRIDE(type, name, params) type name params override;
#include "Runtime/VirtualFileSystem/FileSystemHandlerOverrides.inc"
#undef FILE_SYSTEM_HANDLER_OVERRIDE
    bool DeleteTree(FileEntry& entry) override;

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
