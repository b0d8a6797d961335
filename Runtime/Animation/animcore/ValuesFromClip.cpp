/*
 * Fills value-array entries from a sampled clip and extracts the clip's stored start, stop and
 * reference values for the same entries. The bindings map each entry to its first curve index,
 * with -1 for an unbound one, so a vector bound at 5 reads floats 5, 6 and 7. The sampling
 * functions replace unbound entries with defaults and record in the mask which source was used.
 * The delta functions read that kind of mask and leave entries alone that are masked out or
 * unbound. The root functions do the same work for single entries picked by the caller.
 */
#include "Runtime/Animation/animcore/ValuesFromClip.h"
#include <cmath>
#include <cstring>

namespace animcore
{
namespace
{
// The part is passed as a member pointer so that one test serves the different mask arrays. A null
// filter selects everything.
bool Selected(const ValueArrayMask* filter, const OffsetPtr<uint8_t> ValueArrayMask::*part, uint32_t i)
{
    return filter == nullptr || (filter->*part)[i] != 0;
}

float3 Vector3At(const float* values, int32_t b)
{
    return float3(values[b], values[b + 1], values[b + 2]);
}

// Call this only when HasRotation is true: with both indices at -1 it would read before the start
// of the curve values. A quaternion binding wins over an Euler one, and only the quaternion is
// normalized here, since its four curves are sampled as separate floats.
float4 RotationAt(const float* values, const ClipBindings& bindings, uint32_t i)
{
    const int32_t q = bindings.m_QuaternionIndex[i];
    if (q != -1)
        return NormalizeClipRotation(float4(values[q], values[q + 1], values[q + 2], values[q + 3]));
    return EulerToQuaternion(Vector3At(values, bindings.m_EulerIndex[i]), bindings.m_RotationOrder[i]);
}

bool HasRotation(const ClipBindings& bindings, uint32_t i)
{
    return bindings.m_QuaternionIndex[i] != -1 || bindings.m_EulerIndex[i] != -1;
}

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
int32_t TruncateToInt(float v)
{
    // NaN is the only value that differs from itself. It has to be caught first because it would
    // fail both range tests below and reach the cast, which is undefined for it.
    if (!(v == v))
        return 0;
    // The bound is 2^31, which a float holds exactly, while INT32_MAX has no exact float form.
    // Values that pass both tests fit the cast: 2.9 gives 2 and -2.9 gives -2.
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Shared by the full and the float-only entry points, so both treat filter, defaults and mask
// alike.
void FloatsFromClip(const ValueArray& defaults, const float* output, const ClipBindings& bindings, ValueArray& values,
                    ValueArrayMask& mask, uint8_t defaultMaskValue, const ValueArrayMask* filter)
{
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        // A filtered-out entry keeps both its old value and its old mask byte; it does not fall
        // back to the default.
        if (!Selected(filter, &ValueArrayMask::m_FloatValues, i))
            continue;
        const int32_t b = bindings.m_FloatIndex[i];
        values.m_FloatValues[i] = b != -1 ? output[b] : defaults.m_FloatValues[i];
        mask.m_FloatValues[i] = b != -1 ? 1 : defaultMaskValue;
    }
}

// Curves carry floats even for integer entries. A plain integer is truncated, while an object
// reference uses the curve value as an index into the object table and stores the id found there.
void IntsFromClip(const ValueArray& defaults, const float* output, const ClipBindings& bindings,
                  int32_t objectStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMaskValue)
{
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const int32_t b = bindings.m_IntIndex[i];
        // Stays false for an unbound entry, a null object table or an index out of range, so all
        // of these end in the same default branch below.
        bool taken = false;
        if (b != -1)
        {
            const float v = output[b];
            if (bindings.m_IntIsObjectReference[i] == 0)
            {
                values.m_IntValues[i] = TruncateToInt(v);
                taken = true;
            }
            else if (bindings.m_ObjectTable != nullptr && v >= 0.0f && v < static_cast<float>(bindings.m_ObjectCount))
            {
                // A curve value past the table would read outside of it: such a key keeps the default.
                int32_t id = 0;
                // The fraction is dropped and the index scaled in bytes: with a stride of 12, a
                // curve value of 2.7 picks entry 2 at offset 24. The range test comes before the
                // cast, so -0.5 is rejected rather than truncated to entry 0, and NaN fails it
                // too.
                const size_t offset = static_cast<size_t>(objectStride) * static_cast<uint32_t>(v);
                // The copy goes byte by byte because a stride need not place the id on an int32_t
                // boundary.
                std::memcpy(&id, bindings.m_ObjectTable + offset, sizeof(id));
                values.m_IntValues[i] = id;
                taken = true;
            }
        }
        if (!taken)
            values.m_IntValues[i] = defaults.m_IntValues[i];
        // The mask follows what was really stored, not the mere presence of a binding: a bound
        // reference with an unusable index gets defaultMaskValue.
        mask.m_IntValues[i] = taken ? 1 : defaultMaskValue;
    }
}

// Reads the clip's per-curve constants by the same curve indices as the sampled output, so a
// binding serves both. It only borrows pointers into the clip constant, which must outlive it. The
// index passed in must not be -1; the callers test for that.
struct DeltaSource
{
    const ValueDelta* deltas;
    const float* reference; // null without a reference pose

