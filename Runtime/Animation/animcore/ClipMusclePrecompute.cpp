/*
 * Builds a clip's constant and fills in the values that are derived by sampling its curves.
 * Creation allocates the constant and one start/stop pair per curve; after the settings are copied
 * in, the delta step samples both ends of the clip, and the average-speed step walks through the
 * range between them. The average-speed step reads m_StartX, so the delta step has to run first.
 * Curve values reach the transforms through m_IndexArray, where -1 marks an undriven channel.
 */
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include <cmath>
#include <algorithm>
#include <new>
#include "Runtime/Animation/animcore/ClipHumanPose.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/KernelMath.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
ClipMuscleConstant* CreateClipMuscleConstant(Clip* clip, memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(ClipMuscleConstant), 16);
    if (storage == nullptr)
        return nullptr;
    ClipMuscleConstant* constant = new (storage) ClipMuscleConstant();
    constant->m_Clip.Set(clip);
    constant->m_StartTime = 0.0f;
    constant->m_StopTime = 1.0f;
    constant->m_Level = 0.0f;
    constant->m_CycleOffset = 0.0f;
    constant->m_Mirror = false;
    constant->m_LoopTime = false;
    constant->m_LoopBlend = false;
    constant->m_LoopBlendOrientation = false;
    constant->m_LoopBlendPositionY = false;
    constant->m_LoopBlendPositionXZ = false;
    constant->m_KeepOriginalOrientation = false;
    constant->m_KeepOriginalPositionY = true;
    constant->m_KeepOriginalPositionXZ = false;
    constant->m_HeightFromFeet = false;
    const uint32_t curveCount = clip != nullptr ? ClipCurveCount(*clip) : 0;
    if (curveCount != 0)
    {
        void* pairs = allocator.Allocate(sizeof(ValueDelta) * curveCount, 4);
        if (pairs == nullptr)
        {
            // The constant was built by placement new, so it is destroyed by hand before its
            // storage goes back to the allocator. The clip is left untouched.
            constant->~ClipMuscleConstant();
            allocator.Deallocate(storage);
            return nullptr;
        }
        ValueDelta* deltas = static_cast<ValueDelta*>(pairs);
        for (uint32_t i = 0; i < curveCount; ++i)
            new (&deltas[i]) ValueDelta();
        // The pointer and its count are set together, so a clip without curves keeps a count of 0.
        constant->m_ValueArrayDelta.Set(deltas);
        constant->m_ValueArrayCount = curveCount;
    }
    constant->m_ValueArrayReferencePoseCount = 0;
    return constant;
}

int32_t ClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? static_cast<int32_t>(ClipCurveCount(*clip)) : 0;
}

namespace
{
bool AnyDriven(const ClipMuscleConstant& constant, int32_t first, int32_t end)
{
    for (int32_t i = first; i < end; ++i)
        if (constant.m_IndexArray[i] != -1)
            return true;
    return false;
}

// Reads attribute values through the channel table from any per-curve source.
template <class Read> xform ReadX(const ClipMuscleConstant& constant, int32_t base, Read read)
{
    // Undriven channels take the identity's value: 0, or 1 for the last component, the rotation's
    // w. A root with only its height driven therefore reads as (0, y, 0) without rotation. The
    // scale stays at one.
    float v[7];
    for (int32_t k = 0; k < 7; ++k)
    {
        const int32_t index = constant.m_IndexArray[base + k];
        v[k] = index != -1 ? read(index) : (k == 6 ? 1.0f : 0.0f);
    }
    xform x = XformIdentity();
    x.t = float3(v[0], v[1], v[2]);
    x.q = QuatNormalizeSafe(float4(v[3], v[4], v[5], v[6]));
    return x;
}

// Evaluates the clip's curves at a time into a scratch array.
class ClipValueSampler
{
public:
    ClipValueSampler(const Clip& clip)
        : m_Allocator(kMemTempAlloc), m_Clip(clip), m_Memory(CreateClipMemory(clip, m_Allocator)),
          m_Output(CreateClipOutput(clip, m_Allocator))
    {
    }
    ~ClipValueSampler()
    {
        DestroyClipOutput(m_Output, m_Allocator);
        DestroyClipMemory(m_Memory, m_Allocator);
    }
    bool IsValid() const { return m_Memory != nullptr && m_Output != nullptr; }
    // The returned array belongs to the sampler's single output and is overwritten by the next
    // call, so a caller that needs two times at once has to copy the first.
    const float* Sample(float time)
    {
        EvaluateClip(m_Clip, time, *m_Memory, *m_Output);
        return m_Output->m_Values;
    }

private:
    // Declared ahead of the memory and output because members are initialised in declaration order
    // and both are created from this allocator.
    memory::HeapAllocator m_Allocator;
    const Clip& m_Clip;
    ClipMemory* m_Memory;
    ClipOutput* m_Output;
};
} // namespace

bool HasMotionCurves(const ClipMuscleConstant& constant) { return AnyDriven(constant, 0, 7); }
bool HasRootCurves(const ClipMuscleConstant& constant) { return AnyDriven(constant, 7, 14); }
bool HasHumanCurves(const ClipMuscleConstant& constant) { return AnyDriven(constant, 14, kHumanChannelCount); }

float GetAttributeValue(const ClipMuscleConstant& constant, const float* values, int32_t attribute)
{
    const int32_t index = constant.m_IndexArray[attribute];
    if (index != -1)
        return values[index];
    return 0.0f;
}

xform GetValuesX(const ClipMuscleConstant& constant, const float* values, int32_t base)
{
    return ReadX(constant, base, [values](int32_t index) { return values[index]; });
}

