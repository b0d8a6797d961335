#pragma once
#include <cstdint>
#include "Modules/AssetBundle/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"

// The stream load of a download that the bundle cache keeps, under its name and 128-bit hash:
// an entry already cached is opened instead of downloading again.
class AssetBundleLoadFromCacheAsyncOperation : public AssetBundleLoadFromStreamAsyncOperation
{
public:
    AssetBundleLoadFromCacheAsyncOperation(MemLabelId label, core::string_ref url, core::string_ref name,
                                           const uint8_t (&hash)[kBundleHashSize], uint32_t crc);

    // An entry that cannot be opened, or whose data fails the expected CRC, is deleted from a
    // writable cache and the answer is false, so that the download writes a fresh one.
    bool TryOpenFromCache() override;

protected:
    ~AssetBundleLoadFromCacheAsyncOperation() override = default;

private:
    core::string m_BundleName;
    uint8_t m_Hash[kBundleHashSize];
    core::string m_URL;
};
