#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Quaternion: x, y, z, w as the engine's native rotation. Construction from angles or
// directions, Euler angles and the inverse are the engine's; the rest runs here.
struct VuruzEngine_Quaternion
{
    float x;
    float y;
    float z;
    float w;
};
struct VuruzEngine_Quaternion_StaticFields
{
    VuruzEngine_Quaternion identityQuaternion;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Quaternion);

// Stored as given, not normalised.
void Quaternion_ctor(VuruzEngine_Quaternion* self, float x, float y, float z, float w);
// (0, 0, 0, 1), a copy of the class constructor's constant.
VuruzEngine_Quaternion Quaternion_get_identity();

// The Hamilton product: b first, then a.
VuruzEngine_Quaternion Quaternion_op_Multiply(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b);
// Rotates the point; a rotation that is not unit length scales it as well.
VuruzEngine_Vector3 Quaternion_op_Multiply(VuruzEngine_Quaternion rotation, VuruzEngine_Vector3 point);
float Quaternion_Dot(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b);
// Tolerant: the same rotation within 0.999999 of the dot product. q and -q are not equal.
bool Quaternion_op_Equality(VuruzEngine_Quaternion lhs, VuruzEngine_Quaternion rhs);
bool Quaternion_op_Inequality(VuruzEngine_Quaternion lhs, VuruzEngine_Quaternion rhs);
bool Quaternion_IsSameRotationDot(float dot);

// Unit length; a length below Mathf.Epsilon gives the identity.
VuruzEngine_Quaternion Quaternion_Normalize(VuruzEngine_Quaternion rotation);
void Quaternion_Normalize(VuruzEngine_Quaternion* self);
VuruzEngine_Quaternion Quaternion_get_normalized(VuruzEngine_Quaternion* self);

// Angles in degrees.
VuruzEngine_Quaternion Quaternion_Euler(float x, float y, float z);
VuruzEngine_Quaternion Quaternion_Euler(VuruzEngine_Vector3 euler);
// Degrees, each in about [-0.0057, 359.9943].
VuruzEngine_Vector3 Quaternion_get_eulerDegrees(VuruzEngine_Quaternion* self);
// Radians as the engine gives them, not wrapped.
VuruzEngine_Vector3 Quaternion_EulerRadians(VuruzEngine_Quaternion* self);
VuruzEngine_Vector3 Quaternion_EulerRadiansLegacy(VuruzEngine_Quaternion* self);
// Each degree below -0.005729578 gains 360, each above 359.99426 loses 360.
VuruzEngine_Vector3 Quaternion_WrapEulerDegrees(VuruzEngine_Vector3 euler);

// Through the engine's internal calls.
VuruzEngine_Quaternion Quaternion_Inverse(VuruzEngine_Quaternion rotation);
VuruzEngine_Quaternion Quaternion_Internal_FromEulerRad(VuruzEngine_Vector3 euler);
VuruzEngine_Vector3 Quaternion_Internal_ToEulerRad(VuruzEngine_Quaternion rotation);
// The angle in degrees is passed on as it is.
VuruzEngine_Quaternion Quaternion_AngleAxis(float angle, VuruzEngine_Vector3 axis);
VuruzEngine_Quaternion Quaternion_LookRotation(VuruzEngine_Vector3 forward, VuruzEngine_Vector3 upwards);

// Equals(object): only a boxed Quaternion can be equal. Equals(Quaternion) is exact per component,
// NaN equal to NaN, and agrees with GetHashCode.
bool Quaternion_Equals(VuruzEngine_Quaternion* self, ScriptingObject* other);
bool Quaternion_Equals(VuruzEngine_Quaternion* self, VuruzEngine_Quaternion other);
int32_t Quaternion_GetHashCode(VuruzEngine_Quaternion* self);
ScriptingString* Quaternion_ToString(VuruzEngine_Quaternion* self);
