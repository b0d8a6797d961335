/*
 * Finds the closest points and the distance between two convex shapes with the GJK algorithm. A
 * proxy reduces each shape to points plus a radius; p2Distance moves a simplex of up to three
 * support differences, wB − wA, towards the origin, whose distance to the set of such differences
 * is the distance between the shapes. Each pass solves the simplex for its part nearest the
 * origin, then looks for one new support pair in the remaining direction. Radii are left out of
 * that search and applied at the end.
 */
#include "Modules/Physics2D/Solver/p2Distance.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

// Except for a chain, m_vertices points into the shape itself, so the shape must outlive the proxy
// and keep its vertices in place. An unknown type gives an empty proxy, on which GetSupport and
// GetVertex must not be called.
void p2DistanceProxy::Set(const p2Shape* shape, int index)
{
    switch (shape->GetType())
    {
    case p2Shape::e_circle:
    {
        const p2CircleShape* circle = static_cast<const p2CircleShape*>(shape);
        m_vertices = &circle->m_p;
        m_count = 1;
        break;
    }
    case p2Shape::e_polygon:
    {
        const p2PolygonShape* polygon = static_cast<const p2PolygonShape*>(shape);
        m_vertices = polygon->m_vertices;
        m_count = polygon->m_count;
        break;
    }
    case p2Shape::e_edge:
    {
        const p2EdgeShape* edge = static_cast<const p2EdgeShape*>(shape);
        // Reading two points from m_vertex1 relies on the second endpoint directly following it in
        // the class; the capsule case needs the same layout.
        m_vertices = &edge->m_vertex1;
        m_count = 2;
        break;
    }
    case p2Shape::e_capsule:
    {
        const p2CapsuleShape* capsule = static_cast<const p2CapsuleShape*>(shape);
        m_vertices = &capsule->m_vertex1;
        m_count = 2;
        break;
    }
    case p2Shape::e_chain:
        Set(static_cast<const p2ChainShape*>(shape), index);
        return;
    default:
        m_vertices = nullptr;
        m_count = 0;
        break;
    }
    m_radius = shape->m_radius;
}

void p2DistanceProxy::Set(const p2ChainShape* chain, int index)
{
    m_buffer[0] = chain->m_vertices[index];
    // The segment after the last vertex closes the loop: with m_count 4, index 3 joins vertices 3
    // and 0. As m_vertices then points at this proxy's own buffer, a plain copy of the proxy would
    // still read the original's buffer.
    m_buffer[1] = index + 1 < chain->m_count ? chain->m_vertices[index + 1] : chain->m_vertices[0];
    m_vertices = m_buffer;
    m_count = 2;
    m_radius = chain->m_radius;
}

int p2DistanceProxy::GetSupport(const p2Vec2& d) const
{
    // Vertex 0 is read before the loop, so the proxy needs at least one point. d must be in the
    // shape's local space.
    int bestIndex = 0;
    float bestValue = p2Dot(m_vertices[0], d);
    for (int i = 1; i < m_count; ++i)
    {
        float value = p2Dot(m_vertices[i], d);
        if (value > bestValue)
        {
            bestIndex = i;
            bestValue = value;
        }
    }
    return bestIndex;
}

