// One player frame with the 2D physics and audio modules at work (200 bodies piled on a static
// ground, 16 sources playing a looping clip) against the same frame without them: the player loop with
// every step bound to an empty one, then the fixed-update group's one due step, in which the modules'
// steps run or stay empty. No time manager ticks here, so the fixed step is called as the loop would
// call it once per frame. The audio steps alone are measured too, as a share of a 16.7 ms frame
// ("budget_fraction"). The kit mixes only when pumped: the mixer thread is not in these figures.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Benchmarks/Support/BenchmarkAudioManager.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkPhysics2DSettings.h"
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioModule.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

namespace
{
const double kFrameBudgetSeconds = 0.0167;
constexpr int kBodies = 200;
constexpr int kSources = 16;

// The steps the two modules bind; every other step of the loop does nothing.
const int32_t kModuleSteps[] = {kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate,
                                kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate,
                                kPlayerLoopSystem_PreUpdate_Physics2DUpdate,
                                kPlayerLoopSystem_PostLateUpdate_UpdateAudio,
                                kPlayerLoopSystem_PostLateUpdate_UpdateVideoTextures};

__attribute__((noinline)) void EmptyStep()
{
    benchmark::ClobberMemory();
}

// The object model, the 2D physics settings (default gravity) and the audio manager on the kit, with
// both modules loaded, once per program.
void EnsureEngine()
{
    static const bool ready = []
    {
        StartBenchmarkEngine(EngineStart::kMessages);
        InitializeManagerContext();
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        MakeBenchmarkPhysics2DSettings(true);
        Physics2DModuleLoad();
        AtBenchmarkObjectModelRelease(&Physics2DModuleUnload);
        Physics2DSettings::InitializeClass();

        StartBenchmarkAudioManager(kOutputAutoDetect);
        AudioModuleLoad();
        AtBenchmarkObjectModelRelease(&AudioModuleUnload);
        // As in the player: each frame takes the world's playing state from here.
        SetIsPlaying(true);

        // The loop's tree is built by its first frame; its type look-ups stay quiet.
        FILE* sink = std::fopen("/dev/null", "w");
        SetLogOutputStream(sink);
        PlayerLoop();
        SetLogOutputStream(nullptr);
        if (sink != nullptr)
            std::fclose(sink);
        return true;
    }();
    (void)ready;
}

// The scene: a wide static ground, kBodies boxes that never sleep dropped onto it in a 20 by 10 grid
// and stepped for two seconds so that they lie in piles, and kSources sources playing one looping
// clip. Destroyed with the benchmark.
class FrameScene
{
public:
    FrameScene()
    {
        GameObject& ground = Add(Vector3f(0.0f, -0.5f, 0.0f));
        AddComponent(ground, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        ground.QueryComponent<BoxCollider2D>()->SetSize(Vector2f(60.0f, 1.0f));
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& box = Add(Vector3f(float(i % 20) * 1.5f - 15.0f, 1.0f + float(i / 20) * 1.2f, 0.0f));
            AddComponent(box, &TypeRecords::Rigidbody2D, nullptr, nullptr);
            AddComponent(box, &TypeRecords::BoxCollider2D, nullptr, nullptr);
            box.QueryComponent<Rigidbody2D>()->SetSleepMode(kSleepNever);
        }
        PhysicsManager2D& physics = *GetPhysicsManager2D();
        for (int step = 0; step < 100; ++step)
            physics.Simulate(physics.GetDefaultPhysicsScene(), 0.02f);

        char folder[] = "/tmp/vuruz-frame-bench-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "/tmp";
        m_Path = m_Folder + "/tone.resource";
        std::vector<ResourceEntry> layout;
        std::string error;
        WriteResourceFile(m_Path, {MakeConstantWav(0.25f, 1, 48000, 4800)}, layout, error);
        m_Clip = static_cast<AudioClip*>(
            Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
        m_Clip->m_Channels = 1;
        m_Clip->m_Frequency = 48000;
        m_Clip->m_Length = 0.1f;
        m_Clip->m_Resource.m_Source = m_Path.c_str();
        m_Clip->m_Resource.m_Offset = layout.empty() ? 0 : layout[0].offset;
        m_Clip->m_Resource.m_Size = layout.empty() ? 0 : layout[0].size;
        for (int i = 0; i < kSources; ++i)
        {
            GameObject& speaker = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
            m_GameObjects.push_back(speaker.GetInstanceID());
            AudioSource& source = *speaker.QueryComponent<AudioSource>();
            source.SetClip(m_Clip);
            source.SetLoop(true);
            source.Play(0.0);
            m_Sources.push_back(&source);
        }
    }
    ~FrameScene()
    {
        for (int32_t id : m_GameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectInternal(object);
        DestroyObjectInternal(m_Clip);
        unlink(m_Path.c_str());
        rmdir(m_Folder.c_str());
    }

    int PlayingSources() const
    {
        int playing = 0;
        for (const AudioSource* source : m_Sources)
            playing += source->IsPlaying() ? 1 : 0;
        return playing;
    }

private:
    GameObject& Add(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("Piece", "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    std::vector<int32_t> m_GameObjects;
    std::vector<AudioSource*> m_Sources;
    AudioClip* m_Clip = nullptr;
    std::string m_Folder;
    std::string m_Path;
};

// Every step empty, then the modules' steps as their loads bound them (argument 1) or left empty (0).
void BindSteps(bool withModules)
{
    static std::vector<PlayerLoopStepFunction> s_ModuleSteps;
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    if (s_ModuleSteps.empty())
        for (int32_t step : kModuleSteps)
            s_ModuleSteps.push_back(slots[step]);
    for (uint32_t system = 0; system < kPlayerLoopSystemCount; ++system)
        slots[system] = &EmptyStep;
    if (withModules)
        for (size_t i = 0; i < s_ModuleSteps.size(); ++i)
            slots[kModuleSteps[i]] = s_ModuleSteps[i];
}

void BM_PlayerFrame(benchmark::State& state)
{
    EnsureEngine();
    const bool withModules = state.range(0) != 0;
    FrameScene scene;
    BindSteps(withModules);
    const PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    for (auto _ : state)
    {
        PlayerLoop();
        slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate]();
        slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate]();
    }
    BindSteps(true);
    const p2World* world = GetPhysicsManager2D()->GetDefaultPhysicsScene()->GetWorld();
    state.counters["bodies"] = world->GetBodyCount();
    state.counters["contacts"] = world->GetContactCount();
    int awake = 0;
    for (const p2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        awake += body->GetType() == p2_dynamicBody && body->IsAwake() ? 1 : 0;
    state.counters["awake"] = awake;
    state.counters["playing"] = withModules ? scene.PlayingSources() : 0;
    state.counters["budget_fraction"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The player routes every label to its allocator before the first frame; so do these.
BENCHMARK(BM_PlayerFrame)->Setup(RouteBenchmarkAllocators)->ArgName("modules")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The audio part of the frame above: its fixed step and its update.
void BM_AudioPartOfPlayerFrame(benchmark::State& state)
{
    EnsureEngine();
    FrameScene scene;
    BindSteps(true);
    const PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    for (auto _ : state)
    {
        slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate]();
        slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio]();
    }
    state.counters["playing"] = scene.PlayingSources();
    state.counters["budget_fraction"] = benchmark::Counter(
        kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioPartOfPlayerFrame)->Setup(RouteBenchmarkAllocators)->Unit(benchmark::kMicrosecond);
} // namespace
