/*
 * Sorts animation curves into streamed, dense and constant groups and builds a muscle clip from
 * them. The Add functions classify each curve, widen the time range and store a pointer to the
 * curve with its binding, so the curves must stay alive until the clip is built. HasCurves then
 * counts the values and fills the animator map, and CreateMuscleClip reads both, so HasCurves has
 * to run after the last Add and before CreateMuscleClip. Within a group, values run in one fixed
 * order: positions, rotations, Eulers, scales, floats, object references. Counting, building and
 * binding output all depend on that order.
 */
#include "Runtime/Animation/ClipBuilder.h"
#include <cmath>
#include <limits>
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// The overloads let the templates below treat vectors and quaternions alike: each writes its
// components and returns how many there are. The output needs room for four floats.
int Components(const Vector3f& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    return 3;
}
int Components(const Quaternionf& q, float* out)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
    return 4;
}

template <typename T> bool AllFinite(const T& value)
{
    // One infinite or NaN component is enough to fail. The classifier uses this to spot slopes
    // that a table of regular samples cannot carry.
    float c[4];
    const int n = Components(value, c);
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(c[i]))
            return false;
    return true;
}

template <typename T> float SquaredLength(const T& value)
{
    float c[4];
    const int n = Components(value, c);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += c[i] * c[i];
    return sum;
}

template <typename T> float SquaredDistance(const T& a, const T& b)
{
    float ca[4], cb[4];
    const int n = Components(a, ca);
    Components(b, cb);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += (ca[i] - cb[i]) * (ca[i] - cb[i]);
    return sum;
}

// Vector and rotation curves; the byte sizes weigh per-key storage against a dense sample table.
template <typename T>
int32_t ClassifyMultiComponent(const AnimationCurveTpl<T>& curve, bool forceStreamed, float sampleRate, int keyBytes,
                               int sampleBytes)
{
    // The tests run in a fixed order: dropped, constant, streamed, dense. A constant curve
    // therefore stays constant even when streaming is forced.
    const int count = curve.GetKeyCount();
    if (count == 0)
        return kCurveDropped;
    const KeyframeTpl<T> first = curve.GetKey(0);
    const KeyframeTpl<T> last = curve.GetKey(count - 1);
    if (!std::isfinite(first.time) || !std::isfinite(last.time))
        return kCurveDropped;

    // The limits are on squared lengths, so 1e-12 means a length of 1e-6. Each key is compared
    // with the first one, not its neighbour, so a slow drift cannot pass as constant. An infinite
    // or NaN slope fails the comparison. Rotations compare by component: q and -q count as
    // different.
    bool constant = true;
    for (int i = 0; i < count && constant; ++i)
    {
        const KeyframeTpl<T> key = curve.GetKey(i);
        constant = SquaredLength(key.inSlope) <= 1e-12f && SquaredLength(key.outSlope) <= 1e-12f &&
                   SquaredDistance(key.value, first.value) <= 1e-12f;
    }
    if (constant)
        return kCurveConstant;
    // Only the first key's slopes are looked at here; the loop further down covers the remaining
    // keys.
    if (forceStreamed || !AllFinite(first.inSlope) || !AllFinite(first.outSlope))
        return kCurveStreamed;
    // Streaming wins when its keys take less room than the samples. For a vector curve of 2
    // seconds at 60 samples per second the table costs 2 * 60 * 12 = 1440 bytes: 10 keys cost 600
    // and are streamed, 30 keys cost 1800 and go on to the spacing test.
    const double duration = static_cast<double>(last.time) - static_cast<double>(first.time);
    if (static_cast<double>(count) * keyBytes < duration * sampleRate * sampleBytes)
        return kCurveStreamed;
    // A lone key with a finite but non-zero slope ends up here; it has no neighbour to measure
    // spacing against.
    if (count == 1)
        return kCurveDense;
    // Keys closer than one sample step would fall between samples and be lost in a table. At 60
    // samples per second the limit is 0.01667 - 0.0005 = 0.01617 seconds; the margin lets keys
    // placed one step apart pass despite rounding.
    const float spacing = 1.0f / sampleRate - 0.0005f;
    for (int i = 1; i < count; ++i)
    {
        const KeyframeTpl<T> key = curve.GetKey(i);
        const KeyframeTpl<T> previous = curve.GetKey(i - 1);
        if (!AllFinite(key.inSlope) || !AllFinite(key.outSlope) || key.time - previous.time < spacing)
            return kCurveStreamed;
    }
    return kCurveDense;
}
} // namespace

