/*
 * Connects a graph to its source node and to the managed objects that receive its notifications.
 * The source is kept as a handle plus a cached pointer, which counts only while the global handle
 * generation is the one it was resolved at. A new source raises a flag and a shared count, and
 * ApplySourceChange later takes both back. Notifications are queued under strong GC handles until
 * FlushNotifications calls the receivers, so whatever drops a queue entry or a receiver must free
 * its handles.
 */
#include "Runtime/Director/Core/PlayableOutput.h"
#include <atomic>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// Matches the arguments FlushNotifications passes: origin, notification and context.
const int kOnNotifyParameterCount = 3;

// Outputs whose source change is not applied yet. Workers preparing graphs raise it.
std::atomic<int32_t> s_PendingSourceChanges{0};

// Starts at the object's own class and goes up, so an override is found before the method it
// replaces. Only name and parameter count are compared.
ScriptingMethodPtr FindOnNotify(ScriptingObjectPtr receiver)
{
    for (ScriptingClassPtr c = scripting_object_get_class(receiver); c != nullptr; c = scripting_class_get_parent(c))
        if (ScriptingMethodPtr method = scripting_class_get_method_from_name(c, "OnNotify", kOnNotifyParameterCount))
            return method;
    return nullptr;
}

uint32_t StrongHandle(ScriptingObjectPtr object)
{
    return object != nullptr ? scripting_gchandle_new(object, false) : 0;
}

ScriptingObjectPtr Target(uint32_t handle)
{
    return handle != 0 ? scripting_gchandle_get_target(handle) : nullptr;
}

void Free(uint32_t handle)
{
    if (handle != 0)
        scripting_gchandle_free(handle);
}
} // namespace

// Hashes the bytes without the terminator; `name` must not be null. The result may be negative, as
// the top bit of the CRC becomes the sign.
int32_t ComputePlayableOutputNameHash(const char* name)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + std::strlen(name));
    return static_cast<int32_t>(Crc32End(crc));
}

PlayableOutput::PlayableOutput(int32_t nameHash, PlayableGraph* graph)
    : m_ResolvedGeneration(Playable::GetHandleGeneration()), m_Graph(graph), m_NameHash(nameHash)
{
}

PlayableOutput::~PlayableOutput()
{
    // An output that dies with its change unapplied takes its share back, or AnySourceChanged
    // would answer true from then on.
    if (m_SourceChanged != 0)
        s_PendingSourceChanges.fetch_sub(1, std::memory_order_relaxed);
    ReleaseNotifications();
    if (m_Notes != nullptr)
        VZ_DELETE(m_Notes, kMemDirector);
    if (m_UserData != 0)
        scripting_gchandle_free(m_UserData);
    if (m_HandleNode != nullptr)
        GetDirectorManager().GetOutputHandlePool().Release(m_HandleNode);
}

void PlayableOutput::OnDestroy()
{
}

ScriptingClassPtr PlayableOutput::GetScriptingClass() const
{
    return GetDirectorManager().GetManagedPlayableOutputClass();
}

// An exact match: a base class of the output's class answers false.
bool PlayableOutput::IsOfType(ScriptingClassPtr klass) const
{
    return GetScriptingClass() == klass;
}

bool PlayableOutput::SetSourcePlayable(Playable* node)
{
    if (node == nullptr)
    {
        m_Source = HPlayable();
        m_ResolvedSource = nullptr;
        m_ResolvedGeneration = Playable::GetHandleGeneration();
        return true;
    }
    // Refused before anything is written, so the old source stays in place.
    if (node->GetKind() != kPlayableKindAny && node->GetKind() != GetAcceptedPlayableKind())
        return false;
    SetSourceChanged();
    m_Source = node->GetHandle();
    // A destroyed node is cached as null although its handle is stored, the same answer LiveNode
    // gives for it.
    m_ResolvedSource = node->IsDestroyed() ? nullptr : node;
    m_ResolvedGeneration = Playable::GetHandleGeneration();
    return true;
}

void PlayableOutput::OnObjectDestroyed(Object*)
{
}

void PlayableOutput::SetSourcePort(int32_t port)
{
    m_SourcePort = port;
}

void PlayableOutput::OnPrepareFrame(const PlayableFrameContext&)
{
}

namespace
{
Playable* LiveNode(const HPlayable& handle)
{
    Playable* node = handle.Get();
    return node != nullptr && !node->IsDestroyed() ? node : nullptr;
}
} // namespace

