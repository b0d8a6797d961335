// 1,000 animators of a 20-bone rig cross-fading two clips, a whole Director frame (controller
// update, both batch passes, writing 20 local positions each), against a plain loop that samples the
// same 60 curves per clip, blends the two poses as a mixer does and writes the same 20 local positions.
// The argument is the worker count (0: no job queue); "heap_blocks_per_frame" counts the blocks the
// timed frames took outside the temporary and job allocators. ANIMATOR_BENCH_COUNT sets another
// animator count, to see how the cost per animator grows.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

namespace
{
// A missing variable, text that is not a number, zero and a negative count all end up as 1000,
// since atoi returns 0 for text it cannot read.
int AnimatorCount()
{
    const char* text = std::getenv("ANIMATOR_BENCH_COUNT");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 1000;
}
constexpr int kBones = 20;
// Five keys per curve make four segments, which is why the plain loop uses kKeys - 1 throughout.
constexpr int kKeys = 5;

// Reports the same 1/60 s step at scale one on each call, so the step does not depend on how long
// a frame took to run. Audio is reported as absent and its clock values stay zero.
class FrameClock : public DirectorClock
{
public:
    float GetTimeScale() override { return 1.0f; }
    float GetDeltaTime() override { return 1.0f / 60.0f; }
    float GetUnscaledDeltaTime() override { return 1.0f / 60.0f; }
    float GetFixedDeltaTime() override { return 0.02f; }
    bool HasAudio() override { return false; }
    uint64_t GetDSPClock() override { return 0; }
    uint32_t GetSampleRate() override { return 0; }
    uint32_t GetDSPBufferSize() override { return 0; }
};

// Joins the names from b0 down to the given bone, so bone 2 gives "b0/b1/b2". The path leaves out
// the rig object itself and must match the names and nesting that GetScene gives the bones.
std::string BonePath(int bone)
{
    std::string path;
    for (int b = 0; b <= bone; ++b)
        path += (b == 0 ? "" : "/") + std::string("b") + std::to_string(b);
    return path;
}

// Shared by the clips and the plain loop, so both sample the same keys. The clip index shifts the
// phase by one radian, so the two poses differ and blending them gives a third.
float KeyValue(int clip, int bone, int key)
{
    return std::sin(0.7f * static_cast<float>(key) + 0.3f * static_cast<float>(bone) + static_cast<float>(clip));
}

struct Scene
{
    // The director is given the address of this member, so the scene has to outlive the director's
    // use of it.
    FrameClock clock;
    std::vector<Animator*> animators;
    // Entry i is the chain of animators[i], ordered from b0 downwards, so the second index is the
    // bone number.
    std::vector<std::vector<Transform*>> bones;
};

// Builds the scene on the first call and returns the same one afterwards, so both benchmarks work
// on the same rigs. The scene is not deleted, which keeps the clock and the stored pointers valid
// until exit. Callers fetch it before their timed loop to keep the build out of the result.
Scene& GetScene()
{
    static Scene* scene = [] {
        TakeBenchmarkObjectModel(__FILE__);
        RunStaticInitializers();
        InitializeObjectUnit();
        // Classes are registered before the types are initialised, and both come before the first
        // Produce or CreateGameObject call, which depend on them.
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        CreateGenericAnimationBindingCache();
        SetWorldPlayingThisFrame(true);
        Scene* s = new Scene;
        GetDirectorManager().SetClock(&s->clock);
        std::vector<AnimationClip*> clips;
        for (int c = 0; c < 2; ++c)
        {
            AnimationClipDescription d;
            for (int b = 0; b < kBones; ++b)
            {
                AnimationClipDescription::Vector3Curve curve;
                curve.path = BonePath(b);
                // Key times are k / 4, so 0, 0.25, 0.5, 0.75 and 1, and a clip lasts one second.
                // The cast keeps this from being an integer division, which would put the first
                // four keys at 0.
                for (int k = 0; k < kKeys; ++k)
                    curve.keys.push_back({static_cast<float>(k) / (kKeys - 1), Vector3f(KeyValue(c, b, k), 0, 0)});
                d.positionCurves.push_back(curve);
            }
            d.loopTime = true;
            d.bakeMuscleClip = true;
            Object* object = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0, kMemAnimation,
                                     kCreateObjectDefault);
            object->ResetFields();
            std::string error;
            FillAnimationClip(d, *static_cast<AnimationClip*>(object), error);
            clips.push_back(static_cast<AnimationClip*>(object));
        }
        AnimatorControllerDescription description;
        // This name ties the parameter to the transition's condition and to BM_AnimatorCrossFade,
        // which fires it by the hash of the same text. Change it in all three places.
        description.parameters = {{"Go", 9}};
        AnimatorControllerDescription::Layer layer;
        AnimatorControllerDescription::State a, b;
        a.name = "A";
        // Clip numbers are positions in the list passed to SetClipList, which keeps the order in
        // which the loop above made the clips.
        a.clip = 0;
        a.loop = true;
        b.name = "B";
        b.clip = 1;
        b.loop = true;
        AnimatorControllerDescription::Transition fade;
        fade.destination = "B";
        fade.conditions = {{"Go", 1, 0}};
        // Long enough that every measured frame blends both clips.
        fade.duration = 100000.0f;
        // The duration counts seconds here rather than lengths of the state, so at 1/60 s per
        // frame the fade takes about six million frames.
        fade.hasFixedDuration = true;
        a.transitions = {fade};
        layer.states = {a, b};
        description.layers = {layer};
        Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                                 kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorController& controller = *static_cast<AnimatorController*>(object);
        std::string error;
        FillAnimatorController(description, controller, error);
        dynamic_array<PPtr<AnimationClip>> list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        // The clips are set and the controller is awakened before any animator receives it. One
        // controller serves all the rigs.
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        for (int i = 0, n = AnimatorCount(); i < n; ++i)
        {
            GameObject& root = CreateGameObject("Rig", "Transform", nullptr);
            Transform* parent = root.QueryComponent<Transform>();
            std::vector<Transform*> chain;
            for (int bone = 0; bone < kBones; ++bone)
            {
                GameObject& node = CreateGameObject(("b" + std::to_string(bone)).c_str(), "Transform", nullptr);
                Transform* t = node.QueryComponent<Transform>();
                // Each bone goes under the one before it and b0 under the rig, which gives a
                // single chain 20 deep rather than 20 siblings.
                t->SetParent(parent, false);
                chain.push_back(t);
                parent = t;
            }
            // The animator comes after the whole chain exists, because the clips address the bones
            // by their path below this object.
            Animator& animator =
                *static_cast<Animator*>(AddComponent(root, Animator::GetStaticType(), nullptr, nullptr));
            animator.SetRuntimeAnimatorController(&controller);
            s->animators.push_back(&animator);
            s->bones.push_back(chain);
        }
        return s;
    }();
    return *scene;
}

