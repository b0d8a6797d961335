// The realtime GI runtime's per-frame update with 100 registered systems and nothing changed, alone
// and with 50 lights culling reported and the kit holds, against a call of an empty function: what
// a frame costs the main thread when GI has no work.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/BenchmarkScratchFile.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GI/Enlighten/EnlightenLightAndEnvironmentSteps.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"

namespace
{
constexpr int kSystems = 100;
constexpr int kLights = 50;
// Set by WriteSystems, then read when systems are loaded and when the files are removed. It has to
// lie exactly two folders below the scratch folder, because the removal climbs two levels.
std::string s_Folder;

// Handed to the runtime as a query function. Realtime GI is switched on and the other inputs keep
// their defaults.
EnlightenFrameInputs Inputs()
{
    EnlightenFrameInputs inputs;
    inputs.realtimeGIEnabled = true;
    return inputs;
}

void WriteSystems()
{
    s_Folder = MakeBenchmarkScratchFolder() + "/GI/Scene";
    for (int i = 0; i < kSystems; ++i)
    {
        GISystemDescription system;
        // The first half runs from 1 to 100 and the second is fixed, which gives every system its
        // own hash. RegisterSystems builds its hashes by the same formula; if one changes without
        // the other, the files written here are no longer the ones asked for.
        system.hash = Hash128(uint64_t(i + 1), 0x9e3779b97f4a7c15ull);
        // Six files per system, 600 in all. A failed write ends the program, so no run measures a
        // partial set.
        for (GIFileKind kind : {kGIFileInputWorkspace, kGIFileVisibility, kGIFileSystemCore, kGIFileRGBX,
                                kGIFileChartMap, kGIFileAlbedoWorkspace})
            if (!WriteGIFile(s_Folder, system.hash, kind, MakeGISystemFile(system, kind)))
                std::abort();
    }
}

// The runtime's hooks and the systems' files, before the first run; the files go after the program's
// last.
void Prepare(const benchmark::State&)
{
    // Google Benchmark calls the setup before every run, while the static initialiser lets the
    // work happen once per process.
    static const bool prepared = []
    {
        CreateFileSystem(kMemFile);
        InstallGIKitHooks();
        SetEnlightenEngineQueries({&Inputs, nullptr});
        // The light and environment steps without the atlas textures, which need the object system.
        InstallEnlightenLightAndEnvironmentSteps();
        // Changes a copy of the installed steps and sets it back, so it must come after the
        // install call; an install made later could put the two cleared steps back.
        EnlightenRuntimeSteps steps = GetEnlightenRuntimeSteps();
        steps.buildSystemTexture = nullptr;
        steps.createOutputUpdater = nullptr;
        SetEnlightenRuntimeSteps(steps);
        WriteSystems();
        AtBenchmarkProgramEnd(
            []
            {
                // From <scratch>/GI/Scene the two parent steps lead to <scratch>, so the whole
                // scratch folder goes, not just the scene's files.
                std::filesystem::remove_all(std::filesystem::path(s_Folder).parent_path().parent_path());
                DestroyFileSystem();
            });
        return true;
    }();
    (void)prepared;
}

// Noinline keeps a real call in the loop, and the clobber keeps the compiler from dropping that
// call as having no effect.
__attribute__((noinline)) void EmptyStep()
{
    benchmark::ClobberMemory();
}

void BM_FrameStep_Empty(benchmark::State& state)
{
    for (auto _ : state)
        EmptyStep();
}

// Loads the data, makes sure there is an update manager, registers the wanted systems with it and
// flushes it. The order matters: the last two steps work with what the first two provide. The
// flush comes before the caller's timed loop starts.
void RegisterSystems(EnlightenRuntimeManager& manager)
{
    Hash128SortedSet wanted;
    for (int i = 0; i < kSystems; ++i)
        wanted.Push(Hash128(uint64_t(i + 1), 0x9e3779b97f4a7c15ull));
    manager.LoadSystemData(core::string(s_Folder.c_str()), wanted, 0x7FFFFFFF);
    manager.EnsureUpdateManager();
    manager.SyncSystems(wanted, false);
    manager.GetUpdateManager()->Flush();
}

void BM_FrameStep_UnchangedEnlightenUpdate(benchmark::State& state)
{
    EnlightenRuntimeManager manager(4);
    RegisterSystems(manager);
    for (auto _ : state)
        manager.Update();
    // Reports how many systems were really registered. A figure below 100 means the timing covers
    // less than intended.
    state.counters["systems"] = double(manager.GetUpdateManager()->GetSystemCount());
}

// Point and spot lights along a line, each its own key.
void MakeVisibleLights(VisibleLightSet& set)
{
    for (int i = 0; i < kLights; ++i)
    {
        SharedLightState* light = new SharedLightState(kMemDefault);
        light->Reset();
        // Even lights get type 2 and odd ones type 0, 25 of each. Light 3, for example, has type
        // 0, range 13 and position (3, 0, 0).
        light->m_Type = i % 2 == 0 ? 2 : 0;
        light->m_Intensity = 1.0f;
        light->m_BounceIntensity = 1.0f;
        light->m_Range = 10.0f + float(i);
        Matrix4x4f localToWorld;
        localToWorld.SetTranslate(Vector3f(float(i), 0.0f, 0.0f));
        Matrix4x4f worldToLocal;
        // The inverse of a pure translation is the opposite translation, so no matrix inversion is
        // needed. The two matrices must be changed together.
        worldToLocal.SetTranslate(Vector3f(-float(i), 0.0f, 0.0f));
        light->SetTransformMatrices(localToWorld, worldToLocal);
        light->UpdateFinalColor(false);
        VisibleLightData record = {};
        record.light = light;
        set.Append(record);
        // Gives up the reference held since creation; from here on the lights are reached through
        // the set.
        light->Release();
    }
}

void BM_FrameStep_UnchangedEnlightenUpdateWithLights(benchmark::State& state)
{
    EnlightenRuntimeManager manager(4);
    RegisterSystems(manager);
    VisibleLightSet visible;
    MakeVisibleLights(visible);
    manager.UpdateLights(visible);
    // This first update and the flush take in the lights just reported, so the timed updates find
    // nothing new. Without them the first iterations would carry that work.
    manager.Update();
    manager.GetUpdateManager()->Flush();
    for (auto _ : state)
        manager.Update();
    state.counters["systems"] = double(manager.GetUpdateManager()->GetSystemCount());
    state.counters["lights"] = double(manager.GetUpdateManager()->GetLightCount());
}

// The empty step needs nothing from the setup but gets it too, so all three runs time their loops
// in a process prepared the same way.
BENCHMARK(BM_FrameStep_Empty)->Setup(Prepare);
BENCHMARK(BM_FrameStep_UnchangedEnlightenUpdate)->Setup(Prepare);
BENCHMARK(BM_FrameStep_UnchangedEnlightenUpdateWithLights)->Setup(Prepare);
} // namespace
