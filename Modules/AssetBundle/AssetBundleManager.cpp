/*
 * Keeps a sorted table of bundle names and two scene lookups, and answers from them where a
 * scene's files lie and which objects a preload has to bring in. Registering and unregistering
 * change the tables under the write lock; resolving and collecting read them under the read lock,
 * which the collector skips when told that its caller holds it. For a bundle name the latest
 * registration wins, for a scene path the first one stays, so unregistering removes an entry only
 * while it still points at that bundle. Bundle pointers are borrowed: a bundle has to be
 * unregistered before it is destroyed.
 */
#include "Modules/AssetBundle/AssetBundleManager.h"
#include <algorithm>
#include <cstring>
#include <set>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/PreloadManager/SortInstanceIDsByStorage.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

namespace
{
LazyStatic<AssetBundleManager> s_Manager(kMemManager, "Managers", "AssetBundleManager");

// Turns a null name into "", because std::strcmp in the table searches must not be given null.
// Unnamed bundles therefore share the entry for "".
const char* NameOf(const ConstantString& name)
{
    return name.c_str() != nullptr ? name.c_str() : "";
}

core::string SceneName(const core::string& path)
{
    return DeletePathNameExtension(GetLastPathNameComponent(path));
}

bool EndsWithCaseInsensitive(const core::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && ToLower(core::string(text.c_str() + text.size() - length)) == suffix;
}

// Scene files: the extension goes only when it is the engine's own, in any case.
core::string SceneFileStem(const core::string& path)
{
    const core::string last = GetLastPathNameComponent(path);
    return ToLower(GetPathNameExtension(last)) == "vuruz" ? DeletePathNameExtension(last) : last;
}

// One object whose preload list is still to be read: bundle is asked first, then the bundles
// listed in names. Both pointers are borrowed and must outlive the work list.
struct PendingItem
{
    int32_t instanceID;
    AssetBundle* bundle;
    const std::vector<ConstantString>* names;
};
} // namespace

AssetBundleManager& GetAssetBundleManager()
{
    return *s_Manager;
}

AssetBundleManager::AssetBundleManager() : m_ScenePaths(kMemManager), m_SceneNames(kMemManager) {}

AssetBundleManager::~AssetBundleManager()
{
    // The table's name strings are released by hand here, just as UnregisterAssetBundle does
    // before it erases an entry.
    for (NameEntry& entry : m_Names)
        entry.first.Release();
}

AssetBundleManager::NameTable::const_iterator AssetBundleManager::FindBundleByName(const char* name) const
{
    // Binary search, which holds only while m_Names stays sorted by strcmp order;
    // RegisterAssetBundle keeps that order by inserting at its own lower bound. The match is case
    // sensitive.
    const auto found = std::lower_bound(m_Names.begin(), m_Names.end(), name, [](const NameEntry& entry, const char* key) {
        return std::strcmp(NameOf(entry.first), key) < 0;
    });
    return found != m_Names.end() && std::strcmp(NameOf(found->first), name) == 0 ? found : m_Names.end();
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle* bundle)
{
    std::vector<core::string> scenes;
    // The scene paths are gathered before the write lock is taken, so readers are not held up by
    // this step.
    bundle->CollectScenePaths(scenes);
    m_Lock.WriteLock();
    if (!bundle->m_IsStreamedSceneAssetBundle)
    {
        const char* name = NameOf(bundle->m_AssetBundleName);
        auto place = std::lower_bound(m_Names.begin(), m_Names.end(), name, [](const NameEntry& entry, const char* key) {
            return std::strcmp(NameOf(entry.first), key) < 0;
        });
        // A new name is inserted at its sorted place. A known name keeps its entry and key, and
        // only the bundle pointer is replaced below.
        if (place == m_Names.end() || std::strcmp(NameOf(place->first), name) != 0)
            place = m_Names.insert(place, NameEntry(ConstantString(name, kMemManager), nullptr));
        place->second = bundle;
    }
    for (const core::string& path : scenes)
    {
        const auto inserted = m_ScenePaths.insert(path, bundle);
        // The short name is added only along with a new path, so a refused duplicate path leaves
        // both scene tables as they were.
        if (inserted.second)
            m_SceneNames.insert(SceneName(path), bundle);
        else
            WarningString(Format("Scene '%s' from AssetBundle '%s' is already registered with another AssetBundle '%s'.",
                                 path.c_str(), bundle->GetName(), inserted.first->value->GetName())
                              .c_str());;
    }
    m_Lock.WriteUnlock();
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle* bundle)
{
    if (bundle == nullptr)
        return;
    std::vector<core::string> scenes;
    bundle->CollectScenePaths(scenes);
    m_Lock.WriteLock();
    if (!bundle->m_IsStreamedSceneAssetBundle)
    {
        const auto found = FindBundleByName(NameOf(bundle->m_AssetBundleName));
        // A later bundle of the same name owns the entry now; its unload removes it.
        if (found != m_Names.end() && found->second == bundle)
        {
            // The search returns a const iterator, while releasing the name needs a mutable entry,
            // hence the detour over an index.
            const auto index = found - m_Names.cbegin();
            m_Names[index].first.Release();
            m_Names.erase(m_Names.begin() + index);
        }
    }
    for (const core::string& path : scenes)
    {
        const auto byPath = m_ScenePaths.find(path);
        if (byPath != m_ScenePaths.end() && byPath->value == bundle)
            m_ScenePaths.erase(byPath);
        // Scenes in different folders can share a short name, so the name may belong to another
        // bundle even when the path was this one's.
        const auto byName = m_SceneNames.find(SceneName(path));
        if (byName != m_SceneNames.end() && byName->value == bundle)
            m_SceneNames.erase(byName);
    }
    m_Lock.WriteUnlock();
}

