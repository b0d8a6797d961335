/*
 * Turns calls into closures in a 256-slot ring that one worker thread drains in order, so systems,
 * probe sets, lights and the environment change in the order asked. m_Lock guards the ring and its
 * counters, m_StateLock the maps that queries read from other threads. A solve picks the systems
 * with a non-zero pending counter, fills them through SolvePhase, commits them and then solves the
 * probe sets. Queries see the commands that have run, so a caller flushes before asking about
 * something just queued. After StopWorker the same commands run on the calling thread.
 */
#include "Platform/GIKit/UpdateManager.h"
#include <cstring>
#include <new>
#include <utility>
#include <vector>
#include "Platform/GIKit/BaseProbeSet.h"
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/KitRecords.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Platform/GIKit/SolvePhase.h"
#include "Platform/GIKit/SystemSolutionSpace.h"
#include "Platform/GIKit/ThreadGroup.h"

namespace Enlighten
{
namespace
{
// Systems come from the kit's allocator whatever type the factory makes.
void DestroySystem(CpuSystem* system)
{
    if (system == nullptr)
        return;
    // Undoes the placement new in CreateSystem: the destructor is called by hand and the memory
    // goes back under the tag it was allocated with.
    system->~CpuSystem();
    Geo::AlignedFree(system, "CpuSystem");
}
} // namespace

UpdateManager::UpdateManager() : UpdateManager(UpdateManagerProperties())
{
}

UpdateManager::UpdateManager(const UpdateManagerProperties& properties) : m_Properties(properties)
{
    // Set before the thread exists, so the first Enqueue already uses the ring. The thread starts
    // in the body, when every member it touches has been constructed.
    m_WorkerRunning = true;
    m_Worker = std::thread(&UpdateManager::WorkerLoop, this);
}

UpdateManager::~UpdateManager()
{
    // The worker has to finish first: queued commands may still use the systems and probe sets
    // freed below, and the worker calls Stop on the thread group before it exits.
    StopWorker();
    for (auto& entry : m_CpuSystems)
        DestroySystem(entry.second);
    for (auto& entry : m_ProbeSets)
        delete entry.second;
    if (m_Properties.threadGroup != nullptr)
        m_Properties.threadGroup->Release();
}

void UpdateManager::Release()
{
    delete this;
}

void UpdateManager::StopWorker()
{
    {
        // The lock is dropped before the join, because the worker needs it to drain the ring. A
        // later call finds m_WorkerRunning false and returns.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_WorkerRunning)
            return;
        m_Stop = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_WorkerRunning = false;
}

// Returns the command's place in the queue, counted from 1. With one worker and a first-in,
// first-out ring, m_Done >= number means that the command has run.
uint64_t UpdateManager::Enqueue(std::function<void()> command)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_WorkerRunning)
    {
        // Without a worker the caller runs it; nothing else can be running then.
        lock.unlock();
        // Run unlocked because a command may take m_Lock itself, as RunSolve does, and std::mutex
        // is not recursive.
        command();
        return 0;
    }
    // Only the worker makes room, so a command must not queue another from the worker while the
    // ring is full.
    m_Changed.wait(lock, [this] { return m_Count < kRingCapacity; });
    // The first free slot, wrapped round the ring: head 250 with 10 waiting gives 260 % 256 = 4.
    m_Ring[(m_Head + m_Count) % kRingCapacity] = std::move(command);
    ++m_Count;
    const uint64_t number = ++m_Queued;
    lock.unlock();
    m_Changed.notify_all();
    return number;
}

bool UpdateManager::IsCommandThreadRunning() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_WorkerRunning;
}

void UpdateManager::WaitForCommand(uint64_t number)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // The second test keeps a number beyond those handed out from waiting forever. Number 0, given
    // for a command run at once, passes the first test.
    m_Changed.wait(lock, [&] { return m_Done >= number || number > m_Queued; });
}

// The unnamed pointer only selects the overload, so QueueSetParameter can look up either kind of
// target. The result is used after the lock is released; it stays valid because held systems are
// deleted by commands, which run one after another.
CpuSystem* UpdateManager::FindTarget(const Geo::GeoGuid& guid, CpuSystem*) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    auto found = m_CpuSystems.find(guid);
    return found != m_CpuSystems.end() ? found->second : nullptr;
}

BaseProbeSet* UpdateManager::FindTarget(const Geo::GeoGuid& guid, BaseProbeSet*) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    auto found = m_ProbeSets.find(guid);
    return found != m_ProbeSets.end() ? found->second : nullptr;
}

