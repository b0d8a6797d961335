#pragma once
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// Matrices that carry a module's values into the simulation space. localToWorld and worldToLocal
// are the system's; the flags say whether the system simulates and the module gives its values in
// world space.
Matrix3x3f GetModuleSpaceRotation(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                                  const Matrix4x4f& worldToLocal, const Vector3f& emitterScale);
// Into the simulation space and back; false, with both identity, when no change of space is needed.
bool GetModuleSpaceRotations(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                             const Matrix4x4f& worldToLocal, Matrix3x3f& toSimulation, Matrix3x3f& fromSimulation);
bool GetModuleSpaceTransforms(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                              const Matrix4x4f& worldToLocal, Matrix4x4f& toSimulation, Matrix4x4f& fromSimulation);

// value * scale + offset maps min to 0 and max to 1.
struct InverseLerpParams
{
    float scale;
    float offset;
};
InverseLerpParams RangeToInverseLerpParams(float min, float max);