    float3 Start3(int32_t b) const { return float3(deltas[b].m_Start, deltas[b + 1].m_Start, deltas[b + 2].m_Start); }
    float3 Stop3(int32_t b) const { return float3(deltas[b].m_Stop, deltas[b + 1].m_Stop, deltas[b + 2].m_Stop); }
    float3 Reference3(int32_t b) const
    {
        // Falling back to the start value makes the difference between start and reference zero
        // for a clip without a reference pose.
        return reference != nullptr ? float3(reference[b], reference[b + 1], reference[b + 2]) : Start3(b);
    }
    float4 Start4(int32_t b) const
    {
        return float4(deltas[b].m_Start, deltas[b + 1].m_Start, deltas[b + 2].m_Start, deltas[b + 3].m_Start);
    }
    float4 Stop4(int32_t b) const
    {
        return float4(deltas[b].m_Stop, deltas[b + 1].m_Stop, deltas[b + 2].m_Stop, deltas[b + 3].m_Stop);
    }
    float4 Reference4(int32_t b) const
    {
        return reference != nullptr ? float4(reference[b], reference[b + 1], reference[b + 2], reference[b + 3])
                                    : Start4(b);
    }
    float ReferenceAt(int32_t b) const { return reference != nullptr ? reference[b] : deltas[b].m_Start; }

    // Start, stop and reference rotation of entry i; false without a rotation binding.
    bool Rotations(const ClipBindings& bindings, uint32_t i, float4& start, float4& stop, float4& ref) const
    {
        const int32_t q = bindings.m_QuaternionIndex[i];
        const int32_t e = bindings.m_EulerIndex[i];
        if (q != -1)
        {
            start = Start4(q);
            stop = Stop4(q);
            ref = Reference4(q);
            return true;
        }
        if (e == -1)
            return false;
        // Start, stop and reference must be converted with the same axis order, or they would not
        // be comparable with each other or with the sampled rotation.
        const int32_t order = bindings.m_RotationOrder[i];
        start = EulerToQuaternion(Start3(e), order);
        stop = EulerToQuaternion(Stop3(e), order);
        ref = EulerToQuaternion(Reference3(e), order);
        return true;
    }
};

DeltaSource DeltasOf(const ClipMuscleConstant& constant)
{
    DeltaSource source;
    source.deltas = constant.m_ValueArrayDelta.Get();
    // The count decides whether a reference pose exists; the null stored here is what the
    // Reference methods test.
    source.reference = constant.m_ValueArrayReferencePoseCount != 0 ? constant.m_ValueArrayReferencePose.Get() : nullptr;
    return source;
}

// Entries skipped here keep whatever the three arrays held before, so a caller that needs known
// values there must set them first. The loop is bounded by the count in start; stop, reference and
// mask must be at least that long.
void FloatDeltas(const DeltaSource& source, const ClipBindings& bindings, const ValueArrayMask& mask,
                 ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
    {
        const int32_t b = bindings.m_FloatIndex[i];
        if (mask.m_FloatValues[i] == 0 || b == -1)
            continue;
        start.m_FloatValues[i] = source.deltas[b].m_Start;
        stop.m_FloatValues[i] = source.deltas[b].m_Stop;
        reference.m_FloatValues[i] = source.ReferenceAt(b);
    }
}
} // namespace

float4 NormalizeClipRotation(const float4& q)
{
    const float lengthSquared = Dot4(q, q);
    // Written as a negated comparison so that NaN also lands here. Without the threshold a zero or
    // tiny quaternion would be divided by a length near zero.
    if (!(lengthSquared > 1e-30f))
        return QuatIdentity();
    // For example (0, 0, 0, 2) has a squared length of 4 and a length of 2, and becomes (0, 0, 0,
    // 1).
    const float length = std::sqrt(lengthSquared);
    return float4(q.x / length, q.y / length, q.z / length, q.w / length);
}

