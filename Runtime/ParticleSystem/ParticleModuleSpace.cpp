/*
 * Chooses the matrices between a module's value space and the simulation space, and derives the
 * scale and offset that normalize a range. The choice rests on whether the two world flags differ:
 * if so, one of the system's two matrices leads into simulation space and the other leads back, so
 * nothing is inverted here.
 */
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include <cmath>

namespace
{
// Takes the upper 3x3 part, so translation is dropped and the result suits directions, not points.
Matrix3x3f RotationAndScale(const Matrix4x4f& m)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    return result;
}
} // namespace

Matrix3x3f GetModuleSpaceRotation(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                                  const Matrix4x4f& worldToLocal, const Vector3f& emitterScale)
{
    Matrix3x3f result;
    if (simulatesInWorld != valuesInWorld)
    {
        if (simulatesInWorld)
            return RotationAndScale(localToWorld);
        // Local simulation drops the scale with the inverse: give it back to the values.
        result = RotationAndScale(worldToLocal);
        const float scale[3] = {emitterScale.x, emitterScale.y, emitterScale.z};
        // Column c of the matrix multiplies component c of the input, so each component is scaled
        // before it is rotated.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result.Get(row, column) *= scale[column];
        return result;
    }
    result.SetIdentity();
    // In a shared space there is nothing to rotate, but world values still take the emitter scale
    // on the diagonal. Local values pass unchanged.
    if (simulatesInWorld)
    {
        result.Get(0, 0) = emitterScale.x;
        result.Get(1, 1) = emitterScale.y;
        result.Get(2, 2) = emitterScale.z;
    }
    return result;
}

// Both outputs are written in either case, so a caller may use them without looking at the result.
bool GetModuleSpaceRotations(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                             const Matrix4x4f& worldToLocal, Matrix3x3f& toSimulation, Matrix3x3f& fromSimulation)
{
    if (simulatesInWorld == valuesInWorld)
    {
        toSimulation.SetIdentity();
        fromSimulation.SetIdentity();
        return false;
    }
    toSimulation = RotationAndScale(simulatesInWorld ? localToWorld : worldToLocal);
    fromSimulation = RotationAndScale(simulatesInWorld ? worldToLocal : localToWorld);
    return true;
}

bool GetModuleSpaceTransforms(bool simulatesInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                              const Matrix4x4f& worldToLocal, Matrix4x4f& toSimulation, Matrix4x4f& fromSimulation)
{
    if (simulatesInWorld == valuesInWorld)
    {
        toSimulation.SetIdentity();
        fromSimulation.SetIdentity();
        return false;
    }
    toSimulation = simulatesInWorld ? localToWorld : worldToLocal;
    fromSimulation = simulatesInWorld ? worldToLocal : localToWorld;
    return true;
}

InverseLerpParams RangeToInverseLerpParams(float min, float max)
{
    const float width = max - min;
    if (std::fabs(width) > 1e-9f)
    {
        // The range 2 to 6 gives scale 0.25 and offset -0.5, so 2 maps to 0 and 6 to 1. A reversed
        // range works as well, with a negative scale.
        const float scale = 1.0f / width;
        return InverseLerpParams{scale, -min * scale};
    }
    // An empty range keeps its start value as the scale, not 0.
    return InverseLerpParams{min, -min * min};
}
