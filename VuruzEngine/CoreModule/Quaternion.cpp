/*
 * Implements the managed rotation type. Products, normalisation, comparison and hashing are
 * computed here on plain floats, while Euler conversion, the inverse, axis-angle and look
 * rotations go to the engine, which fills a local passed by address. Entry points that speak
 * degrees scale to or from radians around those calls. The identity is a static filled by the
 * class constructor, so the getter makes sure the class is initialised before reading it. The
 * registration at the end publishes the fields and the overrides that boxed values need.
 */
#include "VuruzEngine/CoreModule/Quaternion.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/Vector4.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

// The internal calls get raw addresses of this struct, so its size, and the component offsets
// checked next, must stay as they are.
static_assert(sizeof(VuruzEngine_Quaternion) == 16, "four floats, as the native rotation");
static_assert(offsetof(VuruzEngine_Quaternion, y) == 4 && offsetof(VuruzEngine_Quaternion, z) == 8 &&
                  offsetof(VuruzEngine_Quaternion, w) == 12,
              "x, y, z, w in order");

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

VuruzEngine_Quaternion Make(float x, float y, float z, float w)
{
    VuruzEngine_Quaternion rotation;
    Quaternion_ctor(&rotation, x, y, z, w);
    return rotation;
}

void Quaternion_cctor()
{
    // Built with Make and not through Quaternion_get_identity, which would ask for the
    // initialisation of the class that is being initialised here.
    VO2ROD_STATICS(VuruzEngine_Quaternion)->identityQuaternion = Make(0.0f, 0.0f, 0.0f, 1.0f);
}

// Corrects by one turn at most, so -90 becomes 270 and 450 becomes 90, but -800 only reaches -440.
// The small margin at both ends keeps rounding noise near zero in place: -0.001 stays -0.001 and
// does not jump to 359.999. NaN fails both tests and comes back unchanged.
float WrapDegrees(float angle)
{
    if (angle < -0.005729578f)
        return angle + 360.0f;
    if (angle > 359.99426f)
        return angle - 360.0f;
    return angle;
}

// The virtual overrides take the boxed value's address; registered under unique names.
bool BoxedEquals(VuruzEngine_Quaternion* self, ScriptingObject* other)
{
    return Quaternion_Equals(self, other);
}
} // namespace

void Quaternion_ctor(VuruzEngine_Quaternion* self, float x, float y, float z, float w)
{
    self->x = x;
    self->y = y;
    self->z = z;
    self->w = w;
}

VuruzEngine_Quaternion Quaternion_get_identity()
{
    // Has to precede the read: the static holds the identity only once Quaternion_cctor has run.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Quaternion));
    return VO2ROD_STATICS(VuruzEngine_Quaternion)->identityQuaternion;
}