// Leaves the cache alone: with an outdated generation each call looks the handle up again, until
// ResolveSourcePlayable or SetSourcePlayable stores a new result.
Playable* PlayableOutput::GetSourcePlayable() const
{
    return m_ResolvedGeneration == Playable::GetHandleGeneration() ? m_ResolvedSource : LiveNode(m_Source);
}

Playable* PlayableOutput::ResolveSourcePlayable()
{
    // Read once, before the lookup: if the generation moves on meanwhile, the older number is
    // stored and the next call resolves again.
    const uint64_t generation = Playable::GetHandleGeneration();
    if (m_ResolvedGeneration != generation)
    {
        m_ResolvedSource = LiveNode(m_Source);
        m_ResolvedGeneration = generation;
    }
    return m_ResolvedSource;
}

void PlayableOutput::ClearInvalidSource()
{
    if (GetSourcePlayable() == nullptr)
        SetSourcePlayable(nullptr);
}

void PlayableOutput::SetSourceChanged()
{
    // The shared count is of outputs, not of calls: two changes before an apply add one.
    if (m_SourceChanged != 0)
        return;
    m_SourceChanged = 1;
    s_PendingSourceChanges.fetch_add(1, std::memory_order_relaxed);
}

bool PlayableOutput::AnySourceChanged()
{
    return s_PendingSourceChanges.load(std::memory_order_relaxed) != 0;
}

void PlayableOutput::ApplySourceChange()
{
    if (m_SourceChanged == 0)
        return;
    // The flag is still up during this call, so a SetSourceChanged made from inside it adds
    // nothing to the count and is covered by the clearing below.
    OnSourceChanged();
    if (m_SourceChanged != 0)
        s_PendingSourceChanges.fetch_sub(1, std::memory_order_relaxed);
    m_SourceChanged = 0;
}

HPlayableOutput PlayableOutput::GetHandle()
{
    // The node is taken on first request and kept, so later calls give handles to the same node.
    if (m_HandleNode == nullptr)
    {
        m_HandleNode = GetDirectorManager().GetOutputHandlePool().Take();
        m_HandleNode->target = this;
    }
    HPlayableOutput handle;
    handle.node = m_HandleNode;
    handle.version = m_HandleNode->version;
    return handle;
}

ScriptingObjectPtr PlayableOutput::GetUserData() const
{
    return m_UserData != 0 ? scripting_gchandle_get_target(m_UserData) : nullptr;
}

void PlayableOutput::SetUserData(ScriptingObjectPtr object)
{
    if (m_UserData != 0)
        scripting_gchandle_free(m_UserData);
    m_UserData = object != nullptr ? scripting_gchandle_new(object, false) : 0;
}

// Leaves nothing for the destructor to release twice: the handle node is set to null, the user
// data handle to 0 and the notification lists are emptied. The output is unlinked before its
// memory goes, since the list would otherwise still lead to it.
void PlayableOutput::DestroyOutput(PlayableOutput* output)
{
    output->OnDestroy();
    if (output->m_HandleNode != nullptr)
    {
        GetDirectorManager().GetOutputHandlePool().Release(output->m_HandleNode);
        output->m_HandleNode = nullptr;
    }
    output->SetUserData(nullptr);
    output->ReleaseNotifications();
    DirectorList<PlayableOutput>::Unlink(output);
    VZ_DELETE(output, kMemDirector);
}

PlayableOutput::Notifications& PlayableOutput::GetNotes()
{
    if (m_Notes == nullptr)
        m_Notes = VZ_NEW(Notifications, kMemDirector)();
    return *m_Notes;
}

void PlayableOutput::PushNotification(HPlayable origin, ScriptingObjectPtr notification, ScriptingObjectPtr context)
{
    if (notification == nullptr)
        return;
    GetNotes().queued.push_back(QueuedNotification{origin, StrongHandle(notification), StrongHandle(context)});
    // One request serves the whole graph while the flag is up, however many of its outputs push.
    if (m_Graph == nullptr || m_Graph->HasFlag(kGraphNotificationsPending))
        return;
    // The Director flushes pending graphs after its deferred evaluation; stop, destroy and an
    // explicit evaluation flush earlier.
    m_Graph->SetFlag(kGraphNotificationsPending, true);
    GetDirectorManager().RequestNotificationFlush(m_Graph->GetHandle());
}