namespace
{
// Positions and scales, with the arrays' places read once rather than for every element.
void VectorsFromClip(uint32_t count, const OffsetPtr<float3>& defaults, const float* output, const int16_t* indices,
                     const OffsetPtr<uint8_t>* filter, OffsetPtr<float3>& values, OffsetPtr<uint8_t>& mask,
                     uint8_t defaultMaskValue)
{
    // With no entries, none of the arrays is resolved.
    if (count == 0)
        return;
    const float3* base = defaults.Get();
    const uint8_t* selected = filter != nullptr ? filter->Get() : nullptr;
    float3* to = values.Get();
    uint8_t* flags = mask.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The test is on filter, which tells whether a filter was given at all; selected is only
        // read when it was. Skipped entries keep their value and mask byte.
        if (filter != nullptr && selected[i] == 0)
            continue;
        // Widening from int16_t keeps the sign, so an unbound -1 is still -1 in the comparison
        // below.
        const int32_t b = indices[i];
        to[i] = b != -1 ? Vector3At(output, b) : base[i];
        flags[i] = b != -1 ? 1 : defaultMaskValue;
    }
}
} // namespace

// Each part is bounded by its own count in values, so defaults, mask, filter and bindings must
// cover at least as many entries. The parts don't depend on each other's results.
void ValuesFromClip(const ValueArray& defaults, const float* output, const ClipBindings& bindings,
                    int32_t objectStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMaskValue,
                    const ValueArrayMask* filter)
{
    VectorsFromClip(values.m_PositionCount, defaults.m_PositionValues, output, bindings.m_PositionIndex,
                    filter != nullptr ? &filter->m_PositionValues : nullptr, values.m_PositionValues,
                    mask.m_PositionValues, defaultMaskValue);
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        if (!Selected(filter, &ValueArrayMask::m_QuaternionValues, i))
            continue;
        // Tested once and used for both value and mask, so the two cannot disagree; it also guards
        // the call to RotationAt.
        const bool bound = HasRotation(bindings, i);
        values.m_QuaternionValues[i] = bound ? RotationAt(output, bindings, i) : defaults.m_QuaternionValues[i];
        mask.m_QuaternionValues[i] = bound ? 1 : defaultMaskValue;
    }
    VectorsFromClip(values.m_ScaleCount, defaults.m_ScaleValues, output, bindings.m_ScaleIndex,
                    filter != nullptr ? &filter->m_ScaleValues : nullptr, values.m_ScaleValues, mask.m_ScaleValues,
                    defaultMaskValue);
    FloatsFromClip(defaults, output, bindings, values, mask, defaultMaskValue, filter);
    IntsFromClip(defaults, output, bindings, objectStride, values, mask, defaultMaskValue);
}

// Has the same parameter list as ValuesFromClip, so either can be called through one function
// pointer type. The stride is ignored because no object reference is read.
void FloatValuesFromClip(const ValueArray& defaults, const float* output, const ClipBindings& bindings, int32_t,
                         ValueArray& values, ValueArrayMask& mask, uint8_t defaultMaskValue,
                         const ValueArrayMask* filter)
{
    FloatsFromClip(defaults, output, bindings, values, mask, defaultMaskValue, filter);
}

// The entries are positions in the value arrays, not curve indices, and are not checked against
// the counts. For a part given as -1, neither value nor mask is touched.
void RootValuesFromClip(int32_t positionEntry, int32_t rotationEntry, int32_t scaleEntry, const ValueArray& defaults,
                        const float* output, const ClipBindings& bindings, ValueArray& values, ValueArrayMask& mask,
                        uint8_t defaultMaskValue)
{
    if (positionEntry != -1)
    {
        const int32_t b = bindings.m_PositionIndex[positionEntry];
        values.m_PositionValues[positionEntry] = b != -1 ? Vector3At(output, b) : defaults.m_PositionValues[positionEntry];
        mask.m_PositionValues[positionEntry] = b != -1 ? 1 : defaultMaskValue;
    }
    if (rotationEntry != -1)
    {
        const uint32_t i = static_cast<uint32_t>(rotationEntry);
        const bool bound = HasRotation(bindings, i);
        values.m_QuaternionValues[i] = bound ? RotationAt(output, bindings, i) : defaults.m_QuaternionValues[i];
        mask.m_QuaternionValues[i] = bound ? 1 : defaultMaskValue;
    }
    if (scaleEntry != -1)
    {
        const int32_t b = bindings.m_ScaleIndex[scaleEntry];
        values.m_ScaleValues[scaleEntry] = b != -1 ? Vector3At(output, b) : defaults.m_ScaleValues[scaleEntry];
        mask.m_ScaleValues[scaleEntry] = b != -1 ? 1 : defaultMaskValue;
    }
}