xform GetStartX(const ClipMuscleConstant& constant, int32_t base)
{
    // Reads the stored pairs, which are zero until InitClipMuscleDeltaValues has run. Each driven
    // channel must index inside the pair array; nothing is checked here.
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    return ReadX(constant, base, [deltas](int32_t index) { return deltas[index].m_Start; });
}

xform GetStopX(const ClipMuscleConstant& constant, int32_t base)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    return ReadX(constant, base, [deltas](int32_t index) { return deltas[index].m_Stop; });
}

void InitClipMuscleDeltaValues(ClipMuscleConstant& constant, bool humanoid)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return;
    ClipValueSampler sampler(*clip);
    if (!sampler.IsValid())
        return;
    const uint32_t curveCount = ClipCurveCount(*clip);
    const float* sampled = sampler.Sample(constant.m_StartTime);
    // Copies the start values out, since sampling the stop time reuses the same buffer.
    dynamic_array<float> start(kMemTempAlloc);
    start.assign(sampled, sampled + curveCount);
    const float* stop = sampler.Sample(constant.m_StopTime);
    ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    // Bounded by both arrays, so a constant whose pair count differs from the clip's curve count
    // is neither overread nor overwritten.
    const uint32_t pairCount = std::min(constant.m_ValueArrayCount, curveCount);
    for (uint32_t i = 0; i < pairCount; ++i)
    {
        deltas[i].m_Start = start[i];
        deltas[i].m_Stop = stop[i];
    }
    constant.m_StartX = GetValuesX(constant, start.data(), kRootAttributeBase);
    constant.m_StopX = GetValuesX(constant, stop, kRootAttributeBase);
    if (humanoid)
    {
        HumanPose startPose;
        HumanPose stopPose;
        HumanPoseReset(startPose);
        HumanPoseReset(stopPose);
        HumanPoseFromValues(constant, start.data(), startPose);
        HumanPoseFromValues(constant, stop, stopPose);
        HumanPoseDifference(constant.m_DeltaPose, startPose, stopPose);
        // Taken from the goals as they are, relative to the root; the evaluation composes them
        // with m_StartX to place the feet.
        constant.m_LeftFootStartX = startPose.m_GoalArray[0].m_X;
        constant.m_RightFootStartX = startPose.m_GoalArray[1].m_X;
    }
}

void InitClipMuscleAverageSpeed(ClipMuscleConstant& constant, int32_t samples)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr || samples <= 0)
        return;
    ClipValueSampler sampler(*clip);
    if (!sampler.IsValid())
        return;
    const bool hasMotion = HasMotionCurves(constant);
    // The range is cut into samples intervals, which takes samples + 1 evaluations; the first only
    // supplies the previous transform. A one-second range with 20 samples steps by 0.05. An empty
    // range gives 0, and the averages then stay zero.
    const float dt = (constant.m_StopTime - constant.m_StartTime) / static_cast<float>(samples);
    // For root-driven clips the heading is turned by the configured offset and, when the
    // orientation flag is set, by the inverse of the start rotation. Motion curves are used as
    // sampled, without this offset.
    float4 offset = OrientationOffsetRotation(constant.m_OrientationOffsetY);
    if (constant.m_KeepOriginalOrientation)
        offset = Normalize4(QuatMul(offset, QuatConj(constant.m_StartX.q)));

    float3 velocity(0.0f, 0.0f, 0.0f);
    float angular = 0.0f;
    xform previous = XformIdentity();
    float time = constant.m_StartTime;
    for (int32_t i = 0; i <= samples; ++i, time += dt)
    {
        const float* values = sampler.Sample(time);
        xform x;
        if (hasMotion)
            x = GetValuesX(constant, values, kMotionAttributeBase);
        else
        {
            x = GetValuesX(constant, values, kRootAttributeBase);
            // With loop-blended orientation the heading is frozen at the start's, so no turning is
            // measured and the movement is expressed in one fixed frame.
            const float4 source = constant.m_LoopBlendOrientation ? constant.m_StartX.q : x.q;
            x.q = QuatMul(offset, QuatVerticalPart(source));
        }
        if (i >= 1)
        {
            // Movement is measured in the previous sample's frame, so a character walking a circle
            // averages to a steady forward speed instead of cancelling out.
            float3 d = QuatMulVec(QuatConj(previous.q), x.t - previous.t) * SafeReciprocal(previous.s);
            float4 r = QuatMul(QuatConj(previous.q), x.q);
            if (constant.m_Mirror)
            {
                // Reflection in the plane x = 0: the x movement changes sign, as do the y and z
                // parts of the rotation, which reverses the yaw.
                d = float3(-d.x, d.y, d.z);
                r = float4(r.x, -r.y, -r.z, r.w);
            }
            // Twice the arctangent of y over w is the turn about y in radians: for y = w = 0.7071
            // it is 2 * atan(1), a quarter turn.
            const float yaw = 2.0f * std::atan(r.y / GuardW(r.w));
            if (dt != 0.0f)
            {
                velocity = velocity + d * (1.0f / dt);
                angular += yaw / dt;
            }
        }
        previous = x;
    }
    const float n = static_cast<float>(samples);
    constant.m_AverageAngularSpeed = angular / n;
    float3 average = velocity * (1.0f / n);
    // Components that the loop blend holds at the start's value contribute no root motion, so
    // their average is cleared too.
    if (constant.m_LoopBlendPositionXZ)
    {
        average.x = 0.0f;
        average.z = 0.0f;
    }
    if (constant.m_LoopBlendPositionY)
        average.y = 0.0f;
    constant.m_AverageSpeed = average;
}
} // namespace animcore
