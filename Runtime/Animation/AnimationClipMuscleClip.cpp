// Building an animation clip's muscle clip from its curves, for clips made at run time and by the
// data tool.
#include <algorithm>
#include <deque>
#include <limits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/ClipBuilder.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// Turns a clip's editable curves into the muscle clip that animators sample, with the result
// living in the clip's own allocator. The Add methods only append records; GenerateMuscleClip
// later drops the old muscle clip, feeds the curve lists to a ClipBuilder, installs the result and
// then applies the clip settings. The reference pose comes last, because its binding set is made
// from both clips and so needs this clip's new constant and bindings in place. A built clip is not
// updated by later Add calls; it has to be generated again.
constexpr uint8_t kAnimatorCustomType = 8;

// CRC32 over the characters without the terminating zero. The same hash serves for binding paths,
// for attributes and for the attribute lookup in GenerateMuscleClip, so all of them must keep
// using one function.
uint32_t Hash(const core::string& text)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text.c_str(), text.c_str() + text.size());
    return Crc32End(crc);
}

// The human attribute an Animator float curve drives, -1 for none.
int32_t AnimatorAttribute(const FloatCurve& curve)
{
    // Class records are compared by address, so a curve with a null class also ends here.
    if (curve.classID != &TypeRecords::Animator)
        return -1;
    return animcore::FindHumanAnimationAttributeByName(curve.attribute.c_str());
}

// Through the binding cache when there is one; else the plain hashes.
template <class Curve> animcore::GenericBinding CurveBinding(const Curve& curve, bool isPPtrCurve)
{
    animcore::GenericBinding binding;
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->CreateGenericBinding(curve.path.c_str(), curve.classID, curve.script.GetInstanceID(),
                                    curve.attribute.c_str(), isPPtrCurve, binding);
    else
    {
        binding.path = Hash(curve.path);
        binding.attribute = Hash(curve.attribute);
        // A curve without a class gets type ID -1 instead of a null dereference.
        binding.typeID = curve.classID != nullptr ? curve.classID->GetPersistentTypeID() : -1;
        binding.script = PPtr<Object>(curve.script.GetInstanceID());
        binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    }
    return binding;
}

// Starts from the ordinary binding, then replaces the attribute hash with the human attribute's
// index for Animator curves. The custom type tells the two meanings of the attribute field apart.
// Index 0 is a valid attribute, hence the test for >= 0.
animcore::GenericBinding FloatBinding(const FloatCurve& curve)
{
    animcore::GenericBinding binding = CurveBinding(curve, false);
    const int32_t human = AnimatorAttribute(curve);
    if (human >= 0)
    {
        binding.attribute = static_cast<uint32_t>(human);
        binding.customType = kAnimatorCustomType;
    }
    return binding;
}

// The curve itself, or for weighted keys an unweighted copy kept in copies until the build ends.
template <class Curve> const Curve& Unweighted(const Curve& curve, std::deque<Curve>& copies, float sampleRate)
{
    // Without weighted keys the caller gets a reference to the clip's own curve, so the curve
    // lists must not change while the builder is in use.
    if (!curve.HasWeightedKeys())
        return curve;
    // Adding at the end of a deque leaves references to its earlier elements valid. A container
    // that moves its elements when it grows would break the references handed out for previous
    // curves.
    copies.emplace_back();
    Curve& copy = copies.back();
    // When resampling reports failure, the copy takes the original keys, weights included, so the
    // curve still reaches the builder.
    if (!const_cast<Curve&>(curve).ResampleWeightedSegments(copy, sampleRate))
        copy = curve;
    return copy;
}

// Callers fill in the new record through back() straight away, since a later push_back may move
// the elements.
template <class Curve> void Append(dynamic_array<Curve>& list, const core::string& path)
{
    list.push_back(Curve());
    list.back().path = path;
}