void UpdateManager::WorkerLoop()
{
    if (m_Properties.threadGroup != nullptr)
        m_Properties.threadGroup->Start();
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stop || m_Count > 0; });
        // Reached with an empty ring only when m_Stop is set. Testing the count rather than m_Stop
        // lets everything queued before the stop run first.
        if (m_Count == 0)
            break;
        // The command is moved out and its slot freed before it runs, so a caller waiting on a
        // full ring can go on during a long solve.
        std::function<void()> command = std::move(m_Ring[m_Head]);
        m_Head = (m_Head + 1) % kRingCapacity;
        --m_Count;
        lock.unlock();
        m_Changed.notify_all();
        command();
        lock.lock();
        // Counted only after the command has returned, since Flush and WaitForCommand promise that
        // it has run. They share m_Changed with callers waiting for room, hence notify_all rather
        // than notify_one.
        ++m_Done;
        m_Changed.notify_all();
    }
    lock.unlock();
    if (m_Properties.threadGroup != nullptr)
        m_Properties.threadGroup->Stop();
}

void UpdateManager::Flush()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // Taken once, so commands queued by other threads during the wait do not prolong it.
    const uint64_t target = m_Queued;
    m_Changed.wait(lock, [&] { return m_Done >= target; });
}

void UpdateManager::SetEnvironment(const float* rgba, size_t texelCount)
{
    // The texels are copied into the command: the caller's buffer may change once this returns.
    std::vector<float> texels(rgba, rgba + texelCount * 4);
    // Reduces the texels to one average per colour channel and ignores alpha: reds of 1 and 3 give
    // 2. The sums are doubles to limit rounding over many texels, and an empty list gives black
    // instead of a division by zero.
    Enqueue([this, texels] {
        double sum[3] = {0, 0, 0};
        const size_t count = texels.size() / 4;
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += texels[i * 4 + c];
        for (int c = 0; c < 3; ++c)
            m_Environment[c] = count > 0 ? float(sum[c] / double(count)) : 0.0f;
    });
}

void UpdateManager::UpdateEnvironment(const Geo::GeoGuid&, int32_t resolution, const float* texels)
{
    // Six square faces: resolution 4 passes 96 texels, or 384 floats. Widening before the
    // multiplication keeps the product out of 32-bit range limits. The GUID is not used, as the
    // solve has a single environment.
    SetEnvironment(texels, size_t(resolution) * size_t(resolution) * 6);
}

void UpdateManager::RemoveEnvironment(const Geo::GeoGuid&)
{
    // Queued ahead of the full update, so the systems woken by it solve with black.
    Enqueue([this] { std::memset(m_Environment, 0, sizeof(m_Environment)); });
    RequestFullUpdate();
}

void UpdateManager::AddSystem(uint64_t id, const float albedoAverage[3], IGpuTextureUpdater* updater)
{
    // The qualified call bypasses a subclass's factory, so these systems are plain CpuSystem
    // objects.
    CpuSystem* system = UpdateManager::CreateSystem(0);
    system->m_Guid.words[0] = id;
    std::memcpy(system->m_AlbedoAverage, albedoAverage, sizeof(system->m_AlbedoAverage));
    IGpuTextureUpdater* const outputs[2] = {updater, nullptr};
    // There is no core and no directionality updater, so IsOutputValid(1) stays false for this
    // space. No pointer to it is kept here, hence the ownership flag on the system.
    system->m_SolutionSpace = new SystemSolutionSpace(nullptr, outputs, m_Properties.irradianceOutputFormat);
    system->m_OwnsSolutionSpace = true;
    if (!AddSystem(system))
        DestroySystem(system);
}

void UpdateManager::RemoveSystem(uint64_t id)
{
    Geo::GeoGuid guid;
    guid.words[0] = id;
    RemoveSystem(guid, 0);
}

// An override must also allocate with Geo::AlignedMalloc, because DestroySystem frees whatever
// this returns with Geo::AlignedFree. Null when the allocation fails.
CpuSystem* UpdateManager::CreateSystem(int32_t flags)
{
    void* memory = Geo::AlignedMalloc(sizeof(CpuSystem), alignof(CpuSystem), "CpuSystem");
    return memory != nullptr ? new (memory) CpuSystem(flags) : nullptr;
}

