/*
 * Loads GI data files into records keyed by hash and frees them again when they are no longer
 * wanted. A system's record is filled piece by piece by separate load calls, but only the core
 * data load lists the system as new; probe sets are listed once both their files are in.
 * CommitLoadedItems then moves the new hashes to the loaded sets, which the "NotIn" unloads
 * compare with what is required. The maps own the data, while the sets only hold hashes, so each
 * unload has to update both.
 */
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"
#include "Platform/GIKit/KitRecordReaders.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// The callers in the runtime always load this player's own platform and report failures.
constexpr int32_t kOwnPlatform = -1;
constexpr bool kReportFailures = false;
} // namespace

void ProbeSetData::Release()
{
    Enlighten::FreeRadProbeSetCore(coreData);
    coreData = nullptr;
    VZ_DELETE(positions, kMemGI);
    positions = nullptr;
}

RadiosityDataStore::~RadiosityDataStore()
{
    // The records are plain structs without destructors, so destroying the maps alone would leak
    // what they point to.
    for (auto& entry : m_Systems)
        entry.second.Release();
    for (auto& entry : m_ProbeSets)
        entry.second.Release();
}

bool RadiosityDataStore::LoadSystemInputWorkspace(core::string_ref baseFolder, const Hash128& hash)
{
    Enlighten::InputWorkspace* loaded = nullptr;
    if (!LoadInputWorkspaceFile(&loaded, baseFolder, hash, kOwnPlatform, kReportFailures))
        return false;
    // SystemRecord creates a missing record, so it is called only after the file has loaded; a
    // failed load leaves no empty entry behind.
    SystemRecord(hash).inputWorkspace = loaded;
    return true;
}

bool RadiosityDataStore::LoadSystemVisibility(core::string_ref baseFolder, const Hash128& hash)
{
    Enlighten::VisibilityData* loaded = nullptr;
    if (!LoadVisibilityDataFile(&loaded, baseFolder, hash, kOwnPlatform, kReportFailures))
        return false;
    SystemRecord(hash).visibilityData = loaded;
    return true;
}

bool RadiosityDataStore::LoadSystemCoreData(core::string_ref baseFolder, const Hash128& hash)
{
    Enlighten::RadSystemCore* core = nullptr;
    if (!LoadRadSystemCoreFile(&core, baseFolder, hash, kOwnPlatform, kReportFailures))
        return false;
    SystemRecord(hash).systemCore = core;
    Geo::GeoRGBXTexture* texture = nullptr;
    GIChartMap* chartMap = nullptr;
    if (!LoadGIFileRGB(&texture, baseFolder, hash, kOwnPlatform, kReportFailures))
    {
        // Drops the whole record, including a workspace or visibility data loaded earlier under
        // this hash, not just the core.
        UnloadSystem(hash);
        return false;
    }
    SystemRecord(hash).rgbxTexture = texture;
    if (!LoadGIFileECM(&chartMap, baseFolder, hash, kOwnPlatform, kReportFailures))
    {
        UnloadSystem(hash);
        return false;
    }
    SystemRecord(hash).chartMap = chartMap;
    // Pushed last, so a hash gets into the new set only with its core, texture and chart map in
    // place.
    m_NewSystems.Push(hash);
    return true;
}

bool RadiosityDataStore::LoadSystemAlbedoWorkspace(core::string_ref baseFolder, const Hash128& hash)
{
    Enlighten::ClusterAlbedoWorkspaceMaterialData* loaded = nullptr;
    if (!LoadClusterAlbedoWorkspaceFile(&loaded, baseFolder, hash, kOwnPlatform, kReportFailures))
        return false;
    SystemRecord(hash).materialData = loaded;
    return true;
}

bool RadiosityDataStore::LoadProbeSetData(core::string_ref baseFolder, const Hash128& hash)
{
    Enlighten::RadProbeSetCore* core = nullptr;
    if (!LoadRadProbeSetCoreFile(&core, baseFolder, hash, kOwnPlatform, kReportFailures))
        return false;
    m_ProbeSets[hash].coreData = core;
    ProbeSetPositions* positions = nullptr;
    if (!LoadProbeSetPositionsFile(&positions, baseFolder, hash, kOwnPlatform, kReportFailures))
    {
        // Releases the core stored above, so no probe set remains with a core but no positions.
        UnloadProbeSet(hash);
        return false;
    }
    m_ProbeSets[hash].positions = positions;
    m_NewProbeSets.Push(hash);
    return true;
}

