#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemDataAsset.h"
#include <atomic>

namespace
{
std::atomic<DataAssetClassLookup> s_Lookup(nullptr);
} // namespace

DataAssetClassLookup SetDataAssetClassLookup(DataAssetClassLookup lookup)
{
    return s_Lookup.exchange(lookup);
}

DataAssetClass* LookUpDataAssetClass()
{
    const DataAssetClassLookup lookup = s_Lookup.load();
    return lookup != nullptr ? lookup() : nullptr;
}
