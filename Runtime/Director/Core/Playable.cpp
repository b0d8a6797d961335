/*
 * Implements the base node of a playable graph: its ports, local time, play state and optional
 * managed behaviour, to which it forwards the frame callbacks. A link is stored at both ends, as a
 * source in the consumer's input port and as a consumer in the source's output slot. Connect and
 * Disconnect work on both ends, while ConnectInput, ConnectOutput and their counterparts touch
 * one. UpdateTime advances the local time unless SetTime has fixed it since the last update.
 * Destroy must run before the destructor if the behaviour is to get its destroy callbacks and the
 * evaluator is to be freed.
 */
#include "Runtime/Director/Core/Playable.h"
#include <atomic>
#include <cmath>
#include "Runtime/Director/Core/IAnimatedPropertyEvaluator.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Director/Core/ScriptPlayableCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/Format.h"

namespace
{
AnimatedPropertyEvaluatorDestroyer s_EvaluatorDestroyer = nullptr;

// With an exception slot the caller gets an exception to raise; without one the message is only
// logged.
void ReportNegativeCount(const char* message, ScriptingExceptionPtr* exception)
{
    if (exception != nullptr)
        *exception = CreateArgumentException("%s", message);
    else
        ErrorString(message);
}
} // namespace

void SetAnimatedPropertyEvaluatorDestroyer(AnimatedPropertyEvaluatorDestroyer destroyer)
{
    s_EvaluatorDestroyer = destroyer;
}

AnimatedPropertyEvaluatorDestroyer GetAnimatedPropertyEvaluatorDestroyer()
{
    return s_EvaluatorDestroyer;
}

// A node starts on its embedded connections with one empty output. An existing object takes
// precedence and replaces klass by its own class; otherwise klass is used to create one. Without
// an object no callback key is looked up, and it stays 0.
Playable::Playable(int32_t kind, ScriptingClassPtr klass, ScriptingObjectPtr object)
    : m_Connections(PlayableConnectionsPool::Embed(m_EmbeddedConnections)), m_Kind(kind)
{
    m_Connections->outputs[0] = nullptr;
    m_Connections->outputCount = 1;
    if (object != nullptr)
    {
        m_ManagedBehaviour = scripting_gchandle_new(object, false);
        klass = scripting_object_get_class(object);
    }
    else if (klass != nullptr)
    {
        if (ScriptingObjectPtr created = scripting_object_new(klass))
            m_ManagedBehaviour = scripting_gchandle_new(created, false);
    }
    if (m_ManagedBehaviour != 0)
        m_ScriptCallbackKey = GetDirectorManager().LookupScriptCallbackKey(klass);
}

// The behaviour handle is still set here only if Destroy did not run, since Destroy zeroes it
// after freeing. The handle generation goes up before the handle node returns to the pool, where
// another playable may take it.
Playable::~Playable()
{
    DirectorManager& manager = GetDirectorManager();
    manager.GetConnectionsPool().Release(m_Connections);
    m_Connections = nullptr;
    if (m_ManagedBehaviour != 0)
        scripting_gchandle_free(m_ManagedBehaviour);
    if (m_HandleNode != nullptr)
    {
        BumpHandleGeneration();
        manager.GetPlayableHandlePool().Release(m_HandleNode);
    }
}

ScriptingObjectPtr Playable::GetManagedBehaviour() const
{
    return m_ManagedBehaviour != 0 ? scripting_gchandle_get_target(m_ManagedBehaviour) : nullptr;
}

int16_t ResolvePlayableCallbackKey(Playable& node)
{
    return node.ResolveScriptCallbackKey();
}

// A key of 0 is looked up again on each call while a behaviour exists; a key already found is
// kept.
int16_t Playable::ResolveScriptCallbackKey()
{
    if (m_ScriptCallbackKey == 0 && m_ManagedBehaviour != 0)
        if (ScriptingObjectPtr object = GetManagedBehaviour())
            m_ScriptCallbackKey = GetDirectorManager().LookupScriptCallbackKey(scripting_object_get_class(object));
    return m_ScriptCallbackKey;
}

