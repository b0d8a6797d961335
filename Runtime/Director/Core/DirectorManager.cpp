/*
 * Drives playable graphs from the player loop. Requests to play, stop or destroy a graph are
 * queued as commands; PrepareGraphs runs them in order and, if needed, has Rebuild sort the
 * playing graphs and their output callbacks into phases. SampleTime and FixedSampleTime record the
 * clocks first, then ExecutePhase runs waiting commands, prepares the graphs of its phase and
 * calls the callbacks. Phases 0 and 1 use the fixed-step record, the later ones the frame record.
 * The manager owns the graphs in its playing and stopped lists.
 */
#include "Runtime/Director/Core/DirectorManager.h"
#include <cmath>
#include "Modules/Audio/Public/IAudio.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
DirectorManager* s_Manager = nullptr;

// Bounds one PrepareGraphs call, so behaviours that keep queueing commands can't hold up the frame
// forever.
const int kMaxCommandPasses = 10;
const int kPlayableHandlePrefill = 128;

// The link must stay the first word, because the record is pushed and popped as an AtomicNode. It
// carries a node and version instead of a graph pointer, so a command whose graph has been
// destroyed meanwhile resolves to null.
struct GraphCommand
{
    AtomicNode* link;
    void* unusedPayload[3];
    DirectorHandleNode* node;
    int32_t version;
    int32_t command;
};

// The time manager and the audio module's clock (slots 4 to 6); zeros where either is missing.
class EngineDirectorClock : public DirectorClock
{
public:
    float GetTimeScale() override { return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetTimeScale() : 1.0f; }
    float GetDeltaTime() override { return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetDeltaTime() : 0.0f; }
    float GetUnscaledDeltaTime() override
    {
        return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetUnscaledDeltaTime() : 0.0f;
    }
    float GetFixedDeltaTime() override
    {
        return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFixedTimestep() : 0.0f;
    }
    bool HasAudio() override { return GetIAudio() != nullptr; }
    // Like the next two, dereferences the module directly, so HasAudio must have returned true
    // first, as UpdateDspClock checks.
    uint64_t GetDSPClock() override { return GetIAudio()->GetDSPClock(); }
    uint32_t GetSampleRate() override { return static_cast<uint32_t>(GetIAudio()->GetOutputSampleRate()); }
    uint32_t GetDSPBufferSize() override { return static_cast<uint32_t>(GetIAudio()->GetDSPBufferSize()); }
};
EngineDirectorClock s_EngineClock;

// Adds a fractional sample count to a position split into whole samples and a remainder, so small
// fractions add up over the frames. With 0.75 held, adding 800.5 moves the position by 800, makes
// the fraction 1.25, then carries one: 801 samples and 0.25 left. A fraction of exactly 1.0 waits
// for the next call. The count must not be negative, as the whole part is cast to unsigned.
void AddSamples(uint64_t& position, double& fraction, double samples)
{
    const double whole = std::floor(samples);
    position += static_cast<uint64_t>(whole);
    fraction += samples - whole;
    if (fraction > 1.0)
    {
        position += 1;
        fraction -= 1.0;
    }
}

void StepSampleTime()
{
    GetDirectorManager().SampleTime();
}
void StepFixedSampleTime()
{
    GetDirectorManager().FixedSampleTime();
}
void StepFixedUpdate()
{
    GetDirectorManager().ExecutePhase(0);
}
void StepFixedUpdatePostPhysics()
{
    GetDirectorManager().ExecutePhase(1);
}
void StepUpdate()
{
    GetDirectorManager().ExecutePhase(2);
}
void StepAnimationBegin()
{
    GetDirectorManager().ExecutePhase(3);
}
void StepAnimationEnd()
{
    GetDirectorManager().ExecutePhase(4);
}
void StepDeferredEvaluate()
{
    GetDirectorManager().DeferredEvaluate();
}
void StepLateUpdate()
{
    GetDirectorManager().LateUpdate();
}
void StepRenderImage()
{
    GetDirectorManager().RenderImage();
}

