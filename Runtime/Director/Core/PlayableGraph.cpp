/*
 * Runs a playable graph: it owns the nodes, walks them from each output once per frame id, and
 * carries out destruction in two steps. PrepareFrame starts a Walk at every output's source; Walk
 * passes state, speed, weight and delay down through one shared context, and Visit advances and
 * notifies each node. Evaluate does a whole frame at once, from the walk through the outputs'
 * callbacks to the pending destroys. Changes to playing, thread safety and lifetime are queued as
 * commands to the director manager under the graph's handle. Nodes marked destroyed stay in memory
 * until ProcessPendingDestroys runs.
 */
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Runtime/Director/Core/ScriptPlayableCallbacks.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char kRecursionError[] = "A PlayableGraph is being directly or indirectly evaluated recursively.";

// A frame's update where the node's state is the one it last saw and was told of has nothing to
// notify: most nodes, most frames.
inline void NotifyPlayStateChange(Playable& node, const PlayableFrameContext& context)
{
    // The last seen and notified states start at -1, which no play state equals, so a node's first
    // update always notifies. Evaluation types other than update skip the shortcut.
    const int32_t state = context.effectiveState;
    if (context.evaluationType == kPlayableEvaluationUpdate && state == node.GetLastSeenState() &&
        state == node.GetLastNotifiedState())
        return;
    NotifyPlayState(node, context);
}
} // namespace

// A delay of the node's own, or a delayed parent, wins over everything else. Otherwise a paused
// parent pauses the node even if its own state is playing, and under a playing parent the node's
// own state decides.
int32_t ComputeEffectivePlayState(int32_t parentState, const Playable& node)
{
    const bool delayed = node.GetDelay() > 0.0;
    switch (parentState)
    {
        case kPlayablePaused:
            return delayed ? kPlayableDelayed : kPlayablePaused;
        case kPlayablePlaying:
            if (delayed)
                return kPlayableDelayed;
            return node.GetPlayState() != kPlayablePaused ? kPlayablePlaying : kPlayablePaused;
        default:
            return kPlayableDelayed;
    }
}

PlayableGraph* PlayableGraph::Create(const char* name)
{
    // A null name becomes an empty string. The new graph is handed to the manager as a stopped
    // one, so nothing plays until Play is called.
    PlayableGraph* graph = VZ_NEW(PlayableGraph, kMemDirector)(name != nullptr ? name : "");
    GetDirectorManager().AdoptStoppedGraph(graph);
    return graph;
}

void PlayableGraph::Destroy(HPlayableGraph handle)
{
    PlayableGraph* graph = handle.Get();
    if (graph == nullptr)
        return;
    // The resolver's GC handle is released now rather than when the queued command runs; zeroing
    // it keeps the destructor from freeing it a second time.
    if (graph->m_Resolver != 0)
    {
        scripting_gchandle_free(graph->m_Resolver);
        graph->m_Resolver = 0;
    }
    // The caller's handle goes stale at once; the node keeps pointing at the graph under its new
    // version until the destroy command has run.
    DirectorHandleNode* node = handle.node;
    InvalidateHandleNode(node);
    node->target = graph;
    graph->QueueCommand(kDirectorCommandDestroy);
}

PlayableGraph::PlayableGraph(const char* name) : m_Name(name)
{
}

PlayableGraph::~PlayableGraph()
{
    if (m_Resolver != 0)
        scripting_gchandle_free(m_Resolver);
    DirectorList<PlayableGraph>::Unlink(this);
    if (m_HandleNode != nullptr)
        GetDirectorManager().GetGraphHandlePool().Release(m_HandleNode);
}

HPlayableGraph PlayableGraph::GetHandle()
{
    // The handle node is taken from the pool on first use and kept until the destructor returns
    // it, so later calls give the same node with its current version.
    if (m_HandleNode == nullptr)
    {
        m_HandleNode = GetDirectorManager().GetGraphHandlePool().Take();
        m_HandleNode->target = this;
    }
    HPlayableGraph handle;
    handle.node = m_HandleNode;
    handle.version = m_HandleNode->version;
    return handle;
}

void PlayableGraph::QueueCommand(int32_t command)
{
    // The command carries the version as of now, so it can be told apart from one meant for an
    // earlier or later holder of the same handle node.
    const HPlayableGraph handle = GetHandle();
    GetDirectorManager().QueueGraphCommand(handle.node, handle.version, command);
}