namespace
{
// A support pair in world space with its proxy indices and its weight a in the closest point.
// Keeping the weight here lets a solver move vertex and weight with one assignment.
struct SimplexVertex
{
    p2Vec2 wA;
    p2Vec2 wB;
    p2Vec2 w; // wB − wA
    float a;
    int indexA;
    int indexB;
};

struct Simplex
{
    // Rebuilds the simplex from cached indices under the current transforms. The count must be 0
    // or come from WriteCache, and the indices must still fit both proxies.
    void ReadCache(const p2SimplexCache* cache, const p2DistanceProxy* proxyA, const p2Transform& transformA,
                   const p2DistanceProxy* proxyB, const p2Transform& transformB)
    {
        m_count = cache->count;
        SimplexVertex* vertices = &m_v1;
        for (int i = 0; i < m_count; ++i)
        {
            SimplexVertex* v = vertices + i;
            v->indexA = cache->indexA[i];
            v->indexB = cache->indexB[i];
            v->wA = p2Mul(transformA, proxyA->GetVertex(v->indexA));
            v->wB = p2Mul(transformB, proxyB->GetVertex(v->indexB));
            v->w = v->wB - v->wA;
            // Zero will do: a single vertex is used without its weight, and Solve2 or Solve3 sets
            // the weights of larger simplexes.
            v->a = 0.0f;
        }

        // A cache whose shape changed a lot is worse than none.
        if (m_count > 1)
        {
            float metric1 = cache->metric;
            float metric2 = GetMetric();
            // A cached metric of 4 accepts a new one from 2 to 8. Dropping the cache restarts from
            // vertex 0 of each proxy.
            if (metric2 < 0.5f * metric1 || 2.0f * metric1 < metric2 || metric2 < FLT_EPSILON)
                m_count = 0;
        }

        if (m_count == 0)
        {
            SimplexVertex* v = vertices + 0;
            v->indexA = 0;
            v->indexB = 0;
            v->wA = p2Mul(transformA, proxyA->GetVertex(0));
            v->wB = p2Mul(transformB, proxyB->GetVertex(0));
            v->w = v->wB - v->wA;
            v->a = 1.0f;
            m_count = 1;
        }
    }

    void WriteCache(p2SimplexCache* cache) const
    {
        cache->metric = GetMetric();
        cache->count = static_cast<uint16_t>(m_count);
        const SimplexVertex* vertices = &m_v1;
        for (int i = 0; i < m_count; ++i)
        {
            cache->indexA[i] = static_cast<uint8_t>(vertices[i].indexA);
            cache->indexB[i] = static_cast<uint8_t>(vertices[i].indexB);
        }
    }

    // Points from the simplex towards the origin, not normalised. For an edge it is the
    // perpendicular on the origin's side: w1 = (−1, 2) and w2 = (3, 2) give e12 = (4, 0), a cross
    // product of −8 and the direction (0, −4).
    p2Vec2 GetSearchDirection() const
    {
        switch (m_count)
        {
        case 1:
            return -m_v1.w;
        case 2:
        {
            p2Vec2 e12 = m_v2.w - m_v1.w;
            float sgn = p2Cross(e12, -m_v1.w);
            if (sgn > 0.0f)
                return p2Cross(1.0f, e12); // origin left of e12
            return p2Cross(e12, 1.0f);
        }
        default:
            return p2Vec2(0.0f, 0.0f);
        }
    }

    void GetWitnessPoints(p2Vec2* pA, p2Vec2* pB) const
    {
        switch (m_count)
        {
        case 1:
            *pA = m_v1.wA;
            *pB = m_v1.wB;
            break;
        case 2:
            *pA = m_v1.a * m_v1.wA + m_v2.a * m_v2.wA;
            *pB = m_v1.a * m_v1.wB + m_v2.a * m_v2.wB;
            break;
        // A solved triangle contains the origin, so the shapes overlap and both witness points are
        // the same.
        case 3:
            *pA = m_v1.a * m_v1.wA + m_v2.a * m_v2.wA + m_v3.a * m_v3.wA;
            *pB = *pA;
            break;
        default:
            break;
        }
    }

    // Size by which ReadCache judges a cached simplex: length for an edge, twice the signed area
    // for a triangle.
    float GetMetric() const
    {
        switch (m_count)
        {
        case 2:
            return p2Distance(m_v1.w, m_v2.w);
        case 3:
            return p2Cross(m_v2.w - m_v1.w, m_v3.w - m_v1.w);
        default:
            return 0.0f;
        }
    }