// Not commutative, so swapping the arguments changes the result. A quarter turn about z, (0, 0,
// 0.7071, 0.7071), times itself gives z = 0.5 + 0.5 = 1 and w = 0.5 - 0.5 = 0, a half turn. The
// product is not renormalised, so rounding errors add up over long chains.
VuruzEngine_Quaternion Quaternion_op_Multiply(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b)
{
    return Make(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

VuruzEngine_Vector3 Quaternion_op_Multiply(VuruzEngine_Quaternion rotation, VuruzEngine_Vector3 point)
{
    // Doubling the components first lets the nine products below form the rotation matrix
    // directly. For (0, 0, 0.7071, 0.7071) and the point (1, 0, 0), zz and wz are both 1, so x = 1
    // - 1 = 0 and y = 0 + 1 = 1. An all-zero rotation leaves the point unchanged.
    const float x = rotation.x * 2.0f;
    const float y = rotation.y * 2.0f;
    const float z = rotation.z * 2.0f;
    const float xx = rotation.x * x;
    const float yy = rotation.y * y;
    const float zz = rotation.z * z;
    const float xy = rotation.x * y;
    const float xz = rotation.x * z;
    const float yz = rotation.y * z;
    const float wx = rotation.w * x;
    const float wy = rotation.w * y;
    const float wz = rotation.w * z;
    VuruzEngine_Vector3 result;
    result.x = (1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
    result.y = (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z;
    result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z;
    return result;
}

float Quaternion_Dot(VuruzEngine_Quaternion a, VuruzEngine_Quaternion b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

bool Quaternion_IsSameRotationDot(float dot)
{
    // Between unit rotations the dot product is the cosine of half the angle that separates them,
    // so this accepts a difference of up to about 0.16 degrees. Length counts as well: an all-zero
    // rotation has dot 0 and does not equal even itself, and NaN gives false.
    return dot > 0.999999f;
}

bool Quaternion_op_Equality(VuruzEngine_Quaternion lhs, VuruzEngine_Quaternion rhs)
{
    return Quaternion_IsSameRotationDot(Quaternion_Dot(lhs, rhs));
}

bool Quaternion_op_Inequality(VuruzEngine_Quaternion lhs, VuruzEngine_Quaternion rhs)
{
    return !Quaternion_op_Equality(lhs, rhs);
}

VuruzEngine_Quaternion Quaternion_Normalize(VuruzEngine_Quaternion rotation)
{
    const float magnitude = Mathf_Sqrt(Quaternion_Dot(rotation, rotation));
    // Tested before dividing, as a zero length would turn the components into NaN. An ordinary
    // case: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8).
    if (magnitude < Mathf_get_Epsilon())
        return Quaternion_get_identity();
    return Make(rotation.x / magnitude, rotation.y / magnitude, rotation.z / magnitude, rotation.w / magnitude);
}

void Quaternion_Normalize(VuruzEngine_Quaternion* self)
{
    *self = Quaternion_Normalize(*self);
}

VuruzEngine_Quaternion Quaternion_get_normalized(VuruzEngine_Quaternion* self)
{
    return Quaternion_Normalize(*self);
}

VuruzEngine_Quaternion Quaternion_Euler(float x, float y, float z)
{
    VuruzEngine_Vector3 degrees;
    Vector3_ctor(&degrees, x, y, z);
    // The internal call takes radians, so an x of 90 goes over as about 1.5708.
    return Quaternion_Internal_FromEulerRad(Vector3_op_Multiply(degrees, kDegreesToRadians));
}

VuruzEngine_Quaternion Quaternion_Euler(VuruzEngine_Vector3 euler)
{
    return Quaternion_Internal_FromEulerRad(Vector3_op_Multiply(euler, kDegreesToRadians));
}

VuruzEngine_Vector3 Quaternion_get_eulerDegrees(VuruzEngine_Quaternion* self)
{
    // The scaling must come before the wrap, whose limits are in degrees: -1.5708 radians becomes
    // -90 and then 270.
    return Quaternion_WrapEulerDegrees(Vector3_op_Multiply(Quaternion_Internal_ToEulerRad(*self), kRadiansToDegrees));
}

VuruzEngine_Vector3 Quaternion_EulerRadians(VuruzEngine_Quaternion* self)
{
    return Quaternion_Internal_ToEulerRad(*self);
}

VuruzEngine_Vector3 Quaternion_EulerRadiansLegacy(VuruzEngine_Quaternion* self)
{
    return Quaternion_Internal_ToEulerRad(*self);
}

VuruzEngine_Vector3 Quaternion_WrapEulerDegrees(VuruzEngine_Vector3 euler)
{
    euler.x = WrapDegrees(euler.x);
    euler.y = WrapDegrees(euler.y);
    euler.z = WrapDegrees(euler.z);
    return euler;
}

// Structures cross by reference from locals; the result local starts zeroed.
VuruzEngine_Quaternion Quaternion_Inverse(VuruzEngine_Quaternion rotation)
{
    VuruzEngine_Quaternion result = {};
    Binding::Quaternion_Inverse_Injected::Call(&rotation, &result);
    return result;
}

VuruzEngine_Quaternion Quaternion_Internal_FromEulerRad(VuruzEngine_Vector3 euler)
{
    VuruzEngine_Quaternion result = {};
    Binding::Quaternion_Internal_FromEulerRad_Injected::Call(&euler, &result);
    return result;
}

VuruzEngine_Vector3 Quaternion_Internal_ToEulerRad(VuruzEngine_Quaternion rotation)
{
    VuruzEngine_Vector3 result = {};
    Binding::Quaternion_Internal_ToEulerRad_Injected::Call(&rotation, &result);
    return result;
}

VuruzEngine_Quaternion Quaternion_AngleAxis(float angle, VuruzEngine_Vector3 axis)
{
    VuruzEngine_Quaternion result = {};
    Binding::Quaternion_AngleAxis_Injected::Call(angle, &axis, &result);
    return result;
}

VuruzEngine_Quaternion Quaternion_LookRotation(VuruzEngine_Vector3 forward, VuruzEngine_Vector3 upwards)
{
    VuruzEngine_Quaternion result = {};
    Binding::Quaternion_LookRotation_Injected::Call(&forward, &upwards, &result);
    return result;
}

bool Quaternion_Equals(VuruzEngine_Quaternion* self, ScriptingObject* other)
{
    // The class must match exactly before unboxing, because the cast below reads the payload as
    // four floats unchecked. A boxed Rect has four floats too, yet is rejected here.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Quaternion))
        return false;
    return Quaternion_Equals(self, *static_cast<VuruzEngine_Quaternion*>(scripting_object_unbox(other)));
}

bool Quaternion_Equals(VuruzEngine_Quaternion* self, VuruzEngine_Quaternion other)
{
    // Stricter than ==: two unit rotations a tenth of a degree apart are equal under == but not
    // here, so the two must not be swapped for each other in code that relies on hashing.
    return SingleEquals(self->x, other.x) && SingleEquals(self->y, other.y) && SingleEquals(self->z, other.z) &&
           SingleEquals(self->w, other.w);
}

int32_t Quaternion_GetHashCode(VuruzEngine_Quaternion* self)
{
    // The different shifts make the position of a component count. With a plain XOR, swapping two
    // components would give the same hash and two equal components would cancel out.
    return SingleHash(self->x) ^ HashShiftLeft(SingleHash(self->y), 2) ^ HashShiftRight(SingleHash(self->z), 2) ^
           HashShiftRight(SingleHash(self->w), 1);
}

ScriptingString* Quaternion_ToString(VuruzEngine_Quaternion* self)
{
    // The position in this array decides which numbered placeholder a component fills.
    const float components[] = {self->x, self->y, self->z, self->w};
    return FormatHelper_Format(scripting_string_new(kFourComponentFormat), BoxSingles(components, 4));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Quaternion, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Quaternion",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(z, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(w, "System.Single", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Quaternion_StaticFields, identityQuaternion, "VuruzEngine.Quaternion",
                        kFieldAttrPrivate);
    // This is what class initialisation runs; without it the identity getter would return a static
    // that was never set to (0, 0, 0, 1).
    builder.ClassConstructor(&Quaternion_cctor);
    // Boxed rotations (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Quaternion_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Quaternion_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
