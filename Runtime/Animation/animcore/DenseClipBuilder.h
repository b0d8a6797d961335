#pragma once
// Samples the curves of a clip's dense group at a fixed rate into one frame-major table.
#include <cstdint>
#include "Runtime/Animation/animcore/Clip.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Math/AnimationCurve.h"

namespace animcore
{
// Frame count max(2, ceil((stop - begin) * rate) + 1); the samples are zeroed (none for 0 curves).
void InitDenseClip(DenseClip& clip, uint32_t curveCount, memory::RuntimeBaseAllocator& allocator, float beginTime,
                   float stopTime, float sampleRate);
void SampleFloatCurve(DenseClip& clip, uint32_t column, AnimationCurve& curve);
void SampleVector3Curve(DenseClip& clip, uint32_t firstColumn, AnimationCurveVec3& curve);
void SampleQuaternionCurve(DenseClip& clip, uint32_t firstColumn, AnimationCurveQuat& curve);
} // namespace animcore