// Queued commands still run (a queued destroy frees its graph) before the managed classes go.
void OnManagedWorldEnding()
{
    // Asks for the pointer so that a cleanup event doesn't create a manager just to empty it.
    if (DirectorManager* manager = GetDirectorManagerPtr())
    {
        manager->PrepareGraphs();
        manager->ResetScriptCallbackCache();
    }
}

void OnTimeReset()
{
    if (DirectorManager* manager = GetDirectorManagerPtr())
        manager->ResetTime();
}

// Registers a callback at most once, so one event can't run it twice.
void Subscribe(CallbackArray<>& array, CallbackArray<>::Callback callback)
{
    if (!array.IsRegistered(callback))
        array.Register(callback);
}

void Unsubscribe(CallbackArray<>& array, CallbackArray<>::Callback callback)
{
    if (array.IsRegistered(callback))
        array.Unregister(callback);
}
} // namespace

// Zero means "not read yet" to UpdateDspClock, which then fetches the rate and buffer size again
// and restarts the smoothed position at the next reading. The game-time fields are left alone.
void DirectorTimeRecord::ResetDsp()
{
    dspDeltaTime = 0.0f;
    smoothedDspPosition = 0;
    smoothedFraction = 0.0;
    drift = 0.0;
    predictedDspPosition = 0;
    predictedFraction = 0.0;
    sampleRate = 0;
    dspBufferSize = 0;
    lastDspReading = 0;
}

DirectorManager& GetDirectorManager()
{
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(DirectorManager, kMemDirector)();
    return *s_Manager;
}

DirectorManager* GetDirectorManagerPtr()
{
    return s_Manager;
}

// The pointer is cleared only after the delete, so code that runs while the graphs are torn down
// still finds this manager instead of creating a second one.
void DestroyDirectorManager()
{
    if (s_Manager == nullptr)
        return;
    VZ_DELETE(s_Manager, kMemDirector);
    s_Manager = nullptr;
}

// Chooses what a graph is prepared with. Only the DSP mode gets the smoothed position, which
// belongs with its delta; the others get the predicted one. An unlisted mode gets a delta of 0.
// The value is the sample rate in every mode, and 0 after a DSP reset.
void GetDirectorClockValues(const DirectorTimeRecord& record, int32_t mode, double& delta, uint64_t& position,
                            int32_t& value)
{
    value = static_cast<int32_t>(record.sampleRate);
    position = record.predictedDspPosition;
    switch (mode)
    {
        case kGraphUpdateDSPClock:
            delta = record.dspDeltaTime;
            position = record.smoothedDspPosition;
            break;
        case kGraphUpdateGameTime:
            delta = record.deltaTime;
            break;
        case kGraphUpdateUnscaledGameTime:
            delta = record.unscaledDeltaTime;
            break;
        default:
            delta = 0.0;
            break;
    }
}

DirectorManager::DirectorManager() : m_Clock(&s_EngineClock)
{
    m_ConnectionsPool.SetPreWarmFactor(1.0f);
    m_DeferredEvaluations.reserve(10);
    m_NotificationFlushes.reserve(10);
    m_PlayableHandles.Fill(kPlayableHandlePrefill);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    Subscribe(callbacks.beforeEngineCleanup, &OnManagedWorldEnding);
    Subscribe(callbacks.engineCleanupObjectsDestroyed, &OnManagedWorldEnding);
    Subscribe(callbacks.beforeDomainUnload, &OnManagedWorldEnding);
    Subscribe(callbacks.afterTimeReset, &OnTimeReset);
}

