#pragma once
// Creating a clip's muscle constant and precomputing what the evaluation kernels read from it: the
// curve values at start and stop, the root transforms there, the loop-blend pose difference and the
// average speeds.
#include <cstdint>
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace animcore
{
enum
{
    kMotionAttributeBase = 0,
    kRootAttributeBase = 7,
    kGoalAttributeBase = 14, // + 7 per goal
    kMuscleAttributeBase = 42,
    kLeftHandAttributeBase = 97,
    kRightHandAttributeBase = 117,
    kTDoFAttributeBase = 137
};

// A constant for clip (may be null) with one zeroed start/stop pair per curve; null without memory.
ClipMuscleConstant* CreateClipMuscleConstant(Clip* clip, memory::RuntimeBaseAllocator& allocator);
int32_t ClipCurveCount(const ClipMuscleConstant& constant);
bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);
bool HasHumanCurves(const ClipMuscleConstant& constant);

// The value of attribute through "m_IndexArray": 0 when not driven (1 for the w of a rotation).
float GetAttributeValue(const ClipMuscleConstant& constant, const float* values, int32_t attribute);
// The transform of the seven attributes from base; the rotation normalised (identity when zero).
xform GetValuesX(const ClipMuscleConstant& constant, const float* values, int32_t base);
xform GetStartX(const ClipMuscleConstant& constant, int32_t base);
xform GetStopX(const ClipMuscleConstant& constant, int32_t base);

// After the clip settings are copied in: start/stop values and transforms, and the delta pose.
void InitClipMuscleDeltaValues(ClipMuscleConstant& constant, bool humanoid);
void InitClipMuscleAverageSpeed(ClipMuscleConstant& constant, int32_t samples = 20);
} // namespace animcore
