// A resolved binding wrapper against a direct call through the native function's address, and the
// typed component look-up against the untyped look-ups it stands beside, on one game object.
#include <benchmark/benchmark.h>
#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"

// Times a resolved internal-call wrapper against a call through a function pointer, and three
// component look-ups against each other on one shared game object. The benchmarks that need the
// scripting runtime first call EnsureRuntime, which starts it once and fills s_GameObject. If that
// start fails, they end through SkipWithError before the loop and time nothing. The
// function-pointer benchmark needs neither the runtime nor the object, so it goes straight to its
// loop.
VO2ROD_MANAGED_TYPE(VuruzEngine_Transform*, "VuruzEngine.Transform", VuruzEngine_Transform);

namespace
{
constexpr int64_t kCalls = 10000000;

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

VuruzEngine_GameObject* s_GameObject = nullptr;

bool EnsureRuntime()
{
    // The static initialiser runs the start-up once, on the first call, and keeps its result. A
    // failed start is therefore not retried: later callers get the same false, and s_GameObject
    // stays null.
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        bool made = EnsureScriptingTestRuntime() &&
                    CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll"}, {0, 2}) != nullptr;
        if (made)
        {
            GameObject& gameObject = CreateGameObject("Target", "Transform", nullptr);
            s_GameObject = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
        }
        // Reached whether or not the start-up succeeded, so DropOutput is not left installed while
        // the benchmarks run.
        SetPrintHook(nullptr);
        return made;
    }();
    return ready;
}

void BM_ResolvedWrapperCall(benchmark::State& state)
{
    if (!EnsureRuntime())
        return state.SkipWithError("scripting start-up");
    int32_t value = 5;
    for (auto _ : state)
    {
        // Makes the compiler treat the value as unknown on each pass, so it cannot fold the call
        // for the constant 5 or move it out of the loop.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(Binding::Mathf_NextPowerOfTwo::Call(value));
    }
}
BENCHMARK(BM_ResolvedWrapperCall)->Iterations(kCalls);

void BM_DirectFunctionPointerCall(benchmark::State& state)
{
    int32_t (*function)(int32_t) = &InternalCalls::Mathf_NextPowerOfTwo;
    int32_t value = 5;
    for (auto _ : state)
    {
        // Hidden from the optimiser each time, as the wrapper's slot is.
        benchmark::DoNotOptimize(function);
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(function(value));
    }
}
BENCHMARK(BM_DirectFunctionPointerCall)->Iterations(kCalls);

void BM_GetComponentTyped(benchmark::State& state)
{
    if (!EnsureRuntime())
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
        benchmark::DoNotOptimize(GameObject_GetComponent<VuruzEngine_Transform>(s_GameObject));
}
BENCHMARK(BM_GetComponentTyped);

void BM_GetComponentFastPathUntyped(benchmark::State& state)
{
    if (!EnsureRuntime())
        return state.SkipWithError("scripting start-up");
    // Fetched before the loop, so the timing covers the look-up alone and not getting the type
    // object.
    ScriptingObject* type = EngineObject_TypeOf<VuruzEngine_Transform>();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameObject_GetComponentFastPath(s_GameObject, type));
}
BENCHMARK(BM_GetComponentFastPathUntyped);

void BM_GetComponentByType(benchmark::State& state)
{
    if (!EnsureRuntime())
        return state.SkipWithError("scripting start-up");
    ScriptingObject* type = EngineObject_TypeOf<VuruzEngine_Transform>();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameObject_GetComponent(s_GameObject, type));
}
BENCHMARK(BM_GetComponentByType);
} // namespace