// A zero key alone is not enough, because a behaviour may exist whose key has not been resolved
// yet.
bool Playable::CanPrepareOffMainThread() const
{
    return m_ScriptCallbackKey == 0 && m_ManagedBehaviour == 0;
}

void Playable::SetInputCount(int32_t count, ScriptingExceptionPtr* exception)
{
    if (count < 0)
    {
        ReportNegativeCount("Playable Input Count cannot be a negative number.", exception);
        return;
    }
    // Reserve may hand back a different block, so pointers or references to ports must not be kept
    // across this call.
    m_Connections = GetDirectorManager().GetConnectionsPool().Reserve(m_Connections, count, GetOutputCount());
    // Only added ports are initialized, so existing links survive: going from 2 to 5 clears ports
    // 2, 3 and 4. Their weight of 0 lasts until SetInputWeight changes it or DisconnectInput
    // resets it to 1, as connecting to an existing port leaves the weight alone.
    for (int32_t i = m_Connections->inputCount; i < count; ++i)
        m_Connections->inputs[i] = PlayableInputPort{nullptr, 0.0f, 0};
    m_Connections->inputCount = count;
}

void Playable::SetOutputCount(int32_t count, ScriptingExceptionPtr* exception)
{
    if (count < 0)
    {
        ReportNegativeCount("Playable Output Count cannot be a negative number.", exception);
        return;
    }
    m_Connections = GetDirectorManager().GetConnectionsPool().Reserve(m_Connections, GetInputCount(), count);
    for (int32_t i = m_Connections->outputCount; i < count; ++i)
        m_Connections->outputs[i] = nullptr;
    m_Connections->outputCount = count;
}

void Playable::SetInputWeight(int32_t port, float weight)
{
    if (weight < 0.0f || port < 0 || port >= GetInputCount())
        return;
    m_Connections->inputs[port].weight = weight;
}

float Playable::GetInputWeight(int32_t port) const
{
    // SetInputWeight refuses negative weights, so -1 cannot be mistaken for one it stored.
    if (port < 0 || port >= GetInputCount())
        return -1.0f;
    return m_Connections->inputs[port].weight;
}

void Playable::PrepareData(const PlayableFrameContext& context)
{
    SendPrepareData(*this, context);
}

void Playable::PrepareFrame(const PlayableFrameContext& context)
{
    if (m_ScriptCallbackKey == 0)
        return;
    // The evaluator runs before the script callback, so the script sees field values that match
    // the current local time.
    if (m_PropertyEvaluator != nullptr)
        if (ScriptingObjectPtr behaviour = GetManagedBehaviour())
            m_PropertyEvaluator->Evaluate(behaviour, static_cast<float>(m_Time));
    SendPrepareFrame(*this, context);
}

void Playable::SetLeadTime(float seconds)
{
    if (seconds < 0.0f)
        WarningString(Format("Can't set a negative lead time (%.2f), value clamped to 0.0f.", seconds).c_str());
    // Written so that NaN also ends up as 0, although it raises no warning above.
    m_LeadTime = seconds > 0.0f ? seconds : 0.0f;
}

float Playable::GetLeadTime() const
{
    return m_LeadTime;
}

void Playable::SetTime(double seconds)
{
    // Only the first call since the last update saves the previous time. From time 2, SetTime(5)
    // and then SetTime(7) leave 2 as the previous time and 7 as the current one.
    if (!HasFlag(kPlayableTimeSet))
        m_PreviousTime = m_Time;
    m_Time = seconds;
    SetFlag(kPlayableTimeSet, true);
    // Inputs receive the same seconds, unscaled, and pass them further down only if they carry
    // this flag themselves.
    if (HasFlag(kPlayablePropagateSetTime))
        for (int32_t i = 0; i < GetInputCount(); ++i)
            if (Playable* source = GetInput(i).source)
                source->SetTime(seconds);
}

double Playable::GetTime() const
{
    return m_Time;
}

Object* Playable::GetAssetObject() const
{
    return nullptr;
}

