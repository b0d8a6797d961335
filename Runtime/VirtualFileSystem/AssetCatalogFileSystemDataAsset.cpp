#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemDataAsset.h"
#include <atomic>
#include "Platform/Foundation/DataAssetCatalog.h"

namespace
{
std::atomic<DataAssetClassLookup> s_Lookup(nullptr);

void SetCatalogLookup(DataAssetClass* (*lookup)())
{
    SetDataAssetClassLookup(lookup);
}

// The catalog sits below the file system and cannot call it: it installs itself through this, set
// whenever this file is part of the program.
struct DataAssetCatalogHooksInstaller
{
    DataAssetCatalogHooksInstaller()
    {
        DataAssetCatalogHooks hooks;
        hooks.setClassLookup = &SetCatalogLookup;
        SetDataAssetCatalogHooks(hooks);
    }
} s_DataAssetCatalogHooksInstaller;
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