int32_t ClassifyVectorCurve(const AnimationCurveVec3& curve, bool forceStreamed, float sampleRate)
{
    // At 60 bytes per key and 12 per sample, a key costs as much as five samples, so fewer than
    // one key per five samples means streamed.
    return ClassifyMultiComponent(curve, forceStreamed, sampleRate, 60, 12);
}

int32_t ClassifyRotationCurve(const AnimationCurveQuat& curve, bool forceStreamed, float sampleRate)
{
    // Here a key weighs 76 / 16 = 4.75 samples.
    return ClassifyMultiComponent(curve, forceStreamed, sampleRate, 76, 16);
}

// Takes the same decisions in the same order as the template above, with absolute differences in
// place of squared lengths.
int32_t ClassifyFloatCurve(const AnimationCurve& curve, bool forceStreamed, float sampleRate)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return kCurveDropped;
    const Keyframe first = curve.GetKey(0);
    const Keyframe last = curve.GetKey(count - 1);
    if (!std::isfinite(first.time) || !std::isfinite(last.time))
        return kCurveDropped;
    bool constant = true;
    for (int i = 0; i < count && constant; ++i)
    {
        const Keyframe key = curve.GetKey(i);
        constant = std::fabs(key.value - first.value) <= 1e-6f && std::fabs(key.inSlope) <= 1e-6f &&
                   std::fabs(key.outSlope) <= 1e-6f;
    }
    if (constant)
        return kCurveConstant;
    if (forceStreamed || !std::isfinite(first.inSlope) || !std::isfinite(first.outSlope))
        return kCurveStreamed;
    const double duration = static_cast<double>(last.time) - static_cast<double>(first.time);
    // A key weighs 28 / 4 = 7 samples: over 2 seconds at 60 samples per second the table costs 480
    // bytes, so 10 keys (280) are streamed and 20 keys (560) are not.
    if (static_cast<double>(count) * 28.0 < duration * sampleRate * 4.0)
        return kCurveStreamed;
    if (count == 1)
        return kCurveDense;
    const float spacing = 1.0f / sampleRate - 0.0005f;
    for (int i = 1; i < count; ++i)
    {
        const Keyframe key = curve.GetKey(i);
        if (!std::isfinite(key.inSlope) || !std::isfinite(key.outSlope) ||
            key.time - curve.GetKey(i - 1).time < spacing)
            return kCurveStreamed;
    }
    return kCurveDense;
}

ClipBuilder::ClipBuilder()
    : m_Start(std::numeric_limits<float>::infinity()), m_Stop(-std::numeric_limits<float>::infinity())
{
    // -1 marks an animator attribute that no curve drives; CountGroupedCurves replaces it with a
    // value index.
    for (int32_t& entry : m_AnimatorMap)
        entry = -1;
}

void ClipBuilder::ExtendRange(float first, float last)
{
    // The range starts inverted, from plus to minus infinity, so the first curve sets both ends.
    // While no curve has been added, the start stays above the stop.
    m_Start = first < m_Start ? first : m_Start;
    m_Stop = last > m_Stop ? last : m_Stop;
}

