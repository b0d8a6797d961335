/*
 * Fits shadow cascades to the camera's view: a slice is cut from the frustum's eight corners, then
 * either clipped to a box and extended against the light as a set of points, or wrapped in a
 * sphere. Corners 0 to 3 form one end of a slice and 4 to 7 the other, with i and i + 4 joined by
 * an edge. The face table and the sphere's choice of corners both rest on that order. No state is
 * kept between calls.
 */
#include "Runtime/Camera/Shadows/ShadowGeometry.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A point p is on the kept side when Dot(normal, p) + distance is zero or more.
struct ClipPlane
{
    Vector3f normal;
    float distance;
};

typedef std::vector<Vector3f> Polygon;

// Keeps the part on the positive side; the points where edges cross the plane go to cuts too.
void ClipPolygonAgainstPlane(const Polygon& in, const ClipPlane& plane, Polygon& out, Polygon& cuts)
{
    // The input is read after this clear, so in and out must be different polygons. The cuts are
    // not cleared, because one plane gathers its cut points from several polygons.
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3f& a = in[i];
        const Vector3f& b = in[(i + 1) % n];
        const float da = Dot(plane.normal, a) + plane.distance;
        const float db = Dot(plane.normal, b) + plane.distance;
        if (da >= 0.0f)
            out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f))
        {
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1, t is
            // 0.75: the cut lies three quarters of the way from a to b.
            const float t = da / (da - db);
            const Vector3f cut = a + (b - a) * t;
            out.push_back(cut);
            cuts.push_back(cut);
        }
    }
}

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// 4x4 determinant of rows (r[k][0..3]).
double Det4(const double r[4][4])
{
    // Expands along row 0: each entry is multiplied by the 3x3 minor that leaves out its row and
    // column, with signs + - + -.
    double result = 0.0;
    for (int c = 0; c < 4; ++c)
    {
        double minor[9];
        int m = 0;
        for (int row = 1; row < 4; ++row)
        {
            for (int col = 0; col < 4; ++col)
            {
                if (col != c)
                    minor[m++] = r[row][col];
            }
        }
        const double sub = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
        result += ((c & 1) ? -1.0 : 1.0) * r[0][c] * sub;
    }
    return result;
}
} // namespace

void GetFrustumSliceCorners(const Vector3f corners[8], float a, float b, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        // Corner i is read again after out[i] is written, so out must not be the same array as
        // corners.
        const Vector3f d = corners[i + 4] - corners[i];
        out[i] = corners[i] + d * a;
        out[i + 4] = corners[i] + d * b;
    }
}