// Shared by float and object reference curves, whose records use the same field names and differ
// only in the type of their keys.
template <class Record, class Keys>
void AppendPropertyCurve(dynamic_array<Record>& list, const Keys& keys, const core::string& path,
                         const Vuruz::Type* klass, const core::string& attribute, PPtr<MonoScript> script)
{
    Append(list, path);
    Record& added = list.back();
    added.curve = keys;
    added.classID = klass;
    added.attribute = attribute;
    added.script = script;
}
} // namespace

// Appends without looking for an existing curve on the path, so adding twice for one path leaves
// two records. An existing muscle clip and the cached range stay as they were.
void AnimationClip::AddRotationCurve(const AnimationCurveQuat& curve, const core::string& path)
{
    Append(m_RotationCurves, path);
    m_RotationCurves.back().curve = curve;
}

void AnimationClip::AddPositionCurve(const AnimationCurveVec3& curve, const core::string& path)
{
    Append(m_PositionCurves, path);
    m_PositionCurves.back().curve = curve;
}

void AnimationClip::AddScaleCurve(const AnimationCurveVec3& curve, const core::string& path)
{
    Append(m_ScaleCurves, path);
    m_ScaleCurves.back().curve = curve;
}

void AnimationClip::AddFloatCurve(const AnimationCurve& curve, const core::string& path, const Vuruz::Type* klass,
                                  const core::string& attribute, PPtr<MonoScript> script)
{
    AppendPropertyCurve(m_FloatCurves, curve, path, klass, attribute, script);
}

void AnimationClip::AddPPtrCurve(const dynamic_array<PPtrKeyframe>& keys, const core::string& path,
                                 const Vuruz::Type* klass, const core::string& attribute, PPtr<MonoScript> script)
{
    AppendPropertyCurve(m_PPtrCurves, keys, path, klass, attribute, script);
}

// Events are kept. The notification comes last, so listeners find the lists already empty.
void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_EulerCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    CurvesChanged(true);
}

// Tests the raw pointer, so the size 0 placeholder of a clip without curves counts as built and is
// not made again on each call. A legacy clip keeps a null pointer and simply returns early from
// GenerateMuscleClip each time.
void AnimationClip::EnsureMuscleClip()
{
    if (m_MuscleClip == nullptr)
        GenerateMuscleClip();
}

void AnimationClip::ApplyClipSettings(const AnimationClipSettings& settings, bool humanoid,
                                      animcore::ClipMuscleConstant& constant)
{
    // The settings' start and stop times replace whatever range the constant was built with.
    constant.m_StartTime = settings.m_StartTime;
    constant.m_StopTime = settings.m_StopTime;
    constant.m_OrientationOffsetY = settings.m_OrientationOffsetY;
    constant.m_Level = settings.m_Level;
    constant.m_CycleOffset = settings.m_CycleOffset;
    constant.m_LoopTime = settings.m_LoopTime;
    constant.m_LoopBlend = settings.m_LoopBlend;
    constant.m_LoopBlendOrientation = settings.m_LoopBlendOrientation;
    constant.m_LoopBlendPositionY = settings.m_LoopBlendPositionY;
    constant.m_LoopBlendPositionXZ = settings.m_LoopBlendPositionXZ;
    constant.m_KeepOriginalOrientation = settings.m_KeepOriginalOrientation;
    constant.m_KeepOriginalPositionY = settings.m_KeepOriginalPositionY;
    constant.m_KeepOriginalPositionXZ = settings.m_KeepOriginalPositionXZ;
    constant.m_HeightFromFeet = settings.m_HeightFromFeet;
    constant.m_Mirror = settings.m_Mirror;
    // Both calls work on the constant itself, so they stay after the copies and see the new times
    // and loop flags.
    animcore::InitClipMuscleDeltaValues(constant, humanoid);
    animcore::InitClipMuscleAverageSpeed(constant, 20);
}

