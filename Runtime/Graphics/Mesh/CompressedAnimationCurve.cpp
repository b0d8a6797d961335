/*
 * Packs a quaternion curve into three bit vectors and rebuilds it. Times become integer deltas,
 * values packed rotations and slopes quantised floats, while the path and infinity modes are kept
 * as they are. Both directions must agree on the slope layout and on the time step, and the item
 * counts alone tell the reader how the slopes were stored. Packing loses precision, and keyframe
 * weights are not kept.
 */
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include <algorithm>
#include "Runtime/Logging/LogAssert.h"

CompressedAnimationCurve::CompressedAnimationCurve()
    : m_Times(PackedBitVector::kIntForm), m_Values(PackedBitVector::kQuaternionForm),
      m_Slopes(PackedBitVector::kFloatForm), m_PreInfinity(0), m_PostInfinity(0)
{
}

void CompressedAnimationCurve::PackKeyTimes(PackedBitVector& times, const AnimationCurveQuat& curve)
{
    const dynamic_array<AnimationCurveQuat::KeyframeType>& keys = curve.GetKeys();
    // Starting at 0 means only negative times shift the base. Times -0.5, 0 and 1.25 give steps 0,
    // 50 and 175, stored as 0, 50 and 125, and come back as 0, 0.5 and 1.75.
    float base = 0.0f;
    for (const auto& key : keys)
        base = std::min(base, key.time);
    dynamic_array<uint32_t> deltas(keys.size(), kMemTempAlloc);
    uint32_t previous = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const uint32_t q = static_cast<uint32_t>((keys[i].time - base) * 100.0f);
        // The difference is taken between quantised times, so the rounding of one key does not add
        // to the next.
        deltas[i] = q - previous;
        previous = q;
    }
    times.PackIntegers(deltas.data(), static_cast<uint32_t>(deltas.size()));
}

void CompressedAnimationCurve::UnpackKeyTimes(const PackedBitVector& times,
                                              dynamic_array<AnimationCurveQuat::KeyframeType>& keys)
{
    const uint32_t n = times.GetItemCount();
    dynamic_array<uint32_t> deltas(n, kMemTempAlloc);
    times.UnpackInts(deltas.data());
    // Sets just the times; the caller fills in the other fields of each key.
    keys.resize_initialized(n);
    uint32_t s = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        s += deltas[i];
        keys[i].time = static_cast<float>(s * 0.01);
    }
}

void CompressedAnimationCurve::FromQuaternionCurve(const QuaternionCurve& source)
{
    const AnimationCurveQuat& curve = source.curve;
    const dynamic_array<AnimationCurveQuat::KeyframeType>& keys = curve.GetKeys();
    const uint32_t n = static_cast<uint32_t>(keys.size());
    PackKeyTimes(m_Times, curve);
    dynamic_array<Quaternionf> values(n, kMemTempAlloc);
    for (uint32_t i = 0; i < n; ++i)
        values[i] = keys[i].value;
    m_Values.PackRotations(values.data(), n);
    // In-slopes fill the first 4 * n floats and out-slopes the second: with two keys, key 1 has
    // its in-slope at 4 to 7 and its out-slope at 12 to 15.
    dynamic_array<float> slopes(size_t(n) * 8, kMemTempAlloc);
    bool sameSlopes = true;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Quaternionf& in = keys[i].inSlope;
        const Quaternionf& out = keys[i].outSlope;
        const float inF[4] = {in.x, in.y, in.z, in.w}, outF[4] = {out.x, out.y, out.z, out.w};
        for (int k = 0; k < 4; ++k)
        {
            slopes[i * 4 + k] = inF[k];
            slopes[(n + i) * 4 + k] = outF[k];
            sameSlopes = sameSlopes && inF[k] == outF[k];
        }
    }
    // When each out-slope equals its in-slope the second half is left out, so three keys store 12
    // floats instead of 24.
    m_Slopes.QuantizeFloats(slopes.data(), 1, 4, int(sameSlopes ? 4 * n : 8 * n), 6, false);
    m_PreInfinity = curve.GetPreInfinityInternal();
    m_PostInfinity = curve.GetPostInfinityInternal();
    m_Path = source.path;
}

bool CompressedAnimationCurve::ToQuaternionCurve(QuaternionCurve& destination) const
{
    const uint32_t n = m_Values.GetItemCount();
    const uint32_t m = m_Slopes.GetItemCount();
    // Packed data that did not come from the compressor would write past the keys.
    if (m_Times.GetItemCount() != n || (m != 4 * n && m != 8 * n) || !m_Times.IsSound() || !m_Values.IsSound() ||
        !m_Slopes.IsSound())
    {
        ErrorString("Corrupt compressed rotation curve");
        return false;
    }
    dynamic_array<AnimationCurveQuat::KeyframeType> keys(kMemTempAlloc);
    UnpackKeyTimes(m_Times, keys);
    dynamic_array<Quaternionf> values(n, kMemTempAlloc);
    m_Values.UnpackRotations(values.data());
    dynamic_array<float> slopes(m, kMemTempAlloc);
    m_Slopes.DequantizeFloats(slopes.data(), 1, 4, 0, -1);
    for (uint32_t i = 0; i < n; ++i)
    {
        AnimationCurveQuat::KeyframeType& key = keys[i];
        key.value = values[i];
        const float* in = &slopes[size_t(i) * 4];
        // With one stored half, the in-slope serves as the out-slope too.
        const float* out = m == 8 * n ? &slopes[size_t(n + i) * 4] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
        // Weights were not packed, so keys come back unweighted with the default weight.
        key.weightedMode = kKeyframeWeightedNone;
        key.inWeight = CurveValueFill<Quaternionf>(kDefaultKeyframeWeight);
        key.outWeight = CurveValueFill<Quaternionf>(kDefaultKeyframeWeight);
    }
    destination.curve.AssignKeys(keys.begin(), keys.end());
    destination.curve.SetPreInfinityInternal(m_PreInfinity);
    destination.curve.InvalidateCache();
    destination.curve.SetPostInfinityInternal(m_PostInfinity);
    destination.curve.InvalidateCache();
    destination.path = m_Path;
    return true;
}
