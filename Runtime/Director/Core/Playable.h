#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Director/Core/DirectorList.h"
#include "Runtime/Director/Core/PlayableConnections.h"
#include "Runtime/Director/Core/PlayableFrameContext.h"

class IAnimatedPropertyEvaluator;
class Object;
class PlayableGraph;

enum PlayableFlags : uint32_t
{
    kPlayableDestroyed = 1u << 0,
    kPlayableTimeSet = 1u << 1,
    kPlayablePropagateSetTime = 1u << 2,
    kPlayableGraphStarted = 1u << 3,
    kPlayableGraphStopped = 1u << 4,
    kPlayableDone = 1u << 5,
    kPlayableTimeAdvanced = 1u << 6,
    kPlayableTopologyChanged = 1u << 7,
    kPlayableLooped = 1u << 8,
    kPlayableHeldAtDuration = 1u << 9,
    kPlayablePassThrough = 1u << 10,
};

enum PlayableWrapMode : int32_t
{
    kPlayableWrapHold = 0,
    kPlayableWrapLoop = 1,
    kPlayableWrapNone = 2,
};

// Every output accepts this kind besides its own.
const int32_t kPlayableKindAny = 3;

// A node of a playable graph: ports, a local clock, a play state and an optional managed behaviour.
// Created, connected and destroyed on the main thread; the per-frame walk of a graph without
// behaviours may run on a job worker and then touches only that graph's nodes.
class Playable
{
public:
    Playable(int32_t kind, ScriptingClassPtr klass = nullptr, ScriptingObjectPtr object = nullptr);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    virtual bool CanPrepareOffMainThread() const;
    // A negative count stores the argument exception in `exception` (or logs it when none is given).
    virtual void SetInputCount(int32_t count, ScriptingExceptionPtr* exception = nullptr);
    virtual void SetOutputCount(int32_t count, ScriptingExceptionPtr* exception = nullptr);
    virtual void SetInputWeight(int32_t port, float weight);
    virtual float GetInputWeight(int32_t port) const;
    virtual void PrepareData(const PlayableFrameContext& context);
    virtual void PrepareFrame(const PlayableFrameContext& context);
    virtual void SetLeadTime(float seconds);
    virtual float GetLeadTime() const;
    virtual void SetTime(double seconds);
    virtual double GetTime() const;
    virtual Object* GetAssetObject() const;
    virtual void BroadcastToInputs(int32_t message, void* argument);
    virtual void ProcessFrame(const PlayableFrameContext& context, ScriptingObjectPtr userData);
    virtual ScriptingClassPtr GetScriptingClass() const;
    virtual bool IsOfType(ScriptingClassPtr klass) const;
    virtual void OnPlayerPause(bool paused);
    virtual void* GetDerivedData();
    virtual void OnPlayStateChanged(int32_t playState);
    virtual void Destroy();
    virtual void UpdateTime(double delta);
    virtual bool ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort);
    virtual bool ConnectOutput(Playable* consumer, int32_t outputPort);
    virtual void DisconnectInput(int32_t inputPort);
    virtual void DisconnectOutput(int32_t outputPort);

    static bool Connect(Playable* source, int32_t sourceOutputPort, Playable* destination, int32_t destinationInputPort);
    static void Disconnect(Playable* node, int32_t inputPort);
    void DisconnectAllInputs();
    void DisconnectAllOutputs();

    void Play();
    void Pause();
    int32_t GetPlayState() const { return m_Delay > 0.0 ? kPlayableDelayed : m_PlayState; }
    HPlayable GetHandle();
    // The delta left for this node after its delay ran down by the parent's delta.
    double ConsumeDelay(double inheritedDelta, double parentSpeed);
    static double WrapTime(int32_t mode, double time, double delta, double duration);

    int32_t GetInputCount() const { return m_Connections->inputCount; }
    int32_t GetOutputCount() const { return m_Connections->outputCount; }
    const PlayableInputPort& GetInput(int32_t port) const { return m_Connections->inputs[port]; }
    Playable* GetOutput(int32_t port) const { return m_Connections->outputs[port]; }

    int32_t GetKind() const { return m_Kind; }
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on)
    {
        if ((flag & kPlayablePassThrough) != 0)
            BumpTopologyGeneration();
        m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag);
    }
    bool IsDestroyed() const { return HasFlag(kPlayableDestroyed); }
    bool IsPassThrough() const { return HasFlag(kPlayablePassThrough); }

    double GetDelay() const { return m_Delay; }
    void SetDelay(double delay) { m_Delay = delay; }
    double GetPreviousTime() const { return m_PreviousTime; }
    double GetDuration() const { return m_Duration; }
    void SetDuration(double duration) { m_Duration = duration; }
    double GetSpeed() const { return m_Speed; }
    void SetSpeed(double speed) { m_Speed = speed; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }

    // Cache hints for what a graph walk reads of the node: its first two lines, the second with its
    // embedded ports' counts, and the line of the embedded ports themselves.
    void PrefetchForWalk() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 128);
    }

    // The graph's list of nodes.
    Playable* GetPrev() const { return m_Links.GetPrev(); }
    Playable* GetNext() const { return m_Links.GetNext(); }
    bool IsInList() const { return m_Links.IsInList(); }

    PlayableGraph* GetGraph() const { return m_Graph; }
    void SetGraph(PlayableGraph* graph) { m_Graph = graph; }
    uint64_t GetLastPreparedFrameId() const { return m_LastPreparedFrameId; }
    void SetLastPreparedFrameId(uint64_t id) { m_LastPreparedFrameId = id; }

    int16_t GetScriptCallbackKey() const { return m_ScriptCallbackKey; }
    void SetScriptCallbackKey(int16_t key) { m_ScriptCallbackKey = key; }
    ScriptingObjectPtr GetManagedBehaviour() const;
    int8_t GetLastSeenState() const { return m_LastSeenState; }
    int8_t GetLastNotifiedState() const { return m_LastNotifiedState; }
    void SetNotifiedStates(int8_t seen, int8_t notified)
    {
        m_LastSeenState = seen;
        m_LastNotifiedState = notified;
    }
    int32_t GetGraphStartState() const { return static_cast<int32_t>((m_Flags >> 3) & 3u); }
    void SetGraphStartState(int32_t state) { m_Flags = (m_Flags & ~(3u << 3)) | ((static_cast<uint32_t>(state) & 3u) << 3); }

    IAnimatedPropertyEvaluator* GetPropertyEvaluator() const { return m_PropertyEvaluator; }
    void SetPropertyEvaluator(IAnimatedPropertyEvaluator* evaluator) { m_PropertyEvaluator = evaluator; }
    uint32_t GetDerivedFlags() const { return m_DerivedFlags; }
    void SetDerivedFlags(uint32_t flags) { m_DerivedFlags = flags; }
    void* GetCreatorContext() const { return m_CreatorContext; }
    void SetCreatorContext(void* context) { m_CreatorContext = context; }

    // Moves on with every change of any node's connections or traversal, so that what a walk found
    // below a node holds for as long as the number stays the same.
    static uint64_t GetTopologyGeneration();
    static void BumpTopologyGeneration();
    // Moves on whenever a node is marked destroyed or its handle goes stale, so that a live node
    // found through a handle stays the handle's live node for as long as the number stays the same.
    static uint64_t GetHandleGeneration() { return s_HandleGeneration.load(std::memory_order_relaxed); }
    static void BumpHandleGeneration() { s_HandleGeneration.fetch_add(1, std::memory_order_relaxed); }

