/*
 * Derives planes, corners and screen bounds from projection matrices, for culling and for shader
 * constants. Matrices are read as column-major arrays acting on column vectors, and clip space is
 * taken as -w to w on all three axes. Plane extraction feeds both the robust-far variant and the
 * device's clip-plane built-ins. The polygon bounds go the other way, from points to clip space,
 * and clip before they divide by w.
 */
#include "Runtime/Camera/FrustumUtility.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Math/Vector4.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void ExtractFrustumPlanes(const Matrix4x4f& m, Plane planes[kPlaneFrustumCount])
{
    const Vector4f row0 = m.GetRow(0), row1 = m.GetRow(1), row2 = m.GetRow(2), row3 = m.GetRow(3);
    // A row times a point gives one clip coordinate, so x >= -w becomes (row3 + row0) * p >= 0 and
    // x <= w becomes (row3 - row0) * p >= 0. The normals therefore point into the frustum.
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
        // Dividing by the same length as the normal makes normal * p + distance a true distance in
        // world units.
        planes[i].distance = sums[i].w / length;
    }
}

void ExtractFrustumPlanesRobustFar(const Matrix4x4f& m, Plane planes[kPlaneFrustumCount])
{
    // Fills all six planes first; only the far one is then replaced.
    ExtractFrustumPlanes(m, planes);
    const Vector4f row2 = m.GetRow(2), row3 = m.GetRow(3);
    float reciprocal;
    planes[kPlaneFrustumFar].normal =
        NormalizeRobust(Vector3f(row3.x - row2.x, row3.y - row2.y, row3.z - row2.z), 1e-16f, reciprocal);
    // The distance needs the same scale that NormalizeRobust applied to the normal.
    planes[kPlaneFrustumFar].distance = (row3.w - row2.w) * reciprocal;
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
        // The fourth row gives w, which the corner is divided by to undo the perspective.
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
    // The compare is exact, so even a tiny tilt counts.
    return projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f;
}

void UpdateCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f worldToClip = device.GetDeviceProjectionMatrix();
    // The projection stands on the left, so a world point passes through the view first.
    MultiplyMatrices4x4(worldToClip, device.GetViewMatrix());
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(worldToClip, planes);
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    // Relies on the six built-in slots being consecutive, in the plane order of
    // ExtractFrustumPlanes.
    for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
        builtins.vectors[kShaderVecCameraWorldClipPlanes0 + i] =
            Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    builtins.dirty = true;
}

void GetSpotPyramidCorners(const Matrix4x4f& lightToWorld, float distance, float cotangent, Vector3f out[5])
{
    const Vector3f apex = lightToWorld.GetPosition();
    const Vector3f x = lightToWorld.GetAxisX(), y = lightToWorld.GetAxisY();
    const Vector3f farCenter = apex + lightToWorld.GetAxisZ() * distance;
    // The cotangent is that of half the spot angle and must not be 0: distance 10 with cotangent 2
    // gives a half side of 5.
    const float half = distance / cotangent;
    out[0] = apex;
    out[1] = farCenter + (-x - y) * half;
    out[2] = farCenter + (x - y) * half;
    out[3] = farCenter + (x + y) * half;
    out[4] = farCenter + (-x + y) * half;
}

namespace
{
constexpr int32_t kMaxClippedVertices = 64;

// Keeps the part of the polygon where distance(v) >= 0, edge by edge.
template <class Distance>
int32_t ClipAgainst(const Vector4f* in, int32_t count, Vector4f* out, Distance distance)
{
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector4f& a = in[i];
        const Vector4f& b = in[(i + 1) % count];
        const float da = distance(a), db = distance(b);
        // When the output is full, further vertices are dropped rather than written past the end.
        if (da >= 0.0f && written < kMaxClippedVertices)
            out[written++] = a;
        // The strict test leaves out edges that only touch the plane, so a vertex lying on it is
        // written once, as itself.
        if (da * db < 0.0f && written < kMaxClippedVertices)
        {
            // The crossing point as a fraction of the edge: da = 3 and db = -1 give t = 0.75.
            const float t = da / (da - db);
            out[written++] = Vector4f(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                      a.w + (b.w - a.w) * t);
        }
    }
    return written;
}
} // namespace

void ComputeClippedPolygonBounds(const Vector3f* points, const uint8_t* vertexCounts, int32_t polygonCount,
                                 const Matrix4x4f& toClip, MinMaxAABB& out)
{
    // Each kept vertex widens this box, so it has to start empty.
    out = EmptyMinMaxAABB();
    const float* m = toClip.m_Data;
    for (int32_t polygon = 0; polygon < std::min(polygonCount, kMaxClippedPolygons); ++polygon)
    {
        const int32_t count = std::min<int32_t>(vertexCounts[polygon], kMaxClippedVertices);
        Vector4f clip[kMaxClippedVertices];
        Vector4f inFront[kMaxClippedVertices];
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector3f& p = points[i];
            clip[i] = Vector4f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                               m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]);
        }
        // Advances by the full count, not the capped one, so the next polygon starts at its own
        // first point.
        points += vertexCounts[polygon];
        // Clipping comes before the divide because a point with negative w would come out
        // mirrored. The second pass writes back into clip, whose old contents are no longer
        // needed.
        const int32_t inFrontCount = ClipAgainst(clip, count, inFront, [](const Vector4f& v) { return v.w; });
        const int32_t kept = ClipAgainst(inFront, inFrontCount, clip, [](const Vector4f& v) { return v.z + v.w; });
        for (int32_t i = 0; i < kept; ++i)
        {
            const Vector3f ndc(clip[i].x / clip[i].w, clip[i].y / clip[i].w, clip[i].z / clip[i].w);
            for (int32_t axis = 0; axis < 3; ++axis)
            {
                out.minimum[axis] = std::min(out.minimum[axis], ndc[axis]);
                out.maximum[axis] = std::max(out.maximum[axis], ndc[axis]);
            }
        }
    }
    // A box wholly beyond one side is off screen. Without this test, x from 1.2 to 3 would be
    // clamped to the inverted span 1.2 to 1.
    for (int32_t axis = 0; axis < 3; ++axis)
        if (out.minimum[axis] > 1.0f || out.maximum[axis] < -1.0f)
        {
            out = EmptyMinMaxAABB();
            return;
        }
    // The side planes are handled only by this clamp: x from -2.5 to 0.5 becomes -1 to 0.5. The
    // box can thus be larger than the visible part of a slanted polygon.
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        out.minimum[axis] = std::max(out.minimum[axis], -1.0f);
        out.maximum[axis] = std::min(out.maximum[axis], 1.0f);
    }
}
