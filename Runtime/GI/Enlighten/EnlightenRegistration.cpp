/*
 * Brings the systems and probe sets registered with the kit's update manager in line with the
 * wanted ones. Each Sync method compares wanted hashes with registered ones, an AddRemove method
 * carries out the difference, and removed data is unloaded only afterwards. A data hash names
 * stored data, while a GUID from the data's header names the object in the kit. Probe sets write
 * into one shared array, m_ProbeOutput, so RebuildProbeLayout must set offsets and size before
 * SyncProbeSets adds any; HandProbeOutputTo lends that array to the LightProbes.
 */
#include <algorithm>
#include <cstring>
#include "Platform/GIKit/BaseProbeSet.h"
#include "Platform/GIKit/KitRecords.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Platform/GIKit/SystemSolutionSpace.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
Geo::GeoGuid ToGuid(const Hash128& hash)
{
    return Geo::GeoGuid::FromBytes(hash.u64);
}

// The GUID is the first bytes of the record header. Copying them asks for no alignment of the
// header.
Hash128 GuidOf(const void* recordHeader)
{
    Hash128 guid;
    std::memcpy(guid.u64, recordHeader, sizeof(guid.u64));
    return guid;
}

void LogSystemError(const char* format, const Hash128& hash)
{
    ErrorString(FormatString(format, Hash128ToString(hash).c_str()).c_str());
}

// The unload argument picks the store's method for systems or for probe sets, so both Sync methods
// share this loop.
void ReleaseRemovedData(HLRTManager* updateManager, RadiosityDataStore& store,
                        void (RadiosityDataStore::*unload)(const Hash128&),
                        const dynamic_array<RegisteredGISet::Entry>& removed)
{
    for (const RegisteredGISet::Entry& entry : removed)
    {
        // The worker may still read the data until the removal has run.
        if (updateManager != nullptr)
            updateManager->Flush();
        (store.*unload)(entry.dataHash);
    }
}
} // namespace

void EnlightenRuntimeManager::SetUpdateCountersToEveryFrame()
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->SetUpdateCounters(-1);
}

void EnlightenRuntimeManager::SyncSystems(Hash128SortedSet& wanted, bool releaseData)
{
    dynamic_array<Hash128> added(kMemGI);
    dynamic_array<RegisteredGISet::Entry> removed(kMemGI);
    m_RegisteredSystems.Diff(wanted, added, removed);
    if (added.empty() && removed.empty())
        return;
    AddRemoveSystems(added, removed, GetEnlightenFrameInputs().mapping, false);
    if (releaseData)
        ReleaseRemovedData(m_UpdateManager, m_DataStore, &RadiosityDataStore::UnloadSystem, removed);
}