DirectorManager::~DirectorManager()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    Unsubscribe(callbacks.beforeEngineCleanup, &OnManagedWorldEnding);
    Unsubscribe(callbacks.engineCleanupObjectsDestroyed, &OnManagedWorldEnding);
    Unsubscribe(callbacks.beforeDomainUnload, &OnManagedWorldEnding);
    Unsubscribe(callbacks.afterTimeReset, &OnTimeReset);
    // Graphs still alive at shutdown go with their contents; their nodes return records to the
    // pools, which are freed last.
    for (DirectorList<PlayableGraph>* list : {&m_Playing, &m_Stopped})
        while (PlayableGraph* graph = list->First())
        {
            // Taken out of the list before it is destroyed, so First moves on and never returns a
            // deleted graph.
            list->Remove(graph);
            graph->DestroyContents();
            VZ_DELETE(graph, kMemDirector);
        }
    // Commands still queued are freed without being run.
    while (AtomicNode* node = m_Commands.Pop())
        VZ_FREE(kMemTempJobAlloc, node);
}

// Hands the graph over to the manager, which deletes it on a destroy command or in its own
// destructor. In the stopped list it is out of Rebuild's sight until a play command moves it.
void DirectorManager::AdoptStoppedGraph(PlayableGraph* graph)
{
    m_Stopped.PushBack(graph);
}

int16_t DirectorManager::LookupScriptCallbackKey(ScriptingClassPtr klass)
{
    return m_CallbackCache.Lookup(klass, GetPlayableBehaviourClass());
}

// Looked up on first use and kept; after a null result the next call looks again.
ScriptingClassPtr DirectorManager::GetPlayableBehaviourClass()
{
    if (m_PlayableBehaviourClass == nullptr)
        m_PlayableBehaviourClass = scripting_class_from_full_name("VuruzEngine.Playables.PlayableBehaviour");
    return m_PlayableBehaviourClass;
}

ScriptingClassPtr DirectorManager::GetManagedPlayableClass()
{
    if (m_PlayableClass == nullptr)
        m_PlayableClass = scripting_class_from_full_name("VuruzEngine.Playables.Playable");
    return m_PlayableClass;
}

ScriptingClassPtr DirectorManager::GetManagedPlayableOutputClass()
{
    if (m_PlayableOutputClass == nullptr)
        m_PlayableOutputClass = scripting_class_from_full_name("VuruzEngine.Playables.PlayableOutput");
    return m_PlayableOutputClass;
}

// Only records the request; PrepareGraphs carries it out and frees the record. A queued play
// therefore has no effect on the graph before the next step that calls PrepareGraphs.
void DirectorManager::QueueGraphCommand(DirectorHandleNode* node, int32_t version, int32_t command)
{
    GraphCommand* record =
        static_cast<GraphCommand*>(VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(GraphCommand), alignof(GraphCommand)));
    record->link = nullptr;
    record->node = node;
    record->version = version;
    record->command = command;
    m_Commands.Push(reinterpret_cast<AtomicNode*>(record));
}

