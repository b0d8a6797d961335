/*
 * Serves data assets by name from two sources: a mutex-guarded map of registered bytes, then files
 * read from the bundle folder. Each successful request yields a separate reference-counted object
 * with its own bytes, so the map can change while assets are in use. The file system above reaches
 * the catalog through a look-up function passed to its hook, which must be set before installing
 * because an installation is not remembered. Availability is tested in that look-up and not when
 * an asset is created.
 */
#include "Platform/Foundation/DataAssetCatalog.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// An asset holds its own copy of the bytes, as a loaded data asset does: unregistering or
// replacing a name leaves open files intact.
class CatalogDataAsset : public DataAsset
{
public:
    CatalogDataAsset() : m_Bytes(kMemFile), m_RefCount(1) {}

    void Retain() override { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // fetch_sub returns the count before the decrease, so 1 marks the last reference. The
    // acquire-release ordering makes other threads' earlier uses of the asset complete before it
    // is destroyed and its memory freed.
    void Release() override
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        this->~CatalogDataAsset();
        FreeWithLabel(this, kMemFile);
    }
    // True even for zero bytes: CreateWithName hands out an asset only after its entry or file was
    // found.
    bool HasData() const override { return true; }
    uint64_t GetLength() const override { return m_Bytes.size(); }
    void GetBytes(void* buffer, uint64_t position, uint64_t length) const override
    {
        std::memcpy(buffer, m_Bytes.data() + position, static_cast<size_t>(length));
    }

    dynamic_array<uint8_t>& Bytes() { return m_Bytes; }

private:
    ~CatalogDataAsset() override {}

    dynamic_array<uint8_t> m_Bytes;
    std::atomic<int32_t> m_RefCount;
};

// Reads as many bytes as fstat reported; a short read continues from done, and a file that ends
// early is a failure. An empty regular file succeeds with no bytes, a folder fails. After a
// failure bytes may be partly filled.
bool ReadWholeFile(const core::string& path, dynamic_array<uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok)
    {
        bytes.resize_uninitialized(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size())
        {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            ok = count > 0;
            if (ok)
                done += static_cast<size_t>(count);
        }
    }
    ::close(fd);
    return ok;
}

// Constant-initialised, so that the file system may set it while the program's statics start.
std::atomic<void (*)(DataAssetClass* (*)())> s_SetClassLookup(nullptr);

void SetClassLookup(DataAssetClass* (*lookup)())
{
    void (*const set)(DataAssetClass* (*)()) = s_SetClassLookup.load();
    if (set != nullptr)
        set(lookup);
}

// Tests availability on each look-up, so SetAvailable takes effect without installing again.
DataAssetClass* LookUpCatalog()
{
    DataAssetCatalog& catalog = GetDataAssetCatalog();
    return catalog.IsAvailable() ? &catalog : nullptr;
}
} // namespace

DataAssetCatalog::DataAssetCatalog() : m_Available(true)
{
}

DataAssetCatalog::~DataAssetCatalog()
{
}

// Two dots are refused anywhere, even inside a harmless name such as "a..b".
bool DataAssetCatalog::IsValidAssetName(const char* name)
{
    return name != nullptr && name[0] != 0 && std::strchr(name, '/') == nullptr && std::strstr(name, "..") == nullptr;
}

bool DataAssetCatalog::Register(const char* name, const void* data, size_t size)
{
    if (!IsValidAssetName(name))
        return false;
    dynamic_array<uint8_t> bytes(kMemFile);
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    Mutex::AutoLock lock(m_Mutex);
    m_Assets[core::string(name, kMemFile)] = bytes;
    return true;
}

bool DataAssetCatalog::Unregister(const char* name)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Assets.erase(core::string(name, kMemTempAlloc)) != 0;
}

void DataAssetCatalog::Clear()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Assets.clear();
}

void DataAssetCatalog::SetAvailable(bool available)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Available = available;
}

bool DataAssetCatalog::IsAvailable() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Available;
}

core::string DataAssetCatalog::GetBundleAssetFolder()
{
    const core::string bundle = ShellFolderBundlePath();
    if (bundle.empty())
        return core::string();
    return AppendPathName(bundle, kBundleFolderName);
}

DataAsset* DataAssetCatalog::CreateWithName(const char* name)
{
    if (!IsValidAssetName(name))
        return nullptr;
    CatalogDataAsset* asset = VZ_NEW(CatalogDataAsset, kMemFile)();
    {
        // The bytes are copied under the lock, since another thread could otherwise erase the
        // entry during the copy. A registered entry of zero bytes also counts as found and hides a
        // bundle file of the same name.
        Mutex::AutoLock lock(m_Mutex);
        const AssetMap::const_iterator found = m_Assets.find(core::string(name, kMemTempAlloc));
        if (found != m_Assets.end())
        {
            asset->Bytes() = found->second;
            return asset;
        }
    }
    // The lock is released by now, so a slow file read does not block other users of the catalog.
    const core::string folder = GetBundleAssetFolder();
    if (!folder.empty() && ReadWholeFile(AppendPathName(folder, name), asset->Bytes()))
        return asset;
    // Drops the only reference, which frees the asset along with any partly read bytes.
    asset->Release();
    return nullptr;
}

DataAssetCatalog& GetDataAssetCatalog()
{
    // Never destroyed: file handles may release assets during process exit.
    static DataAssetCatalog* const s_Catalog = new (MallocWithLabel(sizeof(DataAssetCatalog), kMemPermanent,
                                                                    alignof(DataAssetCatalog), __FILE__, __LINE__))
        DataAssetCatalog();
    return *s_Catalog;
}

void SetDataAssetCatalogHooks(const DataAssetCatalogHooks& hooks)
{
    s_SetClassLookup.store(hooks.setClassLookup);
}

void InstallDataAssetCatalog()
{
    SetClassLookup(&LookUpCatalog);
}

void UninstallDataAssetCatalog()
{
    SetClassLookup(nullptr);
}
