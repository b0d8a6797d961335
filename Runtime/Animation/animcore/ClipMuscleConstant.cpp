/*
 * Sets the default state of a clip's constant, moves its channel table to the current layout,
 * checks that it can be indexed, and turns Euler angles into quaternions. The transfer code in the
 * header drives the first three: it constructs the constant, reads it, shifts the table when the
 * stored version is 2 or less, then runs the check, whose failure sets the clip's size to 0. The
 * rotation functions share no state with the constant.
 */
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include <cmath>
#include "Runtime/Animation/animcore/ClipSampling.h"

namespace animcore
{
ClipMuscleConstant::ClipMuscleConstant()
    : m_StartX(XformIdentity()), m_StopX(XformIdentity()), m_LeftFootStartX(XformIdentity()),
      m_RightFootStartX(XformIdentity()), m_AverageSpeed(0.0f, 0.0f, 0.0f), m_StartTime(0.0f), m_StopTime(1.0f),
      m_OrientationOffsetY(0.0f), m_Level(0.0f), m_CycleOffset(0.0f), m_AverageAngularSpeed(0.0f),
      m_ValueArrayCount(0), m_ValueArrayReferencePoseCount(0), m_Mirror(false), m_LoopTime(false),
      m_LoopBlend(false), m_LoopBlendOrientation(false), m_LoopBlendPositionY(false), m_LoopBlendPositionXZ(false),
      m_StartAtOrigin(true), m_KeepOriginalOrientation(false), m_KeepOriginalPositionY(true),
      m_KeepOriginalPositionXZ(false), m_HeightFromFeet(false)
{
    HumanPoseReset(m_DeltaPose);
    for (int32_t& index : m_IndexArray)
        index = -1;
}

void ClipMuscleConstantMoveIndexEntries(ClipMuscleConstant& constant)
{
    // Runs downward because the two ranges overlap: 196 moves to 199, the last slot, before 193 is
    // written over it. Counting up would carry entry 48 on into 51, 54 and so forth.
    for (int i = 196; i >= 48; --i)
        constant.m_IndexArray[i + 3] = constant.m_IndexArray[i];
}

bool IsValidMuscleClip(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
    {
        for (int32_t index : constant.m_IndexArray)
            if (index != -1)
                return false;
        return true;
    }
    if (!IsClipSampleable(*clip))
        return false;
    // Held in signed 64 bits so that both the unsigned counts and the signed channel entries
    // compare with it without wrapping.
    const int64_t curveCount = ClipCurveCount(*clip);
    // The start, stop and reference values are indexed by curve.
    if (constant.m_ValueArrayCount < curveCount ||
        (constant.m_ValueArrayReferencePoseCount != 0 && constant.m_ValueArrayReferencePoseCount < curveCount))
        return false;
    for (int32_t index : constant.m_IndexArray)
        if (index != -1 && (index < 0 || index >= curveCount))
            return false;
    return true;
}

namespace
{
// x (6.283185 - 41.34166 x^2 + 81.60182 x^4 - 76.56862 x^6 + 39.657032 x^8) for x in turns in
// [-0.25, 0.25]: sin(2 pi x).
float TurnPolynomial(float f)
{
    const float f2 = f * f;
    return f * (6.283185f + f2 * (-41.34166f + f2 * (81.60182f + f2 * (-76.56862f + f2 * 39.657032f))));
}

float Nearest(float x)
{
    return std::nearbyint(x);
}

struct SignPair
{
    float v[4];
    float w[4];
};
const SignPair kEulerSigns[6] = {
    {{1, 1, 1, 1}, {-1, 1, -1, 1}}, {{1, 1, 1, 1}, {1, 1, -1, -1}}, {{1, -1, 1, 1}, {-1, 1, 1, 1}},
    {{1, 1, 1, 1}, {-1, 1, 1, -1}}, {{1, -1, 1, 1}, {1, 1, -1, 1}}, {{1, -1, 1, 1}, {1, 1, 1, -1}},
};
} // namespace

void SinCosTurns(float h, float& s, float& c)
{
    // The distance to the nearest whole turn is 0 to 0.5, which keeps the argument inside the
    // polynomial's quarter turn. For h = 0.5 it is -0.25, giving -1.
    c = TurnPolynomial(0.25f - std::fabs(h - Nearest(h)));
    const float shifted = h - 0.25f;
    s = TurnPolynomial(0.25f - std::fabs(shifted - Nearest(shifted)));
}

float4 EulerToQuaternion(const float3& degrees, int32_t order)
{
    // Degrees to turns of the half angle, 1/720 per degree: 90 degrees become 0.125 turns, or 45
    // degrees.
    const float scale = 0.017453292f * 0.5f * 0.15915494f;
    float sx, cx, sy, cy, sz, cz;
    SinCosTurns(degrees.x * scale, sx, cx);
    SinCosTurns(degrees.y * scale, sy, cy);
    SinCosTurns(degrees.z * scale, sz, cz);
    // An order outside 0 to 5 uses the signs of order 0.
    const SignPair& signs = kEulerSigns[order >= 0 && order < 6 ? order : 0];
    const float a[4] = {sx * cz, sx * sz, cx * sz, cx * cz};
    const float b[4] = {cx * sz, cx * cz, sx * cz, sx * sz};
    float q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = signs.v[i] * (cy * a[i]) + signs.w[i] * (sy * b[i]);
    return float4(q[0], q[1], q[2], q[3]);
}
} // namespace animcore
