#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class AssetBundleLoadFromMemoryOperation;
namespace Vuruz
{
class Type;
}

// What the engine asks of the asset-bundle module, through its slot in the module registry
// (GetIAssetBundle): scene loading, the preload thread, the file layers, the scripting host and the
// bindings. Without the module there is no slot: no scene resolves from a bundle, nothing loads.
class IAssetBundle
{
public:
    // The prefix under which mounted bundle archives are reached.
    virtual const char* GetArchivePrefix() const = 0;
    // A scene the build settings lack: its resolved path and its two files inside the bundle's archive.
    virtual bool ResolveScenePath(const core::string& scenePath, core::string& resolvedPath,
                                  core::string& sceneFilePath, core::string& sharedAssetsPath) = 0;
    // Expands ids in place with the preload dependencies that loaded bundles know, then orders them by storage.
    virtual void CollectPreloadDependencies(const std::vector<ConstantString>& bundleNames,
                                            dynamic_array<int32_t>& ids, bool sortOnlyScripts) = 0;
    virtual void CollectRequestedIDs(dynamic_array<int32_t>& ids) = 0;
    virtual bool IsAssetBundleClass(const Vuruz::Type* type) const = 0;
    virtual bool AppendAssetPreloadIDs(Object* bundle, const core::string& name, dynamic_array<int32_t>& ids) = 0;

    // A new load with reference count 1, held by the caller; null where loads are not built in.
    virtual AssetBundleLoadFromMemoryOperation* CreateLoadFromMemoryOperation() { return nullptr; }

protected:
    // The module owns its object; nobody deletes through the interface.
    ~IAssetBundle() = default;
};
