#pragma once
// Root motion of a clip between two times: how far and how much the motion frame moved and turned,
// in the frame of the previous time, carried across loops by whole cycles, with the clip's keep and
// offset settings; the feet of a humanoid and the per-clip transforms later stages read.
#include <cstdint>
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"

namespace animcore
{
struct ClipMotionInput
{
    float time;         // fraction of the clip length
    float previousTime; // fraction of the clip length
    float speed;
    uint8_t mirror;
    float cycleOffset;
    uint8_t advanceCycles;
    uint8_t startRelative;
};

// X composed with itself n > 0 times, rotation and translation only.
xform XFormPower(const xform& x, int32_t n);
xform LoopCycleX(const xform& current, const xform& start, const xform& stop, int32_t cycles, float speed);
void ApplyRootOffsets(xform& x, const float3& offsetPosition, const float4& offsetRotation, const xform& reference,
                      bool keepOrientation, bool keepY, bool keepXZ);
// The clip time (first) and the clip length (second) of a playable's time.
struct ClipTime
{
    float time;
    float length;
};
ClipTime ComputeClipTime(bool looping, float& normalizedTime, int32_t& loopCount, bool negative, float time,
                         float startTime, float stopTime, float cycleOffset, float speed);

// The normalised time of time (cycle offsets added, wrapped when looping, 1 - t for a negative
// speed); the plus-one correction of a looping clip follows the sign of signTime.
float ClipNormalizedTime(const ClipMuscleConstant& constant, const ClipMotionInput& input, float time,
                         float signTime, int32_t& loopCount);

void EvaluateClipRootMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input,
                            const float* previousValues, const float* currentValues, const ClipMotionSource* source,
                            ClipMotionOutput& output, ClipMotionState& state, bool humanoid, bool ignoreCurves);
} // namespace animcore