// Keeps two estimates of the audio clock, whose reading may stay the same over several frames.
// Both advance by the sample rate times the unscaled frame time: 48000 × 0.02 s gives 960 samples.
// The predicted position jumps to the reading when it is too far off, while the smoothed one is
// steered towards it in small steps and supplies the delta for graphs on the DSP clock.
void DirectorManager::UpdateDspClock()
{
    DirectorTimeRecord& r = m_FrameRecord;
    // Without audio the DSP fields are cleared, so audio that comes back later starts afresh with
    // its rate and buffer size read again.
    if (m_Clock == nullptr || !m_Clock->HasAudio())
    {
        r.ResetDsp();
        return;
    }
    if (r.sampleRate == 0)
        r.sampleRate = m_Clock->GetSampleRate();
    if (r.dspBufferSize == 0)
        r.dspBufferSize = m_Clock->GetDSPBufferSize();
    const uint64_t now = m_Clock->GetDSPClock();
    // Makes the first reading count as unchanged, so no drift is measured from it.
    if (r.lastDspReading == 0)
        r.lastDspReading = now;

    double advance = static_cast<double>(r.sampleRate) * static_cast<double>(r.unscaledDeltaTime);
    AddSamples(r.predictedDspPosition, r.predictedFraction, advance);
    const double predictedGap = static_cast<double>(r.predictedDspPosition) - static_cast<double>(now);
    // More than two buffers apart in either direction counts as lost: with a buffer of 1024
    // samples, a gap of 2049 jumps to the reading and 2048 doesn't.
    if (std::fabs(predictedGap) > 2.0 * static_cast<double>(r.dspBufferSize))
    {
        r.predictedDspPosition = now;
        r.predictedFraction = 0.0;
    }
    // Zero means not started. Beginning at the reading with no advance and no drift gives a step
    // of 0 for this frame, instead of a delta that covers the whole clock so far.
    if (r.smoothedDspPosition == 0)
    {
        r.smoothedDspPosition = now;
        r.smoothedFraction = 0.0;
        r.drift = 0.0;
        advance = 0.0;
    }
    // Drift is measured only when the reading has moved. Against a stale reading the smoothed
    // position would seem to run ahead, although only the reading had stood still.
    if (now != r.lastDspReading)
    {
        // Subtracts the low 32 bits and reads the result as signed, which gives the right distance
        // while the two are less than 2^31 samples apart. A reading of 1000 against a smoothed
        // 1200 gives -200.
        const int32_t gap = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(r.smoothedDspPosition));
        // Averages half old, half new, so one odd reading has limited effect: a steady gap of 800
        // gives 400, 600, then 700.
        r.drift = r.drift * 0.5 + static_cast<double>(gap) * 0.5;
    }
    // Drift of up to half a buffer is tolerated. Beyond that it is worked off at half its size per
    // second: with a buffer of 1024, a drift of 1000 and a frame of 0.02 s, the correction is 1000
    // × 0.02 × 0.5 = 10 samples.
    const double correction = std::fabs(r.drift) > 0.5 * static_cast<double>(r.dspBufferSize)
                                  ? r.drift * static_cast<double>(r.unscaledDeltaTime) * 0.5
                                  : 0.0;
    double step = advance + correction;
    // A strong negative correction may hold the clock still but never turn it back. The negated
    // test also turns a NaN into 0.
    if (!(step > 0.0))
        step = 0.0;
    AddSamples(r.smoothedDspPosition, r.smoothedFraction, step);
    // Derived from the corrected step, so the delta agrees with how far the smoothed position
    // moved.
    r.dspDeltaTime = r.sampleRate != 0 ? static_cast<float>(step / static_cast<double>(r.sampleRate)) : 0.0f;
    r.lastDspReading = now;
}

void DirectorManager::SampleTime()
{
    m_ConnectionsPool.PreWarm();
    if (m_Clock != nullptr)
    {
        m_FrameRecord.timeScale = m_Clock->GetTimeScale();
        m_FrameRecord.deltaTime = m_Clock->GetDeltaTime();
        m_FrameRecord.unscaledDeltaTime = m_Clock->GetUnscaledDeltaTime();
    }
    // Needs the unscaled delta sampled just above, so it can't move ahead of the clock reads.
    UpdateDspClock();
    // The first frame after a time reset reports no elapsed time. Clearing has to follow the
    // sampling, which would otherwise overwrite the zeros.
    if (m_TimeReset != 0)
    {
        m_FrameRecord.deltaTime = 0.0f;
        m_FrameRecord.unscaledDeltaTime = 0.0f;
        m_TimeReset = 0;
    }
    // Phases 0 and 1 are left out because FixedSampleTime advances their graphs with the fixed
    // step.
    for (int32_t p = 2; p < kDirectorPhaseCount; ++p)
    {
        for (GraphEntry& entry : m_Phases[p].jobs)
            entry.graph->IncrementFrameId();
        for (GraphEntry& entry : m_Phases[p].main)
            entry.graph->IncrementFrameId();
    }
}

