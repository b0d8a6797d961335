/*
 * Tests boxes, spheres and points against each other and against sets of planes, and supplies the
 * axes of the cube faces. In the plane tests the positive side of a plane is inside, and a volume
 * is rejected once it lies wholly behind one plane, so a box near a frustum corner can pass
 * although it is outside. TransposePlanes packs planes four to a PlaneGroup; the group tests then
 * read whole groups and rely on the padding it wrote. The functions share no mutable state.
 */
#include "Runtime/Camera/CullingGeometry.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Transform/TransformType.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Four planes at once. Lane for lane the same operations in the same order as the scalar form, so
// both give identical answers (no contraction: -ffp-contract=off).
inline bool BoxInsidePlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t groupCount)
{
#if defined(__SSE2__)
    // Clearing the sign bit of each lane gives the absolute value that the scalar form gets from
    // fabs.
    const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 cx = _mm_set1_ps(box.center.x), cy = _mm_set1_ps(box.center.y), cz = _mm_set1_ps(box.center.z);
    const __m128 ex = _mm_set1_ps(box.extent.x), ey = _mm_set1_ps(box.extent.y), ez = _mm_set1_ps(box.extent.z);
    for (int32_t g = 0; g < groupCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        const __m128 x = _mm_loadu_ps(group.x), y = _mm_loadu_ps(group.y), z = _mm_loadu_ps(group.z);
        const __m128 distance = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, cx), _mm_mul_ps(y, cy)), _mm_mul_ps(z, cz)), _mm_loadu_ps(group.d));
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_and_ps(x, signMask), ex),
                                                   _mm_mul_ps(_mm_and_ps(y, signMask), ey)),
                                        _mm_mul_ps(_mm_and_ps(z, signMask), ez));
        // A lane is set when even the corner furthest along the normal lies behind the plane. The
        // strict comparison keeps a touching box, and a NaN sum compares false, so it rejects
        // nothing.
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(distance, reach), _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
#else
    for (int32_t g = 0; g < groupCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        for (int k = 0; k < 4; ++k)
        {
            const float distance = group.x[k] * box.center.x + group.y[k] * box.center.y + group.z[k] * box.center.z +
                                   group.d[k];
            const float reach = std::fabs(group.x[k]) * box.extent.x + std::fabs(group.y[k]) * box.extent.y +
                                std::fabs(group.z[k]) * box.extent.z;
            if (distance + reach < 0.0f)
                return false;
        }
    }
    return true;
#endif
}

bool IsOutsidePlane(const AABB& box, const Plane& plane)
{
    // reach is the box's half-size measured along the normal. With normal (1,0,0), distance 0,
    // centre x -3 and extent 2, the sum is -3 + 2 = -1 and the box is outside; with extent 3 the
    // sum is 0 and it stays.
    const Vector3f& n = plane.normal;
    const float reach = std::fabs(n.x) * box.extent.x + std::fabs(n.y) * box.extent.y + std::fabs(n.z) * box.extent.z;
    return Dot(n, box.center) + plane.distance + reach < 0.0f;
}

// Squared distance from the point to the box; the fourth lane of the engine's vector form is
// masked off, so only x, y and z add up.
float SqrDistanceToBox(const Vector3f& center, const Vector3f& extent, const Vector3f& point)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // The gap beyond the face on this axis, zero between the two faces. For a box at the
        // origin with extent 1 and the point (3, 0.5, 2) the gaps are 2, 0 and 1, so the sum is 5.
        const float d = std::max(std::fabs(point[i] - center[i]) - extent[i], 0.0f);
        sum += d * d;
    }
    return sum;
}

// A zero axis stays zero.
Vector3f NormalizeOrKeep(const Vector3f& v, float& length)
{
    length = Magnitude(v);
    // Dividing a zero axis by its length would spread NaN through every later dot product.
    return length > 0.0f ? v / length : v;
}