// Pointers obtained earlier from GetMuscleClip are dead after this call, even when the clip is
// legacy or the build fails.
void AnimationClip::GenerateMuscleClip()
{
    ClearMuscleClip();
    if (m_Legacy)
        return;
    // The Add methods do not touch the cached range, so it must be marked stale before GetRange is
    // called below.
    InvalidateRange();
    // Both flags are cleared first because the loops below only ever switch the root flag on, and
    // the motion flag is set only if an Animator curve exists.
    m_HasGenericRootTransform = false;
    m_HasMotionFloatCurves = false;
    for (const FloatCurve& curve : m_FloatCurves)
        if (curve.classID == &TypeRecords::Animator)
        {
            // The first Animator curve alone decides, because the loop stops there. Attribute
            // index 3 gives true, while 7 or an unknown name (-1) gives false.
            const int32_t attribute = animcore::FindHumanAnimationAttribute(Hash(curve.attribute));
            m_HasMotionFloatCurves = attribute != -1 && attribute < 7;
            break;
        }

    float rangeStart = 0.0f, rangeStop = 0.0f;
    GetRange(rangeStart, rangeStop);
    ClipBuilder builder;
    builder.SetSampleRate(m_SampleRate);
    builder.SetForceStreamed(m_UseHighQualityCurve);
    builder.SetHasEvents(!m_Events.empty());
    // Weighted curves reach the builder as unweighted copies sampled at the clip's rate.
    std::deque<AnimationCurveVec3> vectorCopies;
    // The copies are declared outside the loops so that they outlive CreateMuscleClip, which runs
    // after all curves have been added.
    std::deque<AnimationCurveQuat> rotationCopies;
    std::deque<AnimationCurve> floatCopies;
    for (Vector3Curve& curve : m_PositionCurves)
    {
        builder.AddPositionCurve(Unweighted(curve.curve, vectorCopies, m_SampleRate), curve.path.c_str());
        // An empty path means the root transform itself. Position, rotation and Euler curves there
        // set the flag; scale curves do not.
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
    }
    for (QuaternionCurve& curve : m_RotationCurves)
    {
        builder.AddRotationCurve(Unweighted(curve.curve, rotationCopies, m_SampleRate), curve.path.c_str());
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
    }
    for (Vector3Curve& curve : m_EulerCurves)
    {
        builder.AddEulerCurve(Unweighted(curve.curve, vectorCopies, m_SampleRate), curve.path.c_str(),
                              static_cast<uint8_t>(curve.curve.GetRotationOrder()));
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
    }
    for (Vector3Curve& curve : m_ScaleCurves)
        builder.AddScaleCurve(Unweighted(curve.curve, vectorCopies, m_SampleRate), curve.path.c_str());
    for (FloatCurve& curve : m_FloatCurves)
        builder.AddFloatCurve(Unweighted(curve.curve, floatCopies, m_SampleRate), curve.classID, FloatBinding(curve));
    for (PPtrCurve& curve : m_PPtrCurves)
        builder.AddPPtrCurve(curve.curve.data(), static_cast<int32_t>(curve.curve.size()), curve.classID,
                             CurveBinding(curve, true));
    if (!builder.HasCurves())
    {
        // No valid muscle clip: a default constant with size 0.
        void* storage = m_ClipAllocator.Allocate(sizeof(animcore::ClipMuscleConstant), 16);
        // With size 0, GetMuscleClip returns null while GetMuscleClipPointer does not, which lets
        // callers tell "built but empty" from "never built". Clip settings are not applied to this
        // constant.
        if (storage != nullptr)
            SetMuscleClip(new (storage) animcore::ClipMuscleConstant(), 0);
        return;
    }

    // Also fills the clip's binding constant, which must match the value layout of the constant it
    // returns.
    animcore::ClipMuscleConstant* constant =
        builder.CreateMuscleClip(rangeStart, rangeStop, m_ClipBindingConstant, m_ClipAllocator);
    if (constant == nullptr)
        return;
    const uint32_t size = static_cast<uint32_t>(animcore::BlobSizeOf(*constant));
    // A stored size of 0 would make this valid clip look absent, so it is raised to 1.
    SetMuscleClip(constant, size != 0 ? size : 1);
    // Runs after SetMuscleClip, so IsHumanoid is asked of a clip that already holds its new
    // constant.
    ApplyClipSettings(m_AnimationClipSettings, IsHumanoid(), *constant);
    ApplyReferencePose(*constant);
}