void ClipBuilder::AddVector(const AnimationCurveVec3& curve, const char* path, uint32_t family, uint8_t customType,
                            std::vector<const AnimationCurveVec3*> Group::*list,
                            std::vector<size_t> Group::*bindingList)
{
    // The group number is used as an array index below, so a dropped curve has to leave before
    // that. It adds neither a binding nor any time range.
    const int32_t group = ClassifyVectorCurve(curve, m_ForceStreamed, m_SampleRate);
    if (group == kCurveDropped)
        return;
    float first = 0.0f, last = 0.0f;
    curve.GetRange(first, last);
    ExtendRange(first, last);
    (m_Groups[group].*list).push_back(&curve);
    (m_Groups[group].*bindingList).push_back(m_Groups[group].bindings.size());
    // The index stored just above is the position this binding takes when it is pushed below, so
    // nothing may be pushed to the group's bindings in between.
    animcore::GenericBinding binding;
    binding.path = GenericAnimationBindingCache::HashPath(path);
    binding.attribute = family;
    binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
    binding.customType = customType;
    m_Groups[group].bindings.push_back(binding);
}

void ClipBuilder::AddPositionCurve(const AnimationCurveVec3& curve, const char* path)
{
    AddVector(curve, path, kTransformCurvePosition, 0, &Group::positions, &Group::positionBindings);
}

void ClipBuilder::AddScaleCurve(const AnimationCurveVec3& curve, const char* path)
{
    AddVector(curve, path, kTransformCurveScale, 0, &Group::scales, &Group::scaleBindings);
}

void ClipBuilder::AddEulerCurve(const AnimationCurveVec3& curve, const char* path, uint8_t rotationOrder)
{
    // The rotation order travels in the binding's customType; positions and scales pass 0 there.
    AddVector(curve, path, kTransformCurveEuler, rotationOrder, &Group::eulers, &Group::eulerBindings);
}

void ClipBuilder::AddRotationCurve(const AnimationCurveQuat& curve, const char* path)
{
    const int32_t group = ClassifyRotationCurve(curve, m_ForceStreamed, m_SampleRate);
    if (group == kCurveDropped)
        return;
    float first = 0.0f, last = 0.0f;
    curve.GetRange(first, last);
    ExtendRange(first, last);
    m_Groups[group].rotations.push_back(&curve);
    // The index is taken before the push, so it names the binding added at the end of this
    // function.
    m_Groups[group].rotationBindings.push_back(m_Groups[group].bindings.size());
    animcore::GenericBinding binding;
    binding.path = GenericAnimationBindingCache::HashPath(path);
    binding.attribute = kTransformCurveRotation;
    binding.typeID = TypeRecords::Transform.GetPersistentTypeID();
    m_Groups[group].bindings.push_back(binding);
}

void ClipBuilder::AddFloatCurve(const AnimationCurve& curve, const Vuruz::Type* klass,
                                const animcore::GenericBinding& binding)
{
    // Transform curves have their own Add functions with a fixed number of components, so a single
    // float aimed at a Transform is refused before it touches any group or the range.
    if (klass == &TypeRecords::Transform)
    {
        WarningString("Cannot bind generic curve on Transform component, only position, rotation and scale curve are "
                      "supported.");
        return;
    }
    const int32_t group = ClassifyFloatCurve(curve, m_ForceStreamed, m_SampleRate);
    if (group == kCurveDropped)
        return;
    float first = 0.0f, last = 0.0f;
    curve.GetRange(first, last);
    ExtendRange(first, last);
    m_Groups[group].floats.push_back(&curve);
    m_Groups[group].floatBindings.push_back(m_Groups[group].bindings.size());
    m_Groups[group].bindings.push_back(binding);
}