void ClipFrustumAgainstBox(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                           dynamic_array<Vector3f>& outPoints)
{
    outPoints.clear();
    const ClipPlane planes[6] = {
        {Vector3f(0, 1, 0), -box.minimum.y}, {Vector3f(0, -1, 0), box.maximum.y},
        {Vector3f(1, 0, 0), -box.minimum.x}, {Vector3f(-1, 0, 0), box.maximum.x},
        {Vector3f(0, 0, 1), -box.minimum.z}, {Vector3f(0, 0, -1), box.maximum.z},
    };
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<Polygon> polygons;
    for (const auto& face : kFaces)
        polygons.push_back(Polygon{corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});
    for (int p = 0; p < 6; ++p)
    {
        std::vector<Polygon> kept;
        // When the box lies wholly inside the slice, the six planes clip away all the original
        // faces, and the cut faces are what leaves any points. The last plane needs no cut face,
        // since its cut points are already in the clipped polygons.
        Polygon cuts;
        Polygon clipped;
        for (const Polygon& polygon : polygons)
        {
            ClipPolygonAgainstPlane(polygon, planes[p], clipped, cuts);
            if (!clipped.empty())
                kept.push_back(clipped);
        }
        // The cut face closes the clipped volume.
        if (p < 5 && !cuts.empty())
            kept.push_back(cuts);
        polygons.swap(kept);
    }
    if (polygons.empty())
        return;
    size_t vertexCount = 0;
    for (const Polygon& polygon : polygons)
        vertexCount += polygon.size();
    outPoints.reserve(vertexCount * 2);
    for (const Polygon& polygon : polygons)
    {
        for (const Vector3f& v : polygon)
        {
            outPoints.push_back(v);
            // Slab test for where the ray leaves the box. For a light pointing straight down, a
            // box from y = 0 to 10 and a vertex at y = 4, the y slab gives -4 and 6, so t1 = 6 and
            // the added point is at y = 10.
            float t0 = 0.0f;
            float t1 = 1e30f;
            bool hit = true;
            for (int axis = 0; axis < 3 && hit; ++axis)
            {
                // The ray runs against the light: v - t L.
                const float direction = -lightDirection[axis];
                // A ray parallel to this slab would divide by almost zero. It never crosses the
                // slab's planes, so the vertex is either between them or the ray misses the box.
                if (std::fabs(direction) <= 1e-10f)
                {
                    hit = v[axis] >= box.minimum[axis] && v[axis] <= box.maximum[axis];
                    continue;
                }
                float ta = (box.minimum[axis] - v[axis]) / direction;
                float tb = (box.maximum[axis] - v[axis]) / direction;
                if (ta > tb)
                    std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (hit && t1 >= t0)
                outPoints.push_back(v - lightDirection * t1);
        }
    }
}

bool ComputeCircumsphere(const Vector3f points[4], Vector3f& center, float& radius)
{
    double a[4][4], dx[4][4], dy[4][4], dz[4][4], c[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& p = points[i];
        // The squared lengths and determinants are kept in double, because they subtract large
        // products that nearly cancel.
        const double q = static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y + static_cast<double>(p.z) * p.z;
        const double row[5] = {q, p.x, p.y, p.z, 1.0};
        const double ra[4] = {row[1], row[2], row[3], 1.0};
        const double rx[4] = {q, row[2], row[3], 1.0};
        const double ry[4] = {q, row[1], row[3], 1.0};
        const double rz[4] = {q, row[1], row[2], 1.0};
        const double rc[4] = {q, row[1], row[2], row[3]};
        for (int k = 0; k < 4; ++k)
        {
            a[i][k] = ra[k];
            dx[i][k] = rx[k];
            dy[i][k] = ry[k];
            dz[i][k] = rz[k];
            c[i][k] = rc[k];
        }
    }
    const double detA = Det4(a);
    // The determinant is proportional to the volume of the tetrahedron, so it vanishes for
    // coplanar points, and the divisions below need it to be non-zero.
    if (std::fabs(detA) < 1e-12)
    {
        center = Vector3f(0, 0, 0);
        radius = 0.0f;
        return false;
    }
    const double x = Det4(dx) / (2.0 * detA);
    const double y = -Det4(dy) / (2.0 * detA);
    const double z = Det4(dz) / (2.0 * detA);
    const double r2 = x * x + y * y + z * z - Det4(c) / detA;
    center = Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    radius = static_cast<float>(std::sqrt(std::max(r2, 0.0)));
    return true;
}

void ComputeSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    const Vector3f& c0 = corners[0];
    const Vector3f& c3 = corners[3];
    const Vector3f& c5 = corners[5];
    const Vector3f& c7 = corners[7];
    // Tries the sphere whose diameter is the diagonal from corner 5 to 7, then the one from 0 to
    // 3, and solves for four points only when neither holds the other pair. A square slice with
    // half-widths 1 and 2 and depth 5 fails the first test, as 1 + 1 + 25 = 27 exceeds 8.
    Vector3f mid = (c5 + c7) * 0.5f;
    float r2 = SqrMagnitude(c5 - mid);
    if (SqrMagnitude(c0 - mid) <= r2 && SqrMagnitude(c3 - mid) <= r2)
    {
        center = mid;
        radius = std::sqrt(r2);
        return;
    }
    mid = (c0 + c3) * 0.5f;
    r2 = SqrMagnitude(c0 - mid);
    if (SqrMagnitude(c5 - mid) <= r2 && SqrMagnitude(c7 - mid) <= r2)
    {
        center = mid;
        radius = std::sqrt(r2);
        return;
    }
    const Vector3f points[4] = {c0, c3, c5, c7};
    ComputeCircumsphere(points, center, radius);
}
