#include <benchmark/benchmark.h>
#include <cstdint>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"

// The scripting host's per-call costs: a managed call through ScriptingInvocation against the same
// function called directly, and a class looked up by name each time against the class table's row.
#define BENCH_IMAGE "ScriptingBench.dll"

namespace
{
struct ScriptingBench_Math
{
    ScriptingObject header;
};
struct ScriptingBench_Outer
{
    ScriptingObject header;
};
struct ScriptingBench_Outer_Inner
{
    ScriptingObject header;
};

__attribute__((noinline)) int32_t Math_Add(int32_t a, int32_t b)
{
    return a + b;
}
} // namespace

VO2ROD_DECLARE_CLASS(ScriptingBench_Math);
VO2ROD_DECLARE_CLASS(ScriptingBench_Outer);
VO2ROD_DECLARE_CLASS(ScriptingBench_Outer_Inner);

VO2ROD_CLASS_BEGIN(ScriptingBench_Math, BENCH_IMAGE, "Bench", "Math", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Add", Math_Add, "System.Int32", "System.Int32,System.Int32", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ScriptingBench_Outer, BENCH_IMAGE, "Bench", "Outer", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(ScriptingBench_Outer_Inner, BENCH_IMAGE, "", "Inner", VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(ScriptingBench_Outer));
VO2ROD_CLASS_END()

namespace
{
// The runtime with every compiled-in image, the object model, and a scripting manager listing the
// facade, the core module and the bench image.
const ManagedBenchmarkImages kImages{BENCH_IMAGE};

bool StartScripting()
{
    return StartManagedBenchmarkRuntime(BENCH_IMAGE) == nullptr;
}

#define REQUIRE_SCRIPTING(state)                     \
    if (!StartScripting())                           \
    {                                                \
        (state).SkipWithError("scripting start-up"); \
        return;                                      \
    }

// As call sites do: a new invocation on the stack per call.
void BM_InvocationTwoArguments(benchmark::State& state)
{
    REQUIRE_SCRIPTING(state);
    ScriptingMethodPtr add = scripting_class_get_method_from_name(VO2ROD_CLASS(ScriptingBench_Math), "Add", 2);
    int32_t a = 1;
    for (auto _ : state)
    {
        ScriptingInvocation invocation(add);
        invocation.AddInt(a);
        invocation.AddInt(2);
        a = invocation.InvokeReturningInt();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_InvocationTwoArguments);

void BM_DirectCallTwoArguments(benchmark::State& state)
{
    int32_t a = 1;
    for (auto _ : state)
    {
        a = Math_Add(a, 2);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_DirectCallTwoArguments);

// Cold: the name look-up every time, through the manager's name map and the image.
void BM_ClassLookupByNameCold(benchmark::State& state)
{
    REQUIRE_SCRIPTING(state);
    const char* const path = state.range(0) == 0 ? "MonoBehaviour" : "Outer/Inner";
    const char* const assembly = state.range(0) == 0 ? "VuruzEngine.dll" : BENCH_IMAGE;
    const char* const namespaze = state.range(0) == 0 ? "VuruzEngine" : "Bench";
    for (auto _ : state)
        benchmark::DoNotOptimize(GetScriptingClassByName(assembly, namespaze, path));
    state.SetLabel(path);
}
BENCHMARK(BM_ClassLookupByNameCold)->Arg(0)->Arg(1);

// Cached: what engine code does instead, the class table's accessor and one row.
void BM_ClassLookupCached(benchmark::State& state)
{
    REQUIRE_SCRIPTING(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCoreScriptingClasses().monoBehaviour);
}
BENCHMARK(BM_ClassLookupCached);
} // namespace
