/*
 * Converts points between world space and viewport pixels using column-major matrices, element
 * m[row + 4 * column]. Both directions measure depth along the camera's forward axis instead of
 * using the projection's z, so a depth from ProjectWorldToScreen can be passed to
 * UnprojectScreenToWorld.
 */
#include "Runtime/Camera/CameraProjection.h"
#include <cmath>

namespace
{
constexpr float kMinW = 0.0000001f;

Vector3f Forward(const Matrix4x4f& cameraToWorld)
{
    // Cameras look down their negative z axis.
    return -cameraToWorld.GetAxisZ();
}
} // namespace

bool ProjectWorldToScreen(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& viewProjection,
                          const Rectf& viewport, Vector3f& out)
{
    const float* m = viewProjection.m_Data;
    // A point behind a perspective camera has a negative w and still succeeds; only the negative
    // depth in out.z tells it apart.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) <= kMinW)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    // Maps -1..1 onto the viewport: x / w = 0.5 with x 0 and width 800 gives 600.
    out.x = viewport.x + (x / w + 1.0f) * viewport.width * 0.5f;
    out.y = viewport.y + (y / w + 1.0f) * viewport.height * 0.5f;
    out.z = Dot(Forward(cameraToWorld), p - cameraToWorld.GetPosition());
    return true;
}

bool UnprojectScreenToWorld(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                            const RectInt& viewport, Vector3f& out)
{
    out = Vector3f(0.0f, 0.0f, 0.0f);
    const float nx = (p.x - viewport.x) * 2.0f / viewport.width - 1.0f;
    const float ny = (p.y - viewport.y) * 2.0f / viewport.height - 1.0f;
    // Picks some point on the pixel's ray; the wanted distance is applied further down.
    const float nz = 0.95f;
    const float* m = clipToWorld.m_Data;
    const float w = m[3] * nx + m[7] * ny + m[11] * nz + m[15];
    if (std::fabs(w) <= kMinW)
        return false;
    const Vector3f onRay(m[0] * nx + m[4] * ny + m[8] * nz + m[12], m[1] * nx + m[5] * ny + m[9] * nz + m[13],
                         m[2] * nx + m[6] * ny + m[10] * nz + m[14]);
    const Vector3f point = onRay / w;
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = Forward(cameraToWorld);
    const bool orthographic = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    if (orthographic)
    {
        // Parallel rays: slide the point along the view axis to the wanted depth.
        out = point - forward * (Dot(forward, point - position) - p.z);
        return true;
    }
    const Vector3f direction = point - position;
    const float along = Dot(forward, direction);
    if (std::fabs(along) < 1e-6f)
        return false;
    // Dividing by the forward component, not the length, makes p.z a depth: along 50 and p.z 10
    // take a fifth of direction.
    out = position + direction * (p.z / along);
    return true;
}
