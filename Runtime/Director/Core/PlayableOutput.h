#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Director/Core/DirectorList.h"
#include "Runtime/Director/Core/PlayableFrameContext.h"

class Object;
class Playable;
class PlayableOutput;
class PlayableGraph;

// Runs once per phase with every output that asked for it.
typedef void (*PlayableEvaluationCallback)(PlayableOutput* const* outputs, int32_t count, int32_t phase);
struct PlayableEvaluationRequest
{
    PlayableEvaluationCallback callback;
    int32_t phase;
};

// The sink of a graph: names the node whose sub-tree is pulled each frame and which callbacks the
// Director runs for it. Belongs to one graph; created and destroyed with it on the main thread.
// Starts a cache line: what a frame reads of it, a derived output's first fields included, fills two.
class alignas(64) PlayableOutput : public DirectorListNode<PlayableOutput>
{
public:
    PlayableOutput(int32_t nameHash, PlayableGraph* graph);
    virtual ~PlayableOutput();
    PlayableOutput(const PlayableOutput&) = delete;
    PlayableOutput& operator=(const PlayableOutput&) = delete;

    virtual void OnDestroy();
    virtual ScriptingClassPtr GetScriptingClass() const;
    virtual bool IsOfType(ScriptingClassPtr klass) const;
    virtual int32_t GetAcceptedPlayableKind() const = 0;
    virtual void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>& out) const = 0;
    virtual bool SetSourcePlayable(Playable* node);
    virtual void OnObjectDestroyed(Object* object);
    virtual void SetSourcePort(int32_t port);
    virtual void OnSourceChanged() = 0;
    virtual void OnPrepareFrame(const PlayableFrameContext& context);

    Playable* GetSourcePlayable() const;
    // The same, and keeps what the handle resolved to for the calls after it. Only by whoever owns
    // the output at the time: its graph's prepare, or the main thread.
    Playable* ResolveSourcePlayable();
    // Without the destroyed test.
    Playable* GetSourcePlayableUnchecked() const { return m_Source.Get(); }
    void ClearInvalidSource();
    void ApplySourceChange();
    void SetSourceChanged();
    bool IsSourceChanged() const { return m_SourceChanged != 0; }
    // Whether any output waits for ApplySourceChange: while none does, the pass over every
    // output after a prepare has nothing to do.
    static bool AnySourceChanged();
    // A cache hint for what a graph's prepare reads of the output: the list link and the kept
    // source, its first line.
    void PrefetchForPrepare() const { __builtin_prefetch(this); }

    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    int32_t GetNameHash() const { return m_NameHash; }
    int32_t GetSourcePort() const { return m_SourcePort; }
    PlayableGraph* GetGraph() const { return m_Graph; }
    HPlayableOutput GetHandle();
    ScriptingObjectPtr GetUserData() const;
    void SetUserData(ScriptingObjectPtr object);

    // The destruction steps of a graph's contents: callbacks, handle, references, unlink, free.
    static void DestroyOutput(PlayableOutput* output);

    // Notifications wait on the output until the graph flushes them; each is delivered to every
    // receiver's "OnNotify"(origin, notification, context). Main thread.
    void PushNotification(HPlayable origin, ScriptingObjectPtr notification, ScriptingObjectPtr context);
    // False for null or a receiver already added.
    bool AddNotificationReceiver(ScriptingObjectPtr receiver);
    void RemoveNotificationReceiver(ScriptingObjectPtr receiver);
    size_t GetNotificationCount() const { return m_Notes != nullptr ? m_Notes->queued.size() : 0; }
    size_t GetNotificationReceiverCount() const { return m_Notes != nullptr ? m_Notes->receivers.size() : 0; }
    // Delivers the queued notifications in push order, then empties the queue.
    void FlushNotifications();
    // Empties the queue and releases the receivers without delivering.
    void ReleaseNotifications();

private:
    struct QueuedNotification
    {
        HPlayable origin;
        uint32_t notification; // strong GC handles
        uint32_t context;
    };
    // A receiver that is a component takes notifications only while enabled and active; false also
    // when it was destroyed, which `destroyed` reports.
    static bool CanReceive(ScriptingObjectPtr receiver, bool& destroyed);

    // Few outputs ever see a notification: the queue and the receivers wait apart from the record.
    struct Notifications
    {
        std::vector<QueuedNotification> queued;
        std::vector<uint32_t> receivers; // strong GC handles
        std::vector<ScriptingMethodPtr> receiverMethods;
    };
    Notifications& GetNotes();

    // The source is asked for several times a frame: the live node its handle resolved to (or
    // null) is kept in the output's first line while no node was destroyed since.
    HPlayable m_Source;
    Playable* m_ResolvedSource = nullptr;
    uint64_t m_ResolvedGeneration;
    PlayableGraph* m_Graph;
    DirectorHandleNode* m_HandleNode = nullptr;
    Notifications* m_Notes = nullptr;
    float m_Weight = 1.0f;
    int32_t m_NameHash;
    int32_t m_SourcePort = 0;
    uint32_t m_UserData = 0;
    uint8_t m_SourceChanged = 0;
};

// CRC-32 of the output's name, as outputs store it.
int32_t ComputePlayableOutputNameHash(const char* name);
