/*
 * Measures turning a crash report into JSON and appending a message to the crash log ring, each
 * beside a lower bound: RapidJSON's writer fed with a comparable set of members, and a plain
 * memcpy into slots of the same type. Both JSON benchmarks serialise a report from the same
 * builder, made once before timing. Both log benchmarks use the same message.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"

namespace
{
// A managed exception with a full ring, as a run sends it.
CrashReport MakeReport()
{
    CrashReport report;
    report.appBuild = "1";
    report.name = "com.vuruz.picturepuzzles";
    report.version = "1.0";
    report.cpu = "x86_64";
    report.deviceModel = "iPhone10,3";
    report.os = "iOS 13.0";
    report.hasManagedException = true;
    report.SetManagedException("System.NullReferenceException", "Object reference not set to an instance of an object",
                               "at LevelManager.PrepareNextLevel ()\nat ClearPanel.OnNext ()\n");
    // Each entry gets its own text, time and frame: entry 3 reads "Level 3 cleared in 12.5 s",
    // with a time ending in 003 and frame 180.
    for (int i = 0; i < 10; ++i)
        report.logMessages.emplace_back(("Level " + std::to_string(i) + " cleared in 12.5 s").c_str(), 1766200000000 + i, i * 60, 3);
    return report;
}

// Passes the known size along, so the writer needn't search for the terminator and a zero byte
// inside the text would not cut it short.
void StringMember(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* name, const core::string& value)
{
    writer.Key(name);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The same members in the same order through RapidJSON's writer alone: the floor of any document.
void WriteWithWriter(const CrashReport& r, rapidjson::StringBuffer& buffer)
{
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    // Holds pointers to the report's strings, so the table copies no text and is valid only while
    // the report lives.
    const std::pair<const char*, const core::string*> texts1[] = {
        {"app_build", &r.appBuild}, {"install_mode", &r.installMode}, {"install_store", &r.installStore},
        {"name", &r.name}, {"version", &r.version}, {"build_guid", &r.buildGuid}};
    for (const auto& t : texts1)
        StringMember(w, t.first, *t.second);
    w.Key("build_tags");
    w.StartArray();
    w.EndArray();
    StringMember(w, "client_report_id", r.clientReportId);
    w.Key("client_ts");
    w.Int64(static_cast<int64_t>(r.clientTs));
    StringMember(w, "userid", r.userId);
    w.Key("debug_device");
    w.Bool(r.debugDevice);
    StringMember(w, "cpu", r.cpu);
    const std::pair<const char*, int32_t> ints[] = {{"cpu_count", r.cpuCount}, {"cpu_freq", r.cpuFreq}};
    for (const auto& i : ints)
    {
        w.Key(i.first);
        w.Int(i.second);
    }
    w.Key("device_info_flags");
    w.Uint(r.deviceInfoFlags);
    StringMember(w, "device_model", r.deviceModel);
    // The rest of the context: 24 numbers and flags, 15 texts and a list, as the report has them.
    for (int i = 0; i < 24; ++i)
    {
        // The same key is written 24 times, which the writer accepts without checking for
        // duplicates. That is fine for timing the output, but a reader of this document could not
        // tell the members apart.
        w.Key("gpu_max_texture_size");
        w.Int(r.gpuMaxTextureSize);
    }
    for (int i = 0; i < 15; ++i)
        StringMember(w, "gpu_vendor", r.gpuVendor);
    w.Key("enabled_vr_devices");
    w.StartArray();
    w.EndArray();
    w.Key("sessionid");
    w.Int64(static_cast<int64_t>(r.sessionId));
    w.Key("counter");
    w.Uint(r.counter);
    w.Key("managed_exception");
    w.StartObject();
    StringMember(w, "type", r.managedException.type);
    StringMember(w, "message", r.managedException.message);
    StringMember(w, "stack_trace", r.managedException.stackTrace);
    w.EndObject();
    w.Key("log_messages");
    w.StartArray();
    for (const CrashReport::LogEntry& entry : r.logMessages)
    {
        w.StartObject();
        StringMember(w, "message", entry.message);
        w.Key("ts");
        w.Int64(static_cast<int64_t>(entry.ts));
        w.Key("frame");
        w.Uint(static_cast<uint32_t>(entry.frame));
        w.Key("type");
        w.Int(entry.type);
        w.EndObject();
    }
    w.EndArray();
    w.Key("user_metadata");
    w.StartArray();
    w.EndArray();
    w.EndObject();
}

void BM_CrashReportToJson(benchmark::State& state)
{
    const CrashReport report = MakeReport();
    for (auto _ : state)
    {
        // The returned string is destroyed at the end of each iteration, so its allocation and
        // freeing are counted.
        core::string json = report.ToJson();
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(BM_CrashReportToJson);

void BM_RapidJsonWriterSameReportMembers(benchmark::State& state)
{
    const CrashReport report = MakeReport();
    for (auto _ : state)
    {
        // A fresh buffer each time, so this side also pays for growing its output from nothing, as
        // a newly made string does.
        rapidjson::StringBuffer buffer;
        WriteWithWriter(report, buffer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}
BENCHMARK(BM_RapidJsonWriterSameReportMembers);

// 52 characters, so 53 bytes are copied with the terminator.
const char kMessage[] = "Level 12 cleared: 3 pieces placed, 41.5 s, hint used";

void BM_LogRingAppend(benchmark::State& state)
{
    CrashReporterLogBuffer ring;
    // The size is set before the loop, so the timing covers appends alone.
    ring.SetSize(50);
    uint64_t ts = 0;
    for (auto _ : state)
    {
        // The time rises with each call, so successive entries differ even though text, frame and
        // type stay the same.
        ring.Append(kMessage, ++ts, 7, 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogRingAppend);

// The copy alone, into the next of 50 slots the size of the ring's, with a length known only at run time.
void BM_MemcpyOfTheMessage(benchmark::State& state)
{
    // Static storage keeps the whole slot array off the stack.
    static CrashReporterLogBuffer::Slot slots[CrashReporterLogBuffer::kMaxSize];
    const char* message = kMessage;
    // Hides from the compiler where the pointer leads. Otherwise it could work out strlen
    // beforehand and turn the memcpy into a fixed-size copy.
    benchmark::DoNotOptimize(message);
    uint32_t next = 0;
    for (auto _ : state)
    {
        std::memcpy(slots[next].message, message, std::strlen(message) + 1);
        // Wraps by comparison instead of a remainder, which spares a division: after slot 49 comes
        // slot 0.
        next = next + 1 == CrashReporterLogBuffer::kMaxSize ? 0 : next + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOfTheMessage);
} // namespace
