/*
 * Builds an AnimationClip in memory from a description and serializes it into an object body that
 * can be added to a serialized file. AddAnimationClipObject passes MakeAnimationClipBody to a
 * shared helper; that function creates a temporary clip, has FillAnimationClip copy the settings
 * and curves and bake the muscle clip if wanted, writes the body and deletes the clip. References
 * to objects in stored form cannot sit in a live clip, so they travel as placeholder instance IDs.
 * A file-level list, filled before the clip is built, lets a hook turn these back into stored
 * references during writing.
 */
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include <algorithm>
#include <limits>
#include <optional>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kAnimationClipClassID = 74;
// Layouts 5 and 4: the current fields under an older version, with "m_AnimationType" when given.
struct OlderClipLayout
{
    AnimationClip* clip;
    int32_t version;
    // Empty means that the field is left out of the written data.
    std::optional<int32_t> animationType;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        clip->TransferFields(transfer);
        // Comes after TransferFields so that this number is the last one set.
        transfer.SetVersion(version);
        if (animationType.has_value())
        {
            int32_t type = *animationType;
            transfer.Transfer(type, "m_AnimationType");
        }
    }
};

// Converts the keys in their given order, without sorting, and hands them over as a pointer range.
// Slopes are not passed on; an empty list gives an empty range.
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

// The muscle clip as a clip made at run time builds it, over the curves' whole range.
bool BakeMuscleClip(const AnimationClipDescription& description, AnimationClip& clip, std::string& error)
{
    // Starting from the infinities lets the first curve set both ends: ranges 0 to 2 and 1 to 3
    // widen to 0 to 3.
    float start = std::numeric_limits<float>::infinity(), stop = -std::numeric_limits<float>::infinity();
    auto widen = [&](float first, float last)
    {
        start = std::min(start, first);
        stop = std::max(stop, last);
    };
    float first, last;
    for (QuaternionCurve& curve : clip.GetRotationCurves())
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
    }
    for (AnimationClip::Vector3Curves* curves : {&clip.GetPositionCurves(), &clip.GetScaleCurves(), &clip.GetEulerCurves()})
        for (Vector3Curve& curve : *curves)
        {
            curve.curve.GetRange(first, last);
            widen(first, last);
        }
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
    }
    // Still reversed when no curve widened the range, and a range from 0 to 1 is then used.
    if (start > stop)
    {
        start = 0;
        stop = 1;
    }
    // The range and loop flag have to be in the settings before GenerateMuscleClip runs.
    AnimationClipSettings& settings = clip.GetClipSettings();
    settings.m_StartTime = start;
    settings.m_StopTime = stop;
    settings.m_LoopTime = description.loopTime;
    clip.GenerateMuscleClip();
    const animcore::ClipMuscleConstant* constant = clip.GetMuscleClipPointer();
    if (constant == nullptr)
    {
        error = "no memory for the muscle clip";
        return false;
    }
    // A muscle clip of size zero is accepted as it is; the validity check applies only when there
    // is data.
    if (clip.GetMuscleClipSize() != 0 && !animcore::IsValidMuscleClip(*constant))
    {
        error = "the baked muscle clip is not sampleable";
        return false;
    }
    return true;
}
} // namespace

// Replaces the clip's settings, curves and events with those described. A bad version is refused
// before the clip is touched, but a failed bake returns false with the clip already filled.
bool FillAnimationClip(const AnimationClipDescription& d, AnimationClip& clip, std::string& error)
{
    // Tested here too because a description need not come from the JSON reader.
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
        // Copied by hand and not through SetKeys, because quaternion keys carry slopes that must
        // be kept.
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
    // Each pair joins a described list with its place in the clip, so one loop serves the three
    // kinds of vector curve.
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
        const AnimationClipDescription::PPtrCurve& described = d.pptrCurves[i];
        // The times decide how many keys there are. With 3 times and 2 objects the third key gets
        // instance ID 0, meaning no object.
        for (size_t k = 0; k < described.keyTimes.size(); ++k)
            pptrs[i].curve.push_back(PPtrKeyframe(
                described.keyTimes[k], PPtr<Object>(k < described.keyObjects.size() ? described.keyObjects[k] : 0)));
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
    // Removes any earlier muscle clip first, so a legacy clip, or one described without baking,
    // ends up with none.
    clip.ClearMuscleClip();
    if (d.bakeMuscleClip && !d.legacy)
        return BakeMuscleClip(d, clip, error);
    return true;
}

namespace
{
// Stored references of the keys, by the placeholder instance IDs (odd negatives, never handed out)
// that stand for them while the body is written.
std::vector<LocalSerializedObjectIdentifier> s_KeyReferences;

// Index 0 gives -1, 1 gives -3 and 2 gives -5, so each index has its own odd negative ID.
int32_t KeyPlaceholderID(size_t index)
{
    return -1 - 2 * static_cast<int32_t>(index);
}

// Called for the instance IDs met while the body is written. An ID that matches no placeholder,
// such as 0 for an empty key, is stored as {0, 0}.
void StoredReferenceOfKey(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    for (size_t i = 0; i < s_KeyReferences.size(); ++i)
        if (instanceID == KeyPlaceholderID(i))
            identifier = s_KeyReferences[i];
}

// The description with its key references turned into placeholders, which the hook stores.
AnimationClipDescription WithKeyPlaceholders(const AnimationClipDescription& description)
{
    AnimationClipDescription placed = description;
    // The list is shared by the whole file and must stay unchanged until the body is written, so a
    // second clip must not be prepared in between.
    s_KeyReferences.clear();
    for (AnimationClipDescription::PPtrCurve& curve : placed.pptrCurves)
    {
        // A curve without stored references keeps the keyObjects it was given.
        if (curve.keyReferences.empty())
            continue;
        curve.keyObjects.clear();
        for (const LocalSerializedObjectIdentifier& reference : curve.keyReferences)
        {
            // The ID is taken before the push, while the list size is still the index of the new
            // entry. Two curves with 2 and 1 references get -1 and -3, then -5.
            curve.keyObjects.push_back(KeyPlaceholderID(s_KeyReferences.size()));
            s_KeyReferences.push_back(reference);
        }
    }
    return placed;
}
} // namespace

bool MakeAnimationClipBody(const AnimationClipDescription& original, ObjectBody& body, std::string& error)
{
    // Must run first, since it fills the list that decides below whether the hook is installed.
    const AnimationClipDescription description = WithKeyPlaceholders(original);
    // Only then: a caller's own hook stores the instance IDs of keyObjects.
    std::optional<ScopedReferenceHook> references;
    if (!s_KeyReferences.empty())
        references.emplace(&StoredReferenceOfKey);
    const Vuruz::Type* type = AnimationClip::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "AnimationClip", error);
    if (object == nullptr)
        return false;
    AnimationClip& clip = *static_cast<AnimationClip*>(object);
    clip.ResetFields();
    // No early return on failure, because the temporary clip has to reach DeleteObject either way.
    bool made = FillAnimationClip(description, clip, error);
    if (made)
    {
        // Version 6 writes the clip directly and ignores animationType. Versions 4 and 5 go
        // through the wrapper, which is not an object itself, so the type name is passed along.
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
    // The maker is passed as a function pointer, so a change to the signature of
    // MakeAnimationClipBody must fit what AddMadeObject accepts.
    return AddMadeObject(writer, localID, kAnimationClipClassID, description, &MakeAnimationClipBody, error);
}