CpuSystem* UpdateManager::AllocateSystem(const InputWorkspace* workspace, const VisibilityData* visibility,
                                         int32_t flags)
{
    if (workspace == nullptr)
        return nullptr;
    CpuSystem* system = CreateSystem(flags);
    if (system == nullptr)
        return nullptr;
    // The GUID comes from the workspace header, which ties the system to its workspace. The
    // solution space is not set here, and RunSolve passes over a system until it has one.
    system->m_Guid = Geo::GeoGuid::FromBytes(workspace->header);
    system->m_InputWorkspace = workspace;
    system->m_Visibility = visibility;
    return system;
}

bool UpdateManager::AddSystem(CpuSystem* system)
{
    // Compares with the systems held now, not with adds still in the ring. On true the system
    // belongs to the manager.
    if (system == nullptr || system->m_Guid == Geo::GeoGuid() || HasSystem(system->m_Guid))
        return false;
    Enqueue([this, system] {
        std::lock_guard<std::mutex> lock(m_StateLock);
        CpuSystem*& slot = m_CpuSystems[system->m_Guid];
        // Two adds of one GUID can both pass the check above before either runs; the later one
        // then replaces and frees the earlier. Adding the same pointer twice must not free it,
        // hence the second test.
        if (slot != nullptr && slot != system)
            DestroySystem(slot);
        slot = system;
    });
    return true;
}

// For systems that AddSystem refused or was never given. A held one has to go through
// RemoveSystem, or the map would keep a dangling pointer.
void UpdateManager::ReleaseSystem(CpuSystem* system)
{
    DestroySystem(system);
}

void UpdateManager::RemoveSystem(const Geo::GeoGuid& guid, int32_t)
{
    // Solves queued earlier still find the system. It leaves the map under the lock and is
    // destroyed after it, so queries cannot reach it any more and do not wait for the destructor.
    // An unknown GUID does nothing.
    Enqueue([this, guid] {
        CpuSystem* system = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_StateLock);
            auto found = m_CpuSystems.find(guid);
            if (found == m_CpuSystems.end())
                return;
            system = found->second;
            m_CpuSystems.erase(found);
        }
        DestroySystem(system);
    });
}

SystemSolutionSpace* UpdateManager::AllocateSystemSolutionSpace(const RadSystemCore* core,
                                                                IGpuTextureUpdater* const outputs[2],
                                                                int32_t irradianceFormat)
{
    if (core == nullptr)
        return nullptr;
    return new SystemSolutionSpace(core, outputs, irradianceFormat);
}

void UpdateManager::ReleaseSystemSolutionSpaces(SystemSolutionSpace* const* spaces, size_t count)
{
    // Copies the pointer list, so the caller's array may go once this returns. Deleting through
    // the ring lets solves and parameter commands queued earlier finish with the spaces first.
    std::vector<SystemSolutionSpace*> released(spaces, spaces + count);
    Enqueue([released] {
        for (SystemSolutionSpace* space : released)
            delete space;
    });
}

void UpdateManager::CopyInputLightingBuffer(const Geo::GeoGuid& guid, InputLightingBuffer** out)
{
    // The command writes through out when it runs, so the pointer must stay valid until a flush.
    // It is nulled first, so each early return leaves null.
    Enqueue([this, guid, out] {
        *out = nullptr;
        CpuSystem* system = FindTarget(guid, static_cast<CpuSystem*>(nullptr));
        // A missing system and a system without a workspace both give -1 and end with null. A
        // workspace of zero points still gets a buffer, with the header alone.
        const int32_t points = system != nullptr ? GetNumberOfPointsInInputWorkspace(system->m_InputWorkspace) : -1;
        if (points < 0)
            return;
        // A 16-byte header, then 16 bytes for each point: 3 points take 64 bytes.
        void* memory = Geo::AlignedMalloc(sizeof(InputLightingBuffer) + size_t(points) * 16, 16, "inputBuffer");
        if (memory == nullptr)
            return;
        InputLightingBuffer* buffer = new (memory) InputLightingBuffer{points, {0, 0, 0}};
        for (int32_t i = 0; i < points; ++i)
        {
            float* colour = buffer->Colours() + size_t(i) * 4;
            for (int c = 0; c < 3; ++c)
                colour[c] = m_Environment[c] * system->m_AlbedoAverage[c];
            colour[3] = 1.0f;
        }
        *out = buffer;
    });
}

bool UpdateManager::HasSystem(const Geo::GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return m_CpuSystems.count(guid) != 0;
}