bool AssetBundleManager::ResolveScenePath(const core::string& scenePath, core::string& resolvedPath,
                                          core::string& sceneFilePath, core::string& sharedAssetsPath)
{
    m_Lock.ReadLock();
    AssetBundle* bundle = nullptr;
    // Without a slash the text is a bare scene name, matched exactly. The name table gives only
    // the bundle, so its container is walked for the full path with that name.
    if (scenePath.find('/') == core::string::npos)
    {
        const auto found = m_SceneNames.find(scenePath);
        if (found != m_SceneNames.end())
        {
            bundle = found->value;
            for (const auto& entry : bundle->m_Container)
                if (SceneName(entry.first) == scenePath)
                {
                    resolvedPath = entry.first;
                    break;
                }
        }
    }
    else
    {
        const bool underAssets = BeginsWithPathCaseInsensitive(scenePath, "Assets/");
        const bool hasExtension = EndsWithCaseInsensitive(scenePath, ".vuruz");
        // Completes a partial path to the form used as key: "Levels/Intro" becomes
        // "Assets/Levels/Intro.vuruz". Parts that are already there, in whatever case, are not
        // added again.
        core::string key = scenePath;
        if (!underAssets)
            key = core::string("Assets/") + key;
        if (!hasExtension)
            key += ".vuruz";
        const auto found = m_ScenePaths.find(key);
        if (found != m_ScenePaths.end())
        {
            resolvedPath = found->key;
            bundle = found->value;
        }
    }
    ArchiveStorageReader* archive = bundle != nullptr ? bundle->m_ArchiveReader : nullptr;
    // Without a loaded, non-empty archive directory there is no file to point at. On this failure
    // resolvedPath may already be filled, while the two file paths are untouched.
    if (archive == nullptr || !archive->IsDirectoryLoaded() || archive->GetDirectory().empty())
    {
        m_Lock.ReadUnlock();
        return false;
    }
    const core::string root = AppendPathName("archive:", archive->GetArchiveFolder());
    core::string fileName;
    // The bundle's own hash entry names the scene file if there is one. Otherwise the name comes
    // from the request: "Levels/Intro.vuruz" gives "BuildPlayer-Intro", with
    // "BuildPlayer-Intro.sharedAssets" beside it.
    if (!bundle->GetSceneHash(resolvedPath, fileName))
        fileName = core::string("BuildPlayer-") + SceneFileStem(scenePath);
    // Bundle and archive are last used above; what follows works on local strings and needs no
    // lock.
    m_Lock.ReadUnlock();
    sceneFilePath = AppendPathName(root, fileName);
    sharedAssetsPath = sceneFilePath + ".sharedAssets";
    return true;
}

