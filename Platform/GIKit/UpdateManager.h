#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Enlighten
{
// Where a solve writes a system's output: the runtime's texture memory, row by row.
class IGpuTextureUpdater
{
public:
    virtual ~IGpuTextureUpdater() {}
    // The first texel of the locked area, with its row pitch in bytes and its size in texels; null
    // when there is nothing to write into.
    virtual void* Lock(uint32_t& rowPitch, int32_t& width, int32_t& height) = 0;
    virtual void Unlock() = 0;
};

// The kit's update manager in its least form: main-thread calls become commands in a ring that one
// worker runs in order. A solve writes, for every system, irradiance = environment average x albedo
// average into each texel (four floats), so results are exact and the same on every run.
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
    void AddSystem(uint64_t id, const float albedoAverage[3], IGpuTextureUpdater* updater);
    void RemoveSystem(uint64_t id);
    void Solve();
    // Five values; refused, false, unless the fifth is above 0.
    bool SetWorkerProperties(const int32_t values[5]);
    // Returns once every command queued before it has run.
    void Flush();
    uint64_t GetSolveCount() const;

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
    std::map<uint64_t, System> m_Systems;
    uint64_t m_SolveCount = 0;
    int32_t m_WorkerProperties[5] = {0, 0, 0, 0, 0};
    std::thread m_Worker;
};
} // namespace Enlighten