// The box under a non-uniform scale, as an oriented box whose faces need not be orthogonal.
bool IntersectScaledBoxSphere(const AABB& localBox, const Matrix4x4f& world, const Vector3f& center, float radius)
{
    const Vector3f o = center - world.MultiplyPoint3(localBox.center);
    // The box's own centre lies within the sphere, which settles the test before any axis work.
    if (SqrMagnitude(o) < radius * radius)
        return true;
    const Vector3f columns[3] = {world.GetAxisX(), world.GetAxisY(), world.GetAxisZ()};
    float lengths[3];
    Vector3f axes[3];
    for (int j = 0; j < 3; ++j)
        axes[j] = NormalizeOrKeep(columns[j], lengths[j]);
    // The largest cosine between two axes. Up to 1e-4 the axes count as orthogonal and the
    // distance per axis can simply be summed in squares.
    const float skew = std::max(std::fabs(Dot(axes[0], axes[1])),
                                std::max(std::fabs(Dot(axes[1], axes[2])), std::fabs(Dot(axes[2], axes[0]))));
    if (skew <= 1e-4f)
    {
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j)
        {
            // The local extent grows by the axis length. With extent 1, length 3 and the sphere 5
            // away along that axis, the gap is 2: radius 2 misses, radius 2.5 hits.
            const float d = std::max(std::fabs(Dot(o, axes[j])) - localBox.extent[j] * lengths[j], 0.0f);
            sum += d * d;
        }
        return sum < radius * radius;
    }
    // Face normals: the columns of the inverse transpose of the normalised axes, that is the cross
    // products of the other two axes over the determinant. A degenerate basis has no faces.
    const float det = Dot(axes[0], Cross(axes[1], axes[2]));
    const Vector3f crossed[3] = {Cross(axes[1], axes[2]), Cross(axes[2], axes[0]), Cross(axes[0], axes[1])};
    // On skewed axes the squares no longer add up, so the largest gap to a pair of faces is used.
    // It never exceeds the true distance, so a sphere near an edge or corner may pass without
    // touching.
    float largest = 0.0f;
    for (int j = 0; j < 3; ++j)
    {
        // A normal left at zero gives a gap of 0, so that pair of faces rejects nothing.
        Vector3f normal(0.0f, 0.0f, 0.0f);
        if (det * det >= 1e-25f)
        {
            const Vector3f n = crossed[j] / det;
            const float length = Magnitude(n);
            if (length > 1e-5f)
                normal = n / length;
        }
        // The unnormalised column already carries the scale. The other two columns are
        // perpendicular to this normal and add nothing to the half-thickness.
        const float reach = std::fabs(localBox.extent[j] * Dot(columns[j], normal));
        largest = std::max(largest, std::max(std::fabs(Dot(o, normal)) - reach, 0.0f));
    }
    return largest < radius;
}

} // namespace

// The negated comparison makes a NaN count as no intersection. Centres 0 and 3 with extents 1 and
// 2 give 3 < 3, so these touching boxes fail here and pass in the inclusive form.
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.center[i] - a.center[i]) < a.extent[i] + b.extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.center[i] - a.center[i]) <= a.extent[i] + b.extent[i]))
            return false;
    return true;
}

// Unlike the centre and extent tests, this one looks for a separating axis, so a NaN bound
// separates nothing and the boxes count as meeting.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.minimum[i] > b.maximum[i] || a.maximum[i] < b.minimum[i])
            return false;
    return true;
}

bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    // Testing first keeps out unwritten on failure. Boxes that only touch succeed with an overlap
    // of zero thickness.
    if (!IntersectMinMaxAABB(a, b))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        out.minimum[i] = std::max(a.minimum[i], b.minimum[i]);
        out.maximum[i] = std::min(a.maximum[i], b.maximum[i]);
    }
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    // With radius 0 the comparison is false even for a centre inside the box.
    return SqrDistanceToBox(box.center, box.extent, center) < radius * radius;
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, uint32_t transformType,
                                    const Vector3f& center, float radius)
{
    if ((transformType & kNonUniformScaleTransform) != 0)
        return IntersectScaledBoxSphere(localBox, localToWorld, center, radius);
    // A similarity: the sphere goes into the box's space, the axes' common length undone.
    const Vector3f axes[3] = {localToWorld.GetAxisX(), localToWorld.GetAxisY(), localToWorld.GetAxisZ()};
    // The offset and the axis each carry the scale once, so their dot product carries it twice and
    // k * k removes both. At scale 2, an offset of 6 along the first axis gives a dot of 12, times
    // 0.25 is 3; a radius of 2 becomes 1. The axes must share one non-zero length.
    const float k = transformType == kNoScaleTransform ? 1.0f : 1.0f / Magnitude(axes[0]);
    const Vector3f offset = center - localToWorld.GetPosition();
    const Vector3f local(k * k * Dot(offset, axes[0]), k * k * Dot(offset, axes[1]), k * k * Dot(offset, axes[2]));
    const float localRadius = k * radius;
    return SqrDistanceToBox(localBox.center, localBox.extent, local) < localRadius * localRadius;
}