bool AssetBundleManager::AppendFromBundle(AssetBundle* bundle, int32_t instanceID, dynamic_array<int32_t>& ids,
                                          bool lockHeld)
{
    if (!lockHeld)
        m_Lock.ReadLock();
    const bool found = bundle != nullptr && bundle->AppendAssetPreloadIDs(instanceID, ids);
    if (!lockHeld)
        m_Lock.ReadUnlock();
    return found;
}

void AssetBundleManager::CollectPreloadDependencies(AssetBundle* bundle, const std::vector<ConstantString>& bundleNames,
                                                    dynamic_array<int32_t>& ids, bool sortOnlyScripts, bool lockHeld)
{
    // For a bundle with an explicit data layout the list is left exactly as the caller passed it,
    // neither expanded nor sorted.
    if (ids.empty() || (bundle != nullptr && bundle->m_ExplicitDataLayout))
        return;
    std::set<int32_t> seen;
    std::vector<PendingItem> pending;
    dynamic_array<int32_t> scratch(kMemTempAlloc);
    // Adds unseen ids and queues those not in memory. The seen set drops duplicates and also ends
    // cycles between preload lists. For {5, 7, 5} with 7 in memory, seen becomes {5, 7} and only 5
    // is queued; 7 stays in the result but is not expanded.
    auto seed = [&](const dynamic_array<int32_t>& from, AssetBundle* context, const std::vector<ConstantString>* names) {
        for (int32_t id : from)
        {
            if (!seen.insert(id).second)
                continue;
            // The object map is read under the object creation lock, held for just this one
            // lookup.
            LockObjectCreation();
            const bool inMemory = InstanceIDToObjectMap::find(id) != nullptr;
            UnlockObjectCreation();
            if (!inMemory)
                pending.push_back(PendingItem{id, context, names});
        }
    };
    seed(ids, bundle, &bundleNames);
    while (!pending.empty())
    {
        const PendingItem item = pending.back();
        pending.pop_back();
        AssetBundle* found = nullptr;
        if (AppendFromBundle(item.bundle, item.instanceID, scratch, lockHeld))
            found = item.bundle;
        // Reached when the item's own bundle does not know the object: the named bundles are tried
        // in order, and the first that knows it ends the search.
        for (size_t i = 0; found == nullptr && i < item.names->size(); ++i)
        {
            if (!lockHeld)
                m_Lock.ReadLock();
            const auto entry = FindBundleByName(NameOf((*item.names)[i]));
            AssetBundle* named = entry != m_Names.end() ? entry->second : nullptr;
            if (named != nullptr && named->AppendAssetPreloadIDs(item.instanceID, scratch))
                found = named;
            if (!lockHeld)
                m_Lock.ReadUnlock();
        }
        // New ids inherit the bundle that listed them and that bundle's dependencies, so each is
        // looked up from where it was referenced and not from the original request.
        if (found != nullptr)
            seed(scratch, found, &found->m_Dependencies);
        scratch.clear();
    }
    // The input list is replaced by the whole set, each id once. The set yields ascending ids, and
    // the final sort puts them into storage order.
    ids.clear();
    for (int32_t id : seen)
        ids.push_back(id);
    SortInstanceIDsByStorage(ids, sortOnlyScripts);
}

void AssetBundleManager::CollectRequestedIDs(dynamic_array<int32_t>&) {}

bool BeginsWithPathCaseInsensitive(const core::string& path, const char* prefix)
{
    size_t prefixLength = std::strlen(prefix);
    size_t pathLength = path.size();
    // Dropping the slash lets "Assets/" match the folder itself as well as its contents.
    if (prefixLength != 0 && prefix[prefixLength - 1] == '/')
        --prefixLength;
    if (pathLength != 0 && path[pathLength - 1] == '/')
        --pathLength;
    if (pathLength < prefixLength)
        return false;
    if (prefixLength == 0)
        return true;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < prefixLength; ++i)
        if (lower(path[i]) != lower(prefix[i]) && path[i] != '/')
            return false;
    // The match must end at a folder boundary: for "Assets/", compared as six characters,
    // "assets/a" passes, but "AssetsOld/a" fails because an 'O' follows.
    return pathLength == prefixLength || path[prefixLength] == '/' || prefix[prefixLength - 1] == '/';
}
