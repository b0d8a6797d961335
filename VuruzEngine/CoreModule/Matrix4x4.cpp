/*
 * Builds, applies, compares and prints 4x4 matrices for the scripting side, then registers the
 * type and its virtual methods with the managed runtime. The class constructor fills two shared
 * matrices, zero and identity, and get_identity makes sure it has run before copying one out.
 * GetColumn is the common reader: value equality and hashing both walk the four columns through
 * it, so they see the same elements in the same order. Points are transformed here in plain
 * arithmetic, while TRS is handed to the engine.
 */
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include <cstddef>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

// TRS passes a matrix to the engine by address, so padding or an added member would make the two
// sides disagree about where the elements lie.
static_assert(sizeof(VuruzEngine_Matrix4x4) == 64, "sixteen floats, as the native matrix");
// Four offsets pin the order: e10 directly after e00 shows that rows advance first, e01 at 16
// starts the second column, and e03 at 48 starts the translation.
static_assert(offsetof(VuruzEngine_Matrix4x4, e10) == 4 && offsetof(VuruzEngine_Matrix4x4, e01) == 16 &&
                  offsetof(VuruzEngine_Matrix4x4, e03) == 48 && offsetof(VuruzEngine_Matrix4x4, e33) == 60,
              "column by column");

namespace
{
// Lets a vector be built inside an argument list or a return statement, since Vector4_ctor fills
// an existing object instead of returning one.
VuruzEngine_Vector4 Column(float x, float y, float z, float w)
{
    VuruzEngine_Vector4 column;
    Vector4_ctor(&column, x, y, z, w);
    return column;
}

// Puts the value at e00, e11, e22 and e33 and zero elsewhere, so 0 gives the zero matrix and 1 the
// identity.
VuruzEngine_Matrix4x4 MakeDiagonal(float value)
{
    VuruzEngine_Matrix4x4 matrix;
    Matrix4x4_ctor(&matrix, Column(value, 0.0f, 0.0f, 0.0f), Column(0.0f, value, 0.0f, 0.0f),
                   Column(0.0f, 0.0f, value, 0.0f), Column(0.0f, 0.0f, 0.0f, value));
    return matrix;
}

// Builds both matrices from scratch with MakeDiagonal and does not go through get_identity, which
// itself depends on this constructor having run.
void Matrix4x4_cctor()
{
    VuruzEngine_Matrix4x4_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_Matrix4x4);
    statics->zeroMatrix = MakeDiagonal(0.0f);
    statics->identityMatrix = MakeDiagonal(1.0f);
}

// The virtual overrides take the boxed value's address; registered under unique names.
bool BoxedEquals(VuruzEngine_Matrix4x4* self, ScriptingObject* other)
{
    // The static type of other selects the object overload, which handles null and foreign classes
    // before it unboxes.
    return Matrix4x4_Equals(self, other);
}
} // namespace

// Each argument fills one column, its x to w going down rows 0 to 3: column1.z lands in e21, and
// column3.x in e03, the x translation.
void Matrix4x4_ctor(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector4 column0, VuruzEngine_Vector4 column1,
                    VuruzEngine_Vector4 column2, VuruzEngine_Vector4 column3)
{
    self->e00 = column0.x;
    self->e10 = column0.y;
    self->e20 = column0.z;
    self->e30 = column0.w;
    self->e01 = column1.x;
    self->e11 = column1.y;
    self->e21 = column1.z;
    self->e31 = column1.w;
    self->e02 = column2.x;
    self->e12 = column2.y;
    self->e22 = column2.z;
    self->e32 = column2.w;
    self->e03 = column3.x;
    self->e13 = column3.y;
    self->e23 = column3.z;
    self->e33 = column3.w;
}

// The class constructor has to run before the static is read; without it the first caller could
// get a matrix that is not filled in yet.
VuruzEngine_Matrix4x4 Matrix4x4_get_identity()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Matrix4x4));
    return VO2ROD_STATICS(VuruzEngine_Matrix4x4)->identityMatrix;
}

// The default case has no return value, so it relies on the raise leaving the function.
VuruzEngine_Vector4 Matrix4x4_GetColumn(VuruzEngine_Matrix4x4* self, int32_t index)
{
    switch (index)
    {
    case 0: return Column(self->e00, self->e10, self->e20, self->e30);
    case 1: return Column(self->e01, self->e11, self->e21, self->e31);
    case 2: return Column(self->e02, self->e12, self->e22, self->e32);
    case 3: return Column(self->e03, self->e13, self->e23, self->e33);
    default: RaiseCorlibException("System", "IndexOutOfRangeException", "Invalid column index!");
    }
}

