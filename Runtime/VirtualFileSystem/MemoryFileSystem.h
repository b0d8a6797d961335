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
    const char* GetName() const override { return "Memory"; }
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
    // The copy shares the bytes until either side is opened for writing.
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    FileReservedInfo GetReservedInfo(FileEntry& entry) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Touch(FileEntry& entry) override;
    bool Exists(FileEntry& entry) override;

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
