#pragma once
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class DataAsset;

// The application's data assets as read-only files: "res:" followed by a name (optionally after
// slashes) opens the data asset of that name. The data-asset class is looked up at every access,
// so the program runs where the platform has none; the files then simply do not exist.
class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* prefix);

    // Reading only.
    bool Open(FileEntry& entry, int32_t mode, uint32_t flags) override;
    // Past the end: true with 0 bytes, and the position moves there.
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                 uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    // From the end the target is length - offset; an unknown origin resets the position to 0.
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool Truncate(FileEntry& entry, uint64_t length) override;
    // Works without opening.
    uint64_t Size(FileEntry& entry) override;

    bool ClaimsPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void BindEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override { return "AssetCatalog"; }
    bool IsDirectory(FileEntry& entry) override;
    bool CreateAsDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    // Nothing to lock: always true.
    bool Lock(FileEntry& entry, int32_t operation) override;
    bool IsPlainLocalFile(FileEntry& entry, uint32_t flags) override;
    bool GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size) override;
    bool Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                   uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    // The asset name of a path: what follows the characters it shares with the prefix, without
    // the slashes after them.
    const char* GetAssetName(const char* path) const;

private:
    // A new reference, or null (after the console note when the platform has no data assets).
    DataAsset* LookUpAsset(const char* path) const;

    core::string m_Prefix;
};
