#pragma once
#include <map>
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"

struct ProbeSetData
{
    Enlighten::RadProbeSetCore* coreData = nullptr;
    ProbeSetPositions* positions = nullptr;
    void Release();
};

struct Hash128Order
{
    bool operator()(const Hash128& a, const Hash128& b) const { return Hash128Less(a, b); }
};

// The loaded GI data of every system and probe set, by hash. Not locked: its one user drives it
// from one thread at a time.
class RadiosityDataStore
{
public:
    // Whether the runtime still has a hash registered; given by the runtime manager.
    typedef bool (*RegisteredQuery)(const Hash128& hash, void* context);

    RadiosityDataStore() = default;
    ~RadiosityDataStore();
    RadiosityDataStore(const RadiosityDataStore&) = delete;
    RadiosityDataStore& operator=(const RadiosityDataStore&) = delete;

    bool LoadSystemInputWorkspace(core::string_ref baseFolder, const Hash128& hash);
    bool LoadSystemVisibility(core::string_ref baseFolder, const Hash128& hash);
    // The system core, then its RGBX texture and chart map; a failure after the core drops the record.
    bool LoadSystemCoreData(core::string_ref baseFolder, const Hash128& hash);
    bool LoadSystemAlbedoWorkspace(core::string_ref baseFolder, const Hash128& hash);
    bool LoadProbeSetData(core::string_ref baseFolder, const Hash128& hash);

    void UnloadSystem(const Hash128& hash);
    void UnloadProbeSet(const Hash128& hash);
    void CommitLoadedItems();
    void UnloadSystemsNotIn(Hash128SortedSet& required);
    void UnloadProbeSetsNotIn(Hash128SortedSet& required);
    void UnloadUnregisteredSystems(RegisteredQuery isRegistered, void* context);
    void UnloadUnregisteredProbeSets(RegisteredQuery isRegistered, void* context);

    RadiosityData* FindRadiosityData(const Hash128& hash);
    ProbeSetData* FindProbeSetData(const Hash128& hash);

    Hash128SortedSet& GetLoadedSystems() { return m_LoadedSystems; }
    Hash128SortedSet& GetNewSystems() { return m_NewSystems; }
    Hash128SortedSet& GetLoadedProbeSets() { return m_LoadedProbeSets; }
    Hash128SortedSet& GetNewProbeSets() { return m_NewProbeSets; }

private:
    RadiosityData& SystemRecord(const Hash128& hash) { return m_Systems[hash]; }

    Hash128SortedSet m_LoadedSystems;
    Hash128SortedSet m_NewSystems;
    std::map<Hash128, RadiosityData, Hash128Order> m_Systems;
    Hash128SortedSet m_LoadedProbeSets;
    Hash128SortedSet m_NewProbeSets;
    std::map<Hash128, ProbeSetData, Hash128Order> m_ProbeSets;
};
