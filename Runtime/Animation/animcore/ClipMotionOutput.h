#pragma once
// Root motion as it travels through the playable tree: one record per playable, combined by mixers,
// blend trees and layers under the same mask as the human pose. Groups and their mask bits: root =
// bit 0, left foot = bit 56, right foot = bit 57.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/HumanPose.h"

namespace animcore
{
struct ClipMotionOutput
{
    float deltaTime; // seconds of clip time covered; the avatar steps read it as their gate
    float4 deltaPosition;
    float4 deltaRotation;
    float gravityWeight;
    xform leftFootX;
    xform rightFootX;
    xform leftFootVelocity;
    xform rightFootVelocity;
    float blendScalar; // the feet-pivot factor of the avatar steps
    float leftFootSpeed[2]; // linear, angular bias
    float rightFootSpeed[2];
    xform rootReference;
};

// The transforms a clip's root-motion evaluation writes back: composed current motion, root-local
// current, current motion, stop motion, start motion; then two flag bytes.
struct ClipMotionState
{
    xform x[5];
    uint8_t flags[2];
};

// Caller-supplied motion frame: previous, current, stop, start; two bytes copied to the state's flags.
struct ClipMotionSource
{
    xform previousX;
    xform currentX;
    xform stopX;
    xform startX;
    uint8_t flags[2];
};

void ClipMotionOutputReset(ClipMotionOutput& record);
// As the reset, keeping gravity weight and blend scalar.
void ClipMotionOutputResetFeet(ClipMotionOutput& record);
void ClipMotionSourceReset(ClipMotionSource& source);
void ClipMotionStateReset(ClipMotionState& state);
// The zero accumulator of a weighted sum; the delta time is left alone.
void ClipMotionOutputZero(ClipMotionOutput& record, bool withFeet);

// Unmasked, these handle the root group only; masked, each group whose bit is set, and the blend
// scalar always. The delta time is never copied.
void ClipMotionOutputCopy(ClipMotionOutput& destination, const ClipMotionOutput& source, bool masked,
                          const HumanPoseMask& mask);
void ClipMotionOutputAdd(ClipMotionOutput& accumulator, const ClipMotionOutput& source, bool masked,
                         const HumanPoseMask& mask, float weight);
void ClipMotionOutputNormalize(ClipMotionOutput& accumulator, bool masked, const HumanPoseMask& mask, float weightSum);
void ClipMotionOutputBlend(ClipMotionOutput& record, const ClipMotionOutput& other, bool masked,
                           const HumanPoseMask& mask, float weight);

float4 DeltaXVelocity(const ClipMotionOutput& record);
float4 DeltaXAngularVelocity(const ClipMotionOutput& record);

inline float4 ClipMotionOutputGetDeltaPosition(const ClipMotionOutput& record) { return record.deltaPosition; }
inline float4 ClipMotionOutputGetDeltaRotation(const ClipMotionOutput& record) { return record.deltaRotation; }
xform ClipMotionOutputGetDeltaX(const ClipMotionOutput& record);
void ClipMotionOutputSetDeltaPosition(ClipMotionOutput& record, const float4& position);
void ClipMotionOutputSetDeltaX(ClipMotionOutput& record, const xform& delta);
} // namespace animcore
