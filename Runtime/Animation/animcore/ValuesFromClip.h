#pragma once
// Turning a sampled clip (one float per curve) into the entries of a value array through the clip
// bindings, and the same for the clip's start, stop and reference values.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/ClipBindings.h"
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ValueArray.h"

namespace animcore
{
// q / |q|, or the identity when |q|^2 is not above 1e-30.
float4 NormalizeClipRotation(const float4& q);

// Every entry of values from the clip output where a binding exists, from defaults elsewhere; mask
// gets 1 for a clip value and defaultMaskValue for a default. Positions, rotations, scales and
// floats only where filterMask (may be null) is set; integers always. An object-reference curve
// whose value names no entry of the object table takes the default.
void ValuesFromClip(const ValueArray& defaults, const float* clipOutput, const ClipBindings& bindings,
                    int32_t objectStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMaskValue,
                    const ValueArrayMask* filterMask);
void FloatValuesFromClip(const ValueArray& defaults, const float* clipOutput, const ClipBindings& bindings,
                         int32_t objectStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMaskValue,
                         const ValueArrayMask* filterMask);
// Only the root's entries (each -1 to skip it), with no filter.
void RootValuesFromClip(int32_t positionEntry, int32_t rotationEntry, int32_t scaleEntry, const ValueArray& defaults,
                        const float* clipOutput, const ClipBindings& bindings, ValueArray& values,
                        ValueArrayMask& mask, uint8_t defaultMaskValue);

// The clip's start, stop and reference value of every masked entry that has a binding; the
// reference is the start value when the clip has no reference pose. Quaternions are taken as stored.
void DeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop, ValueArray& reference);
void FloatDeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                         ValueArray& start, ValueArray& stop, ValueArray& reference);
// The root's start, stop and reference transforms: zero position, identity rotation and unit scale
// for a part that is not given, not masked or not bound.
void RootDeltasFromClip(int32_t positionEntry, int32_t rotationEntry, int32_t scaleEntry,
                        const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                        xform& start, xform& stop, xform& reference);
// The root from each of two clip outputs (previous, current) and at the clip's stop and start, with
// flags 0 and 1 telling whether a position and a rotation were bound. Scales are 1.
void RootTransformsFromClip(int32_t positionEntry, int32_t rotationEntry, const ClipMuscleConstant& constant,
                            const float* firstOutput, const float* secondOutput, const ClipBindings& bindings,
                            ClipMotionSource& result);
} // namespace animcore
