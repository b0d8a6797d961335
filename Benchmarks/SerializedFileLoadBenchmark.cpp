// Loading serialized files through the persistent manager, against reading the same file with read()
// and against memcpy of its bytes: files of 10,000, 100,000 and 1,000,000 small objects (how the cost
// per object grows), and one of a few large ones (pixel data). The allocators are initialised as the
// player does before anything is loaded; a file is written the first time a benchmark asks for it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
constexpr size_t kPayloadSize = 480;
constexpr int kLargeObjectCount = 24;
constexpr size_t kLargePayloadSize = 2 << 20;

// A small asset: a few values and a byte payload, about 500 bytes stored.
class LoadBenchObject : public Object
{
public:
    LoadBenchObject(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    int32_t m_Index = 0;
    float m_Weight = 0;
    int64_t m_Stamp = 0;
    // The engine's array, as pixel and mesh data use: a std::vector would zero-fill before the read.
    dynamic_array<uint8_t> m_Payload;
};

Vuruz::Type s_LoadBenchType;

const Vuruz::Type* LoadBenchObject::GetStaticType()
{
    return &s_LoadBenchType;
}

template <class TransferFunction> void LoadBenchObject::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_Weight, "m_Weight");
    transfer.Transfer(m_Stamp, "m_Stamp");
    transfer.Transfer(m_Payload, "m_Payload");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(LoadBenchObject)

struct Environment
{
    Environment()
    {
        TakeBenchmarkObjectModel(__FILE__);
        RunStaticInitializers();
        InitializeObjectUnit();
        TypeRegistrationDesc desc = {};
        desc.init.base = &TypeRecords::Object;
        desc.init.factory = &NativeObjectFactory<LoadBenchObject>;
        desc.init.className = "LoadBenchObject";
        desc.init.classNamespace = "";
        desc.init.module = "Benchmarks";
        desc.init.persistentTypeID = 930001;
        desc.init.size = static_cast<int32_t>(sizeof(LoadBenchObject));
        desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
        desc.type = &s_LoadBenchType;
        TypeManager::Get().RegisterType(desc);
        TypeManager::Get().InitializeAllTypes();
        CreateFileSystem(kMemFile);
        StartAsyncReadManager();

        char pattern[] = "/tmp/loadbenchXXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    ~Environment() { std::filesystem::remove_all(folder); }

    static uintmax_t WriteObjects(const std::string& path, int count, size_t payloadSize)
    {
        SerializedFileWriter writer(17, false, true);
        LoadBenchObject object(kMemTempAlloc, kCreateObjectDefault);
        object.m_Payload.resize_uninitialized(payloadSize);
        for (int i = 0; i < count; ++i)
        {
            object.m_Index = i;
            object.m_Weight = i * 0.5f;
            object.m_Stamp = int64_t(i) << 20;
            std::memset(object.m_Payload.data(), i & 0xFF, payloadSize);
            writer.AddLiveObject(i + 1, object);
        }
        writer.WriteFile(path);
        return std::filesystem::file_size(path);
    }

    struct File
    {
        std::string path;
        uintmax_t size = 0;
        int count = 0;
    };
    const File& Get(int count, size_t payloadSize)
    {
        File& file = files[count];
        if (file.count == 0)
        {
            file.path = folder + "/sharedassets" + std::to_string(files.size()) + ".assets";
            file.size = WriteObjects(file.path, count, payloadSize);
            file.count = count;
        }
        return file;
    }
    std::string folder;
    std::map<int, File> files;
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

// Argument 0: the count of small objects, or 0 for the file of large ones.
const Environment::File& FileOf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    return count != 0 ? GetEnvironment().Get(count, kPayloadSize) : GetEnvironment().Get(kLargeObjectCount, kLargePayloadSize);
}

// Seconds per object, so that the rows of different file sizes compare directly.
void CountObjects(benchmark::State& state, const Environment::File& file)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size));
    state.counters["per_object"] =
        benchmark::Counter(file.count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadFileCompletely(benchmark::State& state)
{
    const Environment::File& environment = FileOf(state);
    for (auto _ : state)
    {
        CreatePersistentManager();
        dynamic_array<int32_t> ids(kMemTempAlloc);
        GetPersistentManager().LoadFileCompletely(environment.path.c_str(), nullptr, &ids, -1, 0, nullptr);
        GetPersistentManager().IntegrateAllThreadedObjects();
        state.PauseTiming();
        for (int32_t id : ids)
            DestroyObjectFromInstanceID(id, false);
        DestroyPersistentManager();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ids.data());
    }
    CountObjects(state, environment);
}

void BM_ReadSyscall(benchmark::State& state)
{
    const Environment::File& environment = FileOf(state);
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state)
    {
        const int fd = open(environment.path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::DoNotOptimize(buffer.data());
        close(fd);
    }
    CountObjects(state, environment);
}

void BM_Memcpy(benchmark::State& state)
{
    const Environment::File& environment = FileOf(state);
    std::vector<uint8_t> source(environment.size, 1), target(environment.size);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    CountObjects(state, environment);
}

// The player routes every label to its allocator before it loads anything.
void Prepare(const benchmark::State&)
{
    RouteBenchmarkAllocators();
    GetEnvironment();
}

void FileArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(0)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LoadFileCompletely)->Setup(Prepare)->Apply(FileArguments);
BENCHMARK(BM_ReadSyscall)->Setup(Prepare)->Apply(FileArguments);
BENCHMARK(BM_Memcpy)->Setup(Prepare)->Apply(FileArguments);
} // namespace