void EnlightenRuntimeManager::AddRemoveSystems(const dynamic_array<Hash128>& added,
                                               const dynamic_array<RegisteredGISet::Entry>& removed,
                                               EnlightenSceneMapping* mapping, bool skipRemoval)
{
    if (m_UpdateManager == nullptr)
        return;
    // Removals run first: added data may carry the GUID of data that is leaving, and the kit
    // refuses a GUID it still holds.
    for (size_t i = 0; !skipRemoval && i < removed.size(); ++i)
    {
        const RegisteredGISet::Entry& entry = removed[i];
        auto found = m_SystemsByGuid.find(entry.guid);
        if (found != m_SystemsByGuid.end() && found->second->m_SolutionSpace != nullptr)
        {
            Enlighten::SystemSolutionSpace* space = found->second->m_SolutionSpace;
            m_UpdateManager->ReleaseSystemSolutionSpaces(&space, 1);
        }
        m_UpdateManager->RemoveSystem(ToGuid(entry.guid), 0);
        m_DataHashByGuid.erase(entry.guid);
        if (found != m_SystemsByGuid.end())
            m_SystemsByGuid.erase(found);
        m_RegisteredSystems.Remove(entry.dataHash);
        EraseGuid(m_AlbedoApplyQueue, entry.guid);
    }

    // One test decides both the updater's format code and the solution space's output format
    // below, so the two agree.
    const bool sharedExponent = GetGIOutputTextureFormat(0) == 22;
    for (const Hash128& hash : added)
    {
        RadiosityData* data = m_DataStore.FindRadiosityData(hash);
        if (data == nullptr || data->systemCore == nullptr)
        {
            LogSystemError("Error adding Enlighten system data: %s. RadiosityData is missing.", hash);
            continue;
        }
        const Hash128 guid = GuidOf(data->systemCore->header);
        // The cast needs the update manager to allocate its systems as AtlasedSystem.
        AtlasedSystem* system =
            static_cast<AtlasedSystem*>(m_UpdateManager->AllocateSystem(data->inputWorkspace, data->visibilityData, 1));
        if (system == nullptr)
        {
            LogSystemError("Error adding Enlighten system %s: Failed to allocate system.", hash);
            continue;
        }
        system->m_Guid = ToGuid(guid);
        int32_t width = 0;
        int32_t height = 0;
        Enlighten::GetTextureSize(data->systemCore, 0, width, height);
        const EnlightenRuntimeSteps& steps = GetEnlightenRuntimeSteps();
        for (int32_t k = 0; k < 2; ++k)
        {
            const int32_t formatCode = k == 0 && sharedExponent ? 11 : 3;
            // Without a mapping or an atlas the updater step still runs, with a null address and a
            // pitch of 0.
            uint8_t* address = nullptr;
            uint32_t rowPitch = 0;
            if (mapping != nullptr)
            {
                rowPitch = GetOutputRowPitch(guid, k, *mapping);
                address = PlaceSystemInAtlas(guid, *system, k, *mapping);
            }
            if (steps.createOutputUpdater != nullptr)
                system->m_OutputTextures[k] = steps.createOutputUpdater(formatCode, rowPitch, width, height, address, k);
        }
        // The solution space goes in before the kit holds the system: its worker solves from then on.
        system->m_SolutionSpace = m_UpdateManager->AllocateSystemSolutionSpace(
            data->systemCore, system->m_OutputTextures, sharedExponent ? 5 : 6);
        if (system->m_SolutionSpace == nullptr)
        {
            LogSystemError("Error adding Enlighten system %s: Failed to allocate system solution space.", hash);
            // The registered set and the GUID maps are filled only after AddSystem succeeds, so a
            // failed system leaves no entry there.
            m_UpdateManager->ReleaseSystem(system);
            continue;
        }
        if (!m_UpdateManager->AddSystem(system))
        {
            // Refused for a GUID the kit already holds: that system stays, this one goes.
            LogSystemError("Error adding Enlighten system %s: Failed to add system to manager.", hash);
            Enlighten::SystemSolutionSpace* space = system->m_SolutionSpace;
            m_UpdateManager->ReleaseSystemSolutionSpaces(&space, 1);
            m_UpdateManager->ReleaseSystem(system);
            continue;
        }
        // Queued rather than called, because the worker may already be solving this system.
        m_UpdateManager->QueueSetParameter(Enlighten::SetParameterCommand<Enlighten::CpuSystem, Geo::GeoGuid>{
            system->m_Guid, m_EnvironmentGuid, &Enlighten::CpuSystem::SetEnvironmentGuid});
        // These entries belong together, and the removal loop above takes out all of them: hash to
        // GUID, GUID to system and GUID to hash.
        m_RegisteredSystems.Add(hash, guid);
        m_SystemsByGuid[guid] = system;
        m_DataHashByGuid[guid] = hash;
        InsertGuid(m_AlbedoRefreshQueue, guid);
    }
    if (!added.empty() || !removed.empty())
        SetUpdateCountersToEveryFrame();
}

// An empty wanted set removes every probe set, which is how RebuildProbeLayout clears them before
// it moves the array.
void EnlightenRuntimeManager::SyncProbeSets(Hash128SortedSet& wanted, bool releaseData)
{
    dynamic_array<Hash128> added(kMemGI);
    dynamic_array<RegisteredGISet::Entry> removed(kMemGI);
    m_RegisteredProbeSets.Diff(wanted, added, removed);
    if (added.empty() && removed.empty())
        return;
    AddRemoveProbeSets(added, removed);
    if (releaseData)
        ReleaseRemovedData(m_UpdateManager, m_DataStore, &RadiosityDataStore::UnloadProbeSet, removed);
}

