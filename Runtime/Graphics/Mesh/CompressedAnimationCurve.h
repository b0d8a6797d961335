#pragma once
#include <cstdint>
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Utilities/CoreString.h"

// A rotation curve of a clip: the bound transform's path and its quaternion keys.
struct QuaternionCurve
{
    core::string path;
    AnimationCurveQuat curve;
};

// A rotation curve in packed form: times in hundredths as deltas, rotations in 32 bits, slopes in 6.
class CompressedAnimationCurve
{
public:
    CompressedAnimationCurve();

    void FromQuaternionCurve(const QuaternionCurve& source);
    // False, with the destination left as it was, for packed data whose times and values disagree.
    bool ToQuaternionCurve(QuaternionCurve& destination) const;
    // Times as centisecond steps from the earliest key (or 0 when none is earlier); the steps come
    // back as times from 0, so keys before 0 are shifted.
    static void PackKeyTimes(PackedBitVector& times, const AnimationCurveQuat& curve);
    static void UnpackKeyTimes(const PackedBitVector& times, dynamic_array<AnimationCurveQuat::KeyframeType>& keys);

    // The names the compressed-curve readers use for the same steps.
    void CompressQuatCurve(const QuaternionCurve& source) { FromQuaternionCurve(source); }
    bool DecompressQuatCurve(QuaternionCurve& destination) const { return ToQuaternionCurve(destination); }
    static void CompressTimes(PackedBitVector& times, const AnimationCurveQuat& curve) { PackKeyTimes(times, curve); }
    static void DecompressTimes(const PackedBitVector& times, dynamic_array<AnimationCurveQuat::KeyframeType>& keys)
    {
        UnpackKeyTimes(times, keys);
    }

    core::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};
