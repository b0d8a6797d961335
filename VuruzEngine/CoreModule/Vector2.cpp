#include "VuruzEngine/CoreModule/Vector2.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Vector2) == 8, "two floats, as the native vector");
static_assert(offsetof(VuruzEngine_Vector2, y) == 4, "x, y in order");

namespace
{
VuruzEngine_Vector2 Make(float x, float y)
{
    VuruzEngine_Vector2 vector;
    Vector2_ctor(&vector, x, y);
    return vector;
}

void Vector2_cctor()
{
    VuruzEngine_Vector2_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Vector2);
    statics->zeroVector = Make(0.0f, 0.0f);
    statics->oneVector = Make(1.0f, 1.0f);
    statics->upVector = Make(0.0f, 1.0f);
    statics->rightVector = Make(1.0f, 0.0f);
}

const VuruzEngine_Vector2_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Vector2));
    return VO2ROD_STATICS(VuruzEngine_Vector2);
}

[[noreturn]] void RaiseBadIndex()
{
    RaiseCorlibException("System", "IndexOutOfRangeException", "Invalid Vector2 index!");
}

// The virtual overrides take the boxed value's address; registered under unique names.
bool BoxedEquals(VuruzEngine_Vector2* self, ScriptingObject* other)
{
    return Vector2_Equals(self, other);
}
} // namespace

void Vector2_ctor(VuruzEngine_Vector2* self, float x, float y)
{
    self->x = x;
    self->y = y;
}

VuruzEngine_Vector2 Vector2_get_zero() { return Statics()->zeroVector; }
VuruzEngine_Vector2 Vector2_get_one() { return Statics()->oneVector; }
VuruzEngine_Vector2 Vector2_get_up() { return Statics()->upVector; }
VuruzEngine_Vector2 Vector2_get_right() { return Statics()->rightVector; }

float Vector2_get_Item(VuruzEngine_Vector2* self, int32_t index)
{
    switch (index)
    {
    case 0: return self->x;
    case 1: return self->y;
    default: RaiseBadIndex();
    }
}

void Vector2_set_Item(VuruzEngine_Vector2* self, int32_t index, float value)
{
    switch (index)
    {
    case 0: self->x = value; break;
    case 1: self->y = value; break;
    default: RaiseBadIndex();
    }
}

VuruzEngine_Vector2 Vector2_op_Addition(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return Make(a.x + b.x, a.y + b.y);
}

VuruzEngine_Vector2 Vector2_op_Subtraction(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return Make(a.x - b.x, a.y - b.y);
}

VuruzEngine_Vector2 Vector2_op_UnaryNegation(VuruzEngine_Vector2 a)
{
    return Make(-a.x, -a.y);
}

VuruzEngine_Vector2 Vector2_op_Multiply(VuruzEngine_Vector2 a, float d)
{
    return Make(a.x * d, a.y * d);
}

VuruzEngine_Vector2 Vector2_op_Multiply(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return Make(a.x * b.x, a.y * b.y);
}

VuruzEngine_Vector2 Vector2_Scale(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return Vector2_op_Multiply(a, b);
}

VuruzEngine_Vector2 Vector2_op_Division(VuruzEngine_Vector2 a, float d)
{
    return Make(a.x / d, a.y / d);
}

VuruzEngine_Vector2 Vector2_op_Division(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return Make(a.x / b.x, a.y / b.y);
}

bool Vector2_op_Equality(VuruzEngine_Vector2 lhs, VuruzEngine_Vector2 rhs)
{
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    return dx * dx + dy * dy < kVectorEqualityTolerance;
}

bool Vector2_op_Inequality(VuruzEngine_Vector2 lhs, VuruzEngine_Vector2 rhs)
{
    return !Vector2_op_Equality(lhs, rhs);
}

VuruzEngine_Vector3 Vector2_op_Implicit_ToVector3(VuruzEngine_Vector2 vector)
{
    VuruzEngine_Vector3 result;
    Vector3_ctor(&result, vector.x, vector.y, 0.0f);
    return result;
}

VuruzEngine_Vector2 Vector2_op_Implicit_FromVector3(VuruzEngine_Vector3 vector)
{
    return Make(vector.x, vector.y);
}

float Vector2_Dot(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

float Vector2_get_magnitude(VuruzEngine_Vector2* self)
{
    return Mathf_Sqrt(self->x * self->x + self->y * self->y);
}

float Vector2_get_sqrMagnitude(VuruzEngine_Vector2* self)
{
    return self->x * self->x + self->y * self->y;
}

float Vector2_Distance(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    VuruzEngine_Vector2 difference = Vector2_op_Subtraction(a, b);
    return Vector2_get_magnitude(&difference);
}

float Vector2_Angle(VuruzEngine_Vector2 from, VuruzEngine_Vector2 to)
{
    const float denominator = Mathf_Sqrt(Vector2_get_sqrMagnitude(&from) * Vector2_get_sqrMagnitude(&to));
    if (denominator < 1e-15f)
        return 0.0f;
    const float cosine = Mathf_Clamp(Vector2_Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf_Acos(cosine) * 57.29578f;
}

bool Vector2_Equals(VuruzEngine_Vector2* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Vector2))
        return false;
    return Vector2_Equals(self, *static_cast<VuruzEngine_Vector2*>(scripting_object_unbox(other)));
}

bool Vector2_Equals(VuruzEngine_Vector2* self, VuruzEngine_Vector2 other)
{
    return SingleEquals(self->x, other.x) && SingleEquals(self->y, other.y);
}

int32_t Vector2_GetHashCode(VuruzEngine_Vector2* self)
{
    return SingleHash(self->x) ^ HashShiftLeft(SingleHash(self->y), 2);
}

ScriptingString* Vector2_ToString(VuruzEngine_Vector2* self)
{
    const float components[] = {self->x, self->y};
    return FormatHelper_Format(scripting_string_new("({0:F1}, {1:F1})"), BoxSingles(components, 2));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Vector2, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Vector2",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector2_StaticFields, zeroVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector2_StaticFields, oneVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector2_StaticFields, upVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector2_StaticFields, rightVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    builder.ClassConstructor(&Vector2_cctor);
    // Boxed vectors (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Vector2_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Vector2_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
