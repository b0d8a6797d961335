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
const int kOnNotifyParameterCount = 3;

// Outputs whose source change is not applied yet. Workers preparing graphs raise it.
std::atomic<int32_t> s_PendingSourceChanges{0};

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
    if (m_SourceChanged != 0)
        s_PendingSourceChanges.fetch_sub(1, std::memory_order_relaxed);
    ReleaseNotifications();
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
    if (node->GetKind() != kPlayableKindAny && node->GetKind() != GetAcceptedPlayableKind())
        return false;
    SetSourceChanged();
    m_Source = node->GetHandle();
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

Playable* PlayableOutput::GetSourcePlayable() const
{
    return m_ResolvedGeneration == Playable::GetHandleGeneration() ? m_ResolvedSource : LiveNode(m_Source);
}

Playable* PlayableOutput::ResolveSourcePlayable()
{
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
    OnSourceChanged();
    if (m_SourceChanged != 0)
        s_PendingSourceChanges.fetch_sub(1, std::memory_order_relaxed);
    m_SourceChanged = 0;
}

HPlayableOutput PlayableOutput::GetHandle()
{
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

void PlayableOutput::PushNotification(HPlayable origin, ScriptingObjectPtr notification, ScriptingObjectPtr context)
{
    if (notification == nullptr)
        return;
    m_Notifications.push_back(QueuedNotification{origin, StrongHandle(notification), StrongHandle(context)});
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
    for (uint32_t handle : m_Receivers)
        if (Target(handle) == receiver)
            return false;
    m_Receivers.push_back(StrongHandle(receiver));
    m_ReceiverMethods.push_back(FindOnNotify(receiver));
    return true;
}

void PlayableOutput::RemoveNotificationReceiver(ScriptingObjectPtr receiver)
{
    for (size_t i = 0; i < m_Receivers.size(); ++i)
        if (Target(m_Receivers[i]) == receiver)
        {
            Free(m_Receivers[i]);
            m_Receivers.erase(m_Receivers.begin() + static_cast<std::ptrdiff_t>(i));
            m_ReceiverMethods.erase(m_ReceiverMethods.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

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
    const Vuruz::Component& component = static_cast<const Vuruz::Component&>(*native);
    GameObject* gameObject = component.GetGameObjectPtr();
    return component.GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

void PlayableOutput::FlushNotifications()
{
    if (m_Notifications.empty())
        return;
    // Receivers may push again; those wait for the next flush.
    std::vector<QueuedNotification> queued;
    queued.swap(m_Notifications);
    for (QueuedNotification& entry : queued)
    {
        ScriptingObjectPtr notification = Target(entry.notification);
        ScriptingObjectPtr context = Target(entry.context);
        for (size_t i = 0; i < m_Receivers.size();)
        {
            ScriptingObjectPtr receiver = Target(m_Receivers[i]);
            bool destroyed = receiver == nullptr;
            if (!destroyed && CanReceive(receiver, destroyed) && m_ReceiverMethods[i] != nullptr)
            {
                HPlayable origin = entry.origin;
                void* arguments[] = {&origin, notification, context};
                ScriptingExceptionPtr exception = nullptr;
                scripting_method_invoke(m_ReceiverMethods[i], receiver, arguments, &exception);
                if (exception != nullptr)
                    LogScriptingException(exception, 0);
            }
            if (destroyed)
            {
                Free(m_Receivers[i]);
                m_Receivers.erase(m_Receivers.begin() + static_cast<std::ptrdiff_t>(i));
                m_ReceiverMethods.erase(m_ReceiverMethods.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        Free(entry.notification);
        Free(entry.context);
    }
}

void PlayableOutput::ReleaseNotifications()
{
    for (QueuedNotification& entry : m_Notifications)
    {
        Free(entry.notification);
        Free(entry.context);
    }
    m_Notifications.clear();
    for (uint32_t handle : m_Receivers)
        Free(handle);
    m_Receivers.clear();
    m_ReceiverMethods.clear();
}