void PlayableGraph::Play()
{
    if (IsPlaying())
        return;
    // Only ever clears the flag: one node that cannot prepare off the main thread is enough.
    // Setting it again is left to CheckThreadSafety.
    if (IsThreadSafe())
        for (Playable* node = m_Playables.First(); node != nullptr; node = node->GetNext())
            if (!node->CanPrepareOffMainThread())
            {
                SetFlag(kGraphThreadSafe, false);
                break;
            }
    // A manual graph gets no play command, yet its playing flag is still set below.
    if (m_UpdateMode != kGraphUpdateManual)
        QueueCommand(kDirectorCommandPlay);
    SetFlag(kGraphPlaying, true);
}

void PlayableGraph::Stop()
{
    if (!IsPlaying())
        return;
    QueueCommand(kDirectorCommandStop);
    SetFlag(kGraphPlaying, false);
}

void PlayableGraph::SetUpdateMode(int32_t mode)
{
    if (mode == kGraphUpdateManual)
        QueueCommand(kDirectorCommandStop);
    m_UpdateMode = mode;
}

void PlayableGraph::SetPhase(int32_t phase)
{
    // The phase is fixed while the graph plays; a call made then is dropped without a message.
    if (IsPlaying())
        return;
    m_Phase = phase;
}

void PlayableGraph::AddPlayable(Playable* node)
{
    m_Playables.PushBack(node);
    // Kept in step with the list by ProcessPendingDestroys, which lowers it for each node it
    // removes.
    ++m_PlayableCount;
    MarkTopologyChanged();
    node->SetGraph(this);
}

void* PlayableGraph::AllocatePlayableMemory(size_t size, size_t alignment)
{
    // The arena serves alignments up to its own node alignment. Stricter requests, and those the
    // arena cannot meet, go to the heap, still aligned to at least a node's line.
    // ProcessPendingDestroys tells the two apart when it frees the block.
    const size_t line = PlayableGraphArena::kNodeAlignment;
    if (alignment <= line)
        if (void* memory = m_Arena.AllocateNode(size))
            return memory;
    return VZ_MALLOC_ALIGNED(kMemDirector, size, alignment > line ? alignment : line);
}

void PlayableGraph::AddOutput(PlayableOutput* output)
{
    m_Outputs.PushBack(output);
}

void PlayableGraph::MarkNotThreadSafe()
{
    // Tested before the flag is cleared, so repeated calls on a playing graph queue the command
    // only once.
    if (IsPlaying() && IsThreadSafe())
        QueueCommand(kDirectorCommandNotThreadSafe);
    SetFlag(kGraphThreadSafe, false);
}

void PlayableGraph::RecheckThreadSafety()
{
    if (IsPlaying())
        QueueCommand(kDirectorCommandRecheckThreadSafety);
}

// First step of destruction: the node is cut off from its neighbours and marked, but stays
// allocated and in the graph's list. A stale handle or a second call does nothing.
void PlayableGraph::DestroyPlayable(HPlayable handle)
{
    Playable* node = handle.Get();
    if (node == nullptr || node->IsDestroyed())
        return;
    node->DisconnectAllInputs();
    node->DisconnectAllOutputs();
    node->SetFlag(kPlayableDestroyed, true);
    Playable::BumpHandleGeneration();
    // One command covers the whole batch: destroying three nodes in a row queues it for the first
    // only.
    const bool wasEmpty = m_PendingDestroys.empty();
    m_PendingDestroys.push_back(handle);
    MarkTopologyChanged();
    if (wasEmpty)
        QueueCommand(kDirectorCommandProcessPendingDestroys);
}

namespace
{
// Destroys sources before their consumer, because DestroyPlayable disconnects the inputs and the
// way down would be lost. A node reached by two paths is handled once, thanks to the destroyed
// check. A source that also feeds a node outside the subgraph is destroyed as well.
void DestroyTree(PlayableGraph& graph, Playable* node)
{
    if (node == nullptr || node->IsDestroyed())
        return;
    for (int32_t i = 0; i < node->GetInputCount(); ++i)
        DestroyTree(graph, node->GetInput(i).source);
    graph.DestroyPlayable(node->GetHandle());
}
} // namespace

void PlayableGraph::DestroySubgraph(HPlayable handle)
{
    Playable* node = handle.Get();
    if (node == nullptr || node->IsDestroyed())
        return;
    // Detaches the top node from its consumers before the recursion starts, so they no longer
    // reach a tree that is being taken apart.
    node->DisconnectAllOutputs();
    DestroyTree(*this, node);
}

