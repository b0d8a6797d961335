#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include <algorithm>
#include <limits>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/BlobSizeTransfer.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
constexpr int32_t kAnimationClipClassID = 74;
constexpr uint32_t kPositionAttribute = 1, kQuaternionAttribute = 2, kScaleAttribute = 3, kEulerAttribute = 4;
constexpr uint8_t kAnimatorAttribute = 8;

uint32_t Hash(const std::string& text)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text.data(), text.data() + text.size());
    return Crc32End(crc);
}

// Layouts 5 and 4: the current fields under an older version, with "m_AnimationType" when given.
struct OlderClipLayout
{
    AnimationClip* clip;
    int32_t version;
    std::optional<int32_t> animationType;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        clip->TransferFields(transfer);
        transfer.SetVersion(version);
        if (animationType.has_value())
        {
            int32_t type = *animationType;
            transfer.Transfer(type, "m_AnimationType");
        }
    }
};

template <class Key, class Curve> void SetKeys(Curve& curve, const std::vector<Key>& keys)
{
    std::vector<typename Curve::KeyframeType> stored;
    for (const Key& key : keys)
        stored.emplace_back(key.time, key.value);
    curve.AssignKeys(stored.data(), stored.data() + stored.size());
}

const Vuruz::Type* TypeOf(int32_t classID)
{
    return classID != -1 ? Vuruz::Type::FindTypeByPersistentTypeID(classID) : nullptr;
}

animcore::GenericBinding TransformBinding(const core::string& path, uint32_t attribute, uint8_t customType = 0)
{
    animcore::GenericBinding binding;
    binding.path = Hash(std::string(path.c_str(), path.size()));
    binding.attribute = attribute;
    binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
    binding.customType = customType;
    return binding;
}

