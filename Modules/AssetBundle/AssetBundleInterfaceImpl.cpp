/*
 * Connects the engine's asset bundle interface to this module: calls go on to the bundle manager
 * or to a bundle object, through one static instance. InstallAssetBundleModuleCallbacks hands over
 * the initialise and clean-up functions; the first publishes the instance and the second sets the
 * engine's pointer back to null, so the engine can reach it only between the two.
 */
#include "Modules/AssetBundle/AssetBundleInterfaceImpl.h"
#include "Modules/AssetBundle/AssetBundle.h"
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Modules/AssetBundle/AssetBundleMemoryLoadAdapter.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"

namespace
{
AssetBundleInterfaceImpl s_Interface;
bool s_Installed = false;

void NoBindings() {}
} // namespace

const char* AssetBundleInterfaceImpl::GetArchivePrefix() const
{
    return "archive:/";
}

bool AssetBundleInterfaceImpl::ResolveScenePath(const core::string& scenePath, core::string& resolvedPath,
                                                core::string& sceneFilePath, core::string& sharedAssetsPath)
{
    return GetAssetBundleManager().ResolveScenePath(scenePath, resolvedPath, sceneFilePath, sharedAssetsPath);
}

void AssetBundleInterfaceImpl::CollectPreloadDependencies(const std::vector<ConstantString>& bundleNames,
                                                          dynamic_array<int32_t>& ids, bool sortOnlyScripts)
{
    GetAssetBundleManager().CollectPreloadDependencies(nullptr, bundleNames, ids, sortOnlyScripts, false);
}

void AssetBundleInterfaceImpl::CollectRequestedIDs(dynamic_array<int32_t>& ids)
{
    GetAssetBundleManager().CollectRequestedIDs(ids);
}

bool AssetBundleInterfaceImpl::IsAssetBundleClass(const Vuruz::Type* type) const
{
    // Compares for the exact type, while AppendAssetPreloadIDs below also accepts derived ones.
    return type == &TypeRecords::AssetBundle;
}

bool AssetBundleInterfaceImpl::AppendAssetPreloadIDs(Object* object, const core::string& name,
                                                     dynamic_array<int32_t>& ids)
{
    // This test is what makes the static_cast below valid.
    if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::AssetBundle))
        return false;
    const AssetBundle& bundle = static_cast<const AssetBundle&>(*object);
    const AssetBundle::Range range = bundle.FindContainerEntries(name);
    // One name can match several entries, and the IDs of all of them are added, repeats included.
    // The result tells whether the name matched, not whether an ID was added.
    for (auto entry = range.first; entry != range.second; ++entry)
        bundle.AppendAssetPreloadIDs(entry->second.asset.GetInstanceID(), ids);
    return range.first != range.second;
}

AssetBundleLoadFromMemoryOperation* AssetBundleInterfaceImpl::CreateLoadFromMemoryOperation()
{
    // Nothing here keeps the new object; it is the caller's from now on.
    return new AssetBundleMemoryLoadAdapter();
}

void InitializeAssetBundleModule()
{
    // The flag makes a repeated call do nothing, and likewise a clean-up without an initialisation
    // before it.
    if (s_Installed)
        return;
    s_Installed = true;
    SetIAssetBundle(&s_Interface);
}

void CleanupAssetBundleModule()
{
    if (!s_Installed)
        return;
    s_Installed = false;
    SetIAssetBundle(nullptr);
}

void InstallAssetBundleModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_AssetBundle,
                             StaticModuleCallbacks{&NoBindings, &InitializeAssetBundleModule, &CleanupAssetBundleModule});
}