// The base node does nothing with the message itself. A source that feeds the tree through two
// ports receives it once for each.
void Playable::BroadcastToInputs(int32_t message, void* argument)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* source = GetInput(i).source)
            source->BroadcastToInputs(message, argument);
}

void Playable::ProcessFrame(const PlayableFrameContext& context, ScriptingObjectPtr userData)
{
    SendProcessFrame(*this, context, userData);
}

ScriptingClassPtr Playable::GetScriptingClass() const
{
    if (ScriptingObjectPtr behaviour = GetManagedBehaviour())
        return scripting_object_get_class(behaviour);
    return GetDirectorManager().GetManagedPlayableClass();
}

bool Playable::IsOfType(ScriptingClassPtr klass) const
{
    // An exact match: a base class of the behaviour's class does not count.
    return GetScriptingClass() == klass;
}

void Playable::OnPlayerPause(bool)
{
}

void* Playable::GetDerivedData()
{
    // Steps over one whole Playable, not one byte. The address is usable only if the object was
    // allocated with more data behind the Playable part.
    return this + 1;
}

void Playable::OnPlayStateChanged(int32_t)
{
}

void Playable::Destroy()
{
    // Callbacks go first, while the behaviour is still alive and handles to this node still
    // resolve.
    SendPlayableDestroyCallbacks(*this);
    if (m_PropertyEvaluator != nullptr)
    {
        if (AnimatedPropertyEvaluatorDestroyer destroyer = GetAnimatedPropertyEvaluatorDestroyer())
            destroyer(&m_PropertyEvaluator);
        // Without a registered destroyer the pointer is merely dropped.
        m_PropertyEvaluator = nullptr;
    }
    // Zeroing the handle keeps the destructor from freeing it a second time. The handle node is
    // invalidated but stays with this playable until the destructor releases it. A node without a
    // behaviour skips this block, leaving its handles to the destructor.
    if (m_ManagedBehaviour != 0)
    {
        scripting_gchandle_free(m_ManagedBehaviour);
        m_ManagedBehaviour = 0;
        m_ScriptCallbackKey = 0;
        if (m_HandleNode != nullptr)
        {
            BumpHandleGeneration();
            InvalidateHandleNode(m_HandleNode);
        }
    }
}

// With a duration of 4, time 3.5 and delta 1 give 0.5 when looping, 4 when holding and 4.5 in
// other modes. Time running backwards is not wrapped: looping from 0.5 by -1 gives -0.5.
double Playable::WrapTime(int32_t mode, double time, double delta, double duration)
{
    const double t = time + delta;
    if (mode == kPlayableWrapLoop)
    {
        // A duration of about zero yields 0, because fmod by zero would give NaN and spoil every
        // later time.
        if (t >= duration)
            return std::fabs(duration) <= 1e-6 ? 0.0 : std::fmod(t, duration);
        return t;
    }
    if (mode == kPlayableWrapHold)
        return t < duration ? t : duration;
    return t;
}

void Playable::UpdateTime(double delta)
{
    SetFlag(kPlayableLooped | kPlayableHeldAtDuration, false);
    const bool wasSet = HasFlag(kPlayableTimeSet);
    // A time fixed by SetTime is used as it stands for this update; adding the delta would skip
    // past the requested moment. The previous time was already saved by SetTime.
    if (!wasSet)
    {
        m_PreviousTime = m_Time;
        if (m_WrapMode == kPlayableWrapNone)
        {
            const double advanced = m_Time + delta;
            // Clamping makes the time equal the duration exactly at the end, which the tiny
            // tolerance below relies on. From 3.5 with delta 1 and duration 4, the time becomes 4
            // and the node is done.
            m_Time = advanced < m_Duration ? advanced : m_Duration;
            if (std::fabs(m_Time - m_Duration) <= 1e-30)
                SetFlag(kPlayableDone, true);
        }
        else
        {
            const double t = WrapTime(m_WrapMode, m_Time, delta, m_Duration);
            // A wrap shows as time that failed to move forward: 3.5 plus 1 with duration 4 lands
            // on 0.5, which is not above 3.5. The test needs the old time, so it comes before the
            // assignment.
            SetFlag(kPlayableLooped, m_WrapMode == kPlayableWrapLoop && !(t > m_Time));
            SetFlag(kPlayableHeldAtDuration, m_WrapMode == kPlayableWrapHold && t == m_Duration);
            m_Time = t;
        }
    }
    // Records whether this update moved the time by its delta. Clearing the set flag lets the next
    // update advance again.
    SetFlag(kPlayableTimeAdvanced, !wasSet);
    SetFlag(kPlayableTimeSet, false);
}

