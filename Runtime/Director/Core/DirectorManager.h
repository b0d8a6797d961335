#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Director/Core/DirectorList.h"
#include "Runtime/Director/Core/PlayableConnections.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Runtime/Director/Core/ScriptCallbackCache.h"

class PlayableGraph;

enum DirectorGraphCommand : int32_t
{
    kDirectorCommandPlay = 0,
    kDirectorCommandStop = 1,
    kDirectorCommandDestroy = 2,
    kDirectorCommandRecheckThreadSafety = 3,
    kDirectorCommandNotThreadSafe = 4,
    kDirectorCommandProcessPendingDestroys = 5,
};

const int kDirectorPhaseCount = 7;

struct DirectorTimeRecord
{
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float dspDeltaTime = 0.0f;
    uint64_t smoothedDspPosition = 0;
    double smoothedFraction = 0.0;
    double drift = 0.0;
    uint64_t predictedDspPosition = 0;
    double predictedFraction = 0.0;
    uint32_t sampleRate = 0;
    uint32_t dspBufferSize = 0;
    uint64_t lastDspReading = 0;

    void ResetDsp();
};

// Where the Director reads its clocks: the time manager and the audio clock by default, a test's
// clock when one is injected.
class DirectorClock
{
public:
    virtual ~DirectorClock() = default;
    virtual float GetTimeScale() = 0;
    virtual float GetDeltaTime() = 0;
    virtual float GetUnscaledDeltaTime() = 0;
    virtual float GetFixedDeltaTime() = 0;
    virtual bool HasAudio() = 0;
    virtual uint64_t GetDSPClock() = 0;
    virtual uint32_t GetSampleRate() = 0;
    virtual uint32_t GetDSPBufferSize() = 0;
};

// The one global object of the Director: graph lists, queued graph commands, clocks, the seven
// phases and the pools that nodes, outputs and graphs draw from. Main thread, except the pools and
// the command queue, which job workers use while they prepare graphs.
class DirectorManager
{
public:
    DirectorManager();
    ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    PlayableConnectionsPool& GetConnectionsPool() { return m_ConnectionsPool; }
    DirectorHandlePool& GetPlayableHandlePool() { return m_PlayableHandles; }
    DirectorHandlePool& GetGraphHandlePool() { return m_GraphHandles; }
    DirectorHandlePool& GetOutputHandlePool() { return m_OutputHandles; }
    ScriptCallbackCache& GetScriptCallbackCache() { return m_CallbackCache; }
    int16_t LookupScriptCallbackKey(ScriptingClassPtr klass);
    void ResetScriptCallbackCache() { m_CallbackCache.Reset(); }

    // Managed classes, looked up by name on first use unless a caller set them.
    ScriptingClassPtr GetPlayableBehaviourClass();
    ScriptingClassPtr GetManagedPlayableClass();
    ScriptingClassPtr GetManagedPlayableOutputClass();
    void SetPlayableBehaviourClass(ScriptingClassPtr klass) { m_PlayableBehaviourClass = klass; }

    void SetClock(DirectorClock* clock) { m_Clock = clock; }
    void QueueGraphCommand(DirectorHandleNode* node, int32_t version, int32_t command);
    void AdoptStoppedGraph(PlayableGraph* graph);
    DirectorList<PlayableGraph>& GetPlayingGraphs() { return m_Playing; }
    DirectorList<PlayableGraph>& GetStoppedGraphs() { return m_Stopped; }

    // The player-loop steps.
    void SampleTime();
    void FixedSampleTime();
    void ExecutePhase(int32_t phase);
    void DeferredEvaluate();
    void LateUpdate();
    void RenderImage();
    void PrepareGraphs();
    void OnPlayerPause(bool paused);
    // The next sample step takes a zero delta; the DSP clocks restart from the audio clock.
    void ResetTime();
    void InstallPlayerLoopSteps();
    // Unbinds the steps InstallPlayerLoopSteps bound (those another owner rebound stay).
    static void RemovePlayerLoopSteps();
    void RequestDeferredEvaluation(HPlayableGraph graph) { m_DeferredEvaluations.push_back(graph); }
    void RequestNotificationFlush(HPlayableGraph graph) { m_NotificationFlushes.push_back(graph); }

    const DirectorTimeRecord& GetFrameRecord() const { return m_FrameRecord; }
    const DirectorTimeRecord& GetFixedRecord() const { return m_FixedRecord; }
    size_t GetJobListSize(int32_t phase) const { return m_Phases[phase].jobs.size(); }
    size_t GetMainListSize(int32_t phase) const { return m_Phases[phase].main.size(); }
    size_t GetCallbackListSize(int32_t phase) const { return m_Phases[phase].callbacks.size(); }

private:
    // A job reads the phase's clock record through its entry; the record stays put while the
    // main thread waits for the phase's jobs.
    struct GraphEntry
    {
        const DirectorTimeRecord* record;
        PlayableGraph* graph;
    };
    struct CallbackEntry
    {
        PlayableEvaluationCallback callback;
        std::vector<PlayableOutput*> outputs;
    };
    struct Phase
    {
        std::vector<GraphEntry> jobs;
        std::vector<GraphEntry> main;
        std::vector<CallbackEntry> callbacks;
    };

    void UpdateDspClock();
    void Prepare(int32_t phase);
    void RunCallbacks(int32_t phase);
    bool ApplyCommand(int32_t command, PlayableGraph& graph);
    void Rebuild();
    static void PrepareJob(void* userData, unsigned index);

    PlayableConnectionsPool m_ConnectionsPool;
    DirectorHandlePool m_PlayableHandles;
    DirectorHandlePool m_GraphHandles;
    DirectorHandlePool m_OutputHandles;
    AtomicStack m_Commands;
    ScriptCallbackCache m_CallbackCache;
    DirectorList<PlayableGraph> m_Playing;
    DirectorList<PlayableGraph> m_Stopped;
    std::vector<HPlayableGraph> m_DeferredEvaluations;
    std::vector<HPlayableGraph> m_NotificationFlushes;
    Phase m_Phases[kDirectorPhaseCount];
    DirectorTimeRecord m_FrameRecord;
    DirectorTimeRecord m_FixedRecord;
    DirectorClock* m_Clock = nullptr;
    ScriptingClassPtr m_PlayableBehaviourClass = nullptr;
    ScriptingClassPtr m_PlayableClass = nullptr;
    ScriptingClassPtr m_PlayableOutputClass = nullptr;
    uint8_t m_Paused = 0;
    uint8_t m_InPrepareGraphs = 0;
    uint8_t m_TimeReset = 0;
};

// Created on first use; DestroyDirectorManager frees it (shutdown and tests).
DirectorManager& GetDirectorManager();
DirectorManager* GetDirectorManagerPtr();
void DestroyDirectorManager();
// Delta, clock position and clock value that a graph in `mode` advances by.
void GetDirectorClockValues(const DirectorTimeRecord& record, int32_t mode, double& delta, uint64_t& position,
                            int32_t& value);
