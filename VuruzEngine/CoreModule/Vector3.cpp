#include "VuruzEngine/CoreModule/Vector3.h"
#include <cstddef>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Vector3) == 12, "three floats, as the native vector");
static_assert(offsetof(VuruzEngine_Vector3, y) == 4 && offsetof(VuruzEngine_Vector3, z) == 8, "x, y, z in order");

namespace
{
VuruzEngine_Vector3 Make(float x, float y, float z)
{
    VuruzEngine_Vector3 vector;
    Vector3_ctor(&vector, x, y, z);
    return vector;
}

void Vector3_cctor()
{
    VuruzEngine_Vector3_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Vector3);
    statics->zeroVector = Make(0.0f, 0.0f, 0.0f);
    statics->oneVector = Make(1.0f, 1.0f, 1.0f);
    statics->upVector = Make(0.0f, 1.0f, 0.0f);
    statics->downVector = Make(0.0f, -1.0f, 0.0f);
    statics->leftVector = Make(-1.0f, 0.0f, 0.0f);
    statics->rightVector = Make(1.0f, 0.0f, 0.0f);
    statics->forwardVector = Make(0.0f, 0.0f, 1.0f);
    statics->backVector = Make(0.0f, 0.0f, -1.0f);
}

const VuruzEngine_Vector3_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Vector3));
    return VO2ROD_STATICS(VuruzEngine_Vector3);
}

[[noreturn]] void RaiseBadIndex()
{
    RaiseCorlibException("System", "IndexOutOfRangeException", "Invalid Vector3 index!");
}

// The virtual overrides take the boxed value's address; registered under unique names.
bool BoxedEquals(VuruzEngine_Vector3* self, ScriptingObject* other)
{
    return Vector3_Equals(self, other);
}
} // namespace

void Vector3_ctor(VuruzEngine_Vector3* self, float x, float y, float z)
{
    self->x = x;
    self->y = y;
    self->z = z;
}

void Vector3_ctor(VuruzEngine_Vector3* self, float x, float y)
{
    Vector3_ctor(self, x, y, 0.0f);
}

VuruzEngine_Vector3 Vector3_get_zero() { return Statics()->zeroVector; }
VuruzEngine_Vector3 Vector3_get_one() { return Statics()->oneVector; }
VuruzEngine_Vector3 Vector3_get_up() { return Statics()->upVector; }
VuruzEngine_Vector3 Vector3_get_down() { return Statics()->downVector; }
VuruzEngine_Vector3 Vector3_get_left() { return Statics()->leftVector; }
VuruzEngine_Vector3 Vector3_get_right() { return Statics()->rightVector; }
VuruzEngine_Vector3 Vector3_get_forward() { return Statics()->forwardVector; }
VuruzEngine_Vector3 Vector3_get_back() { return Statics()->backVector; }

float Vector3_get_Item(VuruzEngine_Vector3* self, int32_t index)
{
    switch (index)
    {
    case 0: return self->x;
    case 1: return self->y;
    case 2: return self->z;
    default: RaiseBadIndex();
    }
}

void Vector3_set_Item(VuruzEngine_Vector3* self, int32_t index, float value)
{
    switch (index)
    {
    case 0: self->x = value; break;
    case 1: self->y = value; break;
    case 2: self->z = value; break;
    default: RaiseBadIndex();
    }
}

VuruzEngine_Vector3 Vector3_op_Addition(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return Make(a.x + b.x, a.y + b.y, a.z + b.z);
}

VuruzEngine_Vector3 Vector3_op_Subtraction(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return Make(a.x - b.x, a.y - b.y, a.z - b.z);
}

VuruzEngine_Vector3 Vector3_op_UnaryNegation(VuruzEngine_Vector3 a)
{
    return Make(-a.x, -a.y, -a.z);
}

VuruzEngine_Vector3 Vector3_op_Multiply(VuruzEngine_Vector3 a, float d)
{
    return Make(a.x * d, a.y * d, a.z * d);
}

VuruzEngine_Vector3 Vector3_op_Multiply(float d, VuruzEngine_Vector3 a)
{
    return Make(a.x * d, a.y * d, a.z * d);
}

VuruzEngine_Vector3 Vector3_op_Division(VuruzEngine_Vector3 a, float d)
{
    return Make(a.x / d, a.y / d, a.z / d);
}

bool Vector3_op_Equality(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs)
{
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    const float dz = lhs.z - rhs.z;
    return dx * dx + dy * dy + dz * dz < kVectorEqualityTolerance;
}

bool Vector3_op_Inequality(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs)
{
    return !Vector3_op_Equality(lhs, rhs);
}