namespace
{
// Changes happen on the main thread; walks on job workers read it.
std::atomic<uint64_t> s_TopologyGeneration{0};
} // namespace

// Raised before a handle node is invalidated or released, so a reader that compares values can
// tell that a handle resolved earlier may have gone.
std::atomic<uint64_t> Playable::s_HandleGeneration{0};

uint64_t Playable::GetTopologyGeneration()
{
    // Relaxed order is enough for a bare change counter; it does not make other data written by
    // the changing thread visible.
    return s_TopologyGeneration.load(std::memory_order_relaxed);
}

void Playable::BumpTopologyGeneration()
{
    s_TopologyGeneration.fetch_add(1, std::memory_order_relaxed);
}

// A change is recorded at three levels: the global counter, this node's flag and the owning graph,
// if there is one.
void Playable::MarkTopologyChanged()
{
    BumpTopologyGeneration();
    SetFlag(kPlayableTopologyChanged, true);
    if (m_Graph != nullptr)
        m_Graph->MarkTopologyChanged();
}

// Sets only the consumer's end of a link. Port -1 appends a new input with weight 1, while an
// existing port keeps its weight. A source port of -1 is stored as 0.
bool Playable::ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort)
{
    const int32_t sourcePort = sourceOutputPort == -1 ? 0 : sourceOutputPort;
    if (inputPort >= 0 && inputPort < GetInputCount())
    {
        PlayableInputPort& port = m_Connections->inputs[inputPort];
        port.source = source;
        port.sourceOutputPort = sourcePort;
    }
    else if (inputPort == -1)
    {
        // Grows one slot early: with capacity 4 the block is replaced when a fourth input is added
        // to three.
        if (m_Connections->inputCount + 1 >= m_Connections->inputCapacity)
            m_Connections = GetDirectorManager().GetConnectionsPool().Grow(m_Connections);
        m_Connections->inputs[m_Connections->inputCount++] = PlayableInputPort{source, 1.0f, sourcePort};
    }
    else
        return false;
    MarkTopologyChanged();
    return true;
}

bool Playable::ConnectOutput(Playable* consumer, int32_t outputPort)
{
    const int32_t port = outputPort == -1 ? 0 : outputPort;
    if (port < 0 || port >= GetOutputCount())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    Playable*& slot = m_Connections->outputs[port];
    // A null consumer empties the slot without the occupied check and without marking a topology
    // change. Connect uses this to undo its first half.
    if (consumer == nullptr)
    {
        slot = nullptr;
        return true;
    }
    // An output feeds a single consumer, so a taken slot is refused even when the consumer is the
    // same.
    if (slot != nullptr)
    {
        ErrorString(Format("Cannot connect output %d, it is already connected, the tree topology will be invalid. "
                           "Disconnect it first",
                           port)
                        .c_str());
        return false;
    }
    slot = consumer;
    MarkTopologyChanged();
    return true;
}

void Playable::DisconnectInput(int32_t inputPort)
{
    if (inputPort < 0 || inputPort >= GetInputCount())
    {
        ErrorString(Format("Attempt to disconnect invalid input (%d)", inputPort).c_str());
        return;
    }
    // The port itself remains and the input count does not change, so the other port numbers stay
    // valid. A source port of -1 marks it as unlinked.
    m_Connections->inputs[inputPort] = PlayableInputPort{nullptr, 1.0f, -1};
    MarkTopologyChanged();
}

