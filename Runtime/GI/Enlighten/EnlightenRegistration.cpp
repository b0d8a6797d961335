#include <algorithm>
#include <cstring>
#include "Platform/GIKit/BaseProbeSet.h"
#include "Platform/GIKit/KitRecords.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Platform/GIKit/SystemSolutionSpace.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
Geo::GeoGuid ToGuid(const Hash128& hash)
{
    return Geo::GeoGuid::FromBytes(hash.u64);
}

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

// Sorted, without duplicates.
void InsertSorted(std::vector<Hash128>& queue, const Hash128& guid)
{
    auto at = std::lower_bound(queue.begin(), queue.end(), guid, Hash128Less);
    if (at == queue.end() || *at != guid)
        queue.insert(at, guid);
}

void EraseSorted(std::vector<Hash128>& queue, const Hash128& guid)
{
    auto at = std::lower_bound(queue.begin(), queue.end(), guid, Hash128Less);
    if (at != queue.end() && *at == guid)
        queue.erase(at);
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
    if (!releaseData)
        return;
    for (const RegisteredGISet::Entry& entry : removed)
    {
        // The worker may still read the data until the removal has run.
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        m_DataStore.UnloadSystem(entry.dataHash);
    }
}

void EnlightenRuntimeManager::AddRemoveSystems(const dynamic_array<Hash128>& added,
                                               const dynamic_array<RegisteredGISet::Entry>& removed,
                                               EnlightenSceneMapping* mapping, bool skipRemoval)
{
    if (m_UpdateManager == nullptr)
        return;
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
        EraseSorted(m_AlbedoApplyQueue, entry.guid);
    }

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
        m_UpdateManager->SetSystemEnvironment(system->m_Guid, m_EnvironmentGuid);
        m_RegisteredSystems.Add(hash, guid);
        m_SystemsByGuid[guid] = system;
        m_DataHashByGuid[guid] = hash;
        InsertSorted(m_AlbedoRefreshQueue, guid);
    }
    if (!added.empty() || !removed.empty())
        SetUpdateCountersToEveryFrame();
}

void EnlightenRuntimeManager::SyncProbeSets(Hash128SortedSet& wanted, bool releaseData)
{
    dynamic_array<Hash128> added(kMemGI);
    dynamic_array<RegisteredGISet::Entry> removed(kMemGI);
    m_RegisteredProbeSets.Diff(wanted, added, removed);
    if (added.empty() && removed.empty())
        return;
    AddRemoveProbeSets(added, removed);
    if (!releaseData)
        return;
    for (const RegisteredGISet::Entry& entry : removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        m_DataStore.UnloadProbeSet(entry.dataHash);
    }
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
        if (AddProbeSet(hash, *data))
            m_RegisteredProbeSets.Add(hash, GuidOf(data->coreData->header));
    }
    if (!added.empty() || !removed.empty())
        SetUpdateCountersToEveryFrame();
}

bool EnlightenRuntimeManager::AddProbeSet(const Hash128& dataHash, ProbeSetData& data)
{
    auto offset = m_ProbeSetOffsets.find(dataHash);
    if (offset == m_ProbeSetOffsets.end())
        return false;
    const Hash128 guid = GuidOf(data.coreData->header);
    const size_t first = size_t(offset->second);
    const size_t count = data.positions != nullptr ? data.positions->size() : 0;
    if (first + count > m_ProbeOutput.size() / 27)
        return false;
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
    m_UpdateManager->SetProbeSetEnvironment(probeSet->m_Guid, m_EnvironmentGuid);
    m_ProbeSetsByGuid.emplace(guid, std::make_pair(probeSet, 0));
    m_DataHashByGuid[guid] = dataHash;
    return true;
}

void EnlightenRuntimeManager::ResizeProbeOutput(size_t probeCount)
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
    m_ProbeOutput.assign(probeCount * 27, 0.0f);
}

bool EnlightenRuntimeManager::HasSystem(const Hash128& dataHash) const
{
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