// Streamed curves of every transform and float curve over their range, as the animcore builders
// make them, with the binding table to match.
bool BakeMuscleClip(const AnimationClipDescription& description, AnimationClip& clip, std::string& error)
{
    int32_t curveCount = 0;
    curveCount += 4 * static_cast<int32_t>(clip.GetRotationCurves().size());
    curveCount += 3 * static_cast<int32_t>(clip.GetPositionCurves().size() + clip.GetScaleCurves().size() +
                                           clip.GetEulerCurves().size());
    curveCount += static_cast<int32_t>(clip.GetFloatCurves().size());

    animcore::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    void* storage = allocator.Allocate(sizeof(animcore::ClipMuscleConstant), 16);
    animcore::Clip* curves = allocator.Construct<animcore::Clip>();
    if (storage == nullptr || curves == nullptr)
    {
        error = "no memory for the muscle clip";
        return false;
    }
    animcore::ClipMuscleConstant* constant = new (storage) animcore::ClipMuscleConstant();
    constant->m_Clip = curves;
    constant->m_LoopTime = description.loopTime;

    dynamic_array<animcore::GenericBinding>& bindings = clip.GetBindingConstant().genericBindings;
    bindings.clear();
    animcore::StreamedClipBuilder* builder = animcore::CreateStreamedClipBuilder(curveCount, 0);
    std::vector<float> startValues, stopValues;
    float start = std::numeric_limits<float>::infinity(), stop = -std::numeric_limits<float>::infinity();
    auto widen = [&](float first, float last)
    {
        start = std::min(start, first);
        stop = std::max(stop, last);
    };
    float first, last;
    int32_t index = 0;
    for (QuaternionCurve& curve : clip.GetRotationCurves())
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
        animcore::AddQuaternionCurve(*builder, index, curve.curve);
        bindings.push_back(TransformBinding(curve.path, kQuaternionAttribute));
        index += 4;
    }
    struct Family
    {
        AnimationClip::Vector3Curves* curves;
        uint32_t attribute;
    };
    const Family families[3] = {{&clip.GetPositionCurves(), kPositionAttribute},
                                {&clip.GetScaleCurves(), kScaleAttribute},
                                {&clip.GetEulerCurves(), kEulerAttribute}};
    for (const Family& family : families)
        for (Vector3Curve& curve : *family.curves)
        {
            curve.curve.GetRange(first, last);
            widen(first, last);
            animcore::AddVector3Curve(*builder, index, curve.curve);
            const uint8_t order = family.attribute == kEulerAttribute ? static_cast<uint8_t>(curve.curve.GetRotationOrder())
                                                                      : 0;
            bindings.push_back(TransformBinding(curve.path, family.attribute, order));
            index += 3;
        }
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
        animcore::AddFloatCurve(*builder, index, curve.curve);
        animcore::GenericBinding binding;
        binding.path = Hash(std::string(curve.path.c_str(), curve.path.size()));
        binding.attribute = Hash(std::string(curve.attribute.c_str(), curve.attribute.size()));
        binding.typeID = curve.classID != nullptr ? curve.classID->GetPersistentTypeID() : -1;
        binding.script = PPtr<Object>(curve.script.GetInstanceID());
        if (curve.classID == &TypeRecords::Animator)
        {
            const int32_t human = animcore::FindHumanAnimationAttributeByName(curve.attribute.c_str());
            if (human >= 0)
            {
                binding.attribute = static_cast<uint32_t>(human);
                binding.customType = kAnimatorAttribute;
                constant->m_IndexArray[human] = index;
            }
        }
        bindings.push_back(binding);
        index += 1;
    }
    if (start > stop)
    {
        start = 0;
        stop = 1;
    }
    constant->m_StartTime = start;
    constant->m_StopTime = stop;
    animcore::BuildStreamedClip(*builder, curves->m_StreamedClip, allocator);
    animcore::DestroyStreamedClipBuilder(builder);

    // Every curve's value at the start and the stop of the clip.
    animcore::ResizeBlobArray(constant->m_ValueArrayCount, constant->m_ValueArrayDelta, size_t(curveCount), &allocator);
    int32_t at = 0;
    auto delta = [&](float a, float b)
    {
        if (at < static_cast<int32_t>(constant->m_ValueArrayCount))
        {
            constant->m_ValueArrayDelta[at].m_Start = a;
            constant->m_ValueArrayDelta[at].m_Stop = b;
        }
        ++at;
    };
    for (QuaternionCurve& curve : clip.GetRotationCurves())
    {
        const Quaternionf a = curve.curve.EvaluateClamp(start), b = curve.curve.EvaluateClamp(stop);
        delta(a.x, b.x);
        delta(a.y, b.y);
        delta(a.z, b.z);
        delta(a.w, b.w);
    }
    for (const Family& family : families)
        for (Vector3Curve& curve : *family.curves)
        {
            const Vector3f a = curve.curve.EvaluateClamp(start), b = curve.curve.EvaluateClamp(stop);
            delta(a.x, b.x);
            delta(a.y, b.y);
            delta(a.z, b.z);
        }
    for (FloatCurve& curve : clip.GetFloatCurves())
        delta(curve.curve.EvaluateClamp(start), curve.curve.EvaluateClamp(stop));

    const uint32_t size = static_cast<uint32_t>(animcore::BlobSizeOf(*constant));
    clip.SetMuscleClip(constant, size != 0 ? size : 1);
    if (!animcore::IsValidMuscleClip(*constant))
    {
        error = "the baked muscle clip is not sampleable";
        return false;
    }
    return true;
}
} // namespace

