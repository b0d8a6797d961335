#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class AssetBundle;

// The registry of loaded bundles: by bundle name, and by scene path and scene name for scene
// bundles. Main thread writes; scene loading and the preload thread read under the lock.
class AssetBundleManager
{
public:
    typedef std::pair<ConstantString, AssetBundle*> NameEntry;
    typedef std::vector<NameEntry> NameTable;

    AssetBundleManager();
    ~AssetBundleManager();
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    void RegisterAssetBundle(AssetBundle* bundle);
    void UnregisterAssetBundle(AssetBundle* bundle);
    bool ResolveScenePath(const core::string& scenePath, core::string& resolvedPath, core::string& sceneFilePath,
                          core::string& sharedAssetsPath);
    void CollectPreloadDependencies(AssetBundle* bundle, const std::vector<ConstantString>& bundleNames,
                                    dynamic_array<int32_t>& ids, bool sortOnlyScripts, bool lockHeld);
    // No kind of bundle request exists here: nothing is ever pending.
    void CollectRequestedIDs(dynamic_array<int32_t>& ids);
    // The caller holds the lock.
    NameTable::const_iterator FindBundleByName(const char* name) const;
    NameTable::const_iterator EndOfNames() const { return m_Names.end(); }

    ReadWriteLock& GetLock() { return m_Lock; }

private:
    bool AppendFromBundle(AssetBundle* bundle, int32_t instanceID, dynamic_array<int32_t>& ids, bool lockHeld);

    NameTable m_Names;
    core::hash_map<core::string, AssetBundle*> m_ScenePaths;
    core::hash_map<core::string, AssetBundle*> m_SceneNames;
    ReadWriteLock m_Lock;
};

AssetBundleManager& GetAssetBundleManager();

// The directory-prefix test of scene paths: ASCII case folded, a trailing '/' on either side ignored.
bool BeginsWithPathCaseInsensitive(const core::string& path, const char* prefix);