// Time is sampled first so that the three phases work from the new step, and the phases run in
// ascending order. The warm-up frames and the timed frames both go through here.
void DirectorFrame()
{
    DirectorManager& director = GetDirectorManager();
    director.SampleTime();
    director.ExecutePhase(2);
    director.ExecutePhase(3);
    director.ExecutePhase(4);
}

void BM_AnimatorCrossFade(benchmark::State& state)
{
    Scene& scene = GetScene();
    const int workers = static_cast<int>(state.range(0));
    // The library may enter this function several times for one argument, and the scene persists
    // between entries. The queue therefore belongs to a single entry: it is made here and
    // destroyed at the end, so the next worker count starts without it.
    if (workers > 0)
        CreateJobQueue("Job", "Worker", workers);
    // One untimed frame runs before the trigger and one after it, so that starting up and entering
    // the transition stay out of the timed loop.
    DirectorFrame();
    for (Animator* animator : scene.animators)
        animator->SetTrigger(static_cast<uint32_t>(AnimatorStringToHash("Go")));
    DirectorFrame();
    int64_t heapBlocks = 0;
    {
        // Steady frames take no heap block; the counter only adds work to allocations.
        HeapAllocationCounter counter;
        for (auto _ : state)
            DirectorFrame();
        heapBlocks = counter.GetCount();
    }
    // The division is done here, so the counter is a plain number: 120 blocks over 60 iterations
    // report 2.
    state.counters["heap_blocks_per_frame"] =
        benchmark::Counter(static_cast<double>(heapBlocks) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(scene.bones[0][kBones - 1]->GetLocalPosition());
    if (workers > 0)
        DestroyJobQueue();
    // One item is one animator for one frame, so the reported rate can be compared between
    // different animator counts.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.animators.size()));
}
// Real time is used because work done on the job workers would not show in the main thread's CPU
// time.
BENCHMARK(BM_AnimatorCrossFade)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the animators do per frame, by hand: each clip's 60 curves (x, y and z of 20 bones) sampled
// from their cubic segments, the two poses weighted into an accumulator with the weights' sum (topped
// up from the default pose where it falls short of one, as a mixer does), and 20 local positions
// written. The least the animators must do.
void BM_PlainLoopCrossFade(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Coefficients of a*u^3 + b*u^2 + c*u + d, where u runs from 0 to 1 within the segment.
    struct Segment
    {
        float a, b, c, d;
    };
    constexpr int kCurves = 3 * kBones;
    // Segments are ordered by clip, then curve, then key interval, 480 in all. Curve 6 is x of
    // bone 2, so its last interval in clip 1 sits at (60 + 6) * 4 + 3 = 267.
    std::vector<Segment> segments(2 * kCurves * (kKeys - 1));
    for (int c = 0; c < 2; ++c)
        for (int curve = 0; curve < kCurves; ++curve)
            for (int k = 0; k + 1 < kKeys; ++k)
            {
                // Only x moves; y and z are flat at zero, and sampled all the same.
                const int bone = curve / 3;
                const bool moves = curve % 3 == 0;
                const float p0 = moves ? KeyValue(c, bone, k) : 0.0f, p1 = moves ? KeyValue(c, bone, k + 1) : 0.0f;
                // Both tangents equal the rise of the segment, so the cubic reduces to a straight
                // line. For p0 = 1 and p1 = 3 the coefficients are 0, 0, 2 and 1, which gives 2 at
                // u = 0.5. The full cubic is still evaluated, so the cost is that of a curved
                // segment.
                const float m0 = p1 - p0, m1 = m0;
                segments[(c * kCurves + curve) * (kKeys - 1) + k] = {2 * p0 - 2 * p1 + m0 + m1,
                                                                     -3 * p0 + 3 * p1 - 2 * m0 - m1, m0, p0};
            }
    const float defaults[kCurves] = {};
    float time = 0.0f;
    float values[kCurves];
    float blended[kCurves];
    for (auto _ : state)
    {
        // Wrapping keeps time below 1, so k is at most 3 and stays inside the four segments. A
        // time of 0.6 scales to 2.4, which is segment 2 at u = 0.4.
        time = std::fmod(time + 1.0f / 60.0f, 1.0f);
        const float scaled = time * (kKeys - 1);
        const int k = static_cast<int>(scaled);
        const float u = scaled - static_cast<float>(k);
        const float w = 0.5f;
        const float weights[2] = {1 - w, w};
        // Time, segment and weights are the same for all rigs, yet the curves are sampled again
        // for each one, since each animator also does its own sampling.
        for (size_t i = 0; i < scene.animators.size(); ++i)
        {
            for (int curve = 0; curve < kCurves; ++curve)
                blended[curve] = 0.0f;
            float weightSum = 0.0f;
            for (int c = 0; c < 2; ++c)
            {
                for (int curve = 0; curve < kCurves; ++curve)
                {
                    const Segment& s = segments[(c * kCurves + curve) * (kKeys - 1) + k];
                    values[curve] = ((s.a * u + s.b) * u + s.c) * u + s.d;
                }
                for (int curve = 0; curve < kCurves; ++curve)
                    blended[curve] += weights[c] * values[curve];
                weightSum += weights[c];
            }
            // Two weights of 0.5 add up to exactly 1, so this costs one comparison per rig. Lower
            // weights would have the rest filled from the defaults.
            if (weightSum < 1.0f)
                for (int curve = 0; curve < kCurves; ++curve)
                    blended[curve] += (1.0f - weightSum) * defaults[curve];
            for (int bone = 0; bone < kBones; ++bone)
                scene.bones[i][bone]->SetLocalPosition(
                    Vector3f(blended[3 * bone], blended[3 * bone + 1], blended[3 * bone + 2]));
        }
    }
    benchmark::DoNotOptimize(blended);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.animators.size()));
}
BENCHMARK(BM_PlainLoopCrossFade)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
