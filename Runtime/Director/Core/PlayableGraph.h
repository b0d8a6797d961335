#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Director/Core/DirectorList.h"
#include "Runtime/Director/Core/PlayableGraphArena.h"
#include "Runtime/Director/Core/PlayableFrameContext.h"
#include "Runtime/Utilities/CoreString.h"

class Playable;
class PlayableOutput;

enum PlayableGraphFlags : uint8_t
{
    kGraphPlaying = 1u << 0,
    kGraphDeferredEvaluation = 1u << 1,
    kGraphThreadSafe = 1u << 2,
    kGraphTopologyChanged = 1u << 3,
    kGraphNotificationsPending = 1u << 4,
};

enum PlayableGraphUpdateMode : int32_t
{
    kGraphUpdateDSPClock = 0,
    kGraphUpdateGameTime = 1,
    kGraphUpdateUnscaledGameTime = 2,
    kGraphUpdateManual = 3,
};

// Owns nodes and outputs and prepares them once per frame. Created, played, stopped and destroyed
// on the main thread; every membership change goes through the Director's command queue. Starts a
// cache line, so that what a frame reads of it takes two.
class alignas(64) PlayableGraph
{
public:
    static PlayableGraph* Create(const char* name = "");
    static void Destroy(HPlayableGraph handle);

    explicit PlayableGraph(const char* name);
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    void Play();
    void Stop();
    void SetUpdateMode(int32_t mode);
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetPhase(int32_t phase);
    int32_t GetPhase() const { return m_Phase; }

    // Adopts a node made by its creator (label Director, or the graph's own node memory).
    void AddPlayable(Playable* node);
    // Memory for a node of this graph, next to the graph's other nodes when there is room; the
    // graph frees it when it destroys the node.
    void* AllocatePlayableMemory(size_t size, size_t alignment);
    // Each node starts a cache line, from the arena or the heap.
    template <class T, class... Args> T* NewPlayable(Args&&... args)
    {
        return new (AllocatePlayableMemory(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    PlayableGraphArena& GetArena() { return m_Arena; }
    // Cache hints ahead of PrepareFrame, for a loop over many graphs: stage 0 this record, stage 1
    // (a graph later) the first output and the first of the nodes and memory its arena holds.
    void PrefetchForPrepare(int32_t stage);
    // Links an output made by its creator (label Director) at the end of the output list.
    void AddOutput(PlayableOutput* output);
    void MarkNotThreadSafe();
    void RecheckThreadSafety();
    void DestroyPlayable(HPlayable handle);
    void DestroySubgraph(HPlayable handle);
    HPlayableGraph GetHandle();

    void PrepareFrame(int32_t evaluationType, uint64_t clockPosition, int32_t clockValue, bool inJob, double delta);
    void Evaluate(uint64_t clockPosition, int32_t clockValue, double delta);
    void ProcessPendingDestroys();
    void DestroyContents();
    void CheckThreadSafety();
    void FlushNotifications();

    void MarkTopologyChanged() { m_Flags |= kGraphTopologyChanged; }
    uint8_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint8_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsPlaying() const { return HasFlag(kGraphPlaying); }
    bool IsThreadSafe() const { return HasFlag(kGraphThreadSafe); }

    uint64_t GetFrameId() const { return m_FrameId; }
    void IncrementFrameId() { ++m_FrameId; }
    int32_t GetPlayableCount() const { return m_PlayableCount; }
    double GetLastDelta() const { return m_LastDelta; }
    const core::string& GetName() const { return m_Name; }
    DirectorList<Playable>& GetPlayables() { return m_Playables; }
    DirectorList<PlayableOutput>& GetOutputs() { return m_Outputs; }
    size_t GetPendingDestroyCount() const { return m_PendingDestroys.size(); }
    DirectorHandleNode* GetHandleNode() const { return m_HandleNode; }
    void SetHandleNode(DirectorHandleNode* node) { m_HandleNode = node; }

    // The Director's list of playing or stopped graphs.
    PlayableGraph* GetPrev() const { return m_Links.GetPrev(); }
    PlayableGraph* GetNext() const { return m_Links.GetNext(); }
    bool IsInList() const { return m_Links.IsInList(); }

private:
    struct WalkState
    {
        PlayableFrameContext context;
        bool threadSafe;
    };
    bool Walk(WalkState& state, Playable& node, Playable* parent, int32_t port, double delta, float weight);
    bool Visit(WalkState& state, Playable& node, bool isRoot, double& delta);
    void QueueCommand(int32_t command);

    // A frame's sample step and prepare read the first line and the arena's first: the frame id,
    // the output list, the update mode and the flags, then the arena's lock and first chunk.
    uint64_t m_FrameId = 0xDEADBEEFull;
    double m_LastDelta = 0.0;
    DirectorList<PlayableOutput> m_Outputs;
    int32_t m_UpdateMode = kGraphUpdateDSPClock;
    uint8_t m_Flags = kGraphThreadSafe | kGraphTopologyChanged;
    uint8_t m_InPreparation = 0;
    int32_t m_Phase = 2;
    int32_t m_PlayableCount = 0;
    DirectorHandleNode* m_HandleNode = nullptr;
    uint32_t m_Resolver = 0;
    alignas(64) PlayableGraphArena m_Arena;
    DirectorListNode<PlayableGraph> m_Links;
    friend DirectorListNode<PlayableGraph>& DirectorListLinks(PlayableGraph& graph);
    DirectorList<Playable> m_Playables;
    std::vector<HPlayable> m_PendingDestroys;
    core::string m_Name;
};

// The Director's list keeps its links in the graph's cold part.
inline DirectorListNode<PlayableGraph>& DirectorListLinks(PlayableGraph& graph)
{
    return graph.m_Links;
}

// Effective play state of a node reached from a parent in `parentState`.
int32_t ComputeEffectivePlayState(int32_t parentState, const Playable& node);
