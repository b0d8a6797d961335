/*
 * Turns local manifolds into world contact data and provides the clipping and overlap helpers.
 * Initialize places the stored points with the current transforms, then yields a normal from A to
 * B, midpoints between the two surfaces and separations that are negative on penetration.
 * p2ClipSegmentToLine cuts a segment at one line, and the polygon routines apply it once per end
 * of the reference face. p2TestOverlap asks p2Distance instead of building a manifold.
 */
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2Distance.h"

void p2WorldManifold::Initialize(const p2Manifold* manifold, const p2Transform& xfA, float radiusA,
                                 const p2Transform& xfB, float radiusB)
{
    // The members keep their old values here, so check pointCount before reading them.
    if (manifold->pointCount == 0)
        return;

    switch (manifold->type)
    {
    case p2Manifold::e_circles:
    {
        // Fallback for centres that coincide, where no direction can be derived.
        normal.Set(1.0f, 0.0f);
        p2Vec2 pointA = p2Mul(xfA, manifold->localPoint);
        p2Vec2 pointB = p2Mul(xfB, manifold->points[0].localPoint);
        if (p2DistanceSquared(pointA, pointB) > p2_epsilonSquared)
        {
            normal = pointB - pointA;
            normal.Normalize();
        }
        // With centres 3 apart and radii of 2, the surface points lie at 2 and 1 along the normal:
        // contact at 1.5, separation -1.
        p2Vec2 cA = pointA + radiusA * normal;
        p2Vec2 cB = pointB - radiusB * normal;
        points[0] = 0.5f * (cA + cB);
        separations[0] = p2Dot(cB - cA, normal);
        break;
    }
    case p2Manifold::e_faceA:
    {
        normal = p2Mul(xfA.q, manifold->localNormal);
        p2Vec2 planePoint = p2Mul(xfA, manifold->localPoint);
        for (int i = 0; i < manifold->pointCount; ++i)
        {
            p2Vec2 clipPoint = p2Mul(xfB, manifold->points[i].localPoint);
            // Projects the point onto A's surface. For a plane at y = 0 facing up, zero radii and
            // a point at y = -0.2, cA is at 0 and the separation is -0.2.
            p2Vec2 cA = clipPoint + (radiusA - p2Dot(clipPoint - planePoint, normal)) * normal;
            p2Vec2 cB = clipPoint - radiusB * normal;
            points[i] = 0.5f * (cA + cB);
            separations[i] = p2Dot(cB - cA, normal);
        }
        break;
    }
    case p2Manifold::e_faceB:
    {
        normal = p2Mul(xfB.q, manifold->localNormal);
        p2Vec2 planePoint = p2Mul(xfB, manifold->localPoint);
        for (int i = 0; i < manifold->pointCount; ++i)
        {
            p2Vec2 clipPoint = p2Mul(xfA, manifold->points[i].localPoint);
            p2Vec2 cB = clipPoint + (radiusB - p2Dot(clipPoint - planePoint, normal)) * normal;
            p2Vec2 cA = clipPoint - radiusA * normal;
            points[i] = 0.5f * (cA + cB);
            // The normal still points from B to A here, so the operands are reversed; it may be
            // negated only after the loop.
            separations[i] = p2Dot(cA - cB, normal);
        }
        // Keep the normal pointing from A to B.
        normal = -normal;
        break;
    }
    default:
        break;
    }
}

int p2ClipSegmentToLine(p2ClipVertex vOut[2], const p2ClipVertex vIn[2], const p2Vec2& normal, float offset,
                        int vertexIndexA)
{
    int count = 0;
    // Positive distances are outside the line and get cut away.
    float distance0 = p2Dot(normal, vIn[0].v) - offset;
    float distance1 = p2Dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0.0f)
        vOut[count++] = vIn[0];
    if (distance1 <= 0.0f)
        vOut[count++] = vIn[1];
    // Opposite signs mean exactly one end was kept above, so the added point is the second and
    // vOut cannot overflow.
    if (distance0 * distance1 < 0.0f)
    {
        // Distances of -1 and 3 give 0.25, a quarter of the way from the first end.
        float interp = distance0 / (distance0 - distance1);
        vOut[count].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        vOut[count].id.cf.indexA = static_cast<uint8_t>(vertexIndexA);
        vOut[count].id.cf.indexB = vIn[0].id.cf.indexB;
        vOut[count].id.cf.typeA = p2ContactFeature::e_vertex;
        vOut[count].id.cf.typeB = p2ContactFeature::e_face;
        ++count;
    }
    return count;
}

bool p2TestOverlap(const p2Shape* shapeA, int indexA, const p2Shape* shapeB, int indexB, const p2Transform& xfA,
                   const p2Transform& xfB)
{
    p2DistanceInput input;
    input.proxyA.Set(shapeA, indexA);
    input.proxyB.Set(shapeB, indexB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    p2SimplexCache cache;
    // An empty cache makes the search start without an earlier simplex.
    cache.count = 0;
    p2DistanceOutput output;
    p2Distance(&output, &cache, &input);
    // The small tolerance counts touching shapes as overlapping despite rounding.
    return output.distance < 10.0f * FLT_EPSILON;
}
