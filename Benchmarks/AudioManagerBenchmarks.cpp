// The main thread's share of one audio frame (the audio manager's update, then the sound manager's)
// with 64 voices playing and 200 sounds loaded, as a fraction of a 16.7 ms frame ("budget_fraction");
// and the sound manager's look-up of a loaded sound among 1,000, which walks the loaded list, against
// a hash look-up of the same key. The kit mixes only when pumped, so the frame measures the engine's
// own work and the kit calls it makes, not the mixer thread.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Benchmarks/Support/BenchmarkAudioManager.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/StreamedResource.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

namespace
{
const double kFrameBudgetSeconds = 0.0167;
const FMOD_MODE kLoopingSample = kModeCreateSample | kModeLoopNormal;

// An audio manager running on the kit with `sounds` loaded sounds, `voices` of them playing.
class AudioScene
{
public:
    AudioScene(int sounds, int voices)
    {
        StartBenchmarkEngine(EngineStart::kTypes);
        InitializeManagerContext();
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        m_Manager = StartBenchmarkAudioManager(kOutputAutoDetect);

        char folder[] = "/tmp/vuruz-audio-bench-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "/tmp";
        m_Path = m_Folder + "/bench.resource";
        std::vector<std::vector<uint8_t>> wavs;
        for (int i = 0; i < sounds; ++i)
            wavs.push_back(MakeConstantWav(0.01f * float(i % 50), 1, 48000, 480));
        std::vector<ResourceEntry> layout;
        std::string error;
        WriteResourceFile(m_Path, wavs, layout, error);
        for (const ResourceEntry& entry : layout)
        {
            StreamedResource resource;
            resource.m_Source = m_Path.c_str();
            resource.m_Offset = entry.offset;
            resource.m_Size = entry.size;
            m_Resources.push_back(resource);
            m_Handles.push_back(m_Manager->GetSoundManager()->GetHandle(resource, -1, kLoopingSample, 0, nullptr, false));
        }
        for (int i = 0; i < voices && i < sounds; ++i)
            m_Channels.push_back(m_Handles[size_t(i)].CreateChannel(false));
    }
    ~AudioScene()
    {
        m_Channels.clear();
        m_Handles.clear();
        DeleteObject(m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        CleanupObjectUnit();
        unlink(m_Path.c_str());
        rmdir(m_Folder.c_str());
    }

    AudioManager& Manager() { return *m_Manager; }
    const std::vector<StreamedResource>& Resources() const { return m_Resources; }
    const std::vector<SoundHandle>& Handles() const { return m_Handles; }
    size_t PlayingVoices() const
    {
        size_t playing = 0;
        for (const SoundChannel& channel : m_Channels)
            playing += channel.GetInstance() != nullptr && channel.GetInstance()->GetFMODChannel() != nullptr;
        return playing;
    }

private:
    AudioManager* m_Manager = nullptr;
    std::string m_Folder;
    std::string m_Path;
    std::vector<StreamedResource> m_Resources;
    std::vector<SoundHandle> m_Handles;
    std::vector<SoundChannel> m_Channels;
};

void BM_AudioFrame(benchmark::State& state)
{
    AudioScene scene(200, 64);
    AudioManager& manager = scene.Manager();
    for (auto _ : state)
    {
        manager.Update();
        manager.GetSoundManager()->Update();
    }
    state.counters["voices"] = double(scene.PlayingVoices());
    state.counters["budget_fraction"] =
        benchmark::Counter(kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

// The last of 1,000 loaded sounds: the walk's worst case.
void BM_GetHandleAmongLoaded(benchmark::State& state)
{
    AudioScene scene(1000, 0);
    SoundManager& sounds = *scene.Manager().GetSoundManager();
    const StreamedResource& wanted = scene.Resources().back();
    for (auto _ : state)
    {
        SoundHandle handle = sounds.GetHandle(wanted, -1, kLoopingSample, 0, nullptr, false);
        benchmark::DoNotOptimize(handle.GetInstance());
    }
}
BENCHMARK(BM_GetHandleAmongLoaded)->Unit(benchmark::kMicrosecond);

// The reference: one hash look-up of the same key (path, offset, size), the handle copied out.
void BM_HashLookupAmongLoaded(benchmark::State& state)
{
    AudioScene scene(1000, 0);
    std::unordered_map<std::string, SoundHandle> table;
    auto key = [](const StreamedResource& resource) {
        return std::string(resource.m_Source.c_str()) + '#' + std::to_string(resource.m_Offset) + '#' +
               std::to_string(resource.m_Size);
    };
    for (size_t i = 0; i < scene.Resources().size(); ++i)
        table.emplace(key(scene.Resources()[i]), scene.Handles()[i]);
    const std::string wanted = key(scene.Resources().back());
    for (auto _ : state)
    {
        SoundHandle handle = table.find(wanted)->second;
        benchmark::DoNotOptimize(handle.GetInstance());
    }
}
BENCHMARK(BM_HashLookupAmongLoaded)->Unit(benchmark::kMicrosecond);
} // namespace
