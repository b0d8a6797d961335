#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include "Benchmarks/Support/BenchmarkScriptingImages.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"

// The managed runtime's hot paths against their plain C++ counterparts: allocation against malloc,
// a method-table call against a virtual call, the uniform invoker against a direct call, and
// internal-call resolution against the cached function pointer compiled code keeps.
#define BENCH_IMAGE "VuruzBench.dll"

namespace
{
struct Bench_Shape
{
    ScriptingObject header;
    int32_t sides;
};
struct Bench_Square
{
    Bench_Shape base;
};
struct Bench_Math
{
    ScriptingObject header;
};

__attribute__((noinline)) int32_t Shape_Scaled(Bench_Shape* self, int32_t factor)
{
    return self->sides * factor;
}

__attribute__((noinline)) int32_t Square_Scaled(Bench_Square* self, int32_t factor)
{
    return self->base.sides * factor + 1;
}

__attribute__((noinline)) int32_t Bench_Add(int32_t a, int32_t b)
{
    return a + b;
}

int32_t s_Stored = 0;

__attribute__((noinline)) void Bench_Store(int32_t a, int32_t b)
{
    s_Stored = a + b;
}

__attribute__((noinline)) int32_t Bench_InternalCall(int32_t value)
{
    return value + 1;
}

struct NativeShape
{
    virtual ~NativeShape() = default;
    virtual int32_t Scaled(int32_t factor) const { return sides * factor; }
    int32_t sides = 4;
};
struct NativeSquare : NativeShape
{
    __attribute__((noinline)) int32_t Scaled(int32_t factor) const override { return sides * factor + 1; }
};
} // namespace

VO2ROD_DECLARE_CLASS(Bench_Shape);
VO2ROD_DECLARE_CLASS(Bench_Square);
VO2ROD_DECLARE_CLASS(Bench_Math);