size_t UpdateManager::GetSystemCount() const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return m_CpuSystems.size();
}

void UpdateManager::GetPendingUpdates(std::vector<int32_t>& counters) const
{
    // Held throughout, so the worker cannot remove a system while its counter is read. The list is
    // cleared first and ends with one entry for each held system.
    std::lock_guard<std::mutex> lock(m_StateLock);
    counters.clear();
    for (const auto& entry : m_CpuSystems)
        counters.push_back(entry.second->m_PendingUpdates.load());
}

// Takes effect at once, even ahead of commands still in the ring; SetUpdateCounters makes the same
// change in queue order.
void UpdateManager::SetPendingUpdates(int32_t value)
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    for (auto& entry : m_CpuSystems)
        entry.second->m_PendingUpdates.store(value);
}

BaseProbeSet* UpdateManager::AllocateProbeSet(const RadProbeSetCore* core, int32_t, const void*, int32_t,
                                              void* output, size_t outputBytes)
{
    if (core == nullptr || output == nullptr)
        return nullptr;
    // The set works on the caller's output memory, whose size is given in bytes although it is
    // used as floats.
    return new BaseProbeSet(core, static_cast<float*>(output), outputBytes);
}

bool UpdateManager::AddProbeSet(BaseProbeSet* probeSet)
{
    if (probeSet == nullptr || HasProbeSet(probeSet->m_Guid))
        return false;
    Enqueue([this, probeSet] {
        std::lock_guard<std::mutex> lock(m_StateLock);
        m_ProbeSets[probeSet->m_Guid] = probeSet;
    });
    return true;
}

// For a set the manager does not hold; the map would keep a dangling pointer to a held one, which
// has to leave through RemoveProbeSet.
void UpdateManager::ReleaseProbeSet(BaseProbeSet* probeSet)
{
    delete probeSet;
}

void UpdateManager::RemoveProbeSet(const Geo::GeoGuid& guid, int32_t)
{
    Enqueue([this, guid] {
        // Taken out of the map under the lock and deleted after it, in the same order as
        // RemoveSystem.
        BaseProbeSet* probeSet = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_StateLock);
            auto found = m_ProbeSets.find(guid);
            if (found == m_ProbeSets.end())
                return;
            probeSet = found->second;
            m_ProbeSets.erase(found);
        }
        delete probeSet;
    });
}

bool UpdateManager::HasProbeSet(const Geo::GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return m_ProbeSets.count(guid) != 0;
}

int32_t UpdateManager::GetProbeSetOutputVersion(const Geo::GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    auto found = m_ProbeSets.find(guid);
    // Read under the lock, since RemoveProbeSet must take it to unlink the set before deleting it.
    return found != m_ProbeSets.end() ? found->second->GetOutputVersion() : -1;
}

void UpdateManager::UpdateLight(const Geo::GeoGuid& key, const void* record, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    // The record is copied as raw bytes, so the caller may reuse its memory at once. A second
    // update for the same key replaces the first, and the size may differ.
    std::vector<uint8_t> copy(bytes, bytes + size);
    Enqueue([this, key, copy] {
        std::lock_guard<std::mutex> lock(m_StateLock);
        m_Lights[key] = copy;
    });
}

void UpdateManager::RemoveLight(const Geo::GeoGuid& key)
{
    Enqueue([this, key] {
        std::lock_guard<std::mutex> lock(m_StateLock);
        m_Lights.erase(key);
    });
}

size_t UpdateManager::GetLightCount() const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    return m_Lights.size();
}

bool UpdateManager::GetLight(const Geo::GeoGuid& key, void* record, size_t size) const
{
    std::lock_guard<std::mutex> lock(m_StateLock);
    auto found = m_Lights.find(key);
    // The size must match exactly, so a record is never cut short or read past its end; record is
    // left untouched on false.
    if (found == m_Lights.end() || found->second.size() != size)
        return false;
    std::memcpy(record, found->second.data(), size);
    return true;
}

uint64_t UpdateManager::GetQueuedCommandCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Counts commands that went through the ring, including those already run; commands run on the
    // caller after StopWorker are not added.
    return m_Queued;
}

void UpdateManager::GetEnvironmentAverage(float out[3]) const
{
    // Takes no lock: the flush before it is what orders this read after the worker's write.
    std::memcpy(out, m_Environment, sizeof(m_Environment));
}