void PlayableGraph::PrefetchForPrepare(int32_t stage)
{
    // The stages must run in order: the later one reads the output list and arena from the memory
    // that stage 0 only asks for.
    if (stage == 0)
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_Arena);
        return;
    }
    // The first output lives on the heap, and a prepare starts from it: its list link sits in this
    // record's first line, asked for a graph earlier.
    if (const PlayableOutput* output = m_Outputs.First())
        output->PrefetchForPrepare();
    // A walk reads nodes all over the arena's first chunks; a few kilobytes take the most of it
    // without crowding out what the graph before it still uses.
    m_Arena.Prefetch(4 * 1024);
}

// Expects the caller to have settled the frame id, which is not advanced here; a second call with
// the same id would find the nodes already visited.
void PlayableGraph::PrepareFrame(int32_t evaluationType, uint64_t clockPosition, int32_t clockValue, bool inJob,
                                 double delta)
{
    if (m_InPreparation != 0)
    {
        ErrorString(kRecursionError);
        return;
    }
    m_InPreparation = 1;
    PlayableFrameContext base;
    base.frameId = m_FrameId;
    base.delta = delta;
    base.clockPosition = clockPosition;
    base.clockValue = clockValue;
    base.evaluationType = evaluationType;
    base.inJob = inJob ? 1 : 0;
    m_LastDelta = delta;
    if (m_Outputs.IsEmpty())
        WarningString("PlayableGraph being evaluated with no outputs. Playables will not be updated");
    int32_t index = 0;
    for (PlayableOutput* output = m_Outputs.First(); output != nullptr; output = output->GetNext(), ++index)
    {
        output->OnPrepareFrame(base);
        // An output without a source has still had its OnPrepareFrame call; only the walk is left
        // out.
        Playable* source = output->ResolveSourcePlayable();
        if (source == nullptr)
            continue;
        // Each output starts from a fresh copy, so speeds and weights left by one walk do not leak
        // into the next. The frame id is shared, so a node under two outputs is visited by the
        // first one only.
        WalkState state{base, true};
        state.context.output = output;
        // The output's index goes in as the port, which lets a pass-through root pick the input
        // that belongs to this output.
        const bool changed = Walk(state, *source, nullptr, index, base.delta, 1.0f);
        // In a job the walk broke off at a node that needs the main thread. Clearing the flag,
        // with a command if the graph is playing, records that for the graph.
        if (!state.threadSafe && inJob)
            MarkNotThreadSafe();
        if (changed)
            output->SetSourceChanged();
    }
    m_InPreparation = 0;
}

// Once per node and frame: inlined into the walk, which calls it for every node it reaches.
__attribute__((always_inline)) inline bool PlayableGraph::Visit(WalkState& state, Playable& node, bool isRoot,
                                                                double& delta)
{
    PlayableFrameContext& context = state.context;
    // The stamp keeps a node with several consumers from advancing its clock twice in a frame. New
    // nodes carry the largest 64-bit value, so frame id 0 does not look visited.
    if (node.GetLastPreparedFrameId() == context.frameId)
        return false;
    node.SetLastPreparedFrameId(context.frameId);
    context.nodeDelta = delta;

    const int32_t type = context.evaluationType;
    // Start, stop and destroy passes only notify: no delay runs down, no time moves and no frame
    // is prepared.
    if (type == kPlayableEvaluationStart || type == kPlayableEvaluationStop || type == kPlayableEvaluationDestroy)
    {
        NotifyPlayState(node, context);
        return true;
    }
    // A delay runs down only under a playing parent. What remains of the delta is written back
    // through the reference, and Walk hands it on to the inputs.
    if (context.parentState == kPlayablePlaying && node.GetDelay() > 0.0)
    {
        delta = node.ConsumeDelay(delta, context.parentSpeed);
        context.nodeDelta = delta;
        if (!(node.GetDelay() > 0.0))
            context.effectiveState = context.parentState;
    }
    if (context.parentState == kPlayableDelayed || node.GetDelay() > 0.0)
    {
        NotifyPlayStateChange(node, context);
        // A waiting node loads data once its delay is within the lead time: with a lead of 0.5, a
        // delay of 0.8 does nothing yet and 0.4 calls PrepareData. Under a delayed parent a node
        // with no delay of its own passes with a lead of 0.
        if (node.GetLeadTime() >= node.GetDelay())
            node.PrepareData(context);
    }
    else if (context.effectiveState != kPlayablePlaying)
        NotifyPlayStateChange(node, context);
    else
    {
        // The clock moves before PrepareFrame, so the node prepares for the new time. The
        // effective speed already includes the speeds above it: a delta of 0.02 at node speed 2
        // under a parent at 1.5 gives 0.06.
        node.UpdateTime(delta * context.effectiveSpeed);
        if (isRoot)
            context.rootTime = node.GetTime();
        NotifyPlayStateChange(node, context);
        node.PrepareFrame(context);
    }
    return true;
}

