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

    void CompressQuatCurve(const QuaternionCurve& source);
    // False, with the destination left as it was, for packed data whose times and values disagree.
    bool DecompressQuatCurve(QuaternionCurve& destination) const;
    static void CompressTimes(PackedBitVector& times, const AnimationCurveQuat& curve);
    static void DecompressTimes(const PackedBitVector& times, dynamic_array<AnimationCurveQuat::KeyframeType>& keys);

    core::string m_Path;
    PackedBitVector m_Times;
    PackedBitVector m_Values;
    PackedBitVector m_Slopes;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};
