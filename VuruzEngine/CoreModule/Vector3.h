#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Vector3: the same three floats as the engine's native vector, so arrays of them cross
// an internal call as one block.
struct VuruzEngine_Vector3
{
    float x;
    float y;
    float z;
};
struct VuruzEngine_Vector3_StaticFields
{
    VuruzEngine_Vector3 zeroVector;
    VuruzEngine_Vector3 oneVector;
    VuruzEngine_Vector3 upVector;
    VuruzEngine_Vector3 downVector;
    VuruzEngine_Vector3 leftVector;
    VuruzEngine_Vector3 rightVector;
    VuruzEngine_Vector3 forwardVector;
    VuruzEngine_Vector3 backVector;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Vector3);

// Below this magnitude a vector normalises to zero.
constexpr float kVector3NormalizeCutoff = 1e-5f;
// Squared distance below which == holds: the square of 1e-5, shared by all the vector types.
constexpr float kVectorEqualityTolerance = 9.9999994e-11f;

void Vector3_ctor(VuruzEngine_Vector3* self, float x, float y, float z);
void Vector3_ctor(VuruzEngine_Vector3* self, float x, float y);

// Copies of the constants of the class constructor.
VuruzEngine_Vector3 Vector3_get_zero();
VuruzEngine_Vector3 Vector3_get_one();
VuruzEngine_Vector3 Vector3_get_up();
VuruzEngine_Vector3 Vector3_get_down();
VuruzEngine_Vector3 Vector3_get_left();
VuruzEngine_Vector3 Vector3_get_right();
VuruzEngine_Vector3 Vector3_get_forward();
VuruzEngine_Vector3 Vector3_get_back();

// Index 0 to 2; any other raises IndexOutOfRangeException and leaves the vector as it is.
float Vector3_get_Item(VuruzEngine_Vector3* self, int32_t index);
void Vector3_set_Item(VuruzEngine_Vector3* self, int32_t index, float value);

VuruzEngine_Vector3 Vector3_op_Addition(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b);
VuruzEngine_Vector3 Vector3_op_Subtraction(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b);
VuruzEngine_Vector3 Vector3_op_UnaryNegation(VuruzEngine_Vector3 a);
VuruzEngine_Vector3 Vector3_op_Multiply(VuruzEngine_Vector3 a, float d);
VuruzEngine_Vector3 Vector3_op_Multiply(float d, VuruzEngine_Vector3 a);
VuruzEngine_Vector3 Vector3_op_Division(VuruzEngine_Vector3 a, float d);
// Tolerant: the squared distance is below kVectorEqualityTolerance (false with a NaN component).
bool Vector3_op_Equality(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs);
bool Vector3_op_Inequality(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs);

float Vector3_Dot(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b);
VuruzEngine_Vector3 Vector3_Cross(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b);
float Vector3_Magnitude(VuruzEngine_Vector3 vector);
float Vector3_get_magnitude(VuruzEngine_Vector3* self);
float Vector3_SqrMagnitude(VuruzEngine_Vector3 vector);
float Vector3_get_sqrMagnitude(VuruzEngine_Vector3* self);
float Vector3_Distance(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b);
// The unit vector, or zero at or below kVector3NormalizeCutoff (and for NaN).
VuruzEngine_Vector3 Vector3_Normalize(VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Vector3_get_normalized(VuruzEngine_Vector3* self);
void Vector3_Normalize(VuruzEngine_Vector3* self);
VuruzEngine_Vector3 Vector3_ClampLength(VuruzEngine_Vector3 vector, float maxLength);
VuruzEngine_Vector3 Vector3_Lerp(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, float t);
VuruzEngine_Vector3 Vector3_Min(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs);
VuruzEngine_Vector3 Vector3_Max(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs);
// A critically damped spring towards target; never steps past it.
VuruzEngine_Vector3 Vector3_DampTowards(VuruzEngine_Vector3 current, VuruzEngine_Vector3 target,
                                        VuruzEngine_Vector3& velocity, float smoothTime, float maxSpeed,
                                        float deltaTime);
// No speed limit, over the frame's delta time.
VuruzEngine_Vector3 Vector3_DampTowards(VuruzEngine_Vector3 current, VuruzEngine_Vector3 target,
                                        VuruzEngine_Vector3& velocity, float smoothTime);

// Equals(object): only a boxed Vector3 can be equal. Equals(Vector3) is exact per component, NaN
// equal to NaN, and agrees with GetHashCode.
bool Vector3_Equals(VuruzEngine_Vector3* self, ScriptingObject* other);
bool Vector3_Equals(VuruzEngine_Vector3* self, VuruzEngine_Vector3 other);
int32_t Vector3_GetHashCode(VuruzEngine_Vector3* self);
ScriptingString* Vector3_ToString(VuruzEngine_Vector3* self);
