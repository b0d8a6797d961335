/*
 * Builds and converts rotations, and composes matrices, for managed math calls whose structs
 * arrive as untyped addresses. The entry points cast those addresses and store a finished value;
 * the cases that need care, such as zero-length input, are settled in the QuaternionScripting
 * functions they call. Angles are degrees in AngleAxis and radians in the Euler conversions.
 */
#include <cmath>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace QuaternionScripting
{
Quaternionf LookRotation(const Vector3f& forward, const Vector3f& up)
{
    Quaternionf result = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, up, result))
        return result;
    // No basis from forward and up (parallel, or degenerate): turn the fixed forward axis onto forward.
    const float length = Magnitude(forward);
    // Up is ignored on this path. For example, forward (0, 5, 0) with up (0, 1, 0) has length 5,
    // so z is turned onto (0, 1, 0).
    if (length > 1e-5f)
        return FromToRotationToQuaternion(Vector3f::zAxis, forward / length);
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity();
}

Quaternionf AngleAxis(float degrees, const Vector3f& axis)
{
    const float length = Magnitude(axis);
    // Written as a negated comparison so that a NaN length is caught too; a plain "length <=
    // 1e-6f" would be false for NaN and let it through.
    if (!(length > 1e-6f))
        return Quaternionf::identity();
    // Half the angle, in radians. For 90 degrees it is about 0.785, with sine and cosine 0.707;
    // axis (0, 2, 0) has length 2, so the result is (0, 0.707, 0, 0.707). Dividing by the length
    // spares the caller from normalising the axis.
    const float half = degrees / 360.0f * 2.0f * 3.1415927f * 0.5f;
    const float s = std::sin(half);
    return Quaternionf(axis.x * s / length, axis.y * s / length, axis.z * s / length, std::cos(half));
}

Vector3f ToEulerRad(const Quaternionf& rotation)
{
    const float length = Magnitude(rotation);
    // Scaled to unit length before the conversion; a rotation of almost zero length, such as an
    // all-zero one, is read as identity instead of being divided by nearly nothing.
    const Quaternionf unit = length < 1e-5f ? Quaternionf::identity() : rotation / length;
    return QuaternionToEuler(unit, kOrderZXY);
}
} // namespace QuaternionScripting

namespace MatrixScripting
{
Matrix4x4f TRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix4x4f matrix;
    matrix.SetTRS(position, rotation, scale);
    return matrix;
}
} // namespace MatrixScripting

// Results are written only after every argument is read: managed callers may pass one value as both.

void InternalCalls::Quaternion_Inverse_Injected(void* rotation, void* result)
{
    *static_cast<Quaternionf*>(result) = Conjugate(*static_cast<const Quaternionf*>(rotation));
}

// Must use the same order as ToEulerRad, or angles would not survive a round trip through a
// quaternion.
void InternalCalls::Quaternion_Internal_FromEulerRad_Injected(void* euler, void* result)
{
    *static_cast<Quaternionf*>(result) = EulerToQuaternion(*static_cast<const Vector3f*>(euler), kOrderZXY);
}

void InternalCalls::Quaternion_Internal_ToEulerRad_Injected(void* rotation, void* result)
{
    *static_cast<Vector3f*>(result) = QuaternionScripting::ToEulerRad(*static_cast<const Quaternionf*>(rotation));
}

void InternalCalls::Quaternion_AngleAxis_Injected(float angle, void* axis, void* result)
{
    *static_cast<Quaternionf*>(result) = QuaternionScripting::AngleAxis(angle, *static_cast<const Vector3f*>(axis));
}

void InternalCalls::Quaternion_LookRotation_Injected(void* forward, void* upwards, void* result)
{
    *static_cast<Quaternionf*>(result) = QuaternionScripting::LookRotation(*static_cast<const Vector3f*>(forward),
                                                                           *static_cast<const Vector3f*>(upwards));
}

void InternalCalls::Matrix4x4_TRS_Injected(void* position, void* rotation, void* scale, void* result)
{
    *static_cast<Matrix4x4f*>(result) =
        MatrixScripting::TRS(*static_cast<const Vector3f*>(position), *static_cast<const Quaternionf*>(rotation),
                             *static_cast<const Vector3f*>(scale));
}
