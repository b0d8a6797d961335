/*
 * Times managed Mesh setters and getters through templates that take the call under test as an
 * argument, so one loop body serves several element types. Each managed run starts the runtime,
 * builds a pinned mesh of range(0) vertices and its input, and only then reads the allocation
 * count; after the loop, Report turns the difference into a counter. The runtime has to start
 * first because meshes, arrays and lists are managed objects. The plain copies share one helper
 * that needs no runtime, and they run at the same element counts as the managed calls.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

// Vertex channels written and read through the managed Mesh against a memcpy of the same bytes, and
// the no-copy list setters against a memcpy of count x element size. The "allocs" counter is the
// managed allocations per iteration.
namespace
{
// A macro, because it must return from the benchmark that uses it. A non-null result is the
// failure text and becomes the skip message. Each managed benchmark goes through it, so any of
// them can be run alone.
#define REQUIRE_START(state)                                                                                           \
    if (const char* failure = StartManagedBenchmarkRuntime())                                                          \
    {                                                                                                                  \
        (state).SkipWithError(failure);                                                                                \
        return;                                                                                                        \
    }

// Takes a pinned handle so the collector neither frees nor moves the object while native code
// holds a bare pointer to it. The handle is not kept, so the object stays for the rest of the
// program.
template <typename T> T* Pinned(T* object)
{
    scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(object), true);
    return object;
}

// Setting the vertices fixes the vertex count that the channel arrays, made with the same count,
// then match. The constructor is called by hand because scripting_object_new only allocates. The
// vertex array is left unpinned, as nothing here touches it after the call.
VuruzEngine_Mesh* NewMesh(int32_t vertexCount)
{
    VuruzEngine_Mesh* mesh =
        Pinned(reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh))));
    Mesh_ctor(mesh);
    Mesh_set_vertices(mesh, vo2rod_collections::NewArray<VuruzEngine_Vector3>(vertexCount));
    return mesh;
}

// Sets each byte to 0x3f, which reads as about 0.747 in a float and as 63 in a byte component, so
// the data is neither zero nor NaN.
template <typename T> ScriptingArray* FilledArray(int32_t count)
{
    ScriptingArray* array = Pinned(vo2rod_collections::NewArray<T>(count));
    std::memset(ScriptingArrayElements(array), 0x3f, sizeof(T) * size_t(count));
    return array;
}

// A list filled to half its capacity, as a per-frame builder keeps it.
template <typename T> ManagedList<T>* HalfFullList(int32_t count)
{
    // Room for twice the count means the adds never grow the list: 256 items sit in a capacity of
    // 512. A setter given this list has to go by its size, not by the length of its storage.
    ManagedList<T>* list = Pinned(List_New<T>(count * 2));
    for (int32_t i = 0; i < count; ++i)
        List_Add(list, T{});
    return list;
}

// Call it straight after the loop: allocations made between the loop and this call would be
// counted as well. A difference of 500 over 500 iterations is reported as 1.
void Report(benchmark::State& state, size_t bytesPerIteration, int64_t allocationsBefore)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytesPerIteration));
    state.counters["allocs"] = benchmark::Counter(
        double(GarbageCollector::GetThreadAllocationCount() - allocationsBefore) / double(state.iterations()));
}

// ScriptingArray carries no element type, so the compiler cannot check that T is what `set`
// expects; the caller has to pair them correctly.
template <typename T> void ChannelWrite(benchmark::State& state, void (*set)(VuruzEngine_Mesh*, ScriptingArray*))
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ScriptingArray* values = FilledArray<T>(count);
    // Read after the mesh and array exist, so their own allocations stay out of the counter.
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        set(mesh, values);
    Report(state, sizeof(T) * size_t(count), before);
}

// The channel is written once before the count is read, so the getter has data to return and the
// write is not measured. `set` and `get` must name the same channel, with T as its element type.
template <typename T>
void ChannelRead(benchmark::State& state, void (*set)(VuruzEngine_Mesh*, ScriptingArray*),
                 ScriptingArray* (*get)(VuruzEngine_Mesh*))
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    set(mesh, FilledArray<T>(count));
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(get(mesh));
    Report(state, sizeof(T) * size_t(count), before);
}

// The first call to `set` is made outside the loop, so work needed only on first use is not
// measured. Bytes are counted from the items in the list, not from its doubled capacity.
template <typename T, typename Set> void ListSetter(benchmark::State& state, Set set)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ManagedList<T>* list = HalfFullList<T>(count);
    set(mesh, list);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        set(mesh, list);
    Report(state, sizeof(T) * size_t(count), before);
}

// Both buffers are made before the loop, so only copying is timed. ClobberMemory tells the
// compiler that memory may be read at that point, which keeps it from treating the copies as dead.
void Memcpy(benchmark::State& state, size_t elementSize)
{
    const size_t bytes = elementSize * size_t(state.range(0));
    std::vector<char> from(bytes, 0x3f), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Fixes the channel index at 0, because ListSetter calls its setter with just a mesh and a list.
void SetUV0(VuruzEngine_Mesh* mesh, ManagedList<VuruzEngine_Vector2>* uvs)
{
    Mesh_SetUVs(mesh, 0, uvs);
}

// Each managed path beside the memcpy of its bytes.
void BM_NormalsWrite(benchmark::State& state)
{
    ChannelWrite<VuruzEngine_Vector3>(state, &Mesh_set_normals);
}
void BM_NormalsRead(benchmark::State& state)
{
    ChannelRead<VuruzEngine_Vector3>(state, &Mesh_set_normals, &Mesh_get_normals);
}
void BM_MemcpyVector3(benchmark::State& state)
{
    Memcpy(state, sizeof(VuruzEngine_Vector3));
}
void BM_Colors32Write(benchmark::State& state)
{
    ChannelWrite<VuruzEngine_Color32>(state, &Mesh_set_colors32);
}
void BM_Colors32Read(benchmark::State& state)
{
    ChannelRead<VuruzEngine_Color32>(state, &Mesh_set_colors32, &Mesh_get_colors32);
}
void BM_MemcpyColor32(benchmark::State& state)
{
    Memcpy(state, sizeof(VuruzEngine_Color32));
}
void BM_SetVerticesFromList(benchmark::State& state)
{
    ListSetter<VuruzEngine_Vector3>(state, &Mesh_SetVertices);
}
void BM_SetUVsFromList(benchmark::State& state)
{
    ListSetter<VuruzEngine_Vector2>(state, &SetUV0);
}
void BM_MemcpyVector2(benchmark::State& state)
{
    Memcpy(state, sizeof(VuruzEngine_Vector2));
}
} // namespace

// The argument is an element count, shared by the managed rows and their memcpy rows, so each pair
// moves equal bytes.
BENCHMARK(BM_NormalsWrite)->Arg(256)->Arg(4096);
BENCHMARK(BM_NormalsRead)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyVector3)->Arg(256)->Arg(4096);
BENCHMARK(BM_Colors32Write)->Arg(256)->Arg(4096);
BENCHMARK(BM_Colors32Read)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyColor32)->Arg(256)->Arg(4096);
BENCHMARK(BM_SetVerticesFromList)->Arg(256)->Arg(4096);
BENCHMARK(BM_SetUVsFromList)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyVector2)->Arg(256)->Arg(4096);
