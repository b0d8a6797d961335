// Building an animation clip's muscle clip from its curves, for clips made at run time and by the
// data tool.
#include <algorithm>
#include <limits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
constexpr uint32_t kPositionAttribute = 1, kQuaternionAttribute = 2, kScaleAttribute = 3, kEulerAttribute = 4;
constexpr uint8_t kAnimatorCustomType = 8;

uint32_t Hash(const core::string& text)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text.c_str(), text.c_str() + text.size());
    return Crc32End(crc);
}

animcore::GenericBinding TransformBinding(const core::string& path, uint32_t attribute, uint8_t customType)
{
    animcore::GenericBinding binding;
    binding.path = Hash(path);
    binding.attribute = attribute;
    binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
    binding.customType = customType;
    return binding;
}

// The human attribute an Animator float curve drives, -1 for none.
int32_t AnimatorAttribute(const FloatCurve& curve)
{
    if (curve.classID != &TypeRecords::Animator)
        return -1;
    return animcore::FindHumanAnimationAttributeByName(curve.attribute.c_str());
}

animcore::GenericBinding FloatBinding(const FloatCurve& curve)
{
    animcore::GenericBinding binding;
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->CreateGenericBinding(curve.path.c_str(), curve.classID, curve.script.GetInstanceID(),
                                    curve.attribute.c_str(), false, binding);
    else
    {
        binding.path = Hash(curve.path);
        binding.attribute = Hash(curve.attribute);
        binding.typeID = curve.classID != nullptr ? curve.classID->GetPersistentTypeID() : -1;
        binding.script = PPtr<Object>(curve.script.GetInstanceID());
    }
    const int32_t human = AnimatorAttribute(curve);
    if (human >= 0)
    {
        binding.attribute = static_cast<uint32_t>(human);
        binding.customType = kAnimatorCustomType;
    }
    return binding;
}

template <class Curve> void Append(dynamic_array<Curve>& list, const core::string& path)
{
    list.push_back(Curve());
    list.back().path = path;
}
} // namespace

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
    Append(m_FloatCurves, path);
    FloatCurve& added = m_FloatCurves.back();
    added.curve = curve;
    added.classID = klass;
    added.attribute = attribute;
    added.script = script;
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_EulerCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClearMuscleClip();
    CurvesChanged();
}

void AnimationClip::EnsureMuscleClip()
{
    if (m_MuscleClip == nullptr)
        GenerateMuscleClip();
}

void AnimationClip::ApplyClipSettings(const AnimationClipSettings& settings, bool humanoid,
                                      animcore::ClipMuscleConstant& constant)
{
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
    animcore::InitClipMuscleDeltaValues(constant, humanoid);
    animcore::InitClipMuscleAverageSpeed(constant, 20);
}

void AnimationClip::GenerateMuscleClip()
{
    ClearMuscleClip();
    if (m_Legacy)
        return;
    InvalidateRange();
    m_HasGenericRootTransform = false;
    m_HasMotionFloatCurves = false;
    for (const FloatCurve& curve : m_FloatCurves)
        if (curve.classID == &TypeRecords::Animator)
        {
            const int32_t attribute = animcore::FindHumanAnimationAttribute(Hash(curve.attribute));
            m_HasMotionFloatCurves = attribute != -1 && attribute < 7;
            break;
        }

    const size_t vectorCurves = m_PositionCurves.size() + m_EulerCurves.size() + m_ScaleCurves.size();
    const int32_t curveCount = static_cast<int32_t>(4 * m_RotationCurves.size() + 3 * vectorCurves +
                                                    m_FloatCurves.size());
    if (curveCount == 0 && m_Events.empty())
    {
        // No valid muscle clip: a default constant with size 0.
        void* storage = m_ClipAllocator.Allocate(sizeof(animcore::ClipMuscleConstant), 16);
        if (storage != nullptr)
            SetMuscleClip(new (storage) animcore::ClipMuscleConstant(), 0);
        return;
    }

    animcore::Clip* curves = m_ClipAllocator.Construct<animcore::Clip>();
    if (curves == nullptr)
        return;
    animcore::ClipMuscleConstant* constant = animcore::CreateClipMuscleConstant(nullptr, m_ClipAllocator);
    if (constant == nullptr)
        return;
    constant->m_Clip.Set(curves);

    dynamic_array<animcore::GenericBinding>& bindings = m_ClipBindingConstant.genericBindings;
    bindings.clear();
    animcore::StreamedClipBuilder* builder = animcore::CreateStreamedClipBuilder(curveCount, 0);
    int32_t index = 0;
    // Positions, rotations, Euler rotations, scales, then floats.
    for (Vector3Curve& curve : m_PositionCurves)
    {
        animcore::AddVector3Curve(*builder, index, curve.curve);
        bindings.push_back(TransformBinding(curve.path, kPositionAttribute, 0));
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
        index += 3;
    }
    for (QuaternionCurve& curve : m_RotationCurves)
    {
        animcore::AddQuaternionCurve(*builder, index, curve.curve);
        bindings.push_back(TransformBinding(curve.path, kQuaternionAttribute, 0));
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
        index += 4;
    }
    for (Vector3Curve& curve : m_EulerCurves)
    {
        animcore::AddVector3Curve(*builder, index, curve.curve);
        bindings.push_back(
            TransformBinding(curve.path, kEulerAttribute, static_cast<uint8_t>(curve.curve.GetRotationOrder())));
        m_HasGenericRootTransform = m_HasGenericRootTransform || curve.path.empty();
        index += 3;
    }
    for (Vector3Curve& curve : m_ScaleCurves)
    {
        animcore::AddVector3Curve(*builder, index, curve.curve);
        bindings.push_back(TransformBinding(curve.path, kScaleAttribute, 0));
        index += 3;
    }
    for (FloatCurve& curve : m_FloatCurves)
    {
        animcore::AddFloatCurve(*builder, index, curve.curve);
        const int32_t human = AnimatorAttribute(curve);
        if (human >= 0)
            constant->m_IndexArray[human] = index;
        bindings.push_back(FloatBinding(curve));
        index += 1;
    }
    animcore::BuildStreamedClip(*builder, curves->m_StreamedClip, m_ClipAllocator);
    animcore::DestroyStreamedClipBuilder(builder);

    // One start/stop pair per curve, filled when the settings are applied.
    animcore::ResizeBlobArray(constant->m_ValueArrayCount, constant->m_ValueArrayDelta, size_t(curveCount),
                              &m_ClipAllocator);
    const uint32_t size = static_cast<uint32_t>(animcore::BlobSizeOf(*constant));
    SetMuscleClip(constant, size != 0 ? size : 1);
    ApplyClipSettings(m_AnimationClipSettings, IsHumanoid(), *constant);
}
