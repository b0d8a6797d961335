#pragma once
#include <condition_variable>
#include <cstdint>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/GIKit/GeoGuid.h"
#include "Platform/GIKit/GpuTexture.h"

namespace Enlighten
{
class BaseProbeSet;
class CpuSystem;
class IThreadGroup;
class SystemSolutionSpace;
struct InputLightingBuffer;
struct InputWorkspace;
struct RadProbeSetCore;
struct RadSystemCore;
struct VisibilityData;

// The solver's scales as the runtime sends them; the manager refuses a record whose fifth value is
// not above 0.
struct UpdateManagerWorkerProperties
{
    int32_t versionMark = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float thirdScale = 1.0f;
    float fourthValue = 0.0625f;
    float fifthValue = 1.0f;
    int32_t reserved = 0;
    uint8_t flags = 0x3c;
};

// One value for one system or probe set: the worker looks the target up by GUID when the command
// runs and calls member with value; a target that is gone by then is skipped.
template <class Target, class Value> struct SetParameterCommand
{
    Geo::GeoGuid target;
    Value value;
    void (Target::*member)(Value);
};

// Set once when the manager is made. The thread group, when given, is the manager's from then on.
struct UpdateManagerProperties
{
    int32_t solveType = 0;
    int32_t irradianceOutputFormat = 5;
    IThreadGroup* threadGroup = nullptr;
    int32_t workerThreadAffinity = -1;
};

// The kit's update manager: main-thread calls become commands in a ring that one worker runs in
// order. A solve writes, for every system, irradiance = environment average x albedo average into
// each texel in the format its updater takes, so results are the same on every run; with a thread group the
// systems are solved on its threads and committed on the worker.
class UpdateManager
{
public:
    static constexpr size_t kRingCapacity = 256;
    static constexpr int32_t kMaxFramesInFlight = 2;

    UpdateManager();
    explicit UpdateManager(const UpdateManagerProperties& properties);
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // Destroys the manager; subclasses free it the way they made it.
    virtual void Release();

    // Each queues one command; a full ring waits for room.
    void SetEnvironment(const float* rgba, size_t texelCount);
    // A system of the manager's own, writing its irradiance through one updater.
    void AddSystem(uint64_t id, const float albedoAverage[3], IGpuTextureUpdater* updater);
    void RemoveSystem(uint64_t id);
    void Solve();
    // Five values; refused, false, unless the fifth is above 0.
    bool SetWorkerProperties(const int32_t values[5]);
    bool SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    // Returns once every command queued before it has run.
    void Flush();
    uint64_t GetSolveCount() const;

    // --- Systems made by the runtime ---
    // A system of the factory's type with its GUID from the workspace; null without a workspace.
    CpuSystem* AllocateSystem(const InputWorkspace* workspace, const VisibilityData* visibility, int32_t flags);
    // Queued; false, and the system left to the caller, when it has no GUID or one already held.
    bool AddSystem(CpuSystem* system);
    // Frees a system the manager never took.
    void ReleaseSystem(CpuSystem* system);
    // Queued: the system is deleted on the worker.
    void RemoveSystem(const Geo::GeoGuid& guid, int32_t flags);
    // Made at once; null without a core.
    SystemSolutionSpace* AllocateSystemSolutionSpace(const RadSystemCore* core, IGpuTextureUpdater* const outputs[2],
                                                     int32_t irradianceFormat);
    // Queued release of spaces no system uses any more.
    void ReleaseSystemSolutionSpaces(SystemSolutionSpace* const* spaces, size_t count);
    // Into the ring while the worker runs, else run at once. Returns the command's number for
    // WaitForCommand; 0 when it has run already.
    template <class Target, class Value> uint64_t QueueSetParameter(const SetParameterCommand<Target, Value>& command)
    {
        return Enqueue([this, command] {
            if (Target* target = FindTarget(command.target, static_cast<Target*>(nullptr)))
                (target->*command.member)(command.value);
        });
    }
    bool IsCommandThreadRunning() const;
    // Returns once the command of that number has run; at once for a number this manager never
    // gave (one of a manager released since, which ran all it had).
    void WaitForCommand(uint64_t number);
    // Queued: *out receives a copy of the system's input lighting, one colour per point of its input
    // workspace (the stand-in lights every point with environment x albedo), or null without such a
    // system. The caller flushes before reading it and frees it with the tag "inputBuffer".
    void CopyInputLightingBuffer(const Geo::GeoGuid& guid, InputLightingBuffer** out);
    // Asked by the main thread after a flush: whether the worker holds a system of that GUID.
    bool HasSystem(const Geo::GeoGuid& guid) const;
    size_t GetSystemCount() const;
    // Every held system's pending-update counter, in GUID order; read by the main thread.
    void GetPendingUpdates(std::vector<int32_t>& counters) const;
    void SetPendingUpdates(int32_t value);