// The hash is read again after the erase, so it must not refer to a key of the map or to an
// element of the two sets. Hashes without a record are accepted and are still taken out of both
// sets.
void RadiosityDataStore::UnloadSystem(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    if (found != m_Systems.end())
    {
        found->second.Release();
        m_Systems.erase(found);
    }
    m_LoadedSystems.Remove(hash);
    m_NewSystems.Remove(hash);
}

void RadiosityDataStore::UnloadProbeSet(const Hash128& hash)
{
    auto found = m_ProbeSets.find(hash);
    if (found != m_ProbeSets.end())
    {
        found->second.Release();
        m_ProbeSets.erase(found);
    }
    m_LoadedProbeSets.Remove(hash);
    m_NewProbeSets.Remove(hash);
}

namespace
{
void Commit(Hash128SortedSet& loaded, Hash128SortedSet& added)
{
    const dynamic_array<Hash128>& sorted = added.GetSorted();
    // Appended, not merged: loaded {A, B} and added {B, C} give A, B, B, C, which the next read
    // folds to A, B, C. The clear must come last, since sorted refers to the array it empties.
    loaded.InsertRange(loaded.GetSorted().size(), sorted.data(), sorted.size());
    added.Clear();
}
} // namespace

void RadiosityDataStore::CommitLoadedItems()
{
    Commit(m_LoadedSystems, m_NewSystems);
    Commit(m_LoadedProbeSets, m_NewProbeSets);
}

// Looks at committed systems only; those still in the new set are left alone. With {A, B} loaded
// and {B, C} required, A is unloaded, and C is reported in onlyRequired but not loaded here.
void RadiosityDataStore::UnloadSystemsNotIn(Hash128SortedSet& required)
{
    dynamic_array<Hash128> onlyRequired(kMemGI);
    dynamic_array<Hash128> onlyLoaded(kMemGI);
    m_LoadedSystems.Diff(required, onlyRequired, onlyLoaded);
    // Walks a separate copy of the hashes, because UnloadSystem changes m_LoadedSystems.
    for (const Hash128& hash : onlyLoaded)
        UnloadSystem(hash);
}

void RadiosityDataStore::UnloadProbeSetsNotIn(Hash128SortedSet& required)
{
    dynamic_array<Hash128> onlyRequired(kMemGI);
    dynamic_array<Hash128> onlyLoaded(kMemGI);
    m_LoadedProbeSets.Diff(required, onlyRequired, onlyLoaded);
    for (const Hash128& hash : onlyLoaded)
        UnloadProbeSet(hash);
}

void RadiosityDataStore::UnloadUnregisteredSystems(RegisteredQuery isRegistered, void* context)
{
    // Collected first: unloading erases from the map being walked.
    Hash128SortedSet unregistered;
    // Walks the map and not the loaded set, so it also catches uncommitted systems and records
    // that never got their core data.
    for (const auto& entry : m_Systems)
        if (!isRegistered(entry.first, context))
            unregistered.Push(entry.first);
    for (const Hash128& hash : unregistered.GetSorted())
        UnloadSystem(hash);
}

void RadiosityDataStore::UnloadUnregisteredProbeSets(RegisteredQuery isRegistered, void* context)
{
    Hash128SortedSet unregistered;
    for (const auto& entry : m_ProbeSets)
        if (!isRegistered(entry.first, context))
            unregistered.Push(entry.first);
    // The local set holds copies of the keys, which stay valid while the map entries they came
    // from are erased.
    for (const Hash128& hash : unregistered.GetSorted())
        UnloadProbeSet(hash);
}

// Never creates a record. The pointer stays valid while other systems are loaded or unloaded,
// since map entries don't move, and ends when this hash is unloaded.
RadiosityData* RadiosityDataStore::FindRadiosityData(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    return found != m_Systems.end() ? &found->second : nullptr;
}

ProbeSetData* RadiosityDataStore::FindProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSets.find(hash);
    return found != m_ProbeSets.end() ? &found->second : nullptr;
}
