// The per-frame update of 64 playing sources (each works out its parameter cache and pushes it into
// its channel, the source side of the audio frame) as time per source against the 2 us a source may
// take ("us_per_source"), and the same frame as a fraction of a 16.7 ms frame ("budget_fraction").
// The kit mixes only when pumped, so this is the engine's own work and the kit calls it makes.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Benchmarks/Support/BenchmarkAudioManager.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/StreamedResource.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

namespace
{
const double kFrameBudgetSeconds = 0.0167;
const int kSources = 64;

// Owns everything one run needs: the manager, a single clip, the temporary sound file behind it
// and the sources. All sources share that clip, so the clip must outlive them.
class SourceScene
{
public:
    SourceScene()
    {
        StartBenchmarkEngine(EngineStart::kMessages);
        InitializeManagerContext();
        // The file system is created only when none exists, and the destructor leaves it in place,
        // so a later scene in the same process reuses it.
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        m_Manager = StartBenchmarkAudioManager(kOutputNoSound);

        // A writable array, because mkdtemp replaces the trailing X characters in place.
        char folder[] = "/tmp/vuruz-audio-bench-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "/tmp";
        m_Path = m_Folder + "/sources.resource";
        std::vector<ResourceEntry> layout;
        std::string error;
        WriteResourceFile(m_Path, {MakeConstantWav(0.1f, 1, 48000, 48000)}, layout, error);
        m_Clip = static_cast<AudioClip*>(
            Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
        // The clip is pointed at its byte range in the file by hand, using the offset and size
        // that the writer returned in layout, before any source receives it.
        m_Clip->m_Resource.m_Source = m_Path.c_str();
        m_Clip->m_Resource.m_Offset = layout[0].offset;
        m_Clip->m_Resource.m_Size = layout[0].size;
        m_Clip->m_LoadType = SampleClip::kCompressedInMemory;
        for (int i = 0; i < kSources; ++i)
        {
            GameObject& gameObject = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
            AudioSource& source = *gameObject.QueryComponent<AudioSource>();
            // Comes before the setters, so that the reset cannot undo them.
            source.ResetFields();
            source.m_PlayOnAwake = false;
            source.SetClip(m_Clip);
            // Alternates 0 and 1 by index, so 32 of the 64 sources have each blend.
            source.SetSpatialBlend(float(i % 2));
            // Looping keeps a source from running off the clip's end, however many iterations are
            // timed.
            source.SetLoop(true);
            source.Play(0.0);
            m_Sources.push_back(&source);
        }
        m_Manager->Update();
    }
    // Users go before what they use: sources, then the clip, then the manager, whose context
    // pointer is cleared so it does not dangle. The file is unlinked first because rmdir removes
    // only empty directories.
    ~SourceScene()
    {
        for (AudioSource* source : m_Sources)
            DestroyObjectInternal(&source->GetGameObject());
        DeleteObject(m_Clip);
        DeleteObject(m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
        unlink(m_Path.c_str());
        rmdir(m_Folder.c_str());
    }
    std::vector<AudioSource*>& Sources() { return m_Sources; }

private:
    AudioManager* m_Manager = nullptr;
    AudioClip* m_Clip = nullptr;
    std::string m_Folder;
    std::string m_Path;
    std::vector<AudioSource*> m_Sources;
};

void BM_SourcesFrameUpdate(benchmark::State& state)
{
    SourceScene scene;
    std::vector<AudioSource*>& sources = scene.Sources();
    for (auto _ : state)
        for (AudioSource* source : sources)
            source->Update();
    // Counted after the timed loop, so the check adds nothing to the measurement.
    int playing = 0;
    for (AudioSource* source : sources)
        playing += source->IsPlaying() ? 1 : 0;
    state.counters["sources_playing"] = playing;
    // Inverting the rate gives seconds per iteration divided by 64e-6, which is microseconds per
    // source: a 96 us pass reports 1.5.
    state.counters["us_per_source"] = benchmark::Counter(
        double(kSources) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Seconds per iteration over 0.0167: a 167 us pass reports 0.01.
    state.counters["budget_fraction"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SourcesFrameUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