    // Closest point of a segment to the origin by its Voronoi regions.
    void Solve2()
    {
        p2Vec2 w1 = m_v1.w;
        p2Vec2 w2 = m_v2.w;
        p2Vec2 e12 = w2 - w1;

        // d12_1 and d12_2 are the unscaled weights of w1 and w2; one that is not positive leaves
        // the other end as the closest point. For (−1, 2) and (3, 2) they are 12 and 4, so the
        // weights are 0.75 and 0.25 and the closest point is (0, 2).
        float d12_2 = -p2Dot(w1, e12);
        if (d12_2 <= 0.0f)
        {
            m_v1.a = 1.0f;
            m_count = 1;
            return;
        }
        float d12_1 = p2Dot(w2, e12);
        if (d12_1 <= 0.0f)
        {
            m_v2.a = 1.0f;
            m_count = 1;
            m_v1 = m_v2;
            return;
        }
        float inv = 1.0f / (d12_1 + d12_2);
        m_v1.a = d12_1 * inv;
        m_v2.a = d12_2 * inv;
        m_count = 2;
    }

    // Closest point of a triangle to the origin by its Voronoi regions.
    void Solve3()
    {
        p2Vec2 w1 = m_v1.w;
        p2Vec2 w2 = m_v2.w;
        p2Vec2 w3 = m_v3.w;

        p2Vec2 e12 = w2 - w1;
        float d12_1 = p2Dot(w2, e12);
        float d12_2 = -p2Dot(w1, e12);

        p2Vec2 e13 = w3 - w1;
        float d13_1 = p2Dot(w3, e13);
        float d13_2 = -p2Dot(w1, e13);

        p2Vec2 e23 = w3 - w2;
        float d23_1 = p2Dot(w3, e23);
        float d23_2 = -p2Dot(w2, e23);

        // The factor n123 cancels the winding, so each d123 value is positive when the origin is
        // on the inner side of the edge opposite that vertex.
        float n123 = p2Cross(e12, e13);
        float d123_1 = n123 * p2Cross(w2, w3);
        float d123_2 = n123 * p2Cross(w3, w1);
        float d123_3 = n123 * p2Cross(w1, w2);

        if (d12_2 <= 0.0f && d13_2 <= 0.0f)
        {
            m_v1.a = 1.0f;
            m_count = 1;
            return;
        }
        if (d12_1 > 0.0f && d12_2 > 0.0f && d123_3 <= 0.0f)
        {
            float inv = 1.0f / (d12_1 + d12_2);
            m_v1.a = d12_1 * inv;
            m_v2.a = d12_2 * inv;
            m_count = 2;
            return;
        }
        if (d13_1 > 0.0f && d13_2 > 0.0f && d123_2 <= 0.0f)
        {
            float inv = 1.0f / (d13_1 + d13_2);
            m_v1.a = d13_1 * inv;
            m_v3.a = d13_2 * inv;
            m_count = 2;
            m_v2 = m_v3;
            return;
        }
        if (d12_1 <= 0.0f && d23_2 <= 0.0f)
        {
            m_v2.a = 1.0f;
            m_count = 1;
            m_v1 = m_v2;
            return;
        }
        if (d13_1 <= 0.0f && d23_1 <= 0.0f)
        {
            m_v3.a = 1.0f;
            m_count = 1;
            m_v1 = m_v3;
            return;
        }
        if (d23_1 > 0.0f && d23_2 > 0.0f && d123_1 <= 0.0f)
        {
            float inv = 1.0f / (d23_1 + d23_2);
            m_v2.a = d23_1 * inv;
            m_v3.a = d23_2 * inv;
            m_count = 2;
            // Survivors must fill the first m_count slots. The edge is now v3, v2, which is fine
            // because each weight travels with its vertex.
            m_v1 = m_v3;
            return;
        }
        // The origin is inside the triangle.
        float inv = 1.0f / (d123_1 + d123_2 + d123_3);
        // For (−1, −1), (2, −1) and (−1, 2) each product is 27 out of 81, so every weight is 1/3.
        m_v1.a = d123_1 * inv;
        m_v2.a = d123_2 * inv;
        m_v3.a = d123_3 * inv;
        m_count = 3;
    }

