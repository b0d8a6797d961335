/*
 * Compares the full path of a custom event, from construction to finished record, with the bare
 * cost of printing such a record. The first loop fills an event through its parameter writer,
 * stamps it with two times and serializes it into a string. The second streams literal keys and
 * values, which have to be kept in step with the first by hand.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/SerializeAnalyticsEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"
#include "Runtime/Allocator/MemoryManager.h"

// A script's custom event with three parameters, built and turned into its record text, against
// RapidJSON's Writer printing the same members straight into a buffer.

namespace
{
void BM_SerializeAnalyticsEvent(benchmark::State& state)
{
    const core::string name("LevelComplete");
    const core::string chapter("forest");
    // Lives across the loop, so each pass hands the same string to the serializer instead of
    // making a new one.
    core::string output;
    for (auto _ : state)
    {
        // A new event in each pass, because the parameters are added to it; a kept one would be
        // given chapter, level and firstTry again every time.
        VuruzEngine::Analytics::UserCustomEvent event(name);
        JSONWrite& params = event.GetParamWriter();
        params.Transfer(chapter, "chapter");
        params.Transfer(int32_t(12), "level");
        params.Transfer(true, "firstTry");
        event.SetTimestamp(1700000000123ull);
        event.SetTimeSinceStart(98765);
        benchmark::DoNotOptimize(VuruzEngine::Analytics::SerializeAnalyticsEvent(event, output, 1, "analytics"));
        benchmark::DoNotOptimize(output.data());
    }
}
// The player's main thread: label routing and its temporary stack, which the JSON documents use.
BENCHMARK(BM_SerializeAnalyticsEvent)->Setup(RouteBenchmarkAllocators);

void BM_RapidJsonWriterSameMembers(benchmark::State& state)
{
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("type");
        writer.String("analytics.custom.v1");
        writer.Key("msg");
        // Objects nest three deep: the record holds type and msg, and msg holds custom_params
        // followed by ts, t_since_start and name. Each StartObject needs its EndObject, innermost
        // first.
        writer.StartObject();
        writer.Key("custom_params");
        writer.StartObject();
        writer.Key("chapter");
        writer.String("forest");
        writer.Key("level");
        writer.Int(12);
        writer.Key("firstTry");
        writer.Bool(true);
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
BENCHMARK(BM_RapidJsonWriterSameMembers)->Setup(RouteBenchmarkAllocators);
} // namespace