bool PlayableOutput::AddNotificationReceiver(ScriptingObjectPtr receiver)
{
    if (receiver == nullptr)
        return false;
    Notifications& notes = GetNotes();
    for (uint32_t handle : notes.receivers)
        if (Target(handle) == receiver)
            return false;
    notes.receivers.push_back(StrongHandle(receiver));
    // Looked up once here and kept at the same index as the receiver; both vectors must change
    // together. A receiver without the method is stored with null and skipped by the flush.
    notes.receiverMethods.push_back(FindOnNotify(receiver));
    return true;
}

void PlayableOutput::RemoveNotificationReceiver(ScriptingObjectPtr receiver)
{
    if (m_Notes == nullptr)
        return;
    std::vector<uint32_t>& receivers = m_Notes->receivers;
    // Stopping at the first match is enough, since AddNotificationReceiver refuses duplicates.
    for (size_t i = 0; i < receivers.size(); ++i)
        if (Target(receivers[i]) == receiver)
        {
            Free(receivers[i]);
            receivers.erase(receivers.begin() + static_cast<std::ptrdiff_t>(i));
            m_Notes->receiverMethods.erase(m_Notes->receiverMethods.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
// Objects that are not components can always receive. A component without its native object sets
// `destroyed`, which makes the flush drop it; a disabled or inactive one is only passed over and
// stays registered.
bool PlayableOutput::CanReceive(ScriptingObjectPtr receiver, bool& destroyed)
{
    destroyed = false;
    ScriptingClassPtr componentClass = GetCoreScriptingClasses().component;
    if (componentClass == nullptr || !ScriptingClassIsOrDerivesFrom(scripting_object_get_class(receiver), componentClass))
        return true;
    Object* native = GetCachedPtrFromScriptingWrapper(receiver);
    if (native == nullptr)
    {
        destroyed = true;
        return false;
    }
    // The cast rests on the class test above.
    const Vuruz::Component& component = static_cast<const Vuruz::Component&>(*native);
    GameObject* gameObject = component.GetGameObjectPtr();
    return component.GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

void PlayableOutput::FlushNotifications()
{
    if (m_Notes == nullptr || m_Notes->queued.empty())
        return;
    // Receivers may push again; those wait for the next flush. The record stays while the output
    // lives, so that it may be read again after each call.
    Notifications& notes = *m_Notes;
    std::vector<QueuedNotification> queued;
    // Swapping first keeps the loop's entries in a local vector that a push from a receiver cannot
    // reallocate.
    queued.swap(notes.queued);
    for (QueuedNotification& entry : queued)
    {
        ScriptingObjectPtr notification = Target(entry.notification);
        ScriptingObjectPtr context = Target(entry.context);
        // The size is read anew each round, as a call may add or remove receivers; one added
        // during a call is appended and still gets the current entry.
        for (size_t i = 0; i < notes.receivers.size();)
        {
            ScriptingObjectPtr receiver = Target(notes.receivers[i]);
            bool destroyed = receiver == nullptr;
            if (!destroyed && CanReceive(receiver, destroyed) && notes.receiverMethods[i] != nullptr)
            {
                // Passed by address, so each receiver gets its own copy and cannot alter the
                // origin the next one sees.
                HPlayable origin = entry.origin;
                void* arguments[] = {&origin, notification, context};
                ScriptingExceptionPtr exception = nullptr;
                scripting_method_invoke(notes.receiverMethods[i], receiver, arguments, &exception);
                // Logged and not passed on, so the remaining receivers are still called.
                if (exception != nullptr)
                    LogScriptingException(exception, 0);
            }
            if (destroyed)
            {
                // `destroyed` is set only when no call was made this round, so `i` still names the
                // same receiver. The next one moves into its place, hence no increment.
                Free(notes.receivers[i]);
                notes.receivers.erase(notes.receivers.begin() + static_cast<std::ptrdiff_t>(i));
                notes.receiverMethods.erase(notes.receiverMethods.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        // Freed only after the last receiver, since the handles keep both objects alive during the
        // calls.
        Free(entry.notification);
        Free(entry.context);
    }
}

// Drops queued notifications without delivering them. The emptied record stays for the destructor
// to delete, and a second call finds nothing to free.
void PlayableOutput::ReleaseNotifications()
{
    if (m_Notes == nullptr)
        return;
    for (QueuedNotification& entry : m_Notes->queued)
    {
        Free(entry.notification);
        Free(entry.context);
    }
    m_Notes->queued.clear();
    for (uint32_t handle : m_Notes->receivers)
        Free(handle);
    m_Notes->receivers.clear();
    m_Notes->receiverMethods.clear();
}