    // Used as an array through &m_v1, so these three must stay adjacent and in this order.
    SimplexVertex m_v1, m_v2, m_v3;
    int m_count;
};
}

void p2Distance(p2DistanceOutput* output, p2SimplexCache* cache, const p2DistanceInput* input)
{
    const p2DistanceProxy* proxyA = &input->proxyA;
    const p2DistanceProxy* proxyB = &input->proxyB;
    p2Transform transformA = input->transformA;
    p2Transform transformB = input->transformB;

    Simplex simplex;
    simplex.ReadCache(cache, proxyA, transformA, proxyB, transformB);
    SimplexVertex* vertices = &simplex.m_v1;
    const int k_maxIters = 20;

    int saveA[3], saveB[3];
    int iter = 0;
    while (iter < k_maxIters)
    {
        // Saved before solving, which may drop vertices, so that the duplicate test also catches a
        // pair that was just dropped and the loop cannot cycle on it.
        int saveCount = simplex.m_count;
        for (int i = 0; i < saveCount; ++i)
        {
            saveA[i] = vertices[i].indexA;
            saveB[i] = vertices[i].indexB;
        }

        switch (simplex.m_count)
        {
        case 1:
            break;
        case 2:
            simplex.Solve2();
            break;
        case 3:
            simplex.Solve3();
            break;
        default:
            break;
        }
        // A triangle that stays whole encloses the origin. Leaving here also keeps the slot
        // written below within the three vertices.
        if (simplex.m_count == 3)
            break;

        p2Vec2 d = simplex.GetSearchDirection();
        if (d.LengthSquared() < FLT_EPSILON * FLT_EPSILON)
            break;

        SimplexVertex* vertex = vertices + simplex.m_count;
        // The new difference must reach furthest along d, so B is searched along d and A along −d.
        // Both directions are rotated into local space, where the proxies keep their vertices.
        vertex->indexA = proxyA->GetSupport(p2MulT(transformA.q, -d));
        vertex->wA = p2Mul(transformA, proxyA->GetVertex(vertex->indexA));
        vertex->indexB = proxyB->GetSupport(p2MulT(transformB.q, d));
        vertex->wB = p2Mul(transformB, proxyB->GetVertex(vertex->indexB));
        vertex->w = vertex->wB - vertex->wA;

        ++iter;

        // A support pair already in the simplex means no progress is possible.
        bool duplicate = false;
        for (int i = 0; i < saveCount; ++i)
        {
            if (vertex->indexA == saveA[i] && vertex->indexB == saveB[i])
            {
                duplicate = true;
                break;
            }
        }
        // The candidate sits just past m_count, so leaving before the increment discards it.
        if (duplicate)
            break;
        ++simplex.m_count;
    }

    simplex.GetWitnessPoints(&output->pointA, &output->pointB);
    output->distance = p2Distance(output->pointA, output->pointB);
    output->iterations = iter;
    simplex.WriteCache(cache);

    if (input->useRadii)
    {
        float rA = proxyA->m_radius;
        float rB = proxyB->m_radius;
        // Circles of radius 1 at (0, 0) and (5, 0) have a core distance of 5, which becomes 3 with
        // points (1, 0) and (4, 0). The FLT_EPSILON test keeps Normalize from getting a zero
        // vector.
        if (output->distance > rA + rB && output->distance > FLT_EPSILON)
        {
            output->distance -= rA + rB;
            p2Vec2 normal = output->pointB - output->pointA;
            normal.Normalize();
            output->pointA += rA * normal;
            output->pointB -= rB * normal;
        }
        else
        {
            // Overlap is reported as distance 0 at the midpoint, without a penetration depth.
            p2Vec2 p = 0.5f * (output->pointA + output->pointB);
            output->pointA = p;
            output->pointB = p;
            output->distance = 0.0f;
        }
    }
}