void DirectorManager::FixedSampleTime()
{
    if (m_Clock != nullptr)
    {
        m_FixedRecord.timeScale = m_Clock->GetTimeScale();
        // The fixed timestep stands in for the frame delta, so graphs in phases 0 and 1 move by
        // the same amount per step whatever the frame rate.
        m_FixedRecord.deltaTime = m_Clock->GetFixedDeltaTime();
        m_FixedRecord.unscaledDeltaTime = m_Clock->GetUnscaledDeltaTime();
    }
    for (int32_t p = 0; p < 2; ++p)
    {
        for (GraphEntry& entry : m_Phases[p].jobs)
            entry.graph->IncrementFrameId();
        for (GraphEntry& entry : m_Phases[p].main)
            entry.graph->IncrementFrameId();
    }
}

namespace
{
// The graphs of one list lie apart in memory: each is asked for a graph or two before its turn.
template <class Entry> void PrefetchAhead(const std::vector<Entry>& entries, size_t i)
{
    // While entry 0 is prepared, entry 2 gets its first request and entry 1 its second. From entry
    // 2 on, a graph has therefore had both before its turn.
    if (i + 2 < entries.size())
        entries[i + 2].graph->PrefetchForPrepare(0);
    if (i + 1 < entries.size())
        entries[i + 1].graph->PrefetchForPrepare(1);
}
} // namespace

// Prepares the one entry its index names. Only graphs that Rebuild found thread-safe come here, on
// a worker or, when there is no job queue, on the calling thread.
void DirectorManager::PrepareJob(void* userData, unsigned index)
{
    GraphEntry& entry = static_cast<GraphEntry*>(userData)[index];
    double delta = 0.0;
    uint64_t position = 0;
    int32_t value = 0;
    GetDirectorClockValues(*entry.record, entry.graph->GetUpdateMode(), delta, position, value);
    entry.graph->PrepareFrame(kPlayableEvaluationUpdate, position, value, true, delta);
}

void DirectorManager::Prepare(int32_t phase)
{
    Phase& p = m_Phases[phase];
    const DirectorTimeRecord& record = phase < 2 ? m_FixedRecord : m_FrameRecord;
    if (!p.jobs.empty())
    {
        if (JobQueueIsCreated())
        {
            JobFence fence;
            ScheduleJobForEach(fence, &PrepareJob, p.jobs.data(), static_cast<int32_t>(p.jobs.size()));
            // Waits for the workers before going on, since they read p.jobs and the time record,
            // and the graphs below are meant for this thread alone.
            SyncFence(fence);
        }
        else
            for (unsigned i = 0; i < p.jobs.size(); ++i)
            {
                PrefetchAhead(p.jobs, i);
                PrepareJob(p.jobs.data(), i);
            }
    }
    for (size_t i = 0; i < p.main.size(); ++i)
    {
        PrefetchAhead(p.main, i);
        GraphEntry& entry = p.main[i];
        double delta = 0.0;
        uint64_t position = 0;
        int32_t value = 0;
        GetDirectorClockValues(record, entry.graph->GetUpdateMode(), delta, position, value);
        entry.graph->PrepareFrame(kPlayableEvaluationUpdate, position, value, false, delta);
    }
    // Source changes are applied here, on the calling thread after all graphs of the phase are
    // prepared, so no output changes while a worker is using its graph. When none is pending, the
    // walk over the outputs is skipped.
    if (!PlayableOutput::AnySourceChanged())
        return;
    for (std::vector<GraphEntry>* list : {&p.jobs, &p.main})
        for (GraphEntry& entry : *list)
            for (PlayableOutput* output = entry.graph->GetOutputs().First(); output != nullptr; output = output->GetNext())
                output->ApplySourceChange();
}

