#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// VuruzEngine.Matrix4x4: sixteen floats column by column, as the engine's native matrix; eRC is row R,
// column C, and the translation is column 3.
struct VuruzEngine_Matrix4x4
{
    float e00, e10, e20, e30;
    float e01, e11, e21, e31;
    float e02, e12, e22, e32;
    float e03, e13, e23, e33;
};
struct VuruzEngine_Matrix4x4_StaticFields
{
    VuruzEngine_Matrix4x4 zeroMatrix;
    VuruzEngine_Matrix4x4 identityMatrix;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Matrix4x4);

void Matrix4x4_ctor(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector4 column0, VuruzEngine_Vector4 column1,
                    VuruzEngine_Vector4 column2, VuruzEngine_Vector4 column3);
// A copy of the class constructor's identity.
VuruzEngine_Matrix4x4 Matrix4x4_get_identity();

// Column 0 to 3; any other index raises IndexOutOfRangeException.
VuruzEngine_Vector4 Matrix4x4_GetColumn(VuruzEngine_Matrix4x4* self, int32_t index);
// The full projective transform: divides by w (through its reciprocal), with no guard for w = 0.
VuruzEngine_Vector3 Matrix4x4_MultiplyPoint(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector3 point);
// The affine transform: row 3 is ignored.
VuruzEngine_Vector3 Matrix4x4_MultiplyPoint3x4(VuruzEngine_Matrix4x4* self, VuruzEngine_Vector3 point);
// Through the engine's internal call.
VuruzEngine_Matrix4x4 Matrix4x4_TRS(VuruzEngine_Vector3 position, VuruzEngine_Quaternion rotation,
                                    VuruzEngine_Vector3 scale);

// Equals(object): only a boxed Matrix4x4 can be equal. Equals(Matrix4x4) compares the columns exactly
// (Vector4 Equals) and agrees with GetHashCode.
bool Matrix4x4_Equals(VuruzEngine_Matrix4x4* self, ScriptingObject* other);
bool Matrix4x4_Equals(VuruzEngine_Matrix4x4* self, VuruzEngine_Matrix4x4 other);
int32_t Matrix4x4_GetHashCode(VuruzEngine_Matrix4x4* self);
// Row by row.
ScriptingString* Matrix4x4_ToString(VuruzEngine_Matrix4x4* self);
