#pragma once
#include <cstdint>

// What the file layers need of the asset-bundle module: the root its bundles' nodes appear under
// and which native types are bundles. The module registers its object at start-up; without one the
// file layers fall back to the standard root.
class AssetBundleInterfaceImpl
{
public:
    static constexpr const char* kDefaultArchiveRoot = "archive:/";

    virtual ~AssetBundleInterfaceImpl() {}
    virtual const char* GetArchiveRoot() const { return kDefaultArchiveRoot; }
    // persistentTypeID: the native type's persistent id.
    virtual bool IsAssetBundleType(int32_t persistentTypeID) const = 0;
};

// Null until the module registers; the caller keeps ownership.
AssetBundleInterfaceImpl* GetAssetBundleInterface();
void SetAssetBundleInterface(AssetBundleInterfaceImpl* impl);
// The registered module's root, else "archive:/".
const char* GetAssetBundleArchiveRoot();
