// Feeds one input to the remote-settings store as a configuration response, with a reader on each of
// the four sections the engine listens to. Whatever the bytes, the store and its readers must end
// cleanly; a second ingest of the same bytes changes nothing.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSectionConfig.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsWatcher.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// What the section readers got from one input; made anew for each.
struct Sections
{
    ConfigValue connect;
    AnalyticsSectionConfig analytics;
    bool performanceEnabled = false;
    int calls = 0;
};
typedef std::optional<Sections> CurrentSections;

void OnConnect(void* data, const char* name, JSONRead& reader, bool, bool present)
{
    Sections& sections = **static_cast<CurrentSections*>(data);
    ++sections.calls;
    if (present)
        sections.connect.Read(name, reader);
}

void OnAnalytics(void* data, const char* name, JSONRead& reader, bool, bool present)
{
    Sections& sections = **static_cast<CurrentSections*>(data);
    ++sections.calls;
    if (present)
        sections.analytics.Read(name, reader);
}

// The performance section's switch, as its reporter reads it.
void OnPerformance(void* data, const char* name, JSONRead& reader, bool, bool present)
{
    Sections& sections = **static_cast<CurrentSections*>(data);
    ++sections.calls;
    if (!present)
        return;
    const JSONRead::OpenRead open = reader.BeginTransfer(name, "PerformanceConfig", 0, false);
    if (open.found)
        reader.Transfer(sections.performanceEnabled, "enabled");
    reader.EndTransfer(open);
}

// libFuzzer's own length for a new corpus. Longer inputs add only length: a corpus that once held
// 200 kB nestings kept libFuzzer making inputs that long, at milliseconds each.
constexpr size_t kLongestInput = 4096;

// The store, its section readers and the "prefs" watcher are made once: making the store's listener
// lists took most of each input's time. Every applied response replaces all the settings, and the
// hash is cleared before each input, so no input sees what an earlier one left.
struct Harness
{
    RemoteSettingsStore* store = VZ_NEW(RemoteSettingsStore, kMemCloudService)();
    CurrentSections sections;
    RemoteSettingsWatcher prefs{core::string("prefs"), nullptr, 0};

    Harness()
    {
        store->GetSectionList(core::string("connect")).Register(&OnConnect, &sections);
        store->GetSectionList(core::string("analytics")).Register(&OnAnalytics, &sections);
        store->GetSectionList(core::string("performance")).Register(&OnPerformance, &sections);
        prefs.Attach(store);
    }
};

// Never deleted: it lives as long as the job systems it posts to.
Harness& StartHarness()
{
    static Harness* harness = (CreateJobSystems(), new Harness);
    return *harness;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (size > kLongestInput)
        return 0;
    Harness& harness = StartHarness();
    harness.sections.emplace();
    harness.store->ClearHash();
    const core::string_ref text(reinterpret_cast<const char*>(data), size);
    harness.store->Ingest(text, true, true, 200);
    if (harness.sections->calls != 3)
        std::abort();
    harness.store->Ingest(text, true, true, 200);
    if (harness.sections->calls != 3)
        std::abort();
    GetBackgroundJobQueue()->ExecuteMainThreadJobs();
    return 0;
}
