#pragma once

class AssetBundleLoadFromMemoryOperation;

// What the bindings ask of the asset-bundle module, through its slot in the module registry
// (GetIAssetBundle). Without the module there is no slot and nothing loads.
class IAssetBundle
{
public:
    virtual ~IAssetBundle() = default;
    // A new load with reference count 1, held by the caller.
    virtual AssetBundleLoadFromMemoryOperation* CreateLoadFromMemoryOperation() = 0;
};
