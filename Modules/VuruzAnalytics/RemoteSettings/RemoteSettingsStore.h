#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteValue.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/Hash128.h"

class JSONRead;

// The last configuration response, parsed into typed values, with listeners per top-level section.
// The "CloudJob" worker ingests; the main thread reads. The settings change only under the lock, and
// section listeners run under it, so whatever a listener writes (the client's merged configuration,
// the persistent values) is read under the same lock. Reference-counted; the last Release deletes.
class RemoteSettingsStore
{
public:
    // (section name, reader over the response, from network, the section is present)
    typedef CallbackArray<const char*, JSONRead&, bool, bool> SectionCallbacks;
    // (from network, changed, status)
    typedef CallbackArray<bool, bool, int32_t> UpdatedCallbacks;
    typedef CallbackArray<> BeforeRequestCallbacks;

    // Objects and arrays nested deeper than this under a section are kept as null.
    static constexpr uint32_t kMaxDepth = 64;

    // Made with VZ_NEW under the CloudService label; ended by the last Release.
    RemoteSettingsStore();
    ~RemoteSettingsStore();

    void AddRef();
    void Release();

    // Created empty for a new name. Register on the main thread.
    SectionCallbacks& GetSectionList(const core::string& name);
    BeforeRequestCallbacks& GetBeforeRequestCallbacks() { return m_BeforeRequest; }
    UpdatedCallbacks& GetUpdatedCallbacks() { return m_Updated; }

    // Applies the text when ok and it differs from the last applied one, then tells the updated
    // listeners either way.
    void Ingest(core::string_ref content, bool fromNetwork, bool ok, int32_t status);
    // The next ingest applies even an unchanged response.
    void ClearHash();

    // Readers hold the lock while they look at the settings or at records a section listener writes.
    Mutex& GetLock() { return m_Lock; }
    // Under the lock.
    const RemoteValueMap& GetSettings() const { return m_Settings; }
    // A copy of the value under the key, taken under the lock; false when absent.
    bool CopyValue(const core::string& key, RemoteValue& out);
    uint64_t GetFromNetwork();

    // The members of the value under the key when it is an object, else null.
    static const RemoteValueMap* FindObject(const RemoteValueMap& map, const core::string& key);

private:
    RemoteSettingsStore(const RemoteSettingsStore&) = delete;
    RemoteSettingsStore& operator=(const RemoteSettingsStore&) = delete;

    void Apply(core::string_ref content, bool fromNetwork);

    std::map<core::string, SectionCallbacks> m_SectionLists;
    BeforeRequestCallbacks m_BeforeRequest;
    UpdatedCallbacks m_Updated;
    Hash128 m_ContentHash;
    RemoteValueMap m_Settings;
    std::atomic<int32_t> m_RefCount;
    Mutex m_Lock;
    uint64_t m_FromNetwork;
};
