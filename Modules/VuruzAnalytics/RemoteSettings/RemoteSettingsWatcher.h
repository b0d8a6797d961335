#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteValue.h"
#include "Runtime/Utilities/CoreString.h"

class JSONRead;
class RemoteSettingsStore;

// Follows one section of the remote-settings store for managed code: each applied response that
// holds the section as an object posts the update callback to the main thread; unless sectionOnly,
// the store's before-request and updated notices reach the managed RemoteSettings too. The store
// calls in on the "CloudJob" worker under its lock, so those calls only record and post. Attach,
// Detach and destruction on the main thread; posted calls that outlive the watcher do nothing.
class RemoteSettingsWatcher
{
public:
    typedef void (*UpdateCallback)(RemoteSettingsWatcher& watcher);

    RemoteSettingsWatcher(const core::string& key, UpdateCallback onUpdate, uint64_t sectionOnly);
    ~RemoteSettingsWatcher();
    RemoteSettingsWatcher(const RemoteSettingsWatcher&) = delete;
    RemoteSettingsWatcher& operator=(const RemoteSettingsWatcher&) = delete;

    // A second store, or none, is ignored; the watcher holds a reference while attached.
    void Attach(RemoteSettingsStore* store);
    void Detach();
    // Under the store's lock.
    void Refresh();

    const core::string& GetKey() const { return m_Key; }
    RemoteSettingsStore* GetStore() const { return m_Store; }
    // Under the store's lock: the section's members as last found, null without the section.
    const RemoteValueMap* GetCurrentSection() const { return m_CurrentSection; }
    bool IsUpdatedFromServer() const { return m_UpdatedFromServer.load(); }
    bool IsCompletedFromServer() const { return m_CompletedFromServer.load(); }
    bool AreSettingsChanged() const { return m_SettingsChanged.load(); }
    int32_t GetServerResponse() const { return m_ServerResponse.load(); }

    // The update callback of the client's "prefs" watcher: RemoteSettings.RemoteSettingsUpdated.
    static void NotifyManagedUpdated(RemoteSettingsWatcher& watcher);

private:
    enum Post
    {
        kPostUpdate,
        kPostUpdateCompleted,
    };
    struct PostedCall;

    static void OnSection(void* watcher, const char* sectionName, JSONRead& reader, bool fromNetwork, bool present);
    static void OnBeforeRequest(void* watcher);
    static void OnUpdated(void* watcher, bool fromNetwork, bool changed, int32_t status);
    static void RunPosted(void* data);
    void PostToMainThread(Post what);

    const RemoteValueMap* m_CurrentSection;
    core::string m_Key;
    UpdateCallback m_OnUpdate;
    uint64_t m_SectionOnly;
    RemoteSettingsStore* m_Store;
    std::atomic<bool> m_UpdatedFromServer;
    std::atomic<bool> m_SettingsChanged;
    std::atomic<int32_t> m_ServerResponse;
    std::atomic<bool> m_CompletedFromServer;
    std::shared_ptr<RemoteSettingsWatcher*> m_Self;
};

// Destroys and frees a watcher made under the Default label; null is ignored.
void DestroyRemoteSettingsWatcher(RemoteSettingsWatcher* watcher);