void ClipBuilder::AddPPtrCurve(const PPtrKeyframe* keys, int32_t keyCount, const Vuruz::Type* klass,
                               const animcore::GenericBinding& binding)
{
    // Unlike AddFloatCurve, this turns a Transform away without a warning.
    if (keyCount <= 0 || klass == &TypeRecords::Transform)
        return;
    // Reads only the first and last key, so the keys must come sorted by time. Object references
    // are not classified: they go straight to the streamed group, and the dense and constant parts
    // of BuildClip do not handle them.
    ExtendRange(keys[0].time, keys[keyCount - 1].time);
    Group& streamed = m_Groups[kCurveStreamed];
    streamed.objectReferences.push_back(std::make_pair(keys, keyCount));
    streamed.objectReferenceBindings.push_back(streamed.bindings.size());
    streamed.bindings.push_back(binding);
}

ClipBuilder::Totals ClipBuilder::CountGroupedCurves()
{
    Totals totals = {};
    // Counts the values of the groups already passed, which turns an index within a group into one
    // for the whole clip. The group numbering must match the order in which BuildClip appends
    // bindings: streamed, dense, constant.
    int32_t running = 0;
    for (int32_t g = 0; g < kCurveGroupCount; ++g)
    {
        const Group& group = m_Groups[g];
        int32_t values = 0;
        int32_t keys = 0;
        // Keys are counted per component: a position curve with 5 keys adds 3 values and 15 keys.
        for (const AnimationCurveVec3* c : group.positions)
            values += 3, keys += 3 * c->GetKeyCount();
        for (const AnimationCurveQuat* c : group.rotations)
            values += 4, keys += 4 * c->GetKeyCount();
        for (const AnimationCurveVec3* c : group.eulers)
            values += 3, keys += 3 * c->GetKeyCount();
        for (const AnimationCurveVec3* c : group.scales)
            values += 3, keys += 3 * c->GetKeyCount();
        // Float values follow the transform values within a group.
        for (size_t f = 0; f < group.floats.size(); ++f)
        {
            const AnimationCurve* c = group.floats[f];
            const animcore::GenericBinding& binding = group.bindings[group.floatBindings[f]];
            // For an animator attribute the map stores the clip-wide value index. With 10 values
            // in earlier groups and one position and one rotation in this one, the first float
            // gets 10 + 3 + 4 = 17. The attribute is tested against the map's size before it is
            // used as an index.
            if (binding.customType == kAnimatorCustomType &&
                binding.typeID == TypeRecords::Animator.GetPersistentTypeID() &&
                binding.attribute < static_cast<uint32_t>(kAnimatorAttributeCount))
                m_AnimatorMap[binding.attribute] = running + values;
            values += 1;
            keys += c->GetKeyCount();
        }
        for (const std::pair<const PPtrKeyframe*, int32_t>& curve : group.objectReferences)
            values += 1, keys += curve.second;
        totals.values[g] = values;
        totals.keys[g] = keys;
        running += values;
    }
    totals.totalValues = running;
    // A clip with root or human data counts as having content even when it has no curve values.
    totals.hasContent = m_HasRootOrHuman || running != 0;
    return totals;
}

namespace
{
int32_t ValueCount(size_t vectors, size_t rotations, size_t floats, size_t objectReferences)
{
    // Two vectors, one rotation and three floats give 6 + 4 + 3 = 13 values.
    return static_cast<int32_t>(3 * vectors + 4 * rotations + floats + objectReferences);
}

void PutValue(const Vector3f& v, float*& out)
{
    *out++ = v.x;
    *out++ = v.y;
    *out++ = v.z;
}

void PutValue(const Quaternionf& q, float*& out)
{
    *out++ = q.x;
    *out++ = q.y;
    *out++ = q.z;
    *out++ = q.w;
}

// The builders keep per-curve segment caches, so they take the curves mutable; the grouping only
// ever points at curves its caller owns and may change.
template <class Curve> Curve& Mutable(const Curve* curve)
{
    return const_cast<Curve&>(*curve);
}
} // namespace

