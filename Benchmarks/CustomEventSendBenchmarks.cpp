#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/Analytics/CustomEventData.h"
#include "Runtime/Jobs/JobSystem.h"

// A script's custom event with ten parameters through the client's send: the switches, the limit
// record, the hourly counter and the queued record's text. Against it, RapidJSON's Writer printing
// the same record's members into a buffer.

using VuruzEngine::Analytics::CustomEventData;

namespace
{
VuruzAnalytics* s_Client = nullptr;

void FillTen(CustomEventData& event)
{
    event.AddString(core::string("chapter"), core::string("forest"));
    event.AddInt32(core::string("level"), 12);
    event.AddBool(core::string("firstTry"), true);
    event.AddDouble(core::string("seconds"), 41.5);
    event.AddInt64(core::string("score"), 1234567);
    event.AddUInt32(core::string("taps"), 17);
    event.AddUInt64(core::string("seed"), 99);
    event.AddString(core::string("lang"), core::string("en"));
    event.AddInt32(core::string("hints"), 2);
    event.AddBool(core::string("sound"), false);
}

// The client, its settings and the object model, before the first run; the client goes after the
// program's last. Null with the reason printed when the start-up failed.
VuruzAnalytics* StartClient()
{
    // The player's main thread: label routing and its temporary stack, which the JSON documents use.
    RouteBenchmarkAllocators();
    LinkVuruzConnectSettingsClass();
    StartBenchmarkEngine(EngineStart::kTypes);
    InitializeManagerContext();
    // The store's notices post to the main thread's job list.
    if (!JobQueueIsCreated())
        CreateJobSystems();
    Object* object = Produce(&TypeRecords::VuruzConnectSettings, &TypeRecords::VuruzConnectSettings, 0, kMemManager,
                             kCreateObjectDefault);
    if (object == nullptr)
    {
        FailBenchmarkProgram("no connect settings");
        return nullptr;
    }
    VuruzConnectSettings* settings = static_cast<VuruzConnectSettings*>(object);
    settings->m_Enabled = true;
    settings->m_VuruzAnalyticsSettings.m_Enabled = true;
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, settings);
    VuruzAnalytics* client = new VuruzAnalytics();
    AtBenchmarkProgramEnd(
        [client]
        {
            s_Client = nullptr;
            delete client;
        });
    client->RegisterCallbacks();
    // Every event of the run fits into the hour.
    const char response[] = R"({"analytics":{"events":{"custom_event":{"max_event_per_hour":2000000000}}}})";
    client->GetRemoteSettings().Ingest(core::string_ref(response), false, true, 200);
    CustomEventData probe{core::string("LevelComplete")};
    FillTen(probe);
    const int32_t result = client->SendUserCustomEvent(probe);
    if (result != 0 || client->GetPendingEvents().GetCount() != 1)
    {
        char reason[64];
        std::snprintf(reason, sizeof(reason), "the event was not queued: %d", result);
        FailBenchmarkProgram(reason);
        return nullptr;
    }
    return client;
}

void Prepare(const benchmark::State&)
{
    static VuruzAnalytics* const client = StartClient();
    s_Client = client;
}

void BM_CustomEventSendTenParameters(benchmark::State& state)
{
    if (s_Client == nullptr)
        return state.SkipWithError("the client did not start");
    CustomEventData event{core::string("LevelComplete")};
    FillTen(event);
    int64_t refused = 0;
    // Counted here rather than asked of the list, whose count takes its lock: that is no part of a send.
    uint32_t waiting = static_cast<uint32_t>(s_Client->GetPendingEvents().GetCount());
    for (auto _ : state)
    {
        refused += s_Client->SendUserCustomEvent(event) != 0 ? 1 : 0;
        if (++waiting >= 512)
        {
            state.PauseTiming();
            s_Client->GetPendingEvents().Clear();
            waiting = 0;
            state.ResumeTiming();
        }
    }
    if (refused != 0)
        state.SkipWithError("events were refused");
}
BENCHMARK(BM_CustomEventSendTenParameters)->Setup(Prepare);

void BM_RapidJsonWriterTenParameters(benchmark::State& state)
{
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("type");
        writer.String("analytics.custom.v1");
        writer.Key("msg");
        writer.StartObject();
        writer.Key("custom_params");
        writer.StartObject();
        writer.Key("chapter");
        writer.String("forest");
        writer.Key("level");
        writer.Int(12);
        writer.Key("firstTry");
        writer.Bool(true);
        writer.Key("seconds");
        writer.Double(41.5);
        writer.Key("score");
        writer.Int64(1234567);
        writer.Key("taps");
        writer.Uint(17);
        writer.Key("seed");
        writer.Uint64(99);
        writer.Key("lang");
        writer.String("en");
        writer.Key("hints");
        writer.Int(2);
        writer.Key("sound");
        writer.Bool(false);
        writer.EndObject();
        writer.Key("ts");
        writer.Uint64(1700000000123ull);
        writer.Key("t_since_start");
        writer.Uint64(98765);
        writer.Key("name");
        writer.String("LevelComplete");
        writer.EndObject();
        writer.EndObject();
        benchmark::DoNotOptimize(buffer.GetString());
    }
}
BENCHMARK(BM_RapidJsonWriterTenParameters)->Setup(Prepare);
} // namespace