bool IsSweptSphereInsideSphere(const Vector3f& p1, const Vector3f& p2, float sweepRadius, const Vector3f& center,
                               float radius)
{
    const float r2 = radius * radius;
    const float a2 = sweepRadius * sweepRadius;
    // Checking the two ends is enough: along a segment the squared distance to a point is greatest
    // at one of its ends.
    return r2 > a2 + SqrMagnitude(center - p1) && r2 > a2 + SqrMagnitude(center - p2);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (IsOutsidePlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[kPlaneFrustumCount])
{
    return IntersectAABBPlanes(box, planes, kPlaneFrustumCount);
}

bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    // The loop stops past the highest set bit, and k < 32 keeps the shift in range. For mask 5 it
    // tests planes 0 and 2, then ends as 8 > 5. The array must reach the highest set bit.
    for (uint32_t k = 0; k < 32 && (1u << k) <= mask; ++k)
        if ((mask & (1u << k)) != 0 && IsOutsidePlane(box, planes[k]))
            return false;
    return true;
}

int32_t TransposePlanes(const Plane* planes, int32_t count, PlaneGroup* groups)
{
    if (count <= 0)
        return 0;
    // Six planes become 8: two groups, with the last two lanes copies of plane 5. The caller must
    // provide room for the rounded-up count.
    const int32_t padded = (count + 3) & ~3;
    for (int32_t i = 0; i < padded; ++i)
    {
        // Repeating the last plane changes no result.
        const Plane& plane = planes[i < count ? i : count - 1];
        PlaneGroup& group = groups[i / 4];
        group.x[i % 4] = plane.normal.x;
        group.y[i % 4] = plane.normal.y;
        group.z[i % 4] = plane.normal.z;
        group.d[i % 4] = plane.distance;
    }
    return padded;
}

bool IntersectAABBPlaneGroups(const AABB& box, const PlaneGroup* groups, int32_t planeCount)
{
    // Either the real or the padded count works, as 6 and 8 both give two groups. No planes means
    // no groups, and the box passes.
    return BoxInsidePlaneGroups(box, groups, (planeCount + 3) / 4);
}

float ComputeSmallestPlanePenetration(const Vector3f& point, const Plane* planes, int32_t count)
{
    float closest = -std::numeric_limits<float>::infinity();
    bool behind = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const float d = Dot(planes[i].normal, point) + planes[i].distance;
        // Keeps the negative distance nearest to zero: distances 2, -3 and -0.5 give 0.5. Normals
        // must have unit length for the result to be a length.
        if (d < 0.0f && d > closest)
        {
            closest = d;
            behind = true;
        }
    }
    return behind ? -closest : 0.0f;
}

bool IntersectSpherePlaneGroups(const Vector3f& centre, float radius, const PlaneGroup* groups, int32_t planeCount)
{
    for (int32_t g = 0; g < (planeCount + 3) / 4; ++g)
    {
        const PlaneGroup& group = groups[g];
        for (int k = 0; k < 4; ++k)
        {
            const float distance = group.x[k] * centre.x + group.y[k] * centre.y + group.z[k] * centre.z + group.d[k];
            // Needs unit normals, since the radius is compared with the plane distance directly.
            // With radius 2, a distance of -2 stays and -2.5 is rejected.
            if (distance < -radius)
                return false;
        }
    }
    return true;
}

void GetCubeFaceBasis(int32_t face, Vector3f& right, Vector3f& up, Vector3f& forward)
{
    // In each row right cross up equals forward; an edited row must keep that handedness or the
    // face comes out mirrored.
    static const Vector3f kBases[6][3] = {
        {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
        {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
    };
    const int32_t f = std::min(std::max(face, 0), 5);
    right = kBases[f][0];
    up = kBases[f][1];
    forward = kBases[f][2];
}
