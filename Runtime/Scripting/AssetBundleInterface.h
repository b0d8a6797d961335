#pragma once

namespace Vuruz
{
class Type;
}

// What the scripting host asks of the asset-bundle module. The module registers its implementation
// at start-up; without the module the getter answers null and no type counts as an asset bundle.
class AssetBundleInterface
{
public:
    virtual ~AssetBundleInterface() = default;
    // The root under which loaded bundles' nodes appear ("archive:/").
    virtual const char* GetArchiveRoot() const = 0;
    virtual bool IsAssetBundleType(const Vuruz::Type* type) const = 0;
};

AssetBundleInterface* GetAssetBundleInterface();
// Null unregisters.
void SetAssetBundleInterface(AssetBundleInterface* assetBundleInterface);
