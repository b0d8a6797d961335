/*
 * Maps lower-case asset paths to object references and loads the assets that a given asset depends
 * on. The data arrives through TransferFields, which rebuilds the path container and sorts the
 * dependency records by instance ID, because FindDependencyRecord searches them by bisection.
 * PreloadDependencies walks those records twice, once loading scripts and once loading everything.
 * The class hooks publish the path lookup, the preload and the built-in lookup as plain function
 * pointers, and the first two fetch the manager anew on each call and do nothing while it is null.
 */
#include "Runtime/Misc/ResourceManager.h"
#include <algorithm>
#include <set>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
const bool s_ResourceManagerHooksSet = SetNativeClassHooks(
    TypeRecords::ResourceManager,
    NativeClassHooks{&NativeObjectFactory<ResourceManager>, static_cast<int32_t>(sizeof(ResourceManager)),
                     &ResourceManager::InitializeClass, nullptr, &ResourceManager::CleanupClass});

// The key is not const here, unlike in the container's own value type, so a read can fill the pair
// in place.
typedef std::pair<core::string, PPtr<Object>> StoredContainerEntry;

// The container as stored: pairs in key order under the type name "map".
struct StoredContainer
{
    // Borrowed from the local vector in TransferFields and valid only during that call.
    std::vector<StoredContainerEntry>* entries = nullptr;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(*entries);
    }
};

// Sorting and searching must share this order, or the bisection in FindDependencyRecord would miss
// records.
bool DependencyLess(const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}

// The class of the object behind an ID without loading it.
const Vuruz::Type* GetClassWithoutLoading(int32_t instanceID)
{
    // A loaded object answers for itself; otherwise the class comes from the serialized data. A
    // null result matches no class, so the scripts pass does not load such an ID.
    if (Object* loaded = InstanceIDToObjectMap::find(instanceID))
        return loaded->GetType();
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    return persistentManager != nullptr ? persistentManager->GetSerializedClass(instanceID) : nullptr;
}

void GetPathRangeHook(const core::string& path, std::vector<int32_t>& instanceIDs)
{
    const ResourceManager* manager = GetResourceManager();
    if (manager == nullptr)
        return;
    // Results are appended and the caller's vector is not cleared. Entries with equal paths come
    // out in container order.
    const ResourceManager::range found = manager->GetPathRange(path);
    for (ResourceManager::const_iterator it = found.first; it != found.second; ++it)
        instanceIDs.push_back(it->second.GetInstanceID());
}

void PreloadDependenciesHook(int32_t instanceID)
{
    if (ResourceManager* manager = GetResourceManager())
        manager->PreloadDependencies(instanceID);
}
} // namespace

template <class TransferFunction> void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Align();
}

ResourceManager::ResourceManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_DependentAssets(label)
{
    (void)s_ResourceManagerHooksSet;
}

ResourceManager::~ResourceManager() = default;

const Vuruz::Type* ResourceManager::GetType() const
{
    return &TypeRecords::ResourceManager;
}

const Vuruz::Type* ResourceManager::GetStaticType()
{
    return &TypeRecords::ResourceManager;
}

void ResourceManager::InitializeClass()
{
    InstallResourceManagerHooks();
}

void ResourceManager::CleanupClass()
{
    UninstallResourceManagerHooks();
}

template <class TransferFunction> void ResourceManager::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);

    // Stays empty for a read, which fills it from the stream. Other transfers start from a copy of
    // the container.
    std::vector<StoredContainerEntry> entries;
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
    {
        entries.reserve(m_Container.size());
        for (const Container::value_type& entry : m_Container)
            entries.push_back(StoredContainerEntry(entry.first, entry.second));
    }
    StoredContainer stored;
    stored.entries = &entries;
    transfer.Transfer(stored, "m_Container");
    // Writing and type tree generation leave the container as it is. The remaining transfers may
    // have changed the entries, so the container is rebuilt from them.
    if constexpr (!std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value &&
                  !std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        // Read or remapped: equal keys keep the stored order.
        m_Container.clear();
        // The end hint makes insertion cheap when the keys arrive in order; a key out of order
        // still lands in its sorted place.
        for (StoredContainerEntry& entry : entries)
            m_Container.insert(m_Container.end(), Container::value_type(entry.first, entry.second));
    }

    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    transfer.Align();
    // The search key is the instance ID, so the order in the stream cannot be relied on and the
    // records are sorted after each read.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        SortDependentAssets();
}
IMPLEMENT_OBJECT_TRANSFER(ResourceManager)