    // --- Probe sets ---
    BaseProbeSet* AllocateProbeSet(const RadProbeSetCore* core, int32_t flags, const void* positions,
                                   int32_t outputKind, void* output, size_t outputBytes);
    bool AddProbeSet(BaseProbeSet* probeSet);
    void ReleaseProbeSet(BaseProbeSet* probeSet);
    void RemoveProbeSet(const Geo::GeoGuid& guid, int32_t flags);
    bool HasProbeSet(const Geo::GeoGuid& guid) const;
    // -1 when the probe set is not held.
    int32_t GetProbeSetOutputVersion(const Geo::GeoGuid& guid) const;

    // --- Lights and environments: opaque records keyed by GUID ---
    void UpdateLight(const Geo::GeoGuid& key, const void* record, size_t size);
    void RemoveLight(const Geo::GeoGuid& key);
    size_t GetLightCount() const;
    // A copy of a held light's record; false when the worker holds none of that size for the key.
    bool GetLight(const Geo::GeoGuid& key, void* record, size_t size) const;
    // Every command queued so far.
    uint64_t GetQueuedCommandCount() const;
    // The solve's environment average; read after a flush.
    void GetEnvironmentAverage(float out[3]) const;
    // The environment's texels (resolution^2 x 6 RGBA floats) replace the solve's environment.
    void UpdateEnvironment(const Geo::GeoGuid& guid, int32_t resolution, const float* texels);
    void RemoveEnvironment(const Geo::GeoGuid& guid);

    // --- Frames ---
    // Queues one solve frame unless kMaxFramesInFlight are queued or running; false then.
    bool FrameUpdate();
    bool IsBusy() const;
    // Queued: every system and probe set solves again.
    void RequestFullUpdate();
    // Queued: every pending-update counter becomes value (-1: every frame).
    void SetUpdateCounters(int32_t value);
    // Runs what is queued, then stops and joins the worker; later commands run on the caller.
    void StopWorker();

protected:
    // Makes the objects AllocateSystem hands out, in the kit's memory: the manager frees them there.
    virtual CpuSystem* CreateSystem(int32_t flags);

private:
    uint64_t Enqueue(std::function<void()> command);
    // On the worker, or on the caller while none runs.
    CpuSystem* FindTarget(const Geo::GeoGuid& guid, CpuSystem*) const;
    BaseProbeSet* FindTarget(const Geo::GeoGuid& guid, BaseProbeSet*) const;
    void WorkerLoop();
    void RunSolve();
    void SolveSystems(std::vector<CpuSystem*>& systems);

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
    uint64_t m_SolveCount = 0;
    int32_t m_WorkerProperties[5] = {0, 0, 0, 0, 0};
    UpdateManagerWorkerProperties m_SolverProperties;
    UpdateManagerProperties m_Properties;
    // Changed on the worker under m_StateLock; the main thread reads under it.
    mutable std::mutex m_StateLock;
    std::map<Geo::GeoGuid, CpuSystem*> m_CpuSystems;
    std::map<Geo::GeoGuid, BaseProbeSet*> m_ProbeSets;
    std::map<Geo::GeoGuid, std::vector<uint8_t>> m_Lights;
    std::atomic<int32_t> m_FramesInFlight{0};
    bool m_WorkerRunning = false;
    std::thread m_Worker;
};
} // namespace Enlighten
