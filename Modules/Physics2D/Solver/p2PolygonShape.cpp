/*
 * Builds convex polygons and answers point, ray, bounds and mass queries on them. Set, SetAsBox
 * and SetAsSegment fill the vertices, count, normals and centroid together, and the queries rely
 * on normal i belonging to the side from vertex i to the next and pointing outward. The radius can
 * change the outline used by TestPoint, RayCast and ComputeAABB, but not the mass.
 */
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"

// Splits the polygon into triangles around the vertex mean and averages their centroids weighted
// by signed area. Counter-clockwise order gives positive weights; with zero area the division is
// skipped.
static p2Vec2 ComputeCentroid(const p2Vec2* vs, int count)
{
    p2Vec2 reference;
    for (int i = 0; i < count; ++i)
        reference += vs[i];
    reference *= 1.0f / static_cast<float>(count);

    p2Vec2 c;
    float area = 0.0f;
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i)
    {
        p2Vec2 p2 = vs[i];
        p2Vec2 p3 = i + 1 < count ? vs[i + 1] : vs[0];
        float D = p2Cross(p2 - reference, p3 - reference);
        float triangleArea = 0.5f * D;
        area += triangleArea;
        c += (triangleArea * inv3) * (reference + p2 + p3);
    }
    area = std::fabs(area);
    if (area > 0.0f)
        c *= 1.0f / area;
    return c;
}

// Takes half-extents: 1 and 2 give a box 2 wide and 4 high. m_radius is left as it was.
void p2PolygonShape::SetAsBox(float hx, float hy)
{
    m_count = 4;
    m_vertices[0].Set(-hx, -hy);
    m_vertices[1].Set(hx, -hy);
    m_vertices[2].Set(hx, hy);
    m_vertices[3].Set(-hx, hy);
    m_normals[0].Set(0.0f, -1.0f);
    m_normals[1].Set(1.0f, 0.0f);
    m_normals[2].Set(0.0f, 1.0f);
    m_normals[3].Set(-1.0f, 0.0f);
    m_centroid.SetZero();
}

void p2PolygonShape::SetAsSegment(const p2Vec2& v1, const p2Vec2& v2)
{
    m_count = 2;
    m_vertices[0] = v1;
    m_vertices[1] = v2;
    m_centroid = 0.5f * (v1 + v2);
    p2Vec2 e = v2 - v1;
    // The side turned a quarter clockwise: from (0, 0) to (2, 0) this gives (0, -1) after
    // normalizing, and the second side, running back, gets the opposite.
    p2Vec2 n(e.y, -e.x);
    n.Normalize();
    m_normals[0] = n;
    m_normals[1] = -n;
}

void p2PolygonShape::Set(const p2Vec2* points, int count)
{
    if (count < 3)
    {
        SetAsBox(1.0f, 1.0f);
        return;
    }
    // The cut comes before welding, so duplicates among the first points use up slots: with a
    // maximum of eight, ten points whose first eight hold two duplicates leave six.
    int n = count < p2_maxPolygonVertices ? count : p2_maxPolygonVertices;

    // Weld points closer than half a linear slop.
    const float weldSquared = 0.5f * p2_linearSlop * (0.5f * p2_linearSlop);
    p2Vec2 ps[p2_maxPolygonVertices];
    int tempCount = 0;
    for (int i = 0; i < n; ++i)
    {
        bool unique = true;
        for (int j = 0; j < tempCount; ++j)
        {
            if (p2DistanceSquared(points[i], ps[j]) < weldSquared)
            {
                unique = false;
                break;
            }
        }
        if (unique)
            ps[tempCount++] = points[i];
    }
    n = tempCount;
    if (n < 3)
    {
        SetAsBox(1.0f, 1.0f);
        return;
    }

    // Gift wrapping from the rightmost point (lowest on ties).
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i)
    {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y))
        {
            i0 = i;
            x0 = x;
        }
    }

    int hull[p2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;)
    {
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j)
        {
            if (ie == ih)
            {
                ie = j;
                continue;
            }
            // A negative cross product puts point j to the right of the line to the candidate, so
            // j takes over; in the end the other points lie to the left and the hull runs
            // counter-clockwise. On a tie the farther point wins, which drops points in the middle
            // of a side.
            p2Vec2 r = ps[ie] - ps[hull[m]];
            p2Vec2 v = ps[j] - ps[hull[m]];
            float c = p2Cross(r, v);
            if (c < 0.0f)
                ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared())
                ie = j;
        }
        ++m;
        ih = ie;
        // A hull that does not close within the point count is degenerate (collinear input).
        if (ie == i0 || m == n)
            break;
    }

    // Collinear points wrap to fewer than three corners: no area to build a polygon from.
    if (m < 3 || ih != i0)
    {
        SetAsBox(1.0f, 1.0f);
        return;
    }

    m_count = m;
    for (int i = 0; i < m; ++i)
        m_vertices[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i)
    {
        p2Vec2 edge = m_vertices[i + 1 < m ? i + 1 : 0] - m_vertices[i];
        // The interior lies to the left of each side, so the right-hand turn points outward.
        p2Vec2 normal(edge.y, -edge.x);
        normal.Normalize();
        m_normals[i] = normal;
    }
    m_centroid = ComputeCentroid(m_vertices, m);
}