void EnlightenRuntimeManager::AddRemoveProbeSets(const dynamic_array<Hash128>& added,
                                                 const dynamic_array<RegisteredGISet::Entry>& removed)
{
    if (m_UpdateManager == nullptr)
        return;
    for (const RegisteredGISet::Entry& entry : removed)
    {
        m_UpdateManager->RemoveProbeSet(ToGuid(entry.guid), 0);
        m_DataHashByGuid.erase(entry.guid);
        m_ProbeSetsByGuid.erase(entry.guid);
        m_RegisteredProbeSets.Remove(entry.dataHash);
    }
    for (const Hash128& hash : added)
    {
        ProbeSetData* data = m_DataStore.FindProbeSetData(hash);
        if (data == nullptr || data->coreData == nullptr)
        {
            LogSystemError("Error adding Enlighten probeset %s: Data not available.", hash);
            continue;
        }
        // Only a set the kit accepted is registered; HasProbeSet and the next Diff rely on that.
        if (AddProbeSet(hash, *data))
            m_RegisteredProbeSets.Add(hash, GuidOf(data->coreData->header));
    }
    if (!added.empty() || !removed.empty())
        SetUpdateCountersToEveryFrame();
}

bool EnlightenRuntimeManager::AddProbeSet(const Hash128& dataHash, ProbeSetData& data)
{
    // The offset comes from RebuildProbeLayout and counts probes, not floats. A set without one is
    // not part of the current layout and is left out.
    auto offset = m_ProbeSetOffsets.find(dataHash);
    if (offset == m_ProbeSetOffsets.end())
        return false;
    const Hash128 guid = GuidOf(data.coreData->header);
    const size_t first = size_t(offset->second);
    const size_t count = data.positions != nullptr ? data.positions->size() : 0;
    // The whole slice must fit: with 2700 floats there is room for 100 probes, so 12 probes from
    // offset 90 end at 102 and are refused.
    if (first + count > m_ProbeOutput.size() / 27)
        return false;
    // The kit gets an address inside m_ProbeOutput, at float 108 for offset 4, and writes there
    // while the set is registered. The array must therefore not be reallocated until the sets are
    // removed.
    Enlighten::BaseProbeSet* probeSet =
        m_UpdateManager->AllocateProbeSet(data.coreData, 0, data.positions != nullptr ? data.positions->data() : nullptr,
                                          9, m_ProbeOutput.data() + first * 27, count * Enlighten::BaseProbeSet::kProbeRecordBytes);
    if (probeSet == nullptr)
    {
        LogSystemError("Error adding Enlighten probe set: Failed to allocate probe set %s.", guid);
        return false;
    }
    if (!m_UpdateManager->AddProbeSet(probeSet))
    {
        m_UpdateManager->ReleaseProbeSet(probeSet);
        LogSystemError("Error adding Enlighten probe set: Failed to add probe set %s to update manager.", guid);
        return false;
    }
    m_UpdateManager->QueueSetParameter(Enlighten::SetParameterCommand<Enlighten::BaseProbeSet, Geo::GeoGuid>{
        probeSet->m_Guid, m_EnvironmentGuid, &Enlighten::BaseProbeSet::SetEnvironmentGuid});
    m_ProbeSetsByGuid.emplace(guid, std::make_pair(probeSet, 0));
    m_DataHashByGuid[guid] = dataHash;
    return true;
}

