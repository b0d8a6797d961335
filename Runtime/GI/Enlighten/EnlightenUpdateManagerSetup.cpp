/*
 * Creates, replaces and configures the kit's update manager on behalf of EnlightenRuntimeManager.
 * A recreation unregisters everything, shuts the old manager down, records the inputs that shape
 * the new one, creates it, sends the worker properties and registers what the data store has
 * loaded. The recorded worker count, irradiance format and lightmaps mode are what later calls
 * compare with to decide whether another recreation is due.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

namespace
{
constexpr uint8_t kPropertiesUnsentFlag = 0x40;
}

void EnlightenRuntimeManager::EnsureUpdateManager()
{
    if (m_UpdateManager == nullptr)
        RecreateUpdateManager(GetEnlightenFrameInputs());
}

bool EnlightenRuntimeManager::UpdateManagerNeedsRecreation(const EnlightenFrameInputs& inputs) const
{
    // These three values go into the creation properties only, so a change in one of them needs a
    // new manager and cannot be sent to the running one.
    return CalculateGIWorkerCount(m_ProcessorCount, inputs.realtimeGICPUUsage) != m_WorkerCount ||
           GetGIOutputTextureFormat(0) != m_IrradianceFormatAtCreation ||
           inputs.lightmapsMode != m_LightmapsModeAtCreation;
}

void EnlightenRuntimeManager::RecreateUpdateManager(const EnlightenFrameInputs& inputs)
{
    // Everything leaves the old manager and joins the new one, so all solutions start again.
    RemoveAllFromKit();
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->Flush();
        m_UpdateManager->StopWorker();
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    if (GetEnlightenRuntimeSteps().clearLights != nullptr)
        GetEnlightenRuntimeSteps().clearLights(*this);
    m_EnvironmentHash = Hash128();
    // Recorded before the properties are filled, because the output format and the thread group
    // below are derived from these members.
    m_IrradianceFormatAtCreation = GetGIOutputTextureFormat(0);
    m_LightmapsModeAtCreation = inputs.lightmapsMode;
    m_WorkerCount = CalculateGIWorkerCount(m_ProcessorCount, inputs.realtimeGICPUUsage);

    Enlighten::UpdateManagerProperties properties;
    // Both choices have a default: any mode other than 1 gives solve type 0, and any format other
    // than 22 gives output format 6.
    properties.solveType = inputs.lightmapsMode == 1 ? 1 : 0;
    properties.irradianceOutputFormat = m_IrradianceFormatAtCreation == 22 ? 5 : 6;
    properties.threadGroup = VZ_NEW(HLRTThreadGroup, kMemGI)(m_WorkerCount);
    properties.workerThreadAffinity = -1;
    m_UpdateManager = HLRTManager::Create(properties);
    // Forced, because m_WorkerProperties still describes what the previous manager received. With
    // unchanged inputs an unforced call would return early and the new manager would get no
    // properties.
    UpdateWorkerProperties(true);
    RegisterFromStore();
}

void EnlightenRuntimeManager::RemoveAllFromKit()
{
    // Syncing against an empty set means that nothing is wanted any more, so every registered
    // system and probe set is removed.
    Hash128SortedSet none;
    SyncSystems(none, false);
    SyncProbeSets(none, false);
}

void EnlightenRuntimeManager::RegisterFromStore()
{
    SyncSystems(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSets(m_DataStore.GetLoadedProbeSets(), true);
}

void EnlightenRuntimeManager::UpdateWorkerProperties(bool force)
{
    if (m_UpdateManager == nullptr)
        return;
    const EnlightenFrameInputs inputs = GetEnlightenFrameInputs();
    // The member doubles as the record of what was last sent. Sending is skipped only if all three
    // scales match exactly, the unsent flag is clear and the mark is 2.
    Enlighten::UpdateManagerWorkerProperties& sent = m_WorkerProperties;
    if (!force && sent.bounceScale == inputs.bounceScale && sent.indirectOutputScale == inputs.indirectOutputScale &&
        sent.thirdScale == inputs.thirdScale && (sent.flags & kPropertiesUnsentFlag) == 0 && sent.versionMark == 2)
        return;
    sent.fourthValue = 0.2f;
    sent.flags = uint8_t(sent.flags & ~kPropertiesUnsentFlag);
    sent.indirectOutputScale = inputs.indirectOutputScale;
    sent.bounceScale = inputs.bounceScale;
    sent.thirdScale = inputs.thirdScale;
    sent.versionMark = 2;
    m_UpdateManager->SetWorkerProperties(sent);
    m_UpdateManager->SetUpdateCounters(-1);
}
