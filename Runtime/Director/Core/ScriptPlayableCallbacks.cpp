/*
 * Calls the managed callbacks of playable nodes for graph start and stop, play state changes,
 * prepare, process and destroy. Each send fetches the method through the key stored in the node,
 * returns if there is none, and otherwise passes the node's handle, plus a frame record for state
 * and frame callbacks. The graph start state and the last notified states live in the node and
 * keep a callback from repeating while nothing changed. Nothing here looks a class up, so the key
 * must be set beforehand.
 */
#include "Runtime/Director/Core/ScriptPlayableCallbacks.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"

namespace
{
ScriptingMethodPtr FindCallback(Playable& node, int method)
{
    const int16_t key = node.GetScriptCallbackKey();
    if (key <= 0)
        return nullptr;
    return GetDirectorManager().GetScriptCallbackCache().GetRecord(key).methods[method];
}

// A managed exception is logged and the walk goes on.
void Invoke(Playable& node, ScriptingMethodPtr method, void** arguments)
{
    ScriptingObjectPtr target = node.GetManagedBehaviour();
    if (target == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(method, target, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0);
}

void SendWithHandle(Playable& node, int method)
{
    ScriptingMethodPtr callback = FindCallback(node, method);
    if (callback == nullptr)
        return;
    HPlayable handle = node.GetHandle();
    void* arguments[] = {&handle};
    Invoke(node, callback, arguments);
}

void SendWithFrameArgs(Playable& node, int method, const PlayableFrameContext& context, double delta,
                       void* userData = nullptr)
{
    ScriptingMethodPtr callback = FindCallback(node, method);
    if (callback == nullptr)
        return;
    HPlayable handle = node.GetHandle();
    PlayableFrameArgs args = BuildPlayableFrameArgs(node, context, delta);
    // The first two entries point at locals, valid only until the call returns; userData stays
    // null except for ProcessFrame.
    void* arguments[] = {&handle, &args, userData};
    Invoke(node, callback, arguments);
}
} // namespace

// An evaluate pass over a playing node whose time was not advanced, with no other flag set, gives
// 1 + 2 + 32 = 35. A state that is neither delayed nor playing sets neither state bit.
PlayableFrameArgs BuildPlayableFrameArgs(const Playable& node, const PlayableFrameContext& context, double delta)
{
    PlayableFrameArgs args = {};
    args.frameId = context.frameId;
    args.deltaTime = delta;
    args.weight = context.weight;
    args.effectiveWeight = context.effectiveWeight;
    args.parentDelay = context.parentDelay;
    args.parentSpeed = context.parentSpeed;
    args.effectiveSpeed = context.effectiveSpeed;
    int32_t flags = 0;
    if (context.evaluationType == kPlayableEvaluationEvaluate)
        flags |= kFrameArgsEvaluate;
    if (!node.HasFlag(kPlayableTimeAdvanced))
        flags |= kFrameArgsTimeSet;
    if (node.HasFlag(kPlayableLooped))
        flags |= kFrameArgsLooped;
    if (node.HasFlag(kPlayableHeldAtDuration))
        flags |= kFrameArgsHeldAtDuration;
    if (context.effectiveState == kPlayableDelayed)
        flags |= kFrameArgsDelayed;
    if (context.effectiveState == kPlayablePlaying)
        flags |= kFrameArgsPlaying;
    args.flags = flags;
    if (context.output != nullptr)
        args.output = context.output->GetHandle();
    return args;
}

void SendGraphStart(Playable& node)
{
    if (node.GetGraphStartState() == 1)
        return;
    SendWithHandle(node, kScriptOnGraphStart);
    // Set even when the class lacks the callback, so that SendGraphStop recognises the node as
    // started. The 2 written there lets a later start send again.
    node.SetGraphStartState(1);
    node.SetFlag(kPlayableDone, false);
}

void SendGraphStop(Playable& node)
{
    if (node.GetGraphStartState() != 1)
        return;
    SendWithHandle(node, kScriptOnGraphStop);
    node.SetGraphStartState(2);
}

void SendPlayableDestroyCallbacks(Playable& node)
{
    // The stop comes before the destroy callback, and is skipped for a node that never started or
    // has already stopped.
    SendGraphStop(node);
    SendWithHandle(node, kScriptOnPlayableDestroy);
}

void NotifyPlayState(Playable& node, const PlayableFrameContext& context)
{
    const int32_t type = context.evaluationType;
    if (type == kPlayableEvaluationStart || type == kPlayableEvaluationEvaluate)
        SendGraphStart(node);
    const int32_t state = context.effectiveState;
    // A stop or destroy pass reports a pause whatever the node's state. A playing node last
    // notified as playing therefore gets OnBehaviourPause, and a following start pass, where
    // notified is playing again, sends OnBehaviourPlay.
    const int32_t notified =
        (type == kPlayableEvaluationStop || type == kPlayableEvaluationDestroy) ? kPlayablePaused : state;
    if (state != node.GetLastSeenState() || notified != node.GetLastNotifiedState())
    {
        // Stored before the callbacks run, so a nested call with the same states sends nothing
        // more.
        node.SetNotifiedStates(static_cast<int8_t>(state), static_cast<int8_t>(notified));
        node.OnPlayStateChanged(notified);
        const int method = notified == kPlayablePaused    ? kScriptOnBehaviourPause
                           : notified == kPlayablePlaying ? kScriptOnBehaviourPlay
                                                          : kScriptOnBehaviourDelay;
        SendWithFrameArgs(node, method, context, context.nodeDelta);
    }
    // Follows the pause callback, just as SendGraphStart precedes the play callback. A destroy
    // pass leaves the graph stop to SendPlayableDestroyCallbacks.
    if (type == kPlayableEvaluationStop)
        SendGraphStop(node);
}

void SendPrepareData(Playable& node, const PlayableFrameContext& context)
{
    SendWithFrameArgs(node, kScriptPrepareData, context, context.nodeDelta);
}

void SendPrepareFrame(Playable& node, const PlayableFrameContext& context)
{
    SendWithFrameArgs(node, kScriptPrepareFrame, context, context.nodeDelta);
}

void SendProcessFrame(Playable& node, const PlayableFrameContext& context, void* userData)
{
    // Takes the context's delta, where the prepare callbacks take nodeDelta.
    SendWithFrameArgs(node, kScriptProcessFrame, context, context.delta, userData);
}