void UpdateManager::Solve()
{
    // Not counted in m_FramesInFlight, so the frame limit neither refuses it nor includes it.
    Enqueue([this] { RunSolve(); });
}

bool UpdateManager::FrameUpdate()
{
    // The place is claimed before the test, so two callers cannot both take the last one. With two
    // frames in flight a third call reads 2, gives its place back and returns false.
    if (m_FramesInFlight.fetch_add(1) >= kMaxFramesInFlight)
    {
        m_FramesInFlight.fetch_sub(1);
        return false;
    }
    Enqueue([this] {
        RunSolve();
        // Given back after the solve, so a running frame still counts against the limit.
        m_FramesInFlight.fetch_sub(1);
    });
    return true;
}

bool UpdateManager::IsBusy() const
{
    // Uses >= because a refused FrameUpdate lifts the count to 3 for a moment.
    return m_FramesInFlight.load() >= kMaxFramesInFlight;
}

void UpdateManager::RequestFullUpdate()
{
    // Raises only counters at 0: any other value already solves in the next frame, and a positive
    // count or -1 must not be lost. Probe sets need no mark, as RunSolve solves them all each
    // time.
    Enqueue([this] {
        for (auto& entry : m_CpuSystems)
            if (entry.second->m_PendingUpdates.load() == 0)
                entry.second->m_PendingUpdates.store(1);
    });
}

void UpdateManager::SetUpdateCounters(int32_t value)
{
    // A value of 3 gives three solves, since SolvePhase takes one off each time; a negative value
    // is not counted down and solves every frame.
    Enqueue([this, value] {
        for (auto& entry : m_CpuSystems)
            entry.second->m_PendingUpdates.store(value);
    });
}

bool UpdateManager::SetWorkerProperties(const int32_t values[5])
{
    if (values[4] <= 0)
        return false;
    // The vector gives the command its own copy; capturing values would keep only the caller's
    // pointer.
    std::vector<int32_t> copy(values, values + 5);
    Enqueue([this, copy] { std::memcpy(m_WorkerProperties, copy.data(), sizeof(m_WorkerProperties)); });
    return true;
}

bool UpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(properties.fifthValue > 0.0f))
        return false;
    Enqueue([this, properties] { m_SolverProperties = properties; });
    return true;
}

void UpdateManager::SolveSystems(std::vector<CpuSystem*>& systems)
{
    // The phase refers to the list and copies the environment. It lives on this stack, which works
    // because Execute returns only after every task has run.
    SolvePhase phase(systems, m_Environment);
    IThreadGroup* group = m_Properties.threadGroup;
    if (group != nullptr && group->GetNumThreads() > 0 && !systems.empty())
    {
        std::vector<ThreadGroupTask> tasks(size_t(group->GetNumThreads()));
        // The tasks share the one phase and differ only in thread index; the phase's counter
        // splits the systems among them.
        for (size_t i = 0; i < tasks.size(); ++i)
            tasks[i] = ThreadGroupTask{&phase, nullptr, uint32_t(i)};
        group->Execute(tasks.data(), "Enlighten Solvers");
    }
    // Does all the solving when there is no group. After a group has run, it picks up systems left
    // over and otherwise ends at once.
    while (phase.ProcessNext(0))
    {
    }
    // Commits stay on the worker, in GUID order.
    for (CpuSystem* system : systems)
        system->CommitOutputs();
}

void UpdateManager::RunSolve()
{
    std::vector<CpuSystem*> systems;
    std::vector<BaseProbeSet*> probeSets;
    {
        // The lock covers only the copying of pointers, so queries are not held up by a solve. The
        // pointers stay valid because removals are commands too and cannot run during this one.
        std::lock_guard<std::mutex> lock(m_StateLock);
        // Non-zero rather than positive, so that -1 counts as due. The map's order puts the list
        // in GUID order, which the commits keep.
        for (auto& entry : m_CpuSystems)
            if (entry.second->m_SolutionSpace != nullptr && entry.second->m_PendingUpdates.load() != 0)
                systems.push_back(entry.second);
        for (auto& entry : m_ProbeSets)
            probeSets.push_back(entry.second);
    }
    SolveSystems(systems);
    for (BaseProbeSet* probeSet : probeSets)
        probeSet->Solve(m_Environment);
    // m_SolveCount is guarded by m_Lock, which is why a command has to be started without that
    // lock held.
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_SolveCount;
}

uint64_t UpdateManager::GetSolveCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SolveCount;
}
} // namespace Enlighten
