#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileAccessorHandler.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class DirectoryListing;

// A family of paths the virtual file system hands to one object: the local disk, "res:", "mem:",
// a mounted archive. Adds the path operations to the file operations. Operations with a body here
// are the defaults: "not supported" stores kFileSystemErrorNotSupported in the entry and answers
// false (or zero). The rest must be given by every handler.
//
// Handlers guard their own state: the file system calls them from any thread, outside its lock.
class FileSystemHandler : public FileAccessorHandler
{
public:
    // True when this handler answers the path while mounted (the default handler is never asked).
    virtual bool ClaimsPath(const char* path) = 0;
    virtual core::string ToAbsolutePath(const char* path) = 0;
    virtual bool IsAbsolutePath(const char* path) = 0;
    // Sets the entry's handler and I/O object; a redirecting handler may rewrite the entry's path
    // and bind it elsewhere.
    virtual void BindEntry(FileEntry& entry) = 0;
    virtual void ReleaseEntry(FileEntry& entry) = 0;
    virtual const char* GetName() const = 0;
    // Default: false.
    virtual bool GetParentPath(const char* path, core::string& parent);
    // A pointer into the path after its last separator. Default: null.
    virtual const char* GetLastComponent(const char* path);
    virtual bool IsDirectory(FileEntry& entry) = 0;
    virtual bool HasAttributeBit2(FileEntry& entry);
    virtual bool IsSymbolicLink(FileEntry& entry);
    virtual bool IsReadOnly(FileEntry& entry);
    // DateTime ticks; zero when unknown.
    virtual int64_t GetModificationTime(FileEntry& entry);
    // Whether another party holds a lock on the entry.
    virtual bool IsLocked(FileEntry& entry);
    // Default: false without an error.
    virtual bool ReservedQuery(FileEntry& entry, int32_t value);
    // Attribute bits become value | (old & ~mask). Default: false without an error.
    virtual bool SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value);
    // Default: false without an error.
    virtual bool CreateAsFile(FileEntry& entry);
    virtual bool CreateAsDirectory(FileEntry& entry) = 0;
    virtual bool Delete(FileEntry& entry, bool recursive) = 0;
    // Default: Delete with recursive set, answering true whatever it returned.
    virtual bool DeleteTree(FileEntry& entry);
    virtual bool GetCanonicalPath(FileEntry& entry, FileEntry& canonical);
    // operation: FileLockOperation.
    virtual bool Lock(FileEntry& entry, int32_t operation);
    virtual bool SetReadOnly(FileEntry& entry, bool readOnly);
    // Both entries belong to this handler.
    virtual bool CopyFile(FileEntry& source, FileEntry& destination);
    virtual bool MoveFile(FileEntry& source, FileEntry& destination);
    // Default: zero.
    virtual FileReservedInfo GetReservedInfo(FileEntry& entry);
    virtual bool IsPlainLocalFile(FileEntry& entry, uint32_t flags);
    // Where the entry's bytes lie, contiguous and uncompressed, inside a real file.
    virtual bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) = 0;
    // sizeTotal is used only in size mode (kEnumerateSizeMode) and is null otherwise.
    virtual bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                           uint32_t flags) = 0;
    // Sets the modification time to now.
    virtual bool Touch(FileEntry& entry);
    virtual bool Exists(FileEntry& entry) = 0;
    // No handler overrides it.
    virtual bool ReservedOperation(FileEntry& entry);
    // Whether this handler turns relative paths into absolute ones. Default: false.
    virtual bool ResolvesRelativePaths(const char* path);
    // Default: the empty text.
    virtual core::string ToNativePath(const char* path);

protected:
    // Stores kFileSystemErrorNotSupported in the entry; answers false.
    static bool NotSupported(FileEntry& entry);
};