VO2ROD_CLASS_BEGIN(Bench_Shape, BENCH_IMAGE, "Bench", "Shape", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(sides, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Scaled", Shape_Scaled, "System.Int32", "System.Int32", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Bench_Square, BENCH_IMAGE, "Bench", "Square", VO2ROD_DEF(Bench_Shape), kTypeAttrPublic)
    VO2ROD_METHOD("Scaled", Square_Scaled, "System.Int32", "System.Int32", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Bench_Math, BENCH_IMAGE, "Bench", "Math", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Add", Bench_Add, "System.Int32", "System.Int32,System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Store", Bench_Store, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
const char* const kInternalCallName = "Bench.Math::Increment(System.Int32)";

bool StartRuntime()
{
    static const bool started = [] {
        vo2rod_add_internal_call("Bench.Math::Increment", reinterpret_cast<void*>(&Bench_InternalCall));
        char pattern[] = "/tmp/vo2rod-bench-XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (folder == nullptr || mkdir((std::string(folder) + "/Metadata").c_str(), 0755) != 0)
            return false;
        if (!MetadataFile::Write(std::string(folder) + "/" + MetadataFile::kRelativePath,
                                 MetadataFile::DescribeCompiledImages(CompiledScriptingImages())))
            return false;
        vo2rod_set_data_dir(folder);
        return vo2rod_init("VO2ROD Bench Domain");
    }();
    return started;
}

// The collector takes the thread that starts it for the process's main thread and never lets it go:
// started on one of a threaded row's workers, it would keep stopping that thread after it exited.
void StartRuntimeOnMainThread(const benchmark::State&)
{
    StartRuntime();
}

#define REQUIRE_RUNTIME(state)                      \
    if (!StartRuntime())                            \
    {                                               \
        (state).SkipWithError("runtime start-up");  \
        return;                                     \
    }

// Each thread allocates from its own free lists once registered; per item, the wall time of all
// threads together (items_per_second) against the collector's own call for the same size and kind.
// Inlined into each benchmark, so that the allocation is a direct call.
__attribute__((always_inline)) inline void MeasureAllocation(benchmark::State& state,
                                                             void* (*allocate)(ScriptingClass*, size_t))
{
    REQUIRE_RUNTIME(state);
    GarbageCollector::RegisterCurrentThread();
    const size_t size = static_cast<size_t>(state.range(0));
    ScriptingClass* klass = VO2ROD_CLASS(Bench_Shape);
    for (auto _ : state)
        benchmark::DoNotOptimize(allocate(klass, size));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ManagedAllocate(benchmark::State& state)
{
    MeasureAllocation(state, [](ScriptingClass* klass, size_t size) -> void* {
        return GarbageCollector::AllocateSized(klass, size, true);
    });
}
BENCHMARK(BM_ManagedAllocate)->Setup(StartRuntimeOnMainThread)->Arg(24)->Arg(64)->Arg(256)
    ->Threads(1)->Threads(8)->UseRealTime();

// The reference: bdwgc's scanned kind through its thread-local allocator, nothing written after.
void BM_CollectorMallocKind(benchmark::State& state)
{
    MeasureAllocation(state, [](ScriptingClass*, size_t size) { return GC_malloc_kind(size, GC_I_NORMAL); });
}
BENCHMARK(BM_CollectorMallocKind)->Setup(StartRuntimeOnMainThread)->Arg(24)->Arg(64)->Arg(256)
    ->Threads(1)->Threads(8)->UseRealTime();

// Pointer-free objects (strings, arrays of values): the atomic kind, which the collector hands out
// uncleared.
void BM_ManagedAllocatePointerFree(benchmark::State& state)
{
    MeasureAllocation(state, [](ScriptingClass* klass, size_t size) -> void* {
        return GarbageCollector::AllocateSized(klass, size, false);
    });
}
BENCHMARK(BM_ManagedAllocatePointerFree)->Setup(StartRuntimeOnMainThread)->Arg(24)->Arg(64)->Arg(256)
    ->Threads(1)->Threads(8)->UseRealTime();

void BM_CollectorMallocAtomic(benchmark::State& state)
{
    MeasureAllocation(state, [](ScriptingClass*, size_t size) { return GC_malloc_kind(size, GC_I_PTRFREE); });
}
BENCHMARK(BM_CollectorMallocAtomic)->Setup(StartRuntimeOnMainThread)->Arg(24)->Arg(64)->Arg(256)
    ->Threads(1)->Threads(8)->UseRealTime();

// malloc also pays for its free; the collector pays for reclaiming in its collections.
void BM_MallocFree(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* memory = std::malloc(size);
        benchmark::DoNotOptimize(memory);
        std::memset(memory, 0, size);
        std::free(memory);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_MallocFree)->Arg(24)->Arg(64)->Arg(256);

void BM_MethodTableCall(benchmark::State& state)
{
    REQUIRE_RUNTIME(state);
    Bench_Shape* shape = reinterpret_cast<Bench_Shape*>(scripting_object_new(VO2ROD_CLASS(Bench_Square)));
    shape->sides = 4;
    const int32_t slot = scripting_class_get_method_from_name(VO2ROD_CLASS(Bench_Shape), "Scaled", 1)->slot;
    typedef int32_t (*Scaled)(Bench_Shape*, int32_t);
    int32_t factor = 3;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(shape);
        // What compiled code does for a virtual call: class, slot, native pointer.
        const ScriptingMethod* target = shape->header.klass->vtable[static_cast<size_t>(slot)];
        benchmark::DoNotOptimize(reinterpret_cast<Scaled>(target->nativeFunction)(shape, factor));
    }
}
BENCHMARK(BM_MethodTableCall);

void BM_CppVirtualCall(benchmark::State& state)
{
    NativeSquare square;
    NativeShape* shape = &square;
    int32_t factor = 3;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(shape);
        benchmark::DoNotOptimize(shape->Scaled(factor));
    }
}
BENCHMARK(BM_CppVirtualCall);

void BM_MethodInvokeTwoArguments(benchmark::State& state)
{
    REQUIRE_RUNTIME(state);
    const ScriptingMethod* add = scripting_class_get_method_from_name(VO2ROD_CLASS(Bench_Math), "Add", 2);
    int32_t a = 20, b = 22;
    void* args[] = {&a, &b};
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scripting_method_invoke(add, nullptr, args, &exception));
}
BENCHMARK(BM_MethodInvokeTwoArguments);

// The same without a result to box: what the invocation itself costs.
void BM_MethodInvokeTwoArgumentsNoResult(benchmark::State& state)
{
    REQUIRE_RUNTIME(state);
    const ScriptingMethod* store = scripting_class_get_method_from_name(VO2ROD_CLASS(Bench_Math), "Store", 2);
    int32_t a = 20, b = 22;
    void* args[] = {&a, &b};
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scripting_method_invoke(store, nullptr, args, &exception));
}
BENCHMARK(BM_MethodInvokeTwoArgumentsNoResult);

void BM_DirectCallTwoArguments(benchmark::State& state)
{
    int32_t a = 20, b = 22;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(Bench_Add(a, b));
    }
}
BENCHMARK(BM_DirectCallTwoArguments);

// The first call of an internal call: resolve the signature (whole text, then the bare name).
void BM_InternalCallFirstCall(benchmark::State& state)
{
    REQUIRE_RUNTIME(state);
    typedef int32_t (*Increment)(int32_t);
    int32_t value = 1;
    for (auto _ : state)
    {
        Increment function = reinterpret_cast<Increment>(runtime_resolve_internal_call(kInternalCallName));
        benchmark::DoNotOptimize(function(value));
    }
}
BENCHMARK(BM_InternalCallFirstCall);

// Later calls: compiled code keeps the resolved pointer in a static and calls through it.
void BM_InternalCallCached(benchmark::State& state)
{
    REQUIRE_RUNTIME(state);
    typedef int32_t (*Increment)(int32_t);
    static Increment cached = nullptr;
    int32_t value = 1;
    for (auto _ : state)
    {
        Increment function = __atomic_load_n(&cached, __ATOMIC_ACQUIRE);
        if (function == nullptr)
        {
            function = reinterpret_cast<Increment>(runtime_resolve_internal_call(kInternalCallName));
            __atomic_store_n(&cached, function, __ATOMIC_RELEASE);
        }
        benchmark::DoNotOptimize(function(value));
    }
}
BENCHMARK(BM_InternalCallCached);
} // namespace
