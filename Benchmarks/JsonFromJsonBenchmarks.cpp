#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/JSONSerialize/JsonFromJson.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Modules/JSONSerialize/JsonTableTestClasses.h"

// The game's translation table read into managed rows, against the library's in-situ parse of the
// same text into a document alone. Both start from a fresh copy of the text, which the parse rewrites.
namespace
{
const char* const kColumns[] = {"key", "tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"};
const char* const kWords[] = {"開始遊戲", "开始游戏", "Start the game", "Commencer la partie", "Spiel starten",
                              "ゲームを始める", "게임 시작", "Начать игру", "Começar o jogo", "Inizia la partita"};

// 54 rows of a key and ten languages, as the game's resource holds them.
std::string TranslationTable()
{
    std::string text = "{\"data\":[\n";
    for (int row = 0; row < 54; ++row)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "row_%02d", row);
        text += row == 0 ? "{" : ",\n{";
        text += std::string("\"key\":\"") + key + "\"";
        for (int column = 1; column <= 10; ++column)
            text += std::string(",\"") + kColumns[column] + "\":\"" + kWords[column - 1] + " " + key + "@#" +
                    kWords[(column + row) % 10] + "\"";
        text += "}";
    }
    return text + "\n]}";
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_FIELD_TRANSFER_TEST_IMAGE};

bool Start()
{
    static const bool s_Started = []
    {
        // The engine's allocators with this thread's temporary stack, so the label's peak can be read.
        GetMemoryManager().ThreadInitialize(4 * 1024 * 1024);
        if (StartManagedBenchmarkRuntime(VUZ_FIELD_TRANSFER_TEST_IMAGE) != nullptr)
            return false;
        JSONSerializeModule::Initialize();
        InitializeManagedTransferers();
        return true;
    }();
    return s_Started;
}

void BM_FromJsonTranslationTable(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("the managed runtime did not start");
        return;
    }
    const std::string table = TranslationTable();
    const core::string text(table.data(), table.size());
    for (auto _ : state)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr object = JsonFromJson(text, nullptr, VO2ROD_CLASS(JsonTests_AllTranslation), &exception);
        if (object == nullptr || exception != nullptr)
        {
            state.SkipWithError("the table did not read");
            return;
        }
        benchmark::DoNotOptimize(object);
    }
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    state.counters["tempPeakBytes"] = temp != nullptr ? static_cast<double>(temp->GetPeakAllocatedBytes()) : -1.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_FromJsonTranslationTable);

void BM_InSituParseOfTheSameText(benchmark::State& state)
{
    const std::string table = TranslationTable();
    std::vector<char> buffer(table.size() + 1);
    for (auto _ : state)
    {
        std::memcpy(buffer.data(), table.c_str(), table.size() + 1);
        rapidjson::Document document;
        document.ParseInsitu(buffer.data());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_InSituParseOfTheSameText);
} // namespace