// Depth first, parent before inputs. The caller fills in the context for a child before the call,
// while a root, which has no parent, fills in its own here. Returns whether a visited node had its
// topology flag set, which tells PrepareFrame to mark the output's source as changed.
bool PlayableGraph::Walk(WalkState& state, Playable& node, Playable* parent, int32_t port, double delta, float weight)
{
    PlayableFrameContext& context = state.context;
    const bool isRoot = parent == nullptr;
    if (isRoot)
    {
        state.threadSafe = true;
        context.rootTime = node.GetTime();
        context.effectiveWeight = context.weight = weight;
        context.parentDelay = 0.0;
        context.parentSpeed = 1.0f;
        context.parentState = context.effectiveState;
        context.effectiveState = ComputeEffectivePlayState(context.parentState, node);
        context.effectiveSpeed = static_cast<float>(node.GetSpeed());
    }
    state.threadSafe = state.threadSafe && node.CanPrepareOffMainThread();
    // Leaves before the visit, so the node keeps its old stamp and a later walk with the same
    // frame id can still prepare it. On the main thread the walk goes on and only remembers the
    // result.
    if (!state.threadSafe && context.inJob != 0)
        return false;

    // Nodes live apart from each other: asking for every child before the node's visit lets their
    // cache misses overlap with the visit and with each other. Only a hint: the visit may still
    // change the ports.
    for (int32_t i = 0, count = node.GetInputCount(); i < count; ++i)
        if (const Playable* child = node.GetInput(i).source)
            child->PrefetchForWalk();

    bool changed = false;
    double nodeDelta = delta;
    // A node already visited this frame ends the branch, except a pass-through one: each consumer
    // may select a different input, so its inputs have to be walked for every arrival.
    if (!Visit(state, node, isRoot, nodeDelta) && !node.IsPassThrough())
        return false;
    if (node.HasFlag(kPlayableTopologyChanged))
    {
        changed = true;
        node.SetFlag(kPlayableTopologyChanged, false);
    }

    // Saved because the loop and the recursion overwrite the shared context; without these copies
    // a second input would inherit values left by the first one's subtree.
    const int32_t s = context.effectiveState;
    const float v = context.effectiveSpeed;
    const float w = context.effectiveWeight;
    const double d = context.parentDelay + static_cast<double>(v) * node.GetDelay();
    const int32_t inputCount = node.GetInputCount();
    int32_t first = 0;
    int32_t last = inputCount;
    if (node.IsPassThrough())
    {
        // A pass-through node follows just the input matching the port it was reached by: port 2
        // of 4 walks input 2 alone. An out-of-range port falls back to input 0, and with no inputs
        // the range is empty.
        first = port < 0 || port >= inputCount ? 0 : port;
        last = first < inputCount ? first + 1 : first;
    }
    for (int32_t i = first; i < last; ++i)
    {
        const PlayableInputPort input = node.GetInput(i);
        if (input.source == nullptr)
            continue;
        Playable& child = *input.source;
        context.weight = input.weight;
        // Weights multiply down the tree: 0.5 above an input weight of 0.4 gives 0.2, while
        // context.weight keeps the plain 0.4.
        context.effectiveWeight = w * input.weight;
        context.parentDelay = d;
        context.parentState = s;
        context.parentSpeed = v;
        context.effectiveState = ComputeEffectivePlayState(s, child);
        context.effectiveSpeed = v * static_cast<float>(child.GetSpeed());
        // The call stands left of the || on purpose: the other way round, one changed input would
        // keep the remaining ones from being walked.
        changed = Walk(state, child, &node, input.sourceOutputPort, nodeDelta, input.weight) || changed;
        if (!state.threadSafe && context.inJob != 0)
            break;
    }
    return changed;
}