// Calls each distinct callback once with all outputs that asked for it in this phase, so it can
// handle them as one batch. A callback must not bring about a Rebuild, which would clear the
// vector being walked; queueing a command is fine.
void DirectorManager::RunCallbacks(int32_t phase)
{
    for (CallbackEntry& entry : m_Phases[phase].callbacks)
        if (entry.callback != nullptr)
            entry.callback(entry.outputs.data(), static_cast<int32_t>(entry.outputs.size()), phase);
}

void DirectorManager::ExecutePhase(int32_t phase)
{
    // Commands go first, so a graph played since the last step joins this phase, and a destroyed
    // one has left the lists before Prepare walks them.
    PrepareGraphs();
    Prepare(phase);
    RunCallbacks(phase);
}

void DirectorManager::LateUpdate()
{
    ExecutePhase(5);
    // Commands queued during phase 5 run now instead of waiting for phase 6, which RenderImage may
    // skip.
    PrepareGraphs();
}

void DirectorManager::RenderImage()
{
    if (!ShouldRenderThisFrame())
        return;
    // A missing device counts as valid.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        if (!device->IsValidState())
            return;
    ExecutePhase(6);
}

// Runs one command and returns whether the phase lists have to be rebuilt.
bool DirectorManager::ApplyCommand(int32_t command, PlayableGraph& graph)
{
    switch (command)
    {
        case kDirectorCommandPlay:
            // The graph may be in either list, or already playing. PushBack overwrites the links,
            // so a graph that was still linked would corrupt its old list. Playing a graph again
            // moves it to the end.
            DirectorList<PlayableGraph>::Unlink(&graph);
            graph.PrepareFrame(kPlayableEvaluationStart, 0, 0, false, 0.0);
            // Adds to the increment made in PrepareGraphs, so the start evaluation and the first
            // update don't share a frame id when the graph is played between SampleTime and its
            // phase.
            graph.IncrementFrameId();
            m_Playing.PushBack(&graph);
            return true;
        case kDirectorCommandStop:
            DirectorList<PlayableGraph>::Unlink(&graph);
            graph.PrepareFrame(kPlayableEvaluationStop, 0, 0, false, 0.0);
            // Delivers what the stop evaluation pushed, while the graph is still at hand.
            graph.FlushNotifications();
            m_Stopped.PushBack(&graph);
            return true;
        case kDirectorCommandDestroy:
            // The order matters: unlinked first so that no list walk meets a dying graph, then the
            // last evaluation and its notifications while the contents still exist, then the
            // contents, and the graph itself last.
            DirectorList<PlayableGraph>::Unlink(&graph);
            graph.PrepareFrame(kPlayableEvaluationDestroy, 0, 0, false, 0.0);
            graph.FlushNotifications();
            graph.DestroyContents();
            VZ_DELETE(&graph, kMemDirector);
            // The phase lists still hold the deleted graph's pointer until Rebuild, so this must
            // report a change.
            return true;
        case kDirectorCommandRecheckThreadSafety:
        {
            const bool before = graph.IsThreadSafe();
            graph.CheckThreadSafety();
            // Only a changed answer moves the graph between the job and main lists; otherwise the
            // lists stand.
            return before != graph.IsThreadSafe();
        }
        case kDirectorCommandNotThreadSafe:
            graph.SetFlag(kGraphThreadSafe, false);
            return true;
        case kDirectorCommandProcessPendingDestroys:
            graph.ProcessPendingDestroys();
            return false;
        default:
            return false;
    }
}

