/*
 * Builds manifolds for a circle against another circle or a polygon, with at most one point. Both
 * functions zero pointCount first, so an early return means no contact. The circle pair stores the
 * two local centres, from which p2WorldManifold::Initialize later derives the normal. The polygon
 * case works in the polygon's frame: it finds the side with the largest separation, then decides
 * whether that side or one of its end vertices is nearest.
 */
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

void p2CollideCircles(p2Manifold* manifold, const p2CircleShape* circleA, const p2Transform& xfA,
                      const p2CircleShape* circleB, const p2Transform& xfB)
{
    manifold->pointCount = 0;
    p2Vec2 pA = p2Mul(xfA, circleA->m_p);
    p2Vec2 pB = p2Mul(xfB, circleB->m_p);
    float radius = circleA->m_radius + circleB->m_radius;
    // Exact touching, where the distance equals the radius sum, still makes a contact.
    if (p2DistanceSquared(pA, pB) > radius * radius)
        return;
    manifold->type = p2Manifold::e_circles;
    manifold->localPoint = circleA->m_p;
    manifold->localNormal.SetZero();
    manifold->pointCount = 1;
    manifold->points[0].localPoint = circleB->m_p;
    manifold->points[0].id.key = 0;
}

void p2CollidePolygonAndCircle(p2Manifold* manifold, const p2PolygonShape* polygonA, const p2Transform& xfA,
                               const p2CircleShape* circleB, const p2Transform& xfB)
{
    manifold->pointCount = 0;
    p2Vec2 c = p2MulT(xfA, p2Mul(xfB, circleB->m_p));

    int normalIndex = 0;
    float separation = -FLT_MAX;
    float radius = polygonA->m_radius + circleB->m_radius;
    int vertexCount = polygonA->m_count;
    const p2Vec2* vertices = polygonA->m_vertices;
    const p2Vec2* normals = polygonA->m_normals;
    for (int i = 0; i < vertexCount; ++i)
    {
        float s = p2Dot(normals[i], c - vertices[i]);
        // One side farther from the centre than the radii proves there is no contact.
        if (s > radius)
            return;
        if (s > separation)
        {
            separation = s;
            normalIndex = i;
        }
    }

    int vertIndex1 = normalIndex;
    int vertIndex2 = vertIndex1 + 1 < vertexCount ? vertIndex1 + 1 : 0;
    p2Vec2 v1 = vertices[vertIndex1];
    p2Vec2 v2 = vertices[vertIndex2];

    // The centre is inside the polygon or on its boundary, so the least penetrated side gives the
    // normal. Handling this first also keeps c - v1 and c - v2 from being zero when they are
    // normalized below.
    if (separation < FLT_EPSILON)
    {
        manifold->pointCount = 1;
        manifold->type = p2Manifold::e_faceA;
        manifold->localNormal = normals[normalIndex];
        manifold->localPoint = 0.5f * (v1 + v2);
    }
    else
    {
        // u1 <= 0 puts the centre before v1, u2 <= 0 past v2. For v1 (0, 0), v2 (4, 0) and c (5,
        // 1), u1 is 20 and u2 is -4, so v2 is nearest.
        float u1 = p2Dot(c - v1, v2 - v1);
        float u2 = p2Dot(c - v2, v1 - v2);
        if (u1 <= 0.0f)
        {
            if (p2DistanceSquared(c, v1) > radius * radius)
                return;
            manifold->pointCount = 1;
            manifold->type = p2Manifold::e_faceA;
            manifold->localNormal = c - v1;
            manifold->localNormal.Normalize();
            manifold->localPoint = v1;
        }
        else if (u2 <= 0.0f)
        {
            if (p2DistanceSquared(c, v2) > radius * radius)
                return;
            manifold->pointCount = 1;
            manifold->type = p2Manifold::e_faceA;
            manifold->localNormal = c - v2;
            manifold->localNormal.Normalize();
            manifold->localPoint = v2;
        }
        else
        {
            p2Vec2 faceCenter = 0.5f * (v1 + v2);
            if (p2Dot(c - faceCenter, normals[vertIndex1]) > radius)
                return;
            manifold->pointCount = 1;
            manifold->type = p2Manifold::e_faceA;
            manifold->localNormal = normals[vertIndex1];
            manifold->localPoint = faceCenter;
        }
    }
    manifold->points[0].localPoint = circleB->m_p;
    manifold->points[0].id.key = 0;
}