// Prepares the offsets and the array size but adds no probe set; that is left to a later
// SyncProbeSets.
void EnlightenRuntimeManager::RebuildProbeLayout(const LightProbes* probes)
{
    std::map<Hash128, int32_t, Hash128Order> offsets;
    Hash128SortedSet wanted;
    const size_t probeCount = probes != nullptr ? probes->GetProbeCount() : 0;
    if (probes != nullptr)
        for (const ProbeSetIndex& set : probes->m_Data.probeSets)
        {
            Hash128 hash;
            std::memcpy(hash.u64, set.hash.words, sizeof(hash.u64));
            offsets.emplace(hash, set.offset);
            wanted.Push(hash);
        }
    m_ProbeSetOffsets = offsets;

    dynamic_array<Hash128> added(kMemGI);
    dynamic_array<RegisteredGISet::Entry> removed(kMemGI);
    m_RegisteredProbeSets.Diff(wanted, added, removed);
    const size_t records = m_ProbeOutput.size() / 27;
    const bool registered = m_RegisteredProbeSets.Size() != 0;
    // A removal or a changed probe count restarts the layout: going from 100 to 120 probes, all
    // sets leave and the array grows to 120 * 27 = 3240 floats. If sets are only added and the
    // count is the same, the array stays and the new ones use their own slices. With no set
    // registered nothing writes to the array, so it is simply resized.
    if (!removed.empty() || (records != probeCount && registered))
    {
        // Every probe set writes into the array, so all leave before it moves.
        Hash128SortedSet none;
        // The data stays loaded, since sets that are still wanted are added again from it.
        SyncProbeSets(none, false);
        ResizeProbeOutput(probeCount);
    }
    else if (!added.empty() && (records == 0 || !registered))
        ResizeProbeOutput(probeCount);
    else if (added.empty() && wanted.Size() == 0)
        ResizeProbeOutput(probeCount);
}

void EnlightenRuntimeManager::HandProbeOutputTo(LightProbes* probes)
{
    static_assert(sizeof(SphericalHarmonicsL2) == 27 * sizeof(float), "one probe record is 27 floats");
    if (probes == nullptr)
        return;
    // The old holder gives up its pointer before another object receives it.
    if (probes->GetInstanceID() != m_ProbeOutputHolder)
        WithdrawProbeOutput();
    const size_t count = m_ProbeOutput.size() / 27;
    const SphericalHarmonicsL2* coefficients =
        count != 0 ? reinterpret_cast<const SphericalHarmonicsL2*>(m_ProbeOutput.data()) : nullptr;
    // The holder is recorded only when it took real coefficients, so there is something to
    // withdraw.
    if (probes->SetRealtimeCoefficients(coefficients, count) && coefficients != nullptr)
    {
        m_ProbeOutputHolder = probes->GetInstanceID();
        m_HandedProbeOutput = coefficients;
    }
}

void EnlightenRuntimeManager::WithdrawProbeOutput()
{
    // The holder is kept by instance id and looked up, as it may have been destroyed since. The
    // exact type test guards the cast below.
    Object* holder = InstanceIDToObjectMap::find(m_ProbeOutputHolder);
    if (holder != nullptr && holder->GetType() == LightProbes::GetStaticType())
        static_cast<LightProbes*>(holder)->WithdrawRealtimeCoefficients(
            static_cast<const SphericalHarmonicsL2*>(m_HandedProbeOutput));
    m_ProbeOutputHolder = 0;
    m_HandedProbeOutput = nullptr;
}

void EnlightenRuntimeManager::ResizeProbeOutput(size_t probeCount)
{
    // The order matters: the flush lets the worker finish, the withdrawal takes the old address
    // from its holder, and only then may assign move the memory. The new records are all zero.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
    WithdrawProbeOutput();
    m_ProbeOutput.assign(probeCount * 27, 0.0f);
}

bool EnlightenRuntimeManager::HasSystem(const Hash128& dataHash) const
{
    // Both must agree: the manager's own set supplies the GUID, and the kit is then asked whether
    // it holds it.
    Hash128 guid;
    return m_RegisteredSystems.Find(dataHash, &guid) && m_UpdateManager != nullptr &&
           m_UpdateManager->HasSystem(ToGuid(guid));
}

bool EnlightenRuntimeManager::HasProbeSet(const Hash128& dataHash) const
{
    Hash128 guid;
    return m_RegisteredProbeSets.Find(dataHash, &guid) && m_UpdateManager != nullptr &&
           m_UpdateManager->HasProbeSet(ToGuid(guid));
}

Hash128 EnlightenRuntimeManager::GetDataHash(const Hash128& guid) const
{
    auto found = m_DataHashByGuid.find(guid);
    return found != m_DataHashByGuid.end() ? found->second : Hash128();
}

const Enlighten::InputWorkspace* EnlightenRuntimeManager::GetInputWorkspace(const Hash128& dataHash)
{
    RadiosityData* data = m_DataStore.FindRadiosityData(dataHash);
    return data != nullptr ? data->inputWorkspace : nullptr;
}