void Playable::DisconnectOutput(int32_t outputPort)
{
    if (outputPort < 0 || outputPort >= GetOutputCount())
    {
        ErrorString(Format("Attempt to disconnect invalid output (%d)", outputPort).c_str());
        return;
    }
    m_Connections->outputs[outputPort] = nullptr;
    MarkTopologyChanged();
}

// The output end goes first because it can refuse an occupied slot before the destination is
// touched. A null destination succeeds without doing anything, and a null source clears the source
// of the given input.
bool Playable::Connect(Playable* source, int32_t sourceOutputPort, Playable* destination, int32_t destinationInputPort)
{
    if (destination == nullptr)
        return true;
    int32_t sourcePort = sourceOutputPort;
    if (source != nullptr)
    {
        if (!source->ConnectOutput(destination, sourceOutputPort))
            return false;
        if (sourcePort == -1)
            sourcePort = source->GetOutputCount() - 1;
    }
    if (destination->ConnectInput(source, destinationInputPort, sourcePort))
        return true;
    // The input end refused, for example port 3 on a node with two inputs, so the output slot is
    // given back; if left occupied, it would block later connections.
    if (source != nullptr)
        source->ConnectOutput(nullptr, sourcePort);
    return false;
}

void Playable::Disconnect(Playable* node, int32_t inputPort)
{
    if (node == nullptr)
        return;
    if (inputPort < 0 || inputPort >= node->GetInputCount())
    {
        ErrorString(Format("Attempt to disconnect invalid input (%d)", inputPort).c_str());
        return;
    }
    // A copy is needed, since DisconnectInput overwrites the slot and the source and its port are
    // read afterwards.
    const PlayableInputPort port = node->GetInput(inputPort);
    node->DisconnectInput(inputPort);
    if (port.source != nullptr && port.sourceOutputPort != -1)
        port.source->DisconnectOutput(port.sourceOutputPort);
}

void Playable::DisconnectAllInputs()
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (GetInput(i).source != nullptr)
            Disconnect(this, i);
}

void Playable::DisconnectAllOutputs()
{
    for (int32_t o = 0; o < GetOutputCount(); ++o)
    {
        Playable* consumer = GetOutput(o);
        if (consumer == nullptr)
            continue;
        // An output slot stores the consumer but not its input port, so the port is found by
        // searching for this node.
        for (int32_t i = 0; i < consumer->GetInputCount(); ++i)
            if (consumer->GetInput(i).source == this)
            {
                Disconnect(consumer, i);
                break;
            }
    }
}

// Play and Pause both drop a pending delay, so an explicit call overrides a delayed start.
void Playable::Play()
{
    m_PlayState = kPlayablePlaying;
    m_Delay = 0.0;
}

void Playable::Pause()
{
    m_PlayState = kPlayablePaused;
    m_Delay = 0.0;
}

// The handle node is taken on first request and then kept, so handles to one playable share it.
// The copied version ties the handle to the node's present use.
HPlayable Playable::GetHandle()
{
    if (m_HandleNode == nullptr)
    {
        m_HandleNode = GetDirectorManager().GetPlayableHandlePool().Take();
        m_HandleNode->target = this;
    }
    HPlayable handle;
    handle.node = m_HandleNode;
    handle.version = m_HandleNode->version;
    return handle;
}

// Counts the delay down in the parent's scaled time and returns the part of the delta left for
// playing. With speed 1 and delta 0.2, a delay of 0.5 drops to 0.3 and returns 0, while a delay of
// 0.1 ends, starts the node and returns 0.1.
double Playable::ConsumeDelay(double inheritedDelta, double parentSpeed)
{
    const double remaining = m_Delay - inheritedDelta * parentSpeed;
    if (remaining > 0.0)
    {
        m_Delay = remaining;
        return 0.0;
    }
    m_PlayState = kPlayablePlaying;
    m_Delay = 0.0;
    // Dividing by the speed turns the overshoot back into unscaled time: delay 0.1, delta 0.2 and
    // speed 2 leave -0.3, so 0.15 is returned.
    return -remaining / parentSpeed;
}
