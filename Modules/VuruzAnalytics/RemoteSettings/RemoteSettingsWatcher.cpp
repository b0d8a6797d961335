/*
 * Keeps a pointer to one section of the store and passes its changes to the main thread. The
 * store's section and updated callbacks record state and queue a PostedCall; RunPosted then runs
 * the update callback or the managed completion call. Queued calls reach the watcher through the
 * shared cell m_Self, which the destructor nulls, so a late one finds nothing to do. Attach and
 * Detach pair the same registrations and the store reference.
 */
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsWatcher.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Scripting/EngineManagedCalls.h"

struct RemoteSettingsWatcher::PostedCall
{
    std::shared_ptr<RemoteSettingsWatcher*> watcher;
    Post what;
};

RemoteSettingsWatcher::RemoteSettingsWatcher(const core::string& key, UpdateCallback onUpdate, uint64_t sectionOnly)
    : m_CurrentSection(nullptr), m_Key(key), m_OnUpdate(onUpdate), m_SectionOnly(sectionOnly), m_Store(nullptr),
      m_UpdatedFromServer(false), m_SettingsChanged(false), m_ServerResponse(0), m_CompletedFromServer(false),
      m_Self(std::make_shared<RemoteSettingsWatcher*>(this))
{
}

RemoteSettingsWatcher::~RemoteSettingsWatcher()
{
    *m_Self = nullptr;
    Detach();
}

void RemoteSettingsWatcher::Attach(RemoteSettingsStore* store)
{
    if (store == nullptr || m_Store != nullptr)
        return;
    m_Store = store;
    m_Store->AddRef();
    m_Store->GetSectionList(m_Key).Register(&OnSection, this);
    if (m_SectionOnly == 0)
    {
        m_Store->GetBeforeRequestCallbacks().Register(&OnBeforeRequest, this);
        m_Store->GetUpdatedCallbacks().Register(&OnUpdated, this);
    }
    // The settings may have been applied before this watcher registered, so the first lookup is
    // made here rather than left to a callback.
    Mutex::AutoLock lock(m_Store->GetLock());
    Refresh();
}

void RemoteSettingsWatcher::Detach()
{
    if (m_Store == nullptr)
        return;
    m_Store->GetSectionList(m_Key).Unregister(&OnSection, this);
    if (m_SectionOnly == 0)
    {
        m_Store->GetBeforeRequestCallbacks().Unregister(&OnBeforeRequest, this);
        m_Store->GetUpdatedCallbacks().Unregister(&OnUpdated, this);
    }
    m_CurrentSection = nullptr;
    // This may delete the store together with the map the section pointer led into, so
    // unregistering and clearing the pointer come first.
    m_Store->Release();
    m_Store = nullptr;
}

// A missing section, or one that is not an object, clears the pointer and posts nothing, but the
// network flag is still updated.
void RemoteSettingsWatcher::Refresh()
{
    if (m_Store == nullptr)
        return;
    m_CurrentSection = RemoteSettingsStore::FindObject(m_Store->GetSettings(), m_Key);
    m_UpdatedFromServer.store(m_Store->GetFromNetwork() != 0);
    if (m_CurrentSection != nullptr)
        PostToMainThread(kPostUpdate);
}

void RemoteSettingsWatcher::OnSection(void* watcher, const char*, JSONRead&, bool, bool)
{
    static_cast<RemoteSettingsWatcher*>(watcher)->Refresh();
}

void RemoteSettingsWatcher::OnBeforeRequest(void*)
{
    InvokeRemoteSettingsBeforeFetch();
}

void RemoteSettingsWatcher::OnUpdated(void* data, bool fromNetwork, bool changed, int32_t status)
{
    RemoteSettingsWatcher* watcher = static_cast<RemoteSettingsWatcher*>(data);
    // The job carries none of these values and reads them when it runs, so they are stored before
    // it is posted.
    watcher->m_CompletedFromServer.store(fromNetwork);
    watcher->m_SettingsChanged.store(changed);
    watcher->m_ServerResponse.store(status);
    watcher->PostToMainThread(kPostUpdateCompleted);
}

void RemoteSettingsWatcher::PostToMainThread(Post what)
{
    GetBackgroundJobQueue()->ScheduleMainThreadJob(&RunPosted, new PostedCall{m_Self, what});
}

void RemoteSettingsWatcher::RunPosted(void* data)
{
    // Takes ownership of what PostToMainThread allocated, so it is freed on each return path.
    std::unique_ptr<PostedCall> call(static_cast<PostedCall*>(data));
    RemoteSettingsWatcher* watcher = *call->watcher;
    if (watcher == nullptr)
        return;
    if (call->what == kPostUpdate)
    {
        if (watcher->m_OnUpdate != nullptr)
            watcher->m_OnUpdate(*watcher);
    }
    else
        InvokeRemoteSettingsUpdateCompleted(watcher->m_CompletedFromServer.load(), watcher->m_SettingsChanged.load(),
                                            watcher->m_ServerResponse.load());
}

void RemoteSettingsWatcher::NotifyManagedUpdated(RemoteSettingsWatcher& watcher)
{
    InvokeRemoteSettingsUpdated(watcher.IsUpdatedFromServer());
}

void DestroyRemoteSettingsWatcher(RemoteSettingsWatcher* watcher)
{
    if (watcher != nullptr)
        VZ_DELETE(watcher, kMemDefault);
}
