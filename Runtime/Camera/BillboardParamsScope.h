#pragma once
#include "Runtime/Math/Vector4.h"

class Matrix4x4f;
class ShaderKeywordSet;
struct DeviceBuiltinValues;
struct Vector3f;

// Keeps the camera's billboard values across passes that render from other views (shadow maps):
// saves them on construction and, once set, puts them back on Restore or at the end of the scope.
class BillboardParamsScope
{
public:
    BillboardParamsScope(ShaderKeywordSet& keywords, DeviceBuiltinValues& builtins);
    ~BillboardParamsScope();
    BillboardParamsScope(const BillboardParamsScope&) = delete;
    BillboardParamsScope& operator=(const BillboardParamsScope&) = delete;

    // SetupBillboardCameraParams for another view.
    void SetupBillboardCameraParams(bool faceCameraPosition, const Matrix4x4f& worldToCamera,
                                    const Vector3f& cameraPosition);
    // Does nothing when the scope was never set.
    void Restore();

private:
    ShaderKeywordSet& m_Keywords;
    DeviceBuiltinValues& m_Builtins;
    Vector4f m_Tangent;
    Vector4f m_Normal;
    Vector4f m_CameraParams;
    bool m_FaceCameraPosition;
    bool m_Changed;
};
