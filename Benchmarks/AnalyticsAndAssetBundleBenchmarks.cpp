// Custom-event parameters added through their internal calls against the library's streaming writer
// emitting the same keys and values, and a one-block bundle loaded from memory through its internal
// call against decoding that block alone.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lz4.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Export/AssetBundle/ArchiveBundleLoader.h"

namespace
{
constexpr int kParameters = 16;
constexpr size_t kBundlePayload = 1 << 20;

// The runtime and the bundle, made before the first run of any of the file's benchmarks.
void Prepare(const benchmark::State&);

// The same sixteen keys in two forms, plain text for RapidJSON and managed strings for the
// internal calls. Index i names the same key in both vectors.
struct Parameters
{
    std::vector<std::string> keys;
    std::vector<ScriptingStringPtr> managedKeys;
    ScriptingStringPtr managedText = nullptr;
};

Parameters& GetParameters()
{
    // The first call creates managed strings, so the runtime must be running by then; both users
    // name Prepare as their setup for that reason. Later calls return the same object, and
    // building it stays outside the timed loops.
    static Parameters parameters = []
    {
        Parameters made;
        for (int i = 0; i < kParameters; ++i)
        {
            char key[32];
            std::snprintf(key, sizeof(key), "param_%02d", i);
            made.keys.push_back(key);
            made.managedKeys.push_back(CreateScriptingString(core::string(key)));
        }
        made.managedText = CreateScriptingString(core::string("chapter_2"));
        return made;
    }();
    return parameters;
}

// The front of a managed CustomEventData: the header, then the native pointer.
struct EventWrapper
{
    // Must stay first: the header's address is passed as the managed object, and the native
    // pointer has to follow it as it does in the managed layout.
    ScriptingObject header;
    void* native;
};

void CustomEventDataAdds(benchmark::State& state)
{
    const Parameters& parameters = GetParameters();
    for (auto _ : state)
    {
        const intptr_t native =
            InternalCalls::Analytics_CustomEventData_Internal_Create(nullptr, parameters.managedText);
        // The wrapper is built on the stack around the native pointer, so the loop times making
        // and destroying the native event without allocating a managed wrapper for it.
        EventWrapper wrapper{{}, reinterpret_cast<void*>(native)};
        ScriptingObjectPtr self = &wrapper.header;
        // Each turn adds four parameters of four types: at i = 4, param_04 gets the integer 4,
        // param_05 the text, param_06 the double 2.0 and param_07 true. kParameters must stay a
        // multiple of 4, or the last turn would index past the keys.
        for (int i = 0; i < kParameters; i += 4)
        {
            InternalCalls::Analytics_CustomEventData_AddInt32(self, parameters.managedKeys[i], i);
            InternalCalls::Analytics_CustomEventData_AddString(self, parameters.managedKeys[i + 1],
                                                               parameters.managedText);
            InternalCalls::Analytics_CustomEventData_AddDouble(self, parameters.managedKeys[i + 2], i * 0.5);
            InternalCalls::Analytics_CustomEventData_AddBool(self, parameters.managedKeys[i + 3], 1);
        }
        InternalCalls::Analytics_CustomEventData_Internal_Destroy(native);
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(CustomEventDataAdds)->Setup(Prepare);

void RapidJsonWriterAlone(benchmark::State& state)
{
    const Parameters& parameters = GetParameters();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Buffer and writer are new in each pass, to match the event that the other loop creates
        // and destroys per pass.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        for (int i = 0; i < kParameters; i += 4)
        {
            writer.Key(parameters.keys[i].c_str());
            writer.Int(i);
            writer.Key(parameters.keys[i + 1].c_str());
            writer.String("chapter_2");
            writer.Key(parameters.keys[i + 2].c_str());
            writer.Double(i * 0.5);
            writer.Key(parameters.keys[i + 3].c_str());
            writer.Bool(true);
        }
        writer.EndObject();
        // The sizes are summed and handed to DoNotOptimize after the loop, which gives the written
        // text a visible use.
        bytes += buffer.GetSize();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kParameters);
}
BENCHMARK(RapidJsonWriterAlone)->Setup(Prepare);

// What the two bundle benchmarks read: bytes is the whole bundle file, managed is a managed array
// with a copy of it, and block is just the stored data of its single block.
struct BundleFixture
{
    std::string folder;
    std::vector<uint8_t> bytes;
    std::vector<char> block;
    uint32_t uncompressedSize = 0;
    ScriptingArrayPtr managed = nullptr;
    ArchiveBundleLoader loader;
};

// Set by Prepare. It stays null when the fixture could not be made, and both bundle benchmarks
// then skip with an error.
BundleFixture* s_Bundle = nullptr;

bool MakeBundle(BundleFixture& fixture)
{
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-bundle-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern, so it needs a writable buffer, and
    // folder is taken from pattern only after it succeeds.
    if (mkdtemp(&pattern[0]) == nullptr)
        return false;
    fixture.folder = pattern;
    const std::string path = fixture.folder + "/one.bundle";
    fixture.bytes = WriteOneBlockBundle(path, "CAB-bench", kBundlePayload);
    // The block's stored bytes, as the archive reader finds them.
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    // Exactly one block is required, because the LZ4 benchmark decodes a single block and must
    // cover the same payload as the full load. The block list is looked at only if the header was
    // read.
    const bool read = reader->ReadHeader(FileEntry(path.c_str()), 0, true, false) == kArchiveHeaderOk &&
                      reader->GetBlocks().size() == 1;
    if (read)
    {
        const ArchiveStorageBlock& block = reader->GetBlocks()[0];
        // The first block begins at the data start, so its stored bytes can be cut out of the copy
        // already in memory.
        const uint8_t* start = fixture.bytes.data() + reader->GetDataStart();
        fixture.block.assign(start, start + block.compressedSize);
        fixture.uncompressedSize = block.uncompressedSize;
        reader->ReleaseFile();
    }
    reader->Release();
    // From here on both benchmarks work from memory. The file has to go now because rmdir at the
    // program's end removes only an empty folder.
    std::remove(path.c_str());
    fixture.managed = scripting_array_new(scripting_class_from_full_name("System.Byte"), 1, fixture.bytes.size());
    std::memcpy(ScriptingArrayElementPtr(fixture.managed, 0, 1), fixture.bytes.data(), fixture.bytes.size());
    return read;
}

// The runtime and the bundle, before the first run; the bundle's folder goes after the program's last.
BundleFixture* MakeFixture()
{
    // A non-null result is the failure text. The runtime has to be up before MakeBundle, which
    // allocates a managed array.
    if (const char* failure = StartManagedBenchmarkRuntime())
    {
        FailBenchmarkProgram((std::string("managed runtime: ") + failure).c_str());
        return nullptr;
    }
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    BundleFixture* fixture = new BundleFixture();
    // Registered before MakeBundle runs, so a fixture that fails halfway is cleaned up too.
    AtBenchmarkProgramEnd(
        [fixture]
        {
            rmdir(fixture->folder.c_str());
            delete fixture;
        });
    if (!MakeBundle(*fixture))
    {
        FailBenchmarkProgram("bundle fixture failed");
        return nullptr;
    }
    return fixture;
}

void Prepare(const benchmark::State&)
{
    // The static local makes MakeFixture run once, however often the library calls this setup. A
    // failed attempt is remembered as null and is not tried again.
    static BundleFixture* const fixture = MakeFixture();
    s_Bundle = fixture;
}

void LoadFromMemory(benchmark::State& state)
{
    if (s_Bundle == nullptr)
        return state.SkipWithError("no bundle");
    // The loader is installed just for the loop and taken out after it, so benchmarks that run
    // later don't find it in place.
    SetIAssetBundle(&s_Bundle->loader);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InternalCalls::AssetBundle_LoadFromMemory_Internal(s_Bundle->managed, 0));
        // Unloading is part of the timed pass; without it, bundles from earlier passes would pile
        // up.
        s_Bundle->loader.DestroyBundles();
    }
    SetIAssetBundle(nullptr);
    // Counts uncompressed bytes, as the LZ4 benchmark does, so the gap between the two rates is
    // what loading costs beyond decoding.
    state.SetBytesProcessed(state.iterations() * s_Bundle->uncompressedSize);
}
BENCHMARK(LoadFromMemory)->Setup(Prepare);

void LZ4DecompressSafeOfTheBlock(benchmark::State& state)
{
    if (s_Bundle == nullptr)
        return state.SkipWithError("no bundle");
    // Allocated once, outside the timing, and exactly as large as the decoded block; its size is
    // also the limit passed to LZ4 for what it may write.
    std::vector<char> output(s_Bundle->uncompressedSize);
    for (auto _ : state)
    {
        const int got = LZ4_decompress_safe(s_Bundle->block.data(), output.data(),
                                            static_cast<int>(s_Bundle->block.size()), static_cast<int>(output.size()));
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * s_Bundle->uncompressedSize);
}
BENCHMARK(LZ4DecompressSafeOfTheBlock)->Setup(Prepare);
} // namespace
