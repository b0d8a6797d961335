#include "Runtime/Camera/FrustumUtility.h"
#include <cmath>
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void ExtractFrustumPlanes(const Matrix4x4f& m, Plane planes[kPlaneFrustumCount])
{
    const Vector4f row0 = m.GetRow(0), row1 = m.GetRow(1), row2 = m.GetRow(2), row3 = m.GetRow(3);
    const Vector4f sums[kPlaneFrustumCount] = {
        Vector4f(row3.x + row0.x, row3.y + row0.y, row3.z + row0.z, row3.w + row0.w),
        Vector4f(row3.x - row0.x, row3.y - row0.y, row3.z - row0.z, row3.w - row0.w),
        Vector4f(row3.x + row1.x, row3.y + row1.y, row3.z + row1.z, row3.w + row1.w),
        Vector4f(row3.x - row1.x, row3.y - row1.y, row3.z - row1.z, row3.w - row1.w),
        Vector4f(row3.x + row2.x, row3.y + row2.y, row3.z + row2.z, row3.w + row2.w),
        Vector4f(row3.x - row2.x, row3.y - row2.y, row3.z - row2.z, row3.w - row2.w),
    };
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        const Vector3f normal(sums[i].x, sums[i].y, sums[i].z);
        const float length = Magnitude(normal);
        planes[i].normal = normal / length;
        planes[i].distance = sums[i].w / length;
    }
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    static const float kCube[8][3] = {
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
    };
    const float* m = clipToWorld.m_Data;
    for (int i = 0; i < 8; ++i)
    {
        const float x = kCube[i][0], y = kCube[i][1], z = kCube[i][2];
        const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        if (std::fabs(w) <= 1e-7f)
        {
            corners[i] = Vector3f(0.0f, 0.0f, 0.0f);
            continue;
        }
        corners[i] = Vector3f(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                              m[2] * x + m[6] * y + m[10] * z + m[14]) /
                     w;
    }
}

bool IsObliqueProjection(const Matrix4x4f& projection)
{
    return projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f;
}

void UpdateCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f worldToClip = device.GetDeviceProjectionMatrix();
    MultiplyMatrices4x4(worldToClip, device.GetViewMatrix());
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(worldToClip, planes);
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
        builtins.vectors[kShaderVecCameraWorldClipPlanes0 + i] =
            Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    builtins.dirty = true;
}
