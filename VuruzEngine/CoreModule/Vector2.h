#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Vector2: two floats, as the engine's native vector.
struct VuruzEngine_Vector2
{
    float x;
    float y;
};
struct VuruzEngine_Vector2_StaticFields
{
    VuruzEngine_Vector2 zeroVector;
    VuruzEngine_Vector2 oneVector;
    VuruzEngine_Vector2 upVector;
    VuruzEngine_Vector2 rightVector;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Vector2);

void Vector2_ctor(VuruzEngine_Vector2* self, float x, float y);

// Copies of the constants of the class constructor.
VuruzEngine_Vector2 Vector2_get_zero();
VuruzEngine_Vector2 Vector2_get_one();
VuruzEngine_Vector2 Vector2_get_up();
VuruzEngine_Vector2 Vector2_get_right();

// Index 0 or 1; any other raises IndexOutOfRangeException and leaves the vector as it is.
float Vector2_get_Item(VuruzEngine_Vector2* self, int32_t index);
void Vector2_set_Item(VuruzEngine_Vector2* self, int32_t index, float value);

VuruzEngine_Vector2 Vector2_op_Addition(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
VuruzEngine_Vector2 Vector2_op_Subtraction(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
VuruzEngine_Vector2 Vector2_op_UnaryNegation(VuruzEngine_Vector2 a);
VuruzEngine_Vector2 Vector2_op_Multiply(VuruzEngine_Vector2 a, float d);
// Component products and quotients.
VuruzEngine_Vector2 Vector2_op_Multiply(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
VuruzEngine_Vector2 Vector2_Scale(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
VuruzEngine_Vector2 Vector2_op_Division(VuruzEngine_Vector2 a, float d);
VuruzEngine_Vector2 Vector2_op_Division(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
// Tolerant: the squared distance is below kVectorEqualityTolerance (false with a NaN component).
bool Vector2_op_Equality(VuruzEngine_Vector2 lhs, VuruzEngine_Vector2 rhs);
bool Vector2_op_Inequality(VuruzEngine_Vector2 lhs, VuruzEngine_Vector2 rhs);
// (x, y, 0), and the other way by dropping z.
VuruzEngine_Vector3 Vector2_op_Implicit_ToVector3(VuruzEngine_Vector2 vector);
VuruzEngine_Vector2 Vector2_op_Implicit_FromVector3(VuruzEngine_Vector3 vector);

float Vector2_Dot(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
float Vector2_get_magnitude(VuruzEngine_Vector2* self);
float Vector2_get_sqrMagnitude(VuruzEngine_Vector2* self);
float Vector2_Distance(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b);
// The unsigned angle in degrees; 0 when either vector is (nearly) zero.
float Vector2_Angle(VuruzEngine_Vector2 from, VuruzEngine_Vector2 to);

// Equals(object): only a boxed Vector2 can be equal. Equals(Vector2) is exact per component, NaN
// equal to NaN, and agrees with GetHashCode.
bool Vector2_Equals(VuruzEngine_Vector2* self, ScriptingObject* other);
bool Vector2_Equals(VuruzEngine_Vector2* self, VuruzEngine_Vector2 other);
int32_t Vector2_GetHashCode(VuruzEngine_Vector2* self);
ScriptingString* Vector2_ToString(VuruzEngine_Vector2* self);