void ResourceManager::SetDependentAssets(const dynamic_array<ResourceManager_Dependency>& dependencies)
{
    m_DependentAssets = dependencies;
    SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    // Stable, so records with the same ID keep their relative order and the search finds the first
    // of them.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), &DependencyLess);
}

ResourceManager::range ResourceManager::GetPathRange(const core::string& path) const
{
    // Works on a copy. "UI/Icon" becomes "ui/icon"; separators and non-ASCII bytes stay as given,
    // so the caller must already use forward slashes.
    core::string key(path);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = ToLowerAscii(key[i]);
    return m_Container.equal_range(key);
}

int32_t ResourceManager::FindDependencyRecord(int32_t instanceID) const
{
    // Only the ID of the probe takes part in the comparison; its dependency list stays empty.
    ResourceManager_Dependency probe(kMemTempAlloc);
    probe.m_Object.SetInstanceID(instanceID);
    const ResourceManager_Dependency* found =
        std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), probe, &DependencyLess);
    // The search yields the first record not below the ID. With records 10, 20 and 30, a search
    // for 25 stops at 30, so equality has to be tested too.
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return -1;
    return static_cast<int32_t>(found - m_DependentAssets.begin());
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    // Each pass walks the whole closure with its own visited set. The starting asset itself is
    // loaded only if something in its closure lists it.
    CollectDependencies(instanceID, kLoadScriptsPass);
    CollectDependencies(instanceID, kLoadEverythingPass);
}

// Depth first in stored order, each asset visited once per pass. The walk keeps its own stack:
// dependency chains in data can be far deeper than the call stack allows.
void ResourceManager::CollectDependencies(int32_t instanceID, Pass pass)
{
    struct Frame
    {
        int32_t record;
        // Where the walk resumes in this record once the assets below the previous dependency are
        // done.
        uint32_t nextDependency;
    };
    std::set<int32_t> visited;
    dynamic_array<Frame> stack(kMemTempAlloc);

    const auto enter = [&](int32_t id)
    {
        if (visited.count(id) != 0)
            return;
        // An asset without a record has nothing below it, so it is neither pushed nor marked as
        // visited.
        const int32_t record = FindDependencyRecord(id);
        if (record < 0)
            return;
        // Marked before its dependencies are walked, which ends cycles: if 1 lists 2 and 2 lists
        // 1, the second arrival at 1 returns early.
        visited.insert(id);
        stack.push_back(Frame{record, 0});
    };

    enter(instanceID);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        const dynamic_array<PPtr<Object>>& dependencies = m_DependentAssets[top.record].m_Dependencies;
        if (top.nextDependency >= dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The position advances before enter runs, because its push may reallocate the stack and
        // leave top dangling. Do not use top after that call.
        const int32_t dependency = dependencies[top.nextDependency++].GetInstanceID();
        // In the scripts pass other assets are left unloaded but still entered, so scripts below
        // them are found. If 1 lists texture 2 and 2 lists script 3, the first pass loads only 3
        // and the second requests 2, then 3.
        if (pass == kLoadEverythingPass || GetClassWithoutLoading(dependency) == &TypeRecords::MonoScript)
            (void)InstanceIDToObject(dependency);
        enter(dependency);
    }
}

ResourceManager* GetResourceManager()
{
    return static_cast<ResourceManager*>(GetManagerFromContext(ManagerContext::kResourceManager));
}

void InstallResourceManagerHooks()
{
    // Starts with null entries, so a hook added to the struct but not set here reads as absent.
    ResourceManagerHooks hooks = {};
    hooks.getPathRange = &GetPathRangeHook;
    hooks.preloadDependencies = &PreloadDependenciesHook;
    hooks.getBuiltinResource = &GetBuiltinResourceForScripting;
    SetResourceManagerHooks(hooks);
}

void UninstallResourceManagerHooks()
{
    SetResourceManagerHooks(ResourceManagerHooks{});
}
