#pragma once
#include "Runtime/BaseClasses/IAssetBundle.h"

// The module's answer to the engine: forwards to the registry and the bundle object. Stateless.
class AssetBundleInterfaceImpl : public IAssetBundle
{
public:
    const char* GetArchivePrefix() const override;
    bool ResolveScenePath(const core::string& scenePath, core::string& resolvedPath, core::string& sceneFilePath,
                          core::string& sharedAssetsPath) override;
    void CollectPreloadDependencies(const std::vector<ConstantString>& bundleNames, dynamic_array<int32_t>& ids,
                                    bool sortOnlyScripts) override;
    void CollectRequestedIDs(dynamic_array<int32_t>& ids) override;
    bool IsAssetBundleClass(const Vuruz::Type* type) const override;
    bool AppendAssetPreloadIDs(Object* bundle, const core::string& name, dynamic_array<int32_t>& ids) override;
    AssetBundleLoadFromMemoryOperation* CreateLoadFromMemoryOperation() override;
};

// Installs the interface at module initialisation and takes it back at clean-up.
void InitializeAssetBundleModule();
void CleanupAssetBundleModule();
// Hands the module's callbacks to the static module list; the player calls it before modules load.
void InstallAssetBundleModuleCallbacks();