animcore::Clip* ClipBuilder::BuildClip(float begin, float stop, animcore::AnimationClipBindingConstant& out,
                                       animcore::memory::RuntimeBaseAllocator& allocator) const
{
    animcore::Clip* clip = allocator.Construct<animcore::Clip>();
    if (clip == nullptr)
        return nullptr;
    // Both outputs are rebuilt from nothing, because the object reference keys written below are
    // positions in pptrCurveMapping counted from 0.
    out.genericBindings.clear();
    out.pptrCurveMapping.clear();
    // Bindings follow the values: positions, rotations, Euler rotations, scales, floats, object references.
    const auto appendBindings = [&out](const Group& group)
    {
        // The bindings were stored in the order of the Add calls, and the index lists bring them
        // into value order. If a scale was added before a position, the lists hold 0 for the scale
        // and 1 for the position, and the position is written first.
        for (const std::vector<size_t>* list :
             {&group.positionBindings, &group.rotationBindings, &group.eulerBindings, &group.scaleBindings,
              &group.floatBindings, &group.objectReferenceBindings})
            for (size_t index : *list)
                out.genericBindings.push_back(group.bindings[index]);
    };

    const Group& streamed = m_Groups[kCurveStreamed];
    animcore::StreamedClipBuilder* builder = animcore::CreateStreamedClipBuilder(
        ValueCount(streamed.positions.size() + streamed.eulers.size() + streamed.scales.size(),
                   streamed.rotations.size(), streamed.floats.size(), streamed.objectReferences.size()),
        0);
    // Counts values, not curves, so it moves on by each curve's component count. The loops must
    // keep the order of appendBindings, or a binding would name another curve's values.
    int32_t index = 0;
    for (const AnimationCurveVec3* curve : streamed.positions)
        animcore::AddVector3Curve(*builder, index, Mutable(curve)), index += 3;
    for (const AnimationCurveQuat* curve : streamed.rotations)
        animcore::AddQuaternionCurve(*builder, index, Mutable(curve)), index += 4;
    for (const AnimationCurveVec3* curve : streamed.eulers)
        animcore::AddVector3Curve(*builder, index, Mutable(curve)), index += 3;
    for (const AnimationCurveVec3* curve : streamed.scales)
        animcore::AddVector3Curve(*builder, index, Mutable(curve)), index += 3;
    for (const AnimationCurve* curve : streamed.floats)
        animcore::AddFloatCurve(*builder, index, Mutable(curve)), index += 1;
    // Object references are streamed as floats that hold positions in pptrCurveMapping. Two curves
    // of 2 and 3 keys get 0, 1 and then 2, 3, 4; the same object in two keys gets two entries. A
    // float holds such integers exactly up to 16777216.
    std::vector<float> times, objects;
    for (const std::pair<const PPtrKeyframe*, int32_t>& curve : streamed.objectReferences)
    {
        times.clear();
        objects.clear();
        for (int32_t k = 0; k < curve.second; ++k)
        {
            times.push_back(curve.first[k].time);
            objects.push_back(static_cast<float>(out.pptrCurveMapping.size()));
            out.pptrCurveMapping.push_back(curve.first[k].value);
        }
        animcore::AddConstantKeys(*builder, index, times.data(), objects.data(), static_cast<uint32_t>(times.size()));
        index += 1;
    }
    animcore::BuildStreamedClip(*builder, clip->m_StreamedClip, allocator);
    // The builder is only needed until the streamed clip has been written, so it is released here
    // and not handed to the caller.
    animcore::DestroyStreamedClipBuilder(builder);
    appendBindings(streamed);

    const Group& dense = m_Groups[kCurveDense];
    const int32_t denseValues = ValueCount(dense.positions.size() + dense.eulers.size() + dense.scales.size(),
                                           dense.rotations.size(), dense.floats.size(), 0);
    // Without dense curves the table is not initialised and stays as constructed.
    if (denseValues != 0)
    {
        animcore::DenseClip& table = clip->m_DenseClip;
        // The sampled span is the caller's begin and stop, not the range gathered by ExtendRange.
        animcore::InitDenseClip(table, static_cast<uint32_t>(denseValues), allocator, begin, stop, m_SampleRate);
        // Each component has its own column, and columns follow the same curve order as the
        // bindings.
        uint32_t column = 0;
        for (const AnimationCurveVec3* curve : dense.positions)
            animcore::SampleVector3Curve(table, column, Mutable(curve)), column += 3;
        for (const AnimationCurveQuat* curve : dense.rotations)
            animcore::SampleQuaternionCurve(table, column, Mutable(curve)), column += 4;
        for (const AnimationCurveVec3* curve : dense.eulers)
            animcore::SampleVector3Curve(table, column, Mutable(curve)), column += 3;
        for (const AnimationCurveVec3* curve : dense.scales)
            animcore::SampleVector3Curve(table, column, Mutable(curve)), column += 3;
        for (const AnimationCurve* curve : dense.floats)
            animcore::SampleFloatCurve(table, column, Mutable(curve)), column += 1;
    }
    appendBindings(dense);

    const Group& constant = m_Groups[kCurveConstant];
    const int32_t constantValues =
        ValueCount(constant.positions.size() + constant.eulers.size() + constant.scales.size(),
                   constant.rotations.size(), constant.floats.size(), 0);
    if (constantValues != 0)
    {
        float* data = static_cast<float*>(allocator.Allocate(sizeof(float) * constantValues, alignof(float)));
        if (data != nullptr)
        {
            clip->m_ConstantClip.curveCount = static_cast<uint32_t>(constantValues);
            // The start address has to be stored before the loops, since PutValue moves data
            // forward with each float it writes.
            clip->m_ConstantClip.data.Set(data);
            // The first key can stand for the whole curve, because classification found every key
            // within 1e-6 of it with slopes just as small.
            for (const AnimationCurveVec3* curve : constant.positions)
                PutValue(curve->GetKey(0).value, data);
            for (const AnimationCurveQuat* curve : constant.rotations)
                PutValue(curve->GetKey(0).value, data);
            for (const AnimationCurveVec3* curve : constant.eulers)
                PutValue(curve->GetKey(0).value, data);
            for (const AnimationCurveVec3* curve : constant.scales)
                PutValue(curve->GetKey(0).value, data);
            for (const AnimationCurve* curve : constant.floats)
                *data++ = curve->GetKey(0).value;
        }
    }
    appendBindings(constant);
    return clip;
}

