#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

// Vertex channels written and read through the managed Mesh against a memcpy of the same bytes, and
// the no-copy list setters against a memcpy of count x element size. The "allocs" counter is the
// managed allocations per iteration.
namespace
{
const char* s_Failure = "start-up";

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

bool Fail(const char* step)
{
    s_Failure = step;
    SetPrintHook(nullptr);
    return false;
}

bool Start()
{
    static const bool started = []
    {
        SetPrintHook(&DropOutput);
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        InitializeManagerContext();
        InstallInternalCallTable();
        std::string error;
        if (!ClassRegistry::Get().Link(error))
            return Fail("class records");
        std::vector<std::string> names;
        for (const ScriptingImage* image : ClassRegistry::Get().GetImages())
            names.push_back(image->name);
        char pattern[] = "/tmp/vuruz-mesh-bench-XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (folder == nullptr || mkdir((std::string(folder) + "/Metadata").c_str(), 0755) != 0)
            return Fail("data folder");
        if (!MetadataFile::Write(std::string(folder) + "/" + MetadataFile::kRelativePath,
                                 MetadataFile::DescribeCompiledImages(names)))
            return Fail("metadata file");
        const char* const argv[] = {"bench"};
        if (!StartScriptingRuntime(folder, folder, 1, argv))
            return Fail("runtime start-up");
        // The scripting manager resolves the core classes the channel reads build their arrays of.
        MonoManager* manager = static_cast<MonoManager*>(
            Produce(&TypeRecords::MonoManager, &TypeRecords::MonoManager, 0, kMemManager, kCreateObjectDefault));
        if (manager == nullptr)
            return Fail("scripting manager");
        dynamic_array<core::string> assemblies(kMemTempAlloc);
        assemblies.push_back(core::string("VuruzEngine.dll"));
        assemblies.push_back(core::string("VuruzEngine.CoreModule.dll"));
        dynamic_array<int32_t> types(kMemTempAlloc);
        types.push_back(0);
        types.push_back(2);
        manager->SetAssemblyList(assemblies, types);
        manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
        SetPrintHook(nullptr);
        return true;
    }();
    return started;
}

#define REQUIRE_START(state)                  \
    if (!Start())                             \
    {                                         \
        (state).SkipWithError(s_Failure);     \
        return;                               \
    }

template <typename T>
T* Pinned(T* object)
{
    scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(object), true);
    return object;
}

VuruzEngine_Mesh* NewMesh(int32_t vertexCount)
{
    VuruzEngine_Mesh* mesh = Pinned(reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh))));
    Mesh_ctor(mesh);
    ScriptingArray* positions = vo2rod_collections::NewArray<VuruzEngine_Vector3>(vertexCount);
    Mesh_set_vertices(mesh, positions);
    return mesh;
}

template <typename T>
ScriptingArray* FilledArray(int32_t count)
{
    ScriptingArray* array = Pinned(vo2rod_collections::NewArray<T>(count));
    std::memset(ScriptingArrayElements(array), 0x3f, sizeof(T) * size_t(count));
    return array;
}

void Report(benchmark::State& state, size_t bytesPerIteration, int64_t allocationsBefore)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytesPerIteration));
    state.counters["allocs"] = benchmark::Counter(
        double(GarbageCollector::GetThreadAllocationCount() - allocationsBefore) / double(state.iterations()));
}

void BM_ManagedNormalsWrite(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ScriptingArray* normals = FilledArray<VuruzEngine_Vector3>(count);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        Mesh_set_normals(mesh, normals);
    Report(state, sizeof(VuruzEngine_Vector3) * size_t(count), before);
}

void BM_ManagedNormalsRead(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    Mesh_set_normals(mesh, FilledArray<VuruzEngine_Vector3>(count));
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Mesh_get_normals(mesh));
    Report(state, sizeof(VuruzEngine_Vector3) * size_t(count), before);
}

void BM_ManagedColors32Write(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ScriptingArray* colors = FilledArray<VuruzEngine_Color32>(count);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        Mesh_set_colors32(mesh, colors);
    Report(state, sizeof(VuruzEngine_Color32) * size_t(count), before);
}

void BM_ManagedColors32Read(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    Mesh_set_colors32(mesh, FilledArray<VuruzEngine_Color32>(count));
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Mesh_get_colors32(mesh));
    Report(state, sizeof(VuruzEngine_Color32) * size_t(count), before);
}

// A list filled to half its capacity, as a per-frame builder keeps it.
void BM_ManagedSetVerticesFromList(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ManagedList<VuruzEngine_Vector3>* list = Pinned(List_New<VuruzEngine_Vector3>(count * 2));
    for (int32_t i = 0; i < count; ++i)
        List_Add(list, VuruzEngine_Vector3{float(i), 1.0f, 2.0f});
    Mesh_SetVertices(mesh, list);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        Mesh_SetVertices(mesh, list);
    Report(state, sizeof(VuruzEngine_Vector3) * size_t(count), before);
}

void BM_ManagedSetUVsFromList(benchmark::State& state)
{
    REQUIRE_START(state);
    const int32_t count = int32_t(state.range(0));
    VuruzEngine_Mesh* mesh = NewMesh(count);
    ManagedList<VuruzEngine_Vector2>* list = Pinned(List_New<VuruzEngine_Vector2>(count * 2));
    for (int32_t i = 0; i < count; ++i)
        List_Add(list, VuruzEngine_Vector2{float(i), 1.0f});
    Mesh_SetUVs(mesh, 0, list);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        Mesh_SetUVs(mesh, 0, list);
    Report(state, sizeof(VuruzEngine_Vector2) * size_t(count), before);
}

void BM_Memcpy(benchmark::State& state, size_t elementSize)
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
void BM_MemcpyVector3(benchmark::State& state)
{
    BM_Memcpy(state, sizeof(VuruzEngine_Vector3));
}
void BM_MemcpyVector2(benchmark::State& state)
{
    BM_Memcpy(state, sizeof(VuruzEngine_Vector2));
}
void BM_MemcpyColor32(benchmark::State& state)
{
    BM_Memcpy(state, sizeof(VuruzEngine_Color32));
}
} // namespace

BENCHMARK(BM_ManagedNormalsWrite)->Arg(256)->Arg(4096);
BENCHMARK(BM_ManagedNormalsRead)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyVector3)->Arg(256)->Arg(4096);
BENCHMARK(BM_ManagedColors32Write)->Arg(256)->Arg(4096);
BENCHMARK(BM_ManagedColors32Read)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyColor32)->Arg(256)->Arg(4096);
BENCHMARK(BM_ManagedSetVerticesFromList)->Arg(256)->Arg(4096);
BENCHMARK(BM_ManagedSetUVsFromList)->Arg(256)->Arg(4096);
BENCHMARK(BM_MemcpyVector2)->Arg(256)->Arg(4096);

BENCHMARK_MAIN();
