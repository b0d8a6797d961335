#include "VuruzEngine/CoreModule/Vector4.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Vector4) == 16, "four floats, as the native vector");
static_assert(offsetof(VuruzEngine_Vector4, y) == 4 && offsetof(VuruzEngine_Vector4, z) == 8 &&
                  offsetof(VuruzEngine_Vector4, w) == 12,
              "x, y, z, w in order");

const char* const kFourComponentFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

namespace
{
VuruzEngine_Vector4 Make(float x, float y, float z, float w)
{
    VuruzEngine_Vector4 vector;
    Vector4_ctor(&vector, x, y, z, w);
    return vector;
}

void Vector4_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Vector4)->zeroVector = Make(0.0f, 0.0f, 0.0f, 0.0f);
}

[[noreturn]] void RaiseBadIndex()
{
    RaiseCorlibException("System", "IndexOutOfRangeException", "Invalid Vector4 index!");
}

// The virtual overrides take the boxed value's address; registered under unique names.
bool BoxedEquals(VuruzEngine_Vector4* self, ScriptingObject* other)
{
    return Vector4_Equals(self, other);
}
} // namespace

void Vector4_ctor(VuruzEngine_Vector4* self, float x, float y, float z, float w)
{
    self->x = x;
    self->y = y;
    self->z = z;
    self->w = w;
}

VuruzEngine_Vector4 Vector4_get_zero()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Vector4));
    return VO2ROD_STATICS(VuruzEngine_Vector4)->zeroVector;
}

float Vector4_get_Item(VuruzEngine_Vector4* self, int32_t index)
{
    switch (index)
    {
    case 0: return self->x;
    case 1: return self->y;
    case 2: return self->z;
    case 3: return self->w;
    default: RaiseBadIndex();
    }
}

void Vector4_set_Item(VuruzEngine_Vector4* self, int32_t index, float value)
{
    switch (index)
    {
    case 0: self->x = value; break;
    case 1: self->y = value; break;
    case 2: self->z = value; break;
    case 3: self->w = value; break;
    default: RaiseBadIndex();
    }
}

VuruzEngine_Vector4 Vector4_op_Addition(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b)
{
    return Make(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

VuruzEngine_Vector4 Vector4_op_Subtraction(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b)
{
    return Make(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

VuruzEngine_Vector4 Vector4_op_Multiply(VuruzEngine_Vector4 a, float d)
{
    return Make(a.x * d, a.y * d, a.z * d, a.w * d);
}

VuruzEngine_Vector4 Vector4_op_Division(VuruzEngine_Vector4 a, float d)
{
    return Make(a.x / d, a.y / d, a.z / d, a.w / d);
}

bool Vector4_op_Equality(VuruzEngine_Vector4 lhs, VuruzEngine_Vector4 rhs)
{
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    const float dz = lhs.z - rhs.z;
    const float dw = lhs.w - rhs.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < kVectorEqualityTolerance;
}

bool Vector4_op_Inequality(VuruzEngine_Vector4 lhs, VuruzEngine_Vector4 rhs)
{
    return !Vector4_op_Equality(lhs, rhs);
}

VuruzEngine_Vector3 Vector4_op_Implicit_ToVector3(VuruzEngine_Vector4 vector)
{
    VuruzEngine_Vector3 result;
    Vector3_ctor(&result, vector.x, vector.y, vector.z);
    return result;
}

float Vector4_Dot(VuruzEngine_Vector4 a, VuruzEngine_Vector4 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Vector4_SqrMagnitude(VuruzEngine_Vector4 vector)
{
    return Vector4_Dot(vector, vector);
}

float Vector4_get_sqrMagnitude(VuruzEngine_Vector4* self)
{
    return Vector4_Dot(*self, *self);
}

float Vector4_get_magnitude(VuruzEngine_Vector4* self)
{
    return Mathf_Sqrt(Vector4_Dot(*self, *self));
}

bool Vector4_Equals(VuruzEngine_Vector4* self, ScriptingObject* other)
{
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Vector4))
        return false;
    return Vector4_Equals(self, *static_cast<VuruzEngine_Vector4*>(scripting_object_unbox(other)));
}

bool Vector4_Equals(VuruzEngine_Vector4* self, VuruzEngine_Vector4 other)
{
    return SingleEquals(self->x, other.x) && SingleEquals(self->y, other.y) && SingleEquals(self->z, other.z) &&
           SingleEquals(self->w, other.w);
}

int32_t Vector4_GetHashCode(VuruzEngine_Vector4* self)
{
    return SingleHash(self->x) ^ HashShiftLeft(SingleHash(self->y), 2) ^ HashShiftRight(SingleHash(self->z), 2) ^
           HashShiftRight(SingleHash(self->w), 1);
}

ScriptingString* Vector4_ToString(VuruzEngine_Vector4* self)
{
    const float components[] = {self->x, self->y, self->z, self->w};
    return FormatHelper_Format(scripting_string_new(kFourComponentFormat), BoxSingles(components, 4));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Vector4, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Vector4",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(z, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(w, "System.Single", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Vector4_StaticFields, zeroVector, "VuruzEngine.Vector4", kFieldAttrPrivate);
    builder.ClassConstructor(&Vector4_cctor);
    // Boxed vectors (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Vector4_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Vector4_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