// Takes the point as (x, y, z, 1). With row 3 equal to (0, 0, 0, 1), w is 1 and the result equals
// that of MultiplyPoint3x4.
VuruzEngine_Vector3 Matrix4x4_MultiplyPoint(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector3 point)
{
    VuruzEngine_Vector3 result;
    result.x = self->e00 * point.x + self->e01 * point.y + self->e02 * point.z + self->e03;
    result.y = self->e10 * point.x + self->e11 * point.y + self->e12 * point.z + self->e13;
    result.z = self->e20 * point.x + self->e21 * point.y + self->e22 * point.z + self->e23;
    // If row 3 is (0, 0, 0, 2), w is 2 and the reciprocal 0.5, so an x of 6 becomes 3.
    const float w = self->e30 * point.x + self->e31 * point.y + self->e32 * point.z + self->e33;
    // One reciprocal multiplied in, not three divisions: results differ in the last bit otherwise.
    const float reciprocal = 1.0f / w;
    result.x *= reciprocal;
    result.y *= reciprocal;
    result.z *= reciprocal;
    return result;
}

// Spares the w row and the division. A matrix with identity axes and translation (10, 0, 0) takes
// (1, 2, 3) to (11, 2, 3).
VuruzEngine_Vector3 Matrix4x4_MultiplyPoint3x4(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector3 point)
{
    VuruzEngine_Vector3 result;
    result.x = self->e00 * point.x + self->e01 * point.y + self->e02 * point.z + self->e03;
    result.y = self->e10 * point.x + self->e11 * point.y + self->e12 * point.z + self->e13;
    result.z = self->e20 * point.x + self->e21 * point.y + self->e22 * point.z + self->e23;
    return result;
}

VuruzEngine_Matrix4x4 Matrix4x4_TRS(VuruzEngine_Vector3 position, VuruzEngine_Quaternion rotation,
                                    VuruzEngine_Vector3 scale)
{
    // The arguments are this function's own copies, so their addresses can be passed on; the
    // engine writes the matrix through the last pointer.
    VuruzEngine_Matrix4x4 result = {};
    Binding::Matrix4x4_TRS_Injected::Call(&position, &rotation, &scale, &result);
    return result;
}

bool Matrix4x4_Equals(VuruzEngine_Matrix4x4* self, ScriptingObject* other)
{
    // The class test must precede the unboxing, because the unboxed address is read as sixteen
    // floats whatever the object really holds.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Matrix4x4))
        return false;
    return Matrix4x4_Equals(self, *static_cast<VuruzEngine_Matrix4x4*>(scripting_object_unbox(other)));
}

// Stops at the first column that differs, so GetColumn is called with indices 0 to 3 only and
// cannot raise here.
bool Matrix4x4_Equals(VuruzEngine_Matrix4x4* self, VuruzEngine_Matrix4x4 other)
{
    for (int32_t index = 0; index < 4; ++index)
    {
        VuruzEngine_Vector4 column = Matrix4x4_GetColumn(self, index);
        if (!Vector4_Equals(&column, Matrix4x4_GetColumn(&other, index)))
            return false;
    }
    return true;
}

// The later column hashes are shifted by different amounts or directions before the XOR, so the
// position of a column counts and two equal columns don't simply cancel out.
int32_t Matrix4x4_GetHashCode(VuruzEngine_Matrix4x4* self)
{
    int32_t hashes[4];
    for (int32_t index = 0; index < 4; ++index)
    {
        VuruzEngine_Vector4 column = Matrix4x4_GetColumn(self, index);
        hashes[index] = Vector4_GetHashCode(&column);
    }
    return hashes[0] ^ HashShiftLeft(hashes[1], 2) ^ HashShiftRight(hashes[2], 2) ^ HashShiftRight(hashes[3], 1);
}

ScriptingString* Matrix4x4_ToString(VuruzEngine_Matrix4x4* self)
{
    // Listed row by row, across the storage order, because the placeholders index this array: {1}
    // is e01, not e10. The array, the sixteen placeholders and the count given to BoxSingles must
    // change together.
    const float elements[] = {self->e00, self->e01, self->e02, self->e03, self->e10, self->e11, self->e12, self->e13,
                              self->e20, self->e21, self->e22, self->e23, self->e30, self->e31, self->e32, self->e33};
    return FormatHelper_Format(scripting_string_new("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n"
                                                   "{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                                   "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n"
                                                   "{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n"),
                              BoxSingles(elements, 16));
}

// The fields are registered in the struct's own order, column by column; with the sequential
// layout flag, both descriptions have to stay in step.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Matrix4x4, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Matrix4x4",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(e00, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e10, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e20, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e30, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e01, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e11, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e21, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e31, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e02, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e12, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e22, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e32, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e03, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e13, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e23, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(e33, "System.Single", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Matrix4x4_StaticFields, zeroMatrix, "VuruzEngine.Matrix4x4", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Matrix4x4_StaticFields, identityMatrix, "VuruzEngine.Matrix4x4",
                        kFieldAttrPrivate);
    // Ties the two statics to their initializer, which the class init call in get_identity depends
    // on.
    builder.ClassConstructor(&Matrix4x4_cctor);
    // Boxed matrices (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    // GetHashCode and ToString have one C++ form each and are registered directly, unlike the
    // overloaded Equals.
    VO2ROD_METHOD("GetHashCode", Matrix4x4_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Matrix4x4_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
