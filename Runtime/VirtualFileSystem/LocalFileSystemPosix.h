#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

// The local disk through POSIX calls. Paths go to the calls as they are (only MoveFile makes them
// absolute first). Every call is repeated while it fails with EINTR. No lock of its own beyond the
// home-directory cache: entries on different threads run in parallel.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix();

    bool Open(FileEntry& entry, int32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    // One read call: false with 0 bytes at the end of the file.
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    // One write call: a short count is not repeated.
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t length) override;
    // From the path: works on closed entries.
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
    bool IsReadOnly(FileEntry& entry) override;
    int64_t GetModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool ReservedQuery(FileEntry& entry, int32_t value) override;
    bool SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateAsFile(FileEntry& entry) override;
    bool CreateAsDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool GetCanonicalPath(FileEntry& entry, FileEntry& canonical) override;
    bool Lock(FileEntry& entry, int32_t operation) override;
    bool SetReadOnly(FileEntry& entry, bool readOnly) override;
    bool CopyFile(FileEntry& source, FileEntry& destination) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    FileReservedInfo GetReservedInfo(FileEntry& entry) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Touch(FileEntry& entry) override;
    bool Exists(FileEntry& entry) override;
    bool ResolvesRelativePaths(const char* path) override;
    core::string ToNativePath(const char* path) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override;
    core::string GetManagedFolder() override;
    core::string GetDataFolder() override;
    core::string GetExecutablePath() override;
    core::string GetCachesFolder() override;
    core::string GetLibraryFolder() override;
    core::string GetUserConfigFolder() override;
    core::string GetReservedText() override;
    core::string GetLastErrorText() override;
    uint64_t GetReservedValue() override;
    bool GetFreeSpace(const char* path, uint64_t& bytes) override;

    // The descriptor of an open entry, -1 when none.
    static int GetDescriptor(const FileEntry& entry);

private:
    bool EnumerateFolder(const char* path, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                         uint32_t flags);
    core::string GetHomeDirectory();

    Mutex m_HomeDirectoryLock;
    core::string m_HomeDirectory;
};