void PlayableGraph::Evaluate(uint64_t clockPosition, int32_t clockValue, double delta)
{
    if (m_InPreparation != 0)
    {
        ErrorString(kRecursionError);
        return;
    }
    // A new id makes every node count as unvisited, even if it was prepared earlier in the same
    // frame.
    ++m_FrameId;
    PrepareFrame(kPlayableEvaluationEvaluate, clockPosition, clockValue, false, delta);
    for (PlayableOutput* output = m_Outputs.First(); output != nullptr; output = output->GetNext())
        output->ApplySourceChange();

    // Outputs that ask for the same callback in the same phase are grouped, so it runs once with
    // all of them. Groups keep the order in which their first output appears.
    struct Filed
    {
        PlayableEvaluationCallback callback;
        std::vector<PlayableOutput*> outputs;
    };
    std::vector<Filed> phases[kDirectorPhaseCount];
    std::vector<PlayableEvaluationRequest> requests;
    for (PlayableOutput* output = m_Outputs.First(); output != nullptr; output = output->GetNext())
    {
        requests.clear();
        output->GetEvaluationCallbacks(requests);
        for (const PlayableEvaluationRequest& request : requests)
        {
            // The phase indexes the array below, so a request outside 0 to kDirectorPhaseCount - 1
            // is dropped.
            if (request.phase < 0 || request.phase >= kDirectorPhaseCount)
                continue;
            std::vector<Filed>& list = phases[request.phase];
            Filed* found = nullptr;
            for (Filed& f : list)
                if (f.callback == request.callback)
                    found = &f;
            if (found == nullptr)
            {
                list.push_back(Filed{request.callback, {}});
                found = &list.back();
            }
            found->outputs.push_back(output);
        }
    }
    // Runs phase by phase over all outputs, so every callback of phase 0 finishes before the first
    // of phase 1. Null callbacks were filed too and are skipped here.
    for (int32_t phase = 0; phase < kDirectorPhaseCount; ++phase)
        for (Filed& f : phases[phase])
            if (f.callback != nullptr)
                f.callback(f.outputs.data(), static_cast<int32_t>(f.outputs.size()), phase);

    if (HasFlag(kGraphNotificationsPending))
        FlushNotifications();
    SetFlag(kGraphDeferredEvaluation, false);
    // Comes after the callbacks and notifications, so nodes destroyed during them stay allocated
    // until both are done.
    ProcessPendingDestroys();
    // Moves on once more, so that a following PrepareFrame does not take the nodes stamped here as
    // already visited.
    ++m_FrameId;
}

void PlayableGraph::ProcessPendingDestroys()
{
    // Outputs let go of invalid sources first, while the nodes' memory is still there.
    for (PlayableOutput* output = m_Outputs.First(); output != nullptr; output = output->GetNext())
        output->ClearInvalidSource();
    std::vector<HPlayable> pending;
    // Swapping leaves the member empty, so a destroy requested from within Destroy starts a new
    // batch with its own command instead of changing the vector being looped over.
    pending.swap(m_PendingDestroys);
    for (const HPlayable& handle : pending)
    {
        Playable* node = handle.Get();
        if (node == nullptr)
            continue;
        node->Destroy();
        m_Playables.Remove(node);
        --m_PlayableCount;
        // A node of several bases may not start its block: the block's own start is freed.
        void* block = dynamic_cast<void*>(node);
        node->~Playable();
        // The destructor is called by hand because the memory may be the arena's; Release answers
        // false for a block from the heap fallback, which is then freed here. The block's start
        // had to be found before, while the object was still alive.
        if (!m_Arena.Release(block))
            VZ_FREE(kMemDirector, block);
    }
}

void PlayableGraph::DestroyContents()
{
    // Marking leaves nodes in the list, so stepping to the next one still works; they are unlinked
    // and freed together afterwards.
    for (Playable* node = m_Playables.First(); node != nullptr; node = node->GetNext())
        DestroyPlayable(node->GetHandle());
    ProcessPendingDestroys();
    // Takes the first output each time instead of stepping along, since destroying one invalidates
    // its link to the next.
    while (PlayableOutput* output = m_Outputs.First())
        PlayableOutput::DestroyOutput(output);
}

void PlayableGraph::CheckThreadSafety()
{
    // Assumes the best and lets any node overrule it; an empty graph therefore counts as thread
    // safe.
    SetFlag(kGraphThreadSafe, true);
    for (Playable* node = m_Playables.First(); node != nullptr; node = node->GetNext())
        if (!node->CanPrepareOffMainThread())
            SetFlag(kGraphThreadSafe, false);
}

void PlayableGraph::FlushNotifications()
{
    // Cleared first: a receiver that pushes again asks for another flush.
    SetFlag(kGraphNotificationsPending, false);
    for (PlayableOutput* output = m_Outputs.First(); output != nullptr; output = output->GetNext())
        output->FlushNotifications();
}