void AnimationClip::ApplyReferencePose(animcore::ClipMuscleConstant& constant)
{
    if (!m_AnimationClipSettings.m_HasReferencePose)
        return;
    AnimationClip* reference = m_AnimationClipSettings.m_ReferencePoseClip;
    if (reference == nullptr)
        return;
    // Generating the reference may in turn apply a reference pose of its own. Clips that refer to
    // themselves or to each other still terminate, because each one stores its constant before it
    // gets here and the pointer test then skips it.
    if (reference->GetMuscleClipPointer() == nullptr)
        reference->GenerateMuscleClip();
    animcore::memory::HeapAllocator allocator(kMemAnimation);
    // The order is fixed: ComputeReferencePose reads index 0 as the clip that receives the pose
    // and index 1 as the clip that is sampled.
    AnimationClip* pair[2] = {this, reference};
    AnimationSetBindings* set = CreateAnimationSetBindings(pair, 2, allocator);
    const animcore::ClipMuscleConstant* referenceConstant = reference->GetMuscleClip();
    // A reference that is legacy or has no curves yields null here, and no pose is written. The
    // pose comes from m_ClipAllocator so that it lives as long as the constant, while the binding
    // set is temporary.
    if (set != nullptr && referenceConstant != nullptr)
        ComputeReferencePose(constant, *referenceConstant, *set, m_ClipAllocator,
                             m_AnimationClipSettings.m_ReferencePoseTime);
    DestroyAnimationSetBindings(set, allocator);
}