bool FillAnimationClip(const AnimationClipDescription& d, AnimationClip& clip, std::string& error)
{
    if (d.version < 4 || d.version > 6)
    {
        error = "the clip layout must be version 4, 5 or 6";
        return false;
    }
    clip.SetName(d.name.c_str());
    clip.SetLegacy(d.legacy);
    clip.SetCompressed(d.compressed);
    clip.SetUseHighQualityCurve(d.highQualityCurve);
    clip.SetSampleRate(d.sampleRate);
    clip.SetWrapMode(d.wrapMode);

    AnimationClip::QuaternionCurves& rotations = clip.GetRotationCurves();
    rotations.resize_initialized(d.rotationCurves.size());
    for (size_t i = 0; i < d.rotationCurves.size(); ++i)
    {
        rotations[i].path = d.rotationCurves[i].path.c_str();
        std::vector<AnimationCurveQuat::KeyframeType> keys;
        for (const AnimationClipDescription::QuaternionKey& key : d.rotationCurves[i].keys)
        {
            AnimationCurveQuat::KeyframeType stored(key.time, key.value);
            stored.inSlope = key.inSlope;
            stored.outSlope = key.outSlope;
            keys.push_back(stored);
        }
        rotations[i].curve.AssignKeys(keys.data(), keys.data() + keys.size());
    }
    const std::pair<const std::vector<AnimationClipDescription::Vector3Curve>*, AnimationClip::Vector3Curves*>
        families[3] = {{&d.eulerCurves, &clip.GetEulerCurves()},
                       {&d.positionCurves, &clip.GetPositionCurves()},
                       {&d.scaleCurves, &clip.GetScaleCurves()}};
    for (const auto& family : families)
    {
        family.second->resize_initialized(family.first->size());
        for (size_t i = 0; i < family.first->size(); ++i)
        {
            (*family.second)[i].path = (*family.first)[i].path.c_str();
            SetKeys((*family.second)[i].curve, (*family.first)[i].keys);
        }
    }
    AnimationClip::FloatCurves& floats = clip.GetFloatCurves();
    floats.resize_initialized(d.floatCurves.size());
    for (size_t i = 0; i < d.floatCurves.size(); ++i)
    {
        floats[i].path = d.floatCurves[i].path.c_str();
        floats[i].attribute = d.floatCurves[i].attribute.c_str();
        floats[i].classID = TypeOf(d.floatCurves[i].classID);
        SetKeys(floats[i].curve, d.floatCurves[i].keys);
    }
    AnimationClip::PPtrCurves& pptrs = clip.GetPPtrCurves();
    pptrs.resize_initialized(d.pptrCurves.size());
    for (size_t i = 0; i < d.pptrCurves.size(); ++i)
    {
        pptrs[i].path = d.pptrCurves[i].path.c_str();
        pptrs[i].attribute = d.pptrCurves[i].attribute.c_str();
        pptrs[i].classID = TypeOf(d.pptrCurves[i].classID);
        for (float time : d.pptrCurves[i].keyTimes)
            pptrs[i].curve.push_back(PPtrKeyframe(time, PPtr<Object>()));
    }
    AnimationClip::Events& events = clip.GetEvents();
    events.resize_initialized(d.events.size());
    for (size_t i = 0; i < d.events.size(); ++i)
    {
        events[i].time = d.events[i].time;
        events[i].functionName = d.events[i].functionName.c_str();
        events[i].data = d.events[i].data.c_str();
        events[i].floatParameter = d.events[i].floatParameter;
        events[i].intParameter = d.events[i].intParameter;
        events[i].messageOptions = d.events[i].messageOptions;
    }
    clip.ClearMuscleClip();
    if (d.bakeMuscleClip && !d.legacy)
        return BakeMuscleClip(d, clip, error);
    return true;
}

bool MakeAnimationClipBody(const AnimationClipDescription& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = AnimationClip::GetStaticType();
    Object* object = Produce(type, type, 0, kMemTempAlloc, kCreateObjectDefault);
    if (object == nullptr)
    {
        error = "the AnimationClip class is not registered";
        return false;
    }
    AnimationClip& clip = *static_cast<AnimationClip*>(object);
    clip.ResetFields();
    bool made = FillAnimationClip(description, clip, error);
    if (made)
    {
        if (description.version == 6)
            body = MakeObjectBody(clip, description.flags);
        else
        {
            OlderClipLayout layout{&clip, description.version, description.animationType};
            body = MakeObjectBody(layout, "AnimationClip", description.flags);
        }
    }
    DeleteObject(&clip);
    return made;
}

bool AddAnimationClipObject(SerializedFileWriter& writer, int64_t localID, const AnimationClipDescription& description,
                            std::string* error)
{
    ObjectBody body;
    std::string message;
    if (!MakeAnimationClipBody(description, body, message))
    {
        if (error != nullptr)
            *error = message;
        return false;
    }
    return writer.AddObject(localID, kAnimationClipClassID, body, error);
}
