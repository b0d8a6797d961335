/*
 * Measures what an event call costs per listener when it goes through managed delegates, with a
 * plain C++ call list as the yardstick. The event side needs a running scripting runtime, so a
 * small listener class is registered at load time and the runtime is started on first use from a
 * metadata file written to a scratch folder. Both sides end in the same listener function, which
 * leaves the way of calling as the difference.
 */
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkScratchFile.h"
#include "Benchmarks/Support/BenchmarkScriptingImages.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// A float event's invoke per listener against the same listeners as a vector of std::function.
#define BENCH_IMAGE "TypedEventBench.dll"

namespace
{
struct TypedEventBench_Listener
{
    // The delegate is given the address of this header as its target, and the listener function
    // receives it back as the whole object, so it must stay the first member.
    ScriptingObject header;
};

float s_Sum = 0.0f;
// Kept out of line so that the std::function side cannot fold the body into its loop and skip the
// call.
__attribute__((noinline)) void Listener_Hear(TypedEventBench_Listener*, float value)
{
    s_Sum += value;
    benchmark::ClobberMemory();
}
} // namespace

VO2ROD_DECLARE_CLASS(TypedEventBench_Listener);
VO2ROD_CLASS_BEGIN(TypedEventBench_Listener, BENCH_IMAGE, "Bench", "Listener", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Hear", Listener_Hear, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
std::string s_Folder;

bool StartRuntime()
{
    // Runs once; a failed start is remembered too, and later calls return false without a new
    // attempt.
    static const bool started = [] {
        s_Folder = MakeScratchFolderRemovedAtExit("vuruz-event-bench");
        if (s_Folder.empty() || mkdir((s_Folder + "/Metadata").c_str(), 0755) != 0)
            return false;
        const char* folder = s_Folder.c_str();
        // The metadata must be on disk and the data folder set before the runtime is initialised.
        // The path pointer stays valid because the string is static and is not changed again.
        if (!MetadataFile::Write(s_Folder + "/" + MetadataFile::kRelativePath,
                                 MetadataFile::DescribeCompiledImages(CompiledScriptingImages())))
            return false;
        vo2rod_set_data_dir(folder);
        return vo2rod_init("VO2ROD Bench Domain");
    }();
    return started;
}

void BM_VuruzEventInvoke(benchmark::State& state)
{
    if (!StartRuntime())
    {
        state.SkipWithError("runtime start-up");
        return;
    }
    const int64_t listeners = state.range(0);
    auto* listener =
        vo2rod_collections::NewObject<TypedEventBench_Listener>(VO2ROD_CLASS(TypedEventBench_Listener));
    // Looked up by name and parameter count, so both must match the registration above: "Hear"
    // with one float.
    ScriptingMethodPtr hear = scripting_class_get_method_from_name(VO2ROD_CLASS(TypedEventBench_Listener), "Hear", 1);
    VuruzEngine_Events_VuruzEvent_1<float>* event = VuruzEvent1_New<float>();
    // One object and one method serve all listeners, but each gets its own delegate: Arg(64) adds
    // 64 entries.
    for (int64_t i = 0; i < listeners; ++i)
        VuruzEvent1_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback_1<float>*>(ManagedDelegate::Create(
                                           EventCallbackRecords<float>::Class(), &listener->header, hear)));
    VuruzEvent1_Invoke(event, 0.0f); // builds the prepared list once
    for (auto _ : state)
        VuruzEvent1_Invoke(event, 1.0f);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(BM_VuruzEventInvoke)->Arg(1)->Arg(8)->Arg(64);

void BM_StdFunctionVectorCall(benchmark::State& state)
{
    const int64_t listeners = state.range(0);
    TypedEventBench_Listener listener{};
    std::vector<std::function<void(float)>> calls;
    // The lambda holds the listener by reference, which is fine because the vector is declared
    // later and destroyed first.
    for (int64_t i = 0; i < listeners; ++i)
        calls.push_back([&listener](float value) { Listener_Hear(&listener, value); });
    for (auto _ : state)
        for (const std::function<void(float)>& call : calls)
            call(1.0f);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(BM_StdFunctionVectorCall)->Arg(1)->Arg(8)->Arg(64);
} // namespace
