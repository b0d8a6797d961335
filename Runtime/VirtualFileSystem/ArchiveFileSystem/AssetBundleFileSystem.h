#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

// "ArchiveRedirect": the handler of the asset-bundle root while bundles are loaded. It serves
// nothing itself: entries under the root are bound to one inner archive file system holding every
// loaded bundle's reader, or, for a redirected path, to the handler of the real file.
class AssetBundleFileSystem : public FileSystemHandler
{
public:
    // root keeps its trailing "/".
    AssetBundleFileSystem(MemLabelId label, const char* root);
    ~AssetBundleFileSystem() override;

    // The process's instance, made on first use with the asset-bundle module's root.
    static AssetBundleFileSystem& Get();
    // The shutdown clean-up; the next Get makes a new one.
    static void Destroy();

    // Mounts this handler on the first reader. The bundle's nodes appear under root + the reader's
    // mount prefix. The caller keeps the reader alive until it removes it.
    bool AddReader(ArchiveStorageReader* reader);
    // Unmounts this handler when the last reader goes.
    bool RemoveReader(ArchiveStorageReader* reader);
    // A path relative to the root that stands for a real file.
    void AddRedirect(const char* relativePath, const char* realPath);
    bool IsMounted() const { return m_Mounted; }
    ArchiveFileSystem* GetInnerFileSystem() const { return m_Inner.load(std::memory_order_acquire); }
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
    bool IsDirectory(FileEntry& entry) override;
    bool CreateAsDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

private:
    typedef std::map<core::string, core::string, StringLessThan> RedirectTable;

    void UnmountWhenEmpty();
    // The path after the root and the "/" that follow it.
    const char* StripRoot(const char* path) const;
    // The real path a redirected entry stands for, or null.
    const core::string* FindRedirect(const char* path) const;

    RedirectTable m_Redirects;
    // Made once and kept until destruction; BindEntry reads it without the mutex.
    std::atomic<ArchiveFileSystem*> m_Inner;
    // Loaders add and remove from the main and the loading thread.
    Mutex m_Mutex;
    core::string m_Root;
    bool m_Mounted;
    MemLabelId m_Label;
};