// Samples the reference once into a flat array, then copies values across by matching bindings,
// since the two clips may store the same property at different positions or in different rotation
// forms.
void AnimationClip::ComputeReferencePose(animcore::ClipMuscleConstant& constant,
                                         const animcore::ClipMuscleConstant& reference, const AnimationSetBindings& set,
                                         animcore::memory::RuntimeBaseAllocator& allocator, float time)
{
    const animcore::Clip* referenceCurves = reference.m_Clip.Get();
    const animcore::AnimationSetClipTable* table = set.clipTable;
    if (referenceCurves == nullptr || table == nullptr || table->clipCount < 2)
        return;
    animcore::memory::HeapAllocator scratch(kMemTempAlloc);
    animcore::ClipMemory* memory = animcore::CreateClipMemory(*referenceCurves, scratch);
    animcore::ClipOutput* output = animcore::CreateClipOutput(*referenceCurves, scratch);
    // If either allocation fails, both are released and the constant's pose fields stay untouched.
    if (memory == nullptr || output == nullptr)
    {
        animcore::DestroyClipOutput(output, scratch);
        animcore::DestroyClipMemory(memory, scratch);
        return;
    }
    animcore::EvaluateClip(*referenceCurves, time, *memory, *output);
    const float* sampled = output->m_Values;

    const uint32_t count = constant.m_ValueArrayCount;
    float* pose = count != 0 ? static_cast<float*>(allocator.Allocate(sizeof(float) * count, 4)) : nullptr;
    // The count is either the full value count or 0, so it never promises values behind a null
    // pointer.
    constant.m_ValueArrayReferencePoseCount = pose != nullptr ? count : 0;
    constant.m_ValueArrayReferencePose.Set(pose);
    const animcore::ClipBindings* own = table->clips[0].bindings;
    const animcore::ClipBindings* other = table->clips[1].bindings;
    if (pose != nullptr && own != nullptr && other != nullptr && table->valueArrayConstant != nullptr)
    {
        // Values that the reference does not bind keep this 0.
        std::fill(pose, pose + count, 0.0f);
        // A negative index on either side means that clip does not bind the value, so nothing is
        // copied. The write must also fit the pose: with count 10, width 3 fits at index 7 (7 + 3
        // = 10) but is skipped at index 8.
        const auto copy = [&](int32_t to, int32_t from, int32_t width)
        {
            if (to >= 0 && from >= 0 && static_cast<uint32_t>(to + width) <= count)
                std::copy(sampled + from, sampled + from + width, pose + to);
        };
        const animcore::ValueArrayConstant& layout = *table->valueArrayConstant;
        for (uint32_t v = 0; v < layout.m_Count; ++v)
        {
            // The index counts within the value's own type, so it is valid only in the binding
            // arrays of that type.
            const uint32_t i = layout.m_ValueArray[v].m_Index;
            switch (layout.m_ValueArray[v].m_Type)
            {
            case animcore::kPositionType:
                copy(own->m_PositionIndex[i], other->m_PositionIndex[i], 3);
                break;
            case animcore::kScaleType:
                copy(own->m_ScaleIndex[i], other->m_ScaleIndex[i], 3);
                break;
            case animcore::kFloatType:
                copy(own->m_FloatIndex[i], other->m_FloatIndex[i], 1);
                break;
            case animcore::kQuaternionType:
            {
                // Rotations may be stored as a quaternion (four values) or as Euler angles (three
                // values), so both index arrays are read for each clip before a conversion is
                // chosen.
                const int32_t q = own->m_QuaternionIndex[i], e = own->m_EulerIndex[i];
                const int32_t rq = other->m_QuaternionIndex[i], re = other->m_EulerIndex[i];
                // Only a rotation each clip holds in one form; the first form pair that matches wins.
                if ((q != -1 && e != -1) || (rq != -1 && re != -1))
                    break;
                const int32_t order = own->m_RotationOrder[i];
                if (q != -1 && rq != -1)
                    copy(q, rq, 4);
                else if (e != -1 && re != -1)
                    copy(e, re, 3);
                else if (e != -1 && rq != -1 && static_cast<uint32_t>(e + 3) <= count)
                {
                    // The clip's Euler values are degrees.
                    const Quaternionf r(sampled[rq], sampled[rq + 1], sampled[rq + 2], sampled[rq + 3]);
                    const Vector3f euler = QuaternionToEuler(r, static_cast<RotationOrder>(order));
                    // Converts radians to degrees: 1.5708 becomes about 90.
                    pose[e] = euler.x * 57.295776f;
                    pose[e + 1] = euler.y * 57.295776f;
                    pose[e + 2] = euler.z * 57.295776f;
                }
                else if (q != -1 && re != -1 && static_cast<uint32_t>(q + 4) <= count)
                {
                    const animcore::float4 r = animcore::EulerToQuaternion(
                        animcore::float3(sampled[re], sampled[re + 1], sampled[re + 2]), order);
                    pose[q] = r.x, pose[q + 1] = r.y, pose[q + 2] = r.z, pose[q + 3] = r.w;
                }
                break;
            }
            default:
                break;
            }
        }
        // Animator attributes are matched through the two constants' own index arrays instead of
        // the binding tables, each as a single float. Running after the layout loop, these copies
        // win where both write the same slot.
        for (int32_t attribute = 0; attribute < ClipBuilder::kAnimatorAttributeCount; ++attribute)
            copy(constant.m_IndexArray[attribute], reference.m_IndexArray[attribute], 1);
    }
    // The sampled pointer refers into this output, so it can be released only after the last copy.
    // The pose has its own memory and remains.
    animcore::DestroyClipOutput(output, scratch);
    animcore::DestroyClipMemory(memory, scratch);
}