bool ClipBuilder::HasCurves()
{
    // Refreshes the totals and the animator map as well as answering, so a curve added afterwards
    // is not in them until this runs again. A clip with events alone still counts as having
    // something to build.
    m_Totals = CountGroupedCurves();
    return m_Totals.hasContent || m_HasEvents;
}

animcore::ClipMuscleConstant* ClipBuilder::CreateMuscleClip(float begin, float stop,
                                                            animcore::AnimationClipBindingConstant& bindings,
                                                            animcore::memory::RuntimeBaseAllocator& allocator) const
{
    animcore::ClipMuscleConstant* constant = animcore::CreateClipMuscleConstant(nullptr, allocator);
    if (constant == nullptr)
        return nullptr;
    animcore::Clip* curves = BuildClip(begin, stop, bindings, allocator);
    if (curves == nullptr)
        return nullptr;
    constant->m_Clip.Set(curves);
    // Attributes without a curve are copied as -1.
    for (int32_t attribute = 0; attribute < kAnimatorAttributeCount; ++attribute)
        constant->m_IndexArray[attribute] = m_AnimatorMap[attribute];
    // The delta array gets one entry for each value of all three groups, using the total from the
    // last HasCurves call.
    animcore::ResizeBlobArray(constant->m_ValueArrayCount, constant->m_ValueArrayDelta,
                              static_cast<size_t>(m_Totals.totalValues), &allocator);
    return constant;
}
