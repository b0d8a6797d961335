#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Vector4: four floats, as the engine's native vector; also a matrix column.
struct VuruzEngine_Vector4
{
    float x;
    float y;
    float z;
    float w;
};
struct VuruzEngine_Vector4_StaticFields
{
    VuruzEngine_Vector4 zeroVector;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Vector4);

void Vector4_ctor(VuruzEngine_Vector4* self, float x, float y, float z, float w);

// A copy of the constant of the class constructor.
VuruzEngine_Vector4 Vector4_get_zero();

// Index 0 to 3; any other raises IndexOutOfRangeException and leaves the vector as it is.
float Vector4_get_Item(VuruzEngine_Vector4* self, int32_t index);
void Vector4_set_Item(VuruzEngine_Vector4* self, int32_t index, float value);

VuruzEngine_Vector4 Vector4_op_Addition(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b);
VuruzEngine_Vector4 Vector4_op_Subtraction(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b);
VuruzEngine_Vector4 Vector4_op_Multiply(VuruzEngine_Vector4 a, float d);
VuruzEngine_Vector4 Vector4_op_Division(VuruzEngine_Vector4 a, float d);
// Tolerant: the squared distance is below kVectorEqualityTolerance (false with a NaN component).
bool Vector4_op_Equality(VuruzEngine_Vector4 lhs, VuruzEngine_Vector4 rhs);
bool Vector4_op_Inequality(VuruzEngine_Vector4 lhs, VuruzEngine_Vector4 rhs);
// Drops w.
VuruzEngine_Vector3 Vector4_op_Implicit_ToVector3(VuruzEngine_Vector4 vector);

float Vector4_Dot(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b);
float Vector4_SqrMagnitude(VuruzEngine_Vector4 vector);
float Vector4_get_sqrMagnitude(VuruzEngine_Vector4* self);
float Vector4_get_magnitude(VuruzEngine_Vector4* self);

// Equals(object): only a boxed Vector4 can be equal. Equals(Vector4) is exact per component, NaN
// equal to NaN, and agrees with GetHashCode.
bool Vector4_Equals(VuruzEngine_Vector4* self, ScriptingObject* other);
bool Vector4_Equals(VuruzEngine_Vector4* self, VuruzEngine_Vector4 other);
int32_t Vector4_GetHashCode(VuruzEngine_Vector4* self);
ScriptingString* Vector4_ToString(VuruzEngine_Vector4* self);

// The format literal that Vector4 and Quaternion share.
extern const char* const kFourComponentFormat;