void DirectorManager::PrepareGraphs()
{
    // A behaviour run by a command may call back into here. Returning leaves its commands queued
    // for a later pass and keeps the running pass from being nested.
    if (m_InPrepareGraphs != 0)
        return;
    m_InPrepareGraphs = 1;
    bool listsChanged = false;
    // Commands that behaviours queue while commands run are taken in later passes. Whatever is
    // queued during the last pass stays on the queue for the next step: a dropped destroy would
    // leak its graph.
    for (int pass = 0; pass < kMaxCommandPasses; ++pass)
    {
        AtomicNode* newestFirst = m_Commands.PopAll();
        if (newestFirst == nullptr)
            break;
        // The stack hands over the newest command first. Relinking the chain restores queue order,
        // so a play followed by a stop leaves the graph stopped.
        AtomicNode* oldestFirst = nullptr;
        while (newestFirst != nullptr)
        {
            AtomicNode* next = newestFirst->_next;
            newestFirst->_next = oldestFirst;
            oldestFirst = newestFirst;
            newestFirst = next;
        }
        while (oldestFirst != nullptr)
        {
            GraphCommand* command = reinterpret_cast<GraphCommand*>(oldestFirst);
            // The link lies inside the record, so it must be read before the record is freed
            // below.
            oldestFirst = oldestFirst->_next;
            // Checked per command, not per pass: when a graph is queued for destruction twice, the
            // first command makes the handle stale and the second does nothing but free its
            // record.
            HPlayableGraph handle;
            handle.node = command->node;
            handle.version = command->version;
            if (PlayableGraph* graph = handle.Get())
            {
                graph->IncrementFrameId();
                // ApplyCommand stands left of the or, so it still runs when an earlier command has
                // already marked the lists as changed.
                listsChanged = ApplyCommand(command->command, *graph) || listsChanged;
            }
            VZ_FREE(kMemTempJobAlloc, command);
        }
    }
    // Done once after all passes, so many commands cost a single rebuild.
    if (listsChanged)
        Rebuild();
    m_InPrepareGraphs = 0;
}

// Builds the phase lists anew from the playing graphs, in the order they were started. Entries
// hold bare pointers, so the lists are valid only until a graph in them is destroyed.
void DirectorManager::Rebuild()
{
    for (Phase& p : m_Phases)
    {
        p.jobs.clear();
        p.main.clear();
        p.callbacks.clear();
    }
    std::vector<PlayableEvaluationRequest> requests;
    for (PlayableGraph* graph = m_Playing.First(); graph != nullptr; graph = graph->GetNext())
    {
        const int32_t phase = graph->GetPhase();
        // A graph with a phase out of range stays in the playing list, but no phase prepares it
        // and its outputs' callbacks aren't collected.
        if (phase < 0 || phase >= kDirectorPhaseCount)
            continue;
        GraphEntry entry{phase < 2 ? &m_FixedRecord : &m_FrameRecord, graph};
        (graph->IsThreadSafe() ? m_Phases[phase].jobs : m_Phases[phase].main).push_back(entry);
        for (PlayableOutput* output = graph->GetOutputs().First(); output != nullptr; output = output->GetNext())
        {
            // Emptied for each output, so requests of the previous one aren't credited to it.
            requests.clear();
            output->GetEvaluationCallbacks(requests);
            for (const PlayableEvaluationRequest& request : requests)
            {
                // The request's phase is its own and may differ from the graph's: a graph prepared
                // in phase 2 can have its outputs processed in phase 4.
                if (request.phase < 0 || request.phase >= kDirectorPhaseCount)
                    continue;
                std::vector<CallbackEntry>& callbacks = m_Phases[request.phase].callbacks;
                CallbackEntry* found = nullptr;
                for (CallbackEntry& c : callbacks)
                    if (c.callback == request.callback)
                        found = &c;
                if (found == nullptr)
                {
                    callbacks.push_back(CallbackEntry{request.callback, {}});
                    // Taken after the push_back, which may move the entries and leave an earlier
                    // pointer dangling.
                    found = &callbacks.back();
                }
                found->outputs.push_back(output);
            }
        }
    }
}