p2Shape* p2PolygonShape::Clone(p2BlockAllocator* allocator) const
{
    // The clone lives in allocator memory and must not be freed with delete.
    void* mem = allocator->Allocate(sizeof(p2PolygonShape));
    p2PolygonShape* clone = new (mem) p2PolygonShape;
    *clone = *this;
    return clone;
}

bool p2PolygonShape::TestPoint(const p2Transform& xf, const p2Vec2& p) const
{
    p2Vec2 local = p2MulT(xf, p);
    if (!IsRounded())
    {
        for (int i = 0; i < m_count; ++i)
        {
            // A positive distance from one side is enough to be outside; a point exactly on a side
            // counts as inside.
            if (p2Dot(m_normals[i], local - m_vertices[i]) > 0.0f)
                return false;
        }
        return true;
    }
    float rounding = m_radius - p2_polygonRadius;
    for (int i = 0; i < m_count; ++i)
    {
        if (p2Dot(m_normals[i], local - m_vertices[i]) > 0.0f)
        {
            p2Vec2 v2 = m_vertices[i + 1 < m_count ? i + 1 : 0];
            p2Vec2 closest = p2ShapeUtility::ClosestPointOnSegment(m_vertices[i], v2, local);
            return p2DistanceSquared(local, closest) <= rounding * rounding;
        }
    }
    return true;
}

bool p2PolygonShape::RayCast(p2RayCastOutput* output, const p2RayCastInput& input, const p2Transform& xf,
                             int childIndex) const
{
    if (IsRounded())
    {
        // The rounded outline is the union of capsules along the sides.
        float rounding = m_radius - p2_polygonRadius;
        bool hit = false;
        for (int i = 0; i < m_count; ++i)
        {
            p2CapsuleShape capsule;
            capsule.Set(m_vertices[i], m_vertices[i + 1 < m_count ? i + 1 : 0], rounding);
            p2RayCastOutput sideOutput;
            if (capsule.RayCast(&sideOutput, input, xf, childIndex) && (!hit || sideOutput.fraction < output->fraction))
            {
                *output = sideOutput;
                hit = true;
            }
        }
        return hit;
    }

    p2Vec2 p1 = p2MulT(xf.q, input.p1 - xf.p);
    p2Vec2 p2 = p2MulT(xf.q, input.p2 - xf.p);
    p2Vec2 d = p2 - p1;
    float lower = 0.0f, upper = input.maxFraction;
    int index = -1;
    for (int i = 0; i < m_count; ++i)
    {
        float numerator = p2Dot(m_normals[i], m_vertices[i] - p1);
        float denominator = p2Dot(m_normals[i], d);
        if (denominator == 0.0f)
        {
            if (numerator < 0.0f)
                return false;
        }
        else
        {
            // Entering sides raise lower and leaving sides cut upper; comparing products postpones
            // the division. For a ray from (-3, 0) to (3, 0) at the box of half-extents 1, the
            // left side gives -2 / -6 and the right 4 / 6, so it hits at 1/3.
            if (denominator < 0.0f && numerator < lower * denominator)
            {
                lower = numerator / denominator;
                index = i;
            }
            else if (denominator > 0.0f && numerator < upper * denominator)
            {
                upper = numerator / denominator;
            }
        }
        if (upper < lower)
            return false;
    }
    // No side raised lower, as when the ray starts inside; that counts as a miss.
    if (index < 0)
        return false;
    output->fraction = lower;
    output->normal = p2Mul(xf.q, m_normals[index]);
    return true;
}

void p2PolygonShape::ComputeAABB(p2AABB* aabb, const p2Transform& xf, int) const
{
    p2Vec2 lower = p2Mul(xf, m_vertices[0]);
    p2Vec2 upper = lower;
    for (int i = 1; i < m_count; ++i)
    {
        p2Vec2 v = p2Mul(xf, m_vertices[i]);
        lower = p2Min(lower, v);
        upper = p2Max(upper, v);
    }
    float radius = GetSolidRadius();
    p2Vec2 r(radius, radius);
    aabb->lowerBound = lower - r;
    aabb->upperBound = upper + r;
}

void p2PolygonShape::ComputeMass(p2MassData* massData, float density) const
{
    p2Vec2 s;
    for (int i = 0; i < m_count; ++i)
        s += m_vertices[i];
    s *= 1.0f / static_cast<float>(m_count);

    const float k_inv3 = 1.0f / 3.0f;
    p2Vec2 center;
    float area = 0.0f;
    float I = 0.0f;
    for (int i = 0; i < m_count; ++i)
    {
        p2Vec2 e1 = m_vertices[i] - s;
        p2Vec2 e2 = (i + 1 < m_count ? m_vertices[i + 1] : m_vertices[0]) - s;
        float D = p2Cross(e1, e2);
        float triangleArea = 0.5f * D;
        area += triangleArea;
        center += (triangleArea * k_inv3) * (e1 + e2);
        float intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
        float inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
        I += (0.25f * k_inv3 * D) * (intx2 + inty2);
    }
    area = std::fabs(area);
    massData->area = area;
    massData->mass = density * area;
    // A two-vertex segment has no area: its mass is 0 and the centre stays at s, its midpoint.
    if (area > 0.0f)
        center *= 1.0f / area;
    massData->center = center + s;
    massData->I = density * I + massData->mass * (p2Dot(massData->center, massData->center) - p2Dot(center, center));
}
