// Unpacking 1,000 stored rotation curves against memcpy of the keys they produce (the least a
// reader must do to hand over the keys), and the shared binding layout of 20 clips against a
// std::unordered_set union of their binding keys.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"

namespace
{
constexpr int kRotationCurves = 1000;
constexpr int kKeysPerCurve = 30;
constexpr int kClips = 20;
constexpr int kBindingsPerClip = 120;

// Generates and packs the curves once, on the first call. The benchmark makes that call ahead of
// its loop, so packing isn't timed.
const std::vector<CompressedAnimationCurve>& PackedCurves()
{
    static const std::vector<CompressedAnimationCurve> packed = [] {
        std::vector<CompressedAnimationCurve> curves(kRotationCurves);
        for (int c = 0; c < kRotationCurves; ++c)
        {
            QuaternionCurve curve;
            curve.path = "Root/Spine/Arm";
            std::vector<AnimationCurveQuat::KeyframeType> keys;
            for (int k = 0; k < kKeysPerCurve; ++k)
            {
                // The angle depends on k + c, so each curve is its neighbour shifted by one key:
                // curve 10 at key 5 has 0.75. Sine and cosine of one angle in y and w give a unit
                // quaternion whatever the angle. Key times run from 0 to 29/30.
                const float angle = 0.05f * static_cast<float>(k + c);
                AnimationCurveQuat::KeyframeType key(static_cast<float>(k) / 30.0f,
                                                     Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
                // Follows the derivative of (sin a, cos a) by a, which is (cos a, -sin a). Both
                // sides of the key get the same slope, so the curve has no kink there.
                key.inSlope = Quaternionf(0, std::cos(angle), 0, -std::sin(angle));
                key.outSlope = key.inSlope;
                keys.push_back(key);
            }
            curve.curve.AssignKeys(keys.data(), keys.data() + keys.size());
            CompressRotationCurve(curve, curves[c]);
        }
        return curves;
    }();
    return packed;
}

void BM_DecompressRotationCurves(benchmark::State& state)
{
    const std::vector<CompressedAnimationCurve>& packed = PackedCurves();
    // The output curves live across passes, so storage gained in the first pass can serve the
    // later ones.
    std::vector<QuaternionCurve> out(kRotationCurves);
    for (auto _ : state)
    {
        for (int c = 0; c < kRotationCurves; ++c)
            DecompressRotationCurve(packed[c], out[c]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts the bytes of the unpacked keys, 1,000 curves of 30 keys, and not the packed size. The
    // memcpy benchmark reports the same amount, so the rates compare directly.
    state.SetBytesProcessed(state.iterations() * kRotationCurves * kKeysPerCurve *
                            int64_t(sizeof(AnimationCurveQuat::KeyframeType)));
}
BENCHMARK(BM_DecompressRotationCurves);

void BM_MemcpyOfTheProducedKeys(benchmark::State& state)
{
    const size_t bytes = size_t(kKeysPerCurve) * sizeof(AnimationCurveQuat::KeyframeType);
    // One buffer per curve on each side, as separate curves hold their keys, instead of one large
    // block that would copy faster. Filling them here also keeps first-touch page costs out of the
    // loop.
    std::vector<std::vector<uint8_t>> sources(kRotationCurves, std::vector<uint8_t>(bytes, 1));
    std::vector<std::vector<uint8_t>> targets(kRotationCurves, std::vector<uint8_t>(bytes));
    for (auto _ : state)
    {
        for (int c = 0; c < kRotationCurves; ++c)
            std::memcpy(targets[c].data(), sources[c].data(), bytes);
        benchmark::DoNotOptimize(targets.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kRotationCurves * int64_t(bytes));
}
BENCHMARK(BM_MemcpyOfTheProducedKeys);

// Twenty clips over 200 paths: each clip animates a window of the paths (so most keys are shared)
// with a rotation, a position and a float property.
std::vector<AnimationClip*>& Clips()
{
    // Made once and used by both binding benchmarks, so the two work on the same 2,400 bindings.
    static std::vector<AnimationClip*> clips = [] {
        // Has to come before the first Produce call, since the clips are engine objects made from
        // their registered type.
        StartBenchmarkEngine(EngineStart::kClasses);
        std::vector<AnimationClip*> made;
        for (int c = 0; c < kClips; ++c)
        {
            Object* object = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0,
                                     kMemAnimation, kCreateObjectDefault);
            AnimationClip& clip = *static_cast<AnimationClip*>(object);
            dynamic_array<animcore::GenericBinding>& bindings = clip.GetBindingConstant().genericBindings;
            // 120 / 3 gives 40 paths per clip with three bindings each; kBindingsPerClip has to
            // stay a multiple of 3 to match its name.
            for (int b = 0; b < kBindingsPerClip / 3; ++b)
            {
                // Clip 0 takes path numbers 0 to 39 and clip 1 takes 5 to 44, so neighbours share
                // 35 of 40. The last clip ends at 134, which leaves 135 paths in use. Adding 1
                // keeps the result from being zero, and multiplying by an odd constant in 32 bits
                // keeps different numbers different.
                const uint32_t path = 0x9E3779B9u * static_cast<uint32_t>((c * 5 + b) % 200 + 1);
                for (uint32_t attribute : {2u, 1u})
                {
                    animcore::GenericBinding binding;
                    binding.path = path;
                    binding.attribute = attribute;
                    binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
                    bindings.push_back(binding);
                }
                animcore::GenericBinding property;
                property.path = path;
                property.attribute = 0x1234567u;
                property.typeID = 114;
                bindings.push_back(property);
            }
            made.push_back(&clip);
        }
        return made;
    }();
    return clips;
}

void BM_CreateAnimationSetBindings(benchmark::State& state)
{
    std::vector<AnimationClip*>& clips = Clips();
    animcore::memory::HeapAllocator allocator;
    for (auto _ : state)
    {
        // Creation and destruction are timed together, with the same allocator given to both, so
        // no set outlives its pass.
        AnimationSetBindings* set = CreateAnimationSetBindings(clips.data(), kClips, allocator);
        benchmark::DoNotOptimize(set);
        DestroyAnimationSetBindings(set, allocator);
    }
}
BENCHMARK(BM_CreateAnimationSetBindings);

// Has to agree with KeyEqual, because equal keys must hash alike or the set would keep both.
// Attribute 4 is therefore hashed as 2, and KeyEqual then decides whether two such bindings are
// the same.
struct KeyHash
{
    size_t operator()(const animcore::GenericBinding& b) const
    {
        const uint32_t attribute = b.attribute == 4 ? 2 : b.attribute;
        // With a 64-bit size_t the path fills the upper half, and the attribute is spread by the
        // multiplication: 2 becomes 131074. Going through uint32_t keeps a negative type id from
        // setting all the path's bits by sign extension.
        return (size_t(b.path) << 32) ^ (size_t(attribute) * 65537u) ^ size_t(uint32_t(b.typeID));
    }
};
struct KeyEqual
{
    bool operator()(const animcore::GenericBinding& a, const animcore::GenericBinding& b) const
    {
        // Leaves the decision to the engine's own comparison, so the set merges just the bindings
        // which that function calls the same.
        return IsSameAnimatedValue(a, b);
    }
};

void BM_UnorderedSetUnionOfTheKeys(benchmark::State& state)
{
    std::vector<AnimationClip*>& clips = Clips();
    for (auto _ : state)
    {
        // Starts empty in each pass and is freed at its end, like the binding set in the other
        // benchmark, so growth and clean-up are timed here as well.
        std::unordered_set<animcore::GenericBinding, KeyHash, KeyEqual> keys;
        for (AnimationClip* clip : clips)
            for (const animcore::GenericBinding& binding : clip->GetBindingConstant().genericBindings)
                keys.insert(binding);
        benchmark::DoNotOptimize(keys.size());
    }
}
BENCHMARK(BM_UnorderedSetUnionOfTheKeys);
} // namespace
