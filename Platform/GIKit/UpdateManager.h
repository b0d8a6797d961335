#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/GIKit/GpuTexture.h"
#include "Platform/GIKit/KitLights.h"

namespace Enlighten
{
// The kit's update manager in its least form: main-thread calls become commands in a ring that one
// worker runs in order. A solve writes, for every system, irradiance = environment average x albedo
// average into each texel in the updater's format, so results are the same on every run.
class UpdateManager
{
public:
    static constexpr size_t kRingCapacity = 256;

    UpdateManager();
    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // Each queues one command; a full ring waits for room.
    void SetEnvironment(const float* rgba, size_t texelCount);
    // Solves then see a black sky.
    void RemoveEnvironment();
    bool HasEnvironment() const;
    // The environment's average RGB as the worker holds it.
    void GetEnvironmentAverage(float out[3]) const;
    void AddSystem(uint64_t id, const float albedoAverage[3], IGpuTextureUpdater* updater);
    void RemoveSystem(uint64_t id);
    void Solve();
    // Five values; refused, false, unless the fifth is above 0.
    bool SetWorkerProperties(const int32_t values[5]);
    // Returns once every command queued before it has run.
    void Flush();
    uint64_t GetSolveCount() const;

    // Lights by GUID: an update adds or replaces one, a removal of an unknown GUID does nothing.
    void UpdateLight(const LightUpdateInfo& info);
    void RemoveLight(const Geo::GeoGuid& guid);
    // What the worker holds once queued commands have run.
    size_t GetLightCount() const;
    // The light's kind; -1 for an unknown light.
    int32_t GetLightKind(const Geo::GeoGuid& guid) const;
    // A copy of the light's data as the worker got it; false for an unknown light.
    bool GetLightData(const Geo::GeoGuid& guid, void* out, size_t size) const;
    // Every command queued so far.
    uint64_t GetQueuedCommandCount() const;

private:
    struct System
    {
        float albedo[3];
        IGpuTextureUpdater* updater;
    };

    void Enqueue(std::function<void()> command);
    void WorkerLoop();
    void RunSolve();

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::function<void()> m_Ring[kRingCapacity];
    size_t m_Head = 0;
    size_t m_Count = 0;
    uint64_t m_Queued = 0;
    uint64_t m_Done = 0;
    bool m_Stop = false;
    // Owned by the worker once the manager is running.
    float m_Environment[3] = {0, 0, 0};
    bool m_HasEnvironment = false;
    std::map<uint64_t, System> m_Systems;
    uint64_t m_SolveCount = 0;
    std::map<Geo::GeoGuid, std::vector<uint8_t>> m_Lights;
    int32_t m_WorkerProperties[5] = {0, 0, 0, 0, 0};
    std::thread m_Worker;
};
} // namespace Enlighten
