#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileAccessor;
class FileAccessorHandler;
class FileSystemHandler;
class IFile;

// A path bound to the handler that owns it. Every path test, creation, deletion and attribute change
// goes through one. A plain value on the stack: the fixed path buffer keeps binding free of
// allocations. Used by one thread at a time.
//
// A path longer than the buffer is cut to kFilePathMaxLength bytes. The cut path names some other
// file, so an entry whose path was cut refuses everything that writes, creates or deletes (error 14);
// reads and queries still go through.
class FileEntry
{
public:
    FileEntry();
    explicit FileEntry(const char* path);
    // Copies path, handler and I/O object; handle and error start clear.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Releases the old binding, stores the path (backslashes become slashes) and binds it to the
    // handler the file system finds for it.
    void SetPath(const char* path);
    // The same with the path bytes as given (backslashes kept), for enumeration.
    void SetPathKeepingSeparators(const char* path);
    void Assign(const FileEntry& other);

    const char* GetPath() const { return m_Path; }
    // After the last slash, else after the last backslash; the whole path when it has neither.
    const char* GetLastComponent() const;
    // True when the path given was longer than the buffer and was cut.
    bool IsPathTruncated() const { return m_PathTruncated; }

    // The binding, set by handlers in BindEntry and Open.
    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetIO() const { return m_IO; }
    void SetHandler(FileSystemHandler* handler) { m_Handler = handler; }
    void SetIO(FileAccessorHandler* io) { m_IO = io; }
    void Bind(FileSystemHandler* handler);
    // The I/O object's per-entry open-file state; null when nothing is open.
    void* GetHandle() const { return m_Handle; }
    void SetHandle(void* handle) { m_Handle = handle; }
    int32_t GetError() const { return m_Error; }
    void SetError(int32_t error) { m_Error = error; }
    // Both the handler and the I/O object are the same.
    bool IsOnSameHandler(const FileEntry& other) const;

    // Forwarders to the handler: false (or nothing) without one.
    bool Exists();
    bool IsDirectory();
    bool IsExistingDirectory();
    bool CreateAsFile();
    bool CreateAsDirectory();
    bool Delete(bool recursive);
    bool SetAttributes(uint32_t mask, uint32_t value);
    bool IsLocked();
    bool GetFileLocation(core::string& filePath, uint64_t& offset, uint64_t& size);
    // The I/O object's Size; 0 without one.
    uint64_t GetSize();
    // operation: FileLockOperation. On success with an accessor, the accessor's entry becomes a copy
    // of this entry carrying its open handle (not marked opened: closing stays with the caller).
    bool Lock(int32_t operation, FileAccessor* accessor);

    // flags: FileTransferFlags. Work across handlers.
    bool CopyTo(FileEntry& destination, uint32_t flags);
    bool MoveTo(FileEntry& destination, uint32_t flags);
    bool MoveByCopy(FileEntry& destination, uint32_t flags);

private:
    void Release();
    void StorePathAndBind(const char* path, bool convertSeparators);
    // False (error 14) when the path was cut: writing there would touch another file.
    bool AllowsModification();
    bool CopyFileAcrossHandlers(FileEntry& destination);

    char m_Path[kFilePathCapacity];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_IO;
    void* m_Handle;
    int32_t m_Error;
    bool m_PathTruncated;
};

// An entry with an empty path and no handler whose I/O object is a new IFileAdapter over the file.
// owns: the adapter destroys the file (under label) when the entry is closed.
FileEntry MakeFileEntryForFile(MemLabelId label, IFile* file, bool owns);