private:
    // Handles go stale on the main thread; job workers read the number while they walk a graph.
    static std::atomic<uint64_t> s_HandleGeneration;
    void MarkTopologyChanged();
    // Asks the callback cache again while a behaviour still has no key.
    int16_t ResolveScriptCallbackKey();
    friend int16_t ResolvePlayableCallbackKey(Playable& node);

    // Nodes start a cache line, and the walk itself reads their first three: the flags, play state
    // and clock with the virtual table pointer in the first, the rest of the clock and the embedded
    // ports' counts in the second, four embedded input ports in the third.
    PlayableConnections* m_Connections;
    uint32_t m_Flags = kPlayableTopologyChanged;
    int32_t m_PlayState = kPlayablePlaying;
    double m_Delay = 0.0;
    double m_Time = 0.0;
    uint64_t m_LastPreparedFrameId = ~static_cast<uint64_t>(0);
    double m_Speed = 1.0;
    double m_PreviousTime = 0.0;
    double m_Duration = 1.7976931348623157e308;
    float m_LeadTime = 0.0f;
    int32_t m_WrapMode = kPlayableWrapNone;
    int8_t m_LastSeenState = -1;
    int8_t m_LastNotifiedState = -1;
    int16_t m_ScriptCallbackKey = 0;
    uint32_t m_ManagedBehaviour = 0; // strong GC handle, 0 = none
    alignas(8) unsigned char m_EmbeddedConnections[PlayableConnectionsPool::kEmbeddedBytes];
    int32_t m_Kind;
    uint32_t m_DerivedFlags = 0;
    DirectorHandleNode* m_HandleNode = nullptr;
    DirectorListNode<Playable> m_Links;
    friend DirectorListNode<Playable>& DirectorListLinks(Playable& node);
    IAnimatedPropertyEvaluator* m_PropertyEvaluator = nullptr;
    void* m_CreatorContext = nullptr;
    PlayableGraph* m_Graph = nullptr;
};

// The graph's list keeps its links in the node's cold part.
inline DirectorListNode<Playable>& DirectorListLinks(Playable& node)
{
    return node.m_Links;
}

// The key of the node's behaviour class in the callback cache, looked up lazily while it is 0.
int16_t ResolvePlayableCallbackKey(Playable& node);
