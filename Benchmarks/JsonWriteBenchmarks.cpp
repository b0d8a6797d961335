// The engine's JSON writer (document built from named transfers, then printed) against the library's
// streaming writer emitting the same text directly.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// Sixty-four rows are built once, before either timed loop, and each iteration then turns them
// into a complete JSON text from a new writer. EngineWriter goes through a node document that is
// printed at the end, while LibraryWriter prints tokens as they come. Both finish with a
// core::string made in the loop, so each pays for that last allocation, and both report its size
// as the "bytes" counter, which shows how close the two texts are in length.
constexpr int kRows = 64;

struct Row
{
    int32_t id;
    float weight;
    uint64_t mask;
    core::string name;
    Vector3f position;
};

std::vector<Row> MakeRows()
{
    std::vector<Row> rows;
    for (int i = 0; i < kRows; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "picture_row_%d", i);
        // The mask lies above the signed 64-bit range, so it must be written as unsigned: row 63
        // holds 18446744069414584383.
        rows.push_back(Row{i, i * 0.1f, 0xffffffff00000000ull + i, core::string(name), Vector3f(i, i * 2.0f, -1.5f)});
    }
    return rows;
}

void EngineWriter(benchmark::State& state)
{
    const std::vector<Row> rows = MakeRows();
    size_t bytes = 0;
    for (auto _ : state)
    {
        JSONWrite writer;
        JSONWrite::Field list;
        writer.BeginField(list, 0);
        // The node becomes an array after its field is opened and before the first item is added
        // to it.
        writer.GetCurrentNode()->SetArray();
        for (const Row& row : rows)
        {
            JSONWrite::Field item;
            writer.BeginField(item, 0);
            writer.Transfer(row.id, "id");
            writer.Transfer(row.weight, "weight");
            writer.Transfer(row.mask, "mask");
            writer.Transfer(row.name, "name");
            writer.Transfer(row.position, "position");
            writer.EndField(item, "data");
        }
        writer.EndField(list, "rows");
        core::string text;
        writer.OutputToString(text);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void LibraryWriter(benchmark::State& state)
{
    const std::vector<Row> rows = MakeRows();
    size_t bytes = 0;
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                          rapidjson::kWriteNanAndInfFlag>
            writer(buffer);
        writer.StartObject();
        writer.Key("rows");
        writer.StartArray();
        for (const Row& row : rows)
        {
            writer.StartObject();
            writer.Key("id");
            writer.Int(row.id);
            writer.Key("weight");
            // The float is widened to double, so 0.1f in row 1 prints as 0.10000000149011612.
            writer.Double(row.weight);
            writer.Key("mask");
            writer.Uint64(row.mask);
            writer.Key("name");
            writer.String(row.name.c_str(), static_cast<rapidjson::SizeType>(row.name.size()));
            writer.Key("position");
            writer.StartObject();
            writer.Key("x");
            writer.Double(row.position.x);
            writer.Key("y");
            writer.Double(row.position.y);
            writer.Key("z");
            writer.Double(row.position.z);
            writer.EndObject();
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        // This copy matches the core::string that EngineWriter fills.
        core::string text(buffer.GetString(), buffer.GetSize());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
} // namespace

BENCHMARK(EngineWriter);
BENCHMARK(LibraryWriter);