// Like the float part, this writes only entries that are both masked in and bound, and leaves the
// others as they were. A mask filled with a non-zero defaultMaskValue may mark unbound entries,
// which is why the binding is tested as well.
void DeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    const DeltaSource source = DeltasOf(constant);
    for (uint32_t i = 0; i < start.m_PositionCount; ++i)
    {
        const int32_t b = bindings.m_PositionIndex[i];
        if (mask.m_PositionValues[i] == 0 || b == -1)
            continue;
        start.m_PositionValues[i] = source.Start3(b);
        stop.m_PositionValues[i] = source.Stop3(b);
        reference.m_PositionValues[i] = source.Reference3(b);
    }
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
    {
        if (mask.m_QuaternionValues[i] == 0)
            continue;
        // These temporaries are copied out only after Rotations reports success; otherwise the
        // all-zero quaternions they start with would end up in the arrays.
        float4 a, z, r;
        if (!source.Rotations(bindings, i, a, z, r))
            continue;
        start.m_QuaternionValues[i] = a;
        stop.m_QuaternionValues[i] = z;
        reference.m_QuaternionValues[i] = r;
    }
    for (uint32_t i = 0; i < start.m_ScaleCount; ++i)
    {
        const int32_t b = bindings.m_ScaleIndex[i];
        if (mask.m_ScaleValues[i] == 0 || b == -1)
            continue;
        start.m_ScaleValues[i] = source.Start3(b);
        stop.m_ScaleValues[i] = source.Stop3(b);
        reference.m_ScaleValues[i] = source.Reference3(b);
    }
    FloatDeltas(source, bindings, mask, start, stop, reference);
}

void FloatDeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                         ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    FloatDeltas(DeltasOf(constant), bindings, mask, start, stop, reference);
}

void RootDeltasFromClip(int32_t positionEntry, int32_t rotationEntry, int32_t scaleEntry,
                        const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                        xform& start, xform& stop, xform& reference)
{
    const DeltaSource source = DeltasOf(constant);
    // Reset first, so that each part skipped below still has a defined value. DeltasFromClip
    // differs here: it leaves skipped entries unchanged.
    start = stop = reference = XformIdentity();
    if (positionEntry != -1 && mask.m_PositionValues[positionEntry] != 0)
    {
        const int32_t b = bindings.m_PositionIndex[positionEntry];
        if (b != -1)
        {
            start.t = source.Start3(b);
            stop.t = source.Stop3(b);
            reference.t = source.Reference3(b);
        }
    }
    // The result can be ignored: without a binding Rotations writes nothing and the identity set
    // above remains.
    if (rotationEntry != -1 && mask.m_QuaternionValues[rotationEntry] != 0)
        source.Rotations(bindings, static_cast<uint32_t>(rotationEntry), start.q, stop.q, reference.q);
    if (scaleEntry != -1 && mask.m_ScaleValues[scaleEntry] != 0)
    {
        const int32_t b = bindings.m_ScaleIndex[scaleEntry];
        if (b != -1)
        {
            start.s = source.Start3(b);
            stop.s = source.Stop3(b);
            reference.s = source.Reference3(b);
        }
    }
}

// Takes no mask, so a binding alone decides. The rotations from the two outputs go through
// RotationAt and are normalized when they come from quaternion curves, while the stop and start
// quaternions are used as stored.
void RootTransformsFromClip(int32_t positionEntry, int32_t rotationEntry, const ClipMuscleConstant& constant,
                            const float* firstOutput, const float* secondOutput, const ClipBindings& bindings,
                            ClipMotionSource& result)
{
    const DeltaSource source = DeltasOf(constant);
    result.previousX = result.currentX = result.stopX = result.startX = XformIdentity();
    // Cleared before the early returns below, so a missing rotation leaves flag 1 at 0 with
    // identity rotations in the result.
    result.flags[0] = 0;
    result.flags[1] = 0;
    // Folds two cases into one -1: no position entry given, and an entry without a binding.
    const int32_t p = positionEntry != -1 ? bindings.m_PositionIndex[positionEntry] : -1;
    if (p != -1)
    {
        result.previousX.t = Vector3At(firstOutput, p);
        result.currentX.t = Vector3At(secondOutput, p);
        result.stopX.t = source.Stop3(p);
        result.startX.t = source.Start3(p);
        result.flags[0] = 1;
    }
    if (rotationEntry == -1)
        return;
    const uint32_t r = static_cast<uint32_t>(rotationEntry);
    if (!HasRotation(bindings, r))
        return;
    result.previousX.q = RotationAt(firstOutput, bindings, r);
    result.currentX.q = RotationAt(secondOutput, bindings, r);
    // Rotations always fills a reference as well; this result has no place for one, so it is
    // dropped.
    float4 unusedReference;
    source.Rotations(bindings, r, result.startX.q, result.stopX.q, unusedReference);
    result.flags[1] = 1;
}
} // namespace animcore
