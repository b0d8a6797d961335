#pragma once
#include <map>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/STLAllocator.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class MemoryFileData;

// Files that live only in memory, for paths that contain the prefix ("mem:"). The directory is a
// flat ordered map from keys (the path after the prefix, without leading and trailing slashes,
// in small letters) to nodes: parents are neither created nor required, so "mem:/a/b/c" exists
// without "mem:/a". One mutex guards the map and every node; file I/O runs on the data objects'
// own locks.
class MemoryFileSystem : public FileSystemHandler
{
public:
    // A trailing slash of the prefix is dropped: "mem:/" claims every path containing "mem:".
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    // CopyFile: the copy shares the bytes until either side is opened for writing.
#define FILE_SYSTEM_HANDLER_OVERRIDE(type, name, params) type name params override;
#include "Runtime/VirtualFileSystem/FileSystemHandlerOverrides.inc"
#undef FILE_SYSTEM_HANDLER_OVERRIDE
    bool DeleteTree(FileEntry& entry) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;

    const core::string& GetPrefix() const { return m_Prefix; }
    // The key a path is stored under.
    core::string MakeKey(const char* path) const;

private:
    // Open states of a node.
    enum : int32_t
    {
        kNodeOpenForReading = 1,
        kNodeOpenForWriting = 2,
        kNodeClosed = 8,
    };

    struct Node
    {
        // Null for a directory.
        MemoryFileData* data;
        int64_t modificationTime;
        int32_t openState;
        uint32_t attributes;
        // The data is shared with another node: duplicate it before the next write.
        bool shared;
        // The path text first used for the node, when it differs from the key.
        core::string displayName;
    };

    typedef std::map<core::string, Node*, StringLessThan, stl_allocator<std::pair<const core::string, Node*>, FileId>>
        NodeMap;

    // The callers hold m_Mutex.
    Node* FindNode(const core::string& key);
    Node* FindNode(const char* path) { return FindNode(MakeKey(path)); }
    // An existing node comes back unchanged. A new file node gets an empty multi-block data object
    // unless withoutData is set.
    Node* GetOrCreateNode(const char* path, bool directory, bool withoutData = false);
    void EraseNode(NodeMap::iterator it);
    // Calls visit(iterator) for the keys below the key (everything for the root, which itself is
    // not visited), in key order; direct children only unless recursive. False when a non-empty key
    // has no node.
    template <typename Visit> bool ForEachNodeBelow(const core::string& key, bool recursive, Visit visit);
    // The relative path text of a path: the key without the change to small letters.
    core::string MakeDisplayPath(const char* path) const;

    NodeMap m_Nodes;
    Mutex m_Mutex;
    core::string m_Prefix;
};

// An entry without a path over caller bytes: no copy is made; with takeOwnership the bytes (which
// must come from the label) are freed with the file. The archive reader opens in-memory archives
// this way.
FileEntry OpenMemoryBufferAsEntry(MemLabelId label, int32_t mode, void* data, uint64_t size, bool takeOwnership);