void DirectorManager::DeferredEvaluate()
{
    std::vector<HPlayableGraph> evaluations;
    // The list is swapped out first, so a request made while these graphs are evaluated goes into
    // the fresh list and waits for the next step instead of changing the one being walked.
    evaluations.swap(m_DeferredEvaluations);
    m_DeferredEvaluations.reserve(10);
    for (const HPlayableGraph& handle : evaluations)
        if (PlayableGraph* graph = handle.Get())
            if (graph->HasFlag(kGraphDeferredEvaluation))
            {
                double delta = 0.0;
                uint64_t position = 0;
                int32_t value = 0;
                GetDirectorClockValues(m_FrameRecord, graph->GetUpdateMode(), delta, position, value);
                graph->Evaluate(position, value, 0.0);
            }
    // Runs commands queued by the evaluations before the flush, so a graph destroyed by one is
    // skipped below through its stale handle.
    PrepareGraphs();
    // Receivers may push again while they are called, which asks for a flush at the next step.
    std::vector<HPlayableGraph> flushes;
    flushes.swap(m_NotificationFlushes);
    m_NotificationFlushes.reserve(10);
    for (const HPlayableGraph& handle : flushes)
        if (PlayableGraph* graph = handle.Get())
            graph->FlushNotifications();
    // Commands queued by the receivers take effect in this same step.
    PrepareGraphs();
}

// Only a flag is set for the game-time deltas, because the next SampleTime would overwrite zeros
// written here. The DSP fields can be cleared at once.
void DirectorManager::ResetTime()
{
    m_TimeReset = 1;
    m_FrameRecord.ResetDsp();
    m_FixedRecord.ResetDsp();
}

void DirectorManager::OnPlayerPause(bool paused)
{
    m_Paused = paused ? 1 : 0;
    for (PlayableGraph* graph = m_Playing.First(); graph != nullptr; graph = graph->GetNext())
        for (Playable* node = graph->GetPlayables().First(); node != nullptr; node = node->GetNext())
            node->OnPlayerPause(paused);
    // On resume the DSP estimates start again from the next reading, so a gap that opened between
    // the clocks during the pause isn't taken for drift.
    if (!paused)
    {
        m_FrameRecord.ResetDsp();
        m_FixedRecord.ResetDsp();
    }
}

namespace
{
struct DirectorStep
{
    int32_t system;
    PlayerLoopStepFunction step;
};
// Pairs each player loop slot with its step. Installing and removing both walk this table, so a
// new entry is covered by both.
const DirectorStep kDirectorSteps[] = {
    {kPlayerLoopSystem_EarlyUpdate_DirectorSampleTime, &StepSampleTime},
    {kPlayerLoopSystem_FixedUpdate_DirectorFixedSampleTime, &StepFixedSampleTime},
    {kPlayerLoopSystem_FixedUpdate_DirectorFixedUpdate, &StepFixedUpdate},
    {kPlayerLoopSystem_FixedUpdate_DirectorFixedUpdatePostPhysics, &StepFixedUpdatePostPhysics},
    {kPlayerLoopSystem_Update_DirectorUpdate, &StepUpdate},
    {kPlayerLoopSystem_PreLateUpdate_DirectorUpdateAnimationBegin, &StepAnimationBegin},
    {kPlayerLoopSystem_PreLateUpdate_DirectorUpdateAnimationEnd, &StepAnimationEnd},
    {kPlayerLoopSystem_PreLateUpdate_DirectorDeferredEvaluate, &StepDeferredEvaluate},
    {kPlayerLoopSystem_PostLateUpdate_DirectorLateUpdate, &StepLateUpdate},
    {kPlayerLoopSystem_PostLateUpdate_DirectorRenderImage, &StepRenderImage},
};
} // namespace

// Overwrites whatever the slots hold.
void DirectorManager::InstallPlayerLoopSteps()
{
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    for (const DirectorStep& entry : kDirectorSteps)
        slots[entry.system] = entry.step;
}

void DirectorManager::RemovePlayerLoopSteps()
{
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    // Clears a slot only if it still holds this manager's step, so a function that other code has
    // put there since stays in place.
    for (const DirectorStep& entry : kDirectorSteps)
        if (slots[entry.system] == entry.step)
            slots[entry.system] = nullptr;
}
