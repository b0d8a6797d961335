#pragma once
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Matrix4x4f;
class MeshVertexFormat;
class ShaderKeywordSet;
struct DeviceBuiltinValues;

// How camera-facing quads turn for one view: about the world's up axis only.
struct BillboardBasis
{
    Vector3f tangent;
    Vector3f normal;
    // The facing angle about the up axis, in [0, 2 pi).
    float angle;
};
BillboardBasis CalculateBillboardBasis(const Matrix4x4f& worldToCamera);

// Sets or clears "BILLBOARD_FACE_CAMERA_POS" and writes "vuruz_BillboardTangent",
// "vuruz_BillboardNormal" and "vuruz_BillboardCameraParams" (position, angle) into the built-in
// values, marking them changed. Returns the angle.
float SetupBillboardCameraParams(ShaderKeywordSet& keywords, DeviceBuiltinValues& builtins, bool faceCameraPosition,
                                 const Matrix4x4f& worldToCamera, const Vector3f& cameraPosition);

// The names billboard shaders read, resolved at start-up (unset before it).
struct BillboardShaderProperties
{
    FastPropertyName tangent;
    FastPropertyName normal;
    FastPropertyName cameraParams;
    FastPropertyName info;
    FastPropertyName size;
    FastPropertyName imageTexCoords;
};
const BillboardShaderProperties& GetBillboardShaderProperties();
int GetBillboardFaceCameraKeyword();
// Position, first texture coordinate and a four-component second one.
const MeshVertexFormat* GetBillboardVertexFormat();
