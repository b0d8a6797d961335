#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/GIKit/GeoGuid.h"

namespace Enlighten
{
class SystemSolutionSpace;
struct InputWorkspace;
struct VisibilityData;

// What an albedo command hands a system: its albedo and emissive buffers, which the runtime keeps
// alive and unchanged until the command has run.
struct SystemAlbedoData
{
    uint64_t reserved0 = 0;
    uint64_t reserved1 = 0;
    const void* albedoBuffer = nullptr;
    const void* emissiveBuffer = nullptr;
    uint64_t reserved2 = 0;
    uint8_t present = 1;
};

// One GI system as the update manager holds it. The runtime may subclass it (the manager's system
// factory decides the type); the manager deletes it on its worker when the system is removed.
class CpuSystem
{
public:
    explicit CpuSystem(int32_t flags);
    virtual ~CpuSystem();
    CpuSystem(const CpuSystem&) = delete;
    CpuSystem& operator=(const CpuSystem&) = delete;

    // Publishes a solved frame; false when none was waiting. Runs on the kit's worker.
    virtual bool CommitOutputs();
    // Set-parameter targets, run on the kit's worker in queue order.
    void SetEnvironmentGuid(Geo::GeoGuid environment);
    // Takes the buffers' albedo for the next solves and marks the albedo changed.
    virtual void SetAlbedoData(SystemAlbedoData data);

    Geo::GeoGuid m_Guid;
    const InputWorkspace* m_InputWorkspace = nullptr;
    const VisibilityData* m_Visibility = nullptr;
    // The solution space the system solves into; the first of its spaces.
    SystemSolutionSpace* m_SolutionSpace = nullptr;
    // Written by the worker (albedo commands), read by the solve on a group thread of the same frame.
    float m_AlbedoAverage[3] = {1, 1, 1};
    Geo::GeoGuid m_EnvironmentGuid;
    // Set by SetAlbedoData, on the worker.
    bool m_AlbedoChanged = false;
    // Solves left before the system rests: -1 every frame, 0 none. Read by the main thread.
    std::atomic<int32_t> m_PendingUpdates{-1};
    int32_t m_Flags;
    // Set for the manager's own systems, whose space goes with them.
    bool m_OwnsSolutionSpace = false;
};
} // namespace Enlighten
