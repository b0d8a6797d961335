#pragma once
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

// Several handlers answering as one: every question goes to the members from the newest to the
// oldest. Used as the default handler once the player-data archive sits in front of the disk.
// A successful Open rebinds the entry to the member that opened it, so file I/O never reaches the
// chain itself. The chain does not own its members.
class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain();

    // The added handler becomes the newest: it is asked first.
    void Add(FileSystemHandler* handler);
    size_t GetCount() const { return m_Handlers.size(); }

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
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    FileReservedInfo GetReservedInfo(FileEntry& entry) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Touch(FileEntry& entry) override;
    bool Exists(FileEntry& entry) override;

private:
    // The newest member that has the entry, or null.
    FileSystemHandler* FindMemberWith(FileEntry& entry);

    dynamic_array<FileSystemHandler*> m_Handlers;
};