float Vector3_Dot(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

VuruzEngine_Vector3 Vector3_Cross(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return Make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Vector3_Magnitude(VuruzEngine_Vector3 vector)
{
    return Mathf_Sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
}

float Vector3_get_magnitude(VuruzEngine_Vector3* self)
{
    return Vector3_Magnitude(*self);
}

float Vector3_SqrMagnitude(VuruzEngine_Vector3 vector)
{
    return vector.x * vector.x + vector.y * vector.y + vector.z * vector.z;
}

float Vector3_get_sqrMagnitude(VuruzEngine_Vector3* self)
{
    return Vector3_SqrMagnitude(*self);
}

float Vector3_Distance(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return Mathf_Sqrt(dx * dx + dy * dy + dz * dz);
}

VuruzEngine_Vector3 Vector3_Normalize(VuruzEngine_Vector3 value)
{
    const float magnitude = Vector3_Magnitude(value);
    // Written so that NaN falls to zero as well.
    if (magnitude > kVector3NormalizeCutoff)
        return Vector3_op_Division(value, magnitude);
    return Make(0.0f, 0.0f, 0.0f);
}

VuruzEngine_Vector3 Vector3_get_normalized(VuruzEngine_Vector3* self)
{
    return Vector3_Normalize(*self);
}

void Vector3_Normalize(VuruzEngine_Vector3* self)
{
    *self = Vector3_Normalize(*self);
}

VuruzEngine_Vector3 Vector3_ClampLength(VuruzEngine_Vector3 vector, float maxLength)
{
    if (Vector3_SqrMagnitude(vector) > maxLength * maxLength)
        return Vector3_op_Multiply(Vector3_Normalize(vector), maxLength);
    return vector;
}

VuruzEngine_Vector3 Vector3_Lerp(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b, float t)
{
    t = Mathf_Clamp01(t);
    return Make(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

VuruzEngine_Vector3 Vector3_Min(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs)
{
    return Make(Mathf_Min(lhs.x, rhs.x), Mathf_Min(lhs.y, rhs.y), Mathf_Min(lhs.z, rhs.z));
}

VuruzEngine_Vector3 Vector3_Max(VuruzEngine_Vector3 lhs, VuruzEngine_Vector3 rhs)
{
    return Make(Mathf_Max(lhs.x, rhs.x), Mathf_Max(lhs.y, rhs.y), Mathf_Max(lhs.z, rhs.z));
}

VuruzEngine_Vector3 Vector3_DampTowards(VuruzEngine_Vector3 current, VuruzEngine_Vector3 target,
                                        VuruzEngine_Vector3& velocity, float smoothTime, float maxSpeed,
                                        float deltaTime)
{
    smoothTime = Mathf_Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    VuruzEngine_Vector3 change = Vector3_op_Subtraction(current, target);
    const VuruzEngine_Vector3 goal = target;
    change = Vector3_ClampLength(change, maxSpeed * smoothTime);
    target = Vector3_op_Subtraction(current, change);
    const VuruzEngine_Vector3 temp =
        Vector3_op_Multiply(Vector3_op_Addition(velocity, Vector3_op_Multiply(omega, change)), deltaTime);
    VuruzEngine_Vector3 newVelocity =
        Vector3_op_Multiply(Vector3_op_Subtraction(velocity, Vector3_op_Multiply(omega, temp)), e);
    VuruzEngine_Vector3 output = Vector3_op_Addition(target, Vector3_op_Multiply(Vector3_op_Addition(change, temp), e));
    // The step passed the goal: land on it instead of springing back.
    if (Vector3_Dot(Vector3_op_Subtraction(goal, current), Vector3_op_Subtraction(output, goal)) > 0.0f)
    {
        output = goal;
        newVelocity = Vector3_op_Division(Vector3_op_Subtraction(output, goal), deltaTime);
    }
    velocity = newVelocity;
    return output;
}

VuruzEngine_Vector3 Vector3_DampTowards(VuruzEngine_Vector3 current, VuruzEngine_Vector3 target,
                                        VuruzEngine_Vector3& velocity, float smoothTime)
{
    const float deltaTime = Binding::Time_get_deltaTime::Call();
    return Vector3_DampTowards(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                               deltaTime);
}

bool Vector3_Equals(VuruzEngine_Vector3* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Vector3))
        return false;
    return Vector3_Equals(self, *static_cast<VuruzEngine_Vector3*>(scripting_object_unbox(other)));
}

bool Vector3_Equals(VuruzEngine_Vector3* self, VuruzEngine_Vector3 other)
{
    return SingleEquals(self->x, other.x) && SingleEquals(self->y, other.y) && SingleEquals(self->z, other.z);
}

int32_t Vector3_GetHashCode(VuruzEngine_Vector3* self)
{
    return SingleHash(self->x) ^ HashShiftLeft(SingleHash(self->y), 2) ^ HashShiftRight(SingleHash(self->z), 2);
}

ScriptingString* Vector3_ToString(VuruzEngine_Vector3* self)
{
    const float components[] = {self->x, self->y, self->z};
    return FormatHelper_Format(scripting_string_new("({0:F1}, {1:F1}, {2:F1})"), BoxSingles(components, 3));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Vector3, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Vector3",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(z, "System.Single", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, zeroVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, oneVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, upVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, downVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, leftVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, rightVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, forwardVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector3_StaticFields, backVector, "VuruzEngine.Vector3", kFieldAttrPrivate);
    builder.ClassConstructor(&Vector3_cctor);
    // Boxed vectors (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Vector3_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Vector3_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
