/*
 * Serves data assets through the file handler interface, read-only. Open turns the path into an
 * asset name, looks the asset up and hangs an OpenDataAsset on the entry's handle; reads, seeks
 * and Close then work on that state. Size and Exists also work on an unopened entry, through a
 * short-lived look-up. Every reference LookUpAsset returns must be released once: Close does it
 * for an open entry, Size and Exists do it before they return.
 */
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemHandler.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemDataAsset.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

namespace
{
// The entry's handle while a data asset is open.
struct OpenDataAsset
{
    // The reference taken in Open, held until Close releases it.
    DataAsset* asset;
    // Read once in Open; bounds reads and serves Seek and Size without asking the asset again.
    uint64_t length;
    // Where the next Read starts. It may lie beyond length after a ReadAt past the end.
    uint64_t position;
};

OpenDataAsset* OpenStateOf(FileEntry& entry)
{
    return static_cast<OpenDataAsset*>(entry.GetHandle());
}
} // namespace

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix) : m_Prefix(prefix, kMemPermanent)
{
}

const char* AssetCatalogFileSystemHandler::GetAssetName(const char* path) const
{
    const char* prefix = m_Prefix.c_str();
    while (*prefix != 0 && *path == *prefix)
    {
        ++path;
        ++prefix;
    }
    while (*path == '/')
        ++path;
    return path;
}

DataAsset* AssetCatalogFileSystemHandler::LookUpAsset(const char* path) const
{
    const char* name = GetAssetName(path);
    DataAssetClass* assetClass = LookUpDataAssetClass();
    if (assetClass == nullptr)
    {
        PrintfConsole("Asset catalog file system is available since iOS9 (path: \"%s\")", name);
        return nullptr;
    }
    DataAsset* asset = assetClass->CreateWithName(name);
    // An asset without data counts as missing. The reference just obtained is given back here, as
    // the caller sees only null.
    if (asset != nullptr && !asset->HasData())
    {
        asset->Release();
        return nullptr;
    }
    return asset;
}

bool AssetCatalogFileSystemHandler::Open(FileEntry& entry, int32_t mode, uint32_t)
{
    if (mode != kFileAccessRead)
        return false;
    DataAsset* asset = LookUpAsset(entry.GetPath());
    if (asset == nullptr)
        return false;
    // From here the state owns the asset reference. The failing paths above return before anything
    // is allocated or bound, so they leave the entry untouched.
    OpenDataAsset* state = VZ_NEW(OpenDataAsset, kMemFile)();
    state->asset = asset;
    state->length = asset->GetLength();
    state->position = 0;
    entry.SetHandle(state);
    entry.Bind(this);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                           uint64_t& bytesRead)
{
    OpenDataAsset* state = OpenStateOf(entry);
    if (state == nullptr || state->asset == nullptr)
        return false;
    uint64_t count = 0;
    // Keeps the unsigned subtraction below from wrapping. With a length of 100, a read of 20 bytes
    // at 90 is cut to 10, and one at 150 gives 0 bytes but still succeeds.
    if (position <= state->length)
    {
        count = std::min(size, state->length - position);
        if (count != 0)
            state->asset->GetBytes(buffer, position, count);
    }
    bytesRead = count;
    // ReadAt moves the shared position too, so a following Read continues after these bytes rather
    // than where the last Read ended.
    state->position = position + count;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    OpenDataAsset* state = OpenStateOf(entry);
    if (state == nullptr)
        return false;
    return ReadAt(entry, state->position, size, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Write(FileEntry&, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Close(FileEntry& entry)
{
    OpenDataAsset* state = OpenStateOf(entry);
    if (state == nullptr)
        return false;
    // The asset goes first, while the state that holds its pointer still exists. Clearing the
    // handle afterwards makes a second Close return false instead of freeing the state twice.
    if (state->asset != nullptr)
        state->asset->Release();
    VZ_DELETE(state, kMemFile);
    entry.SetError(kFileSystemErrorNone);
    entry.SetHandle(nullptr);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    OpenDataAsset* state = OpenStateOf(entry);
    if (state == nullptr || state->asset == nullptr)
        return false;
    // Another origin rewinds.
    if (origin != kFileSeekBegin && origin != kFileSeekCurrent && origin != kFileSeekEnd)
    {
        state->position = 0;
        return true;
    }
    uint64_t target = 0;
    // A refused target leaves the old position in place, because the result goes to a local first.
    if (!ComputeSeekTarget(offset, origin, state->position, state->length, target))
        return false;
    state->position = target;
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Position(FileEntry& entry)
{
    OpenDataAsset* state = OpenStateOf(entry);
    return state != nullptr ? state->position : 0;
}

bool AssetCatalogFileSystemHandler::Truncate(FileEntry&, uint64_t)
{
    return false;
}

uint64_t AssetCatalogFileSystemHandler::Size(FileEntry& entry)
{
    OpenDataAsset* state = OpenStateOf(entry);
    // An open entry answers from its state; otherwise the asset is looked up just for its length.
    // A missing asset gives 0, the same as an empty one, so use Exists to tell them apart.
    if (state != nullptr)
        return state->length;
    DataAsset* asset = LookUpAsset(entry.GetPath());
    if (asset == nullptr)
        return 0;
    const uint64_t length = asset->GetLength();
    asset->Release();
    return length;
}

bool AssetCatalogFileSystemHandler::ClaimsPath(const char* path)
{
    return BeginsWith(path, m_Prefix.c_str());
}

core::string AssetCatalogFileSystemHandler::ToAbsolutePath(const char* path)
{
    return AppendPathName(m_Prefix, path);
}

// The same prefix test as ClaimsPath: a path this handler claims is already absolute.
bool AssetCatalogFileSystemHandler::IsAbsolutePath(const char* path)
{
    return BeginsWith(path, m_Prefix.c_str());
}

void AssetCatalogFileSystemHandler::BindEntry(FileEntry& entry)
{
    entry.Bind(this);
}

void AssetCatalogFileSystemHandler::ReleaseEntry(FileEntry&)
{
}

bool AssetCatalogFileSystemHandler::IsDirectory(FileEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::CreateAsDirectory(FileEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Delete(FileEntry&, bool)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Lock(FileEntry&, int32_t)
{
    return true;
}

bool AssetCatalogFileSystemHandler::IsPlainLocalFile(FileEntry& entry, uint32_t)
{
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::GetFileLocation(FileEntry& entry, core::string&, uint64_t&, uint64_t&)
{
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Enumerate(FileEntry&, DirectoryListing&, bool, uint64_t*, uint32_t)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Exists(FileEntry& entry)
{
    DataAsset* asset = LookUpAsset(entry.GetPath());
    if (asset == nullptr)
        return false;
    asset->Release();
    return true;
}
