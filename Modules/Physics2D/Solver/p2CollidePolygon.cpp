/*
 * Collides two convex polygons by finding the side of least penetration and clipping the other
 * polygon's facing side against it. SetupPolygonClip does the shared work: it rejects separated
 * pairs, chooses the reference polygon and fills a PolygonClipSetup in world space.
 * p2CollidePolygons then clips and emits face points. p2CollideRoundedPolygons clips more tightly
 * and, when no face point results, tries a contact between the nearest pair of corners. Both rely
 * on the setup having zeroed pointCount before any early return.
 */
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

namespace
{
// The side of poly1 with the largest separation from poly2 (first on ties).
float FindMaxSeparation(int* edgeIndex, const p2PolygonShape* poly1, const p2Transform& xf1,
                        const p2PolygonShape* poly2, const p2Transform& xf2)
{
    int count1 = poly1->m_count;
    int count2 = poly2->m_count;
    // Moves poly1's sides into poly2's local space, so poly2's vertices can be used as stored in
    // the inner loop.
    p2Transform xf = p2MulT(xf2, xf1);

    int bestIndex = 0;
    float maxSeparation = -FLT_MAX;
    for (int i = 0; i < count1; ++i)
    {
        p2Vec2 n = p2Mul(xf.q, poly1->m_normals[i]);
        p2Vec2 v1 = p2Mul(xf, poly1->m_vertices[i]);
        float si = FLT_MAX;
        for (int j = 0; j < count2; ++j)
        {
            // The smallest value over poly2 is its deepest vertex behind this side. If the
            // vertices lie at 0.3, -0.2 and 0.5, the side's separation is -0.2.
            float sij = p2Dot(n, poly2->m_vertices[j] - v1);
            if (sij < si)
                si = sij;
        }
        // A positive maximum means that side separates the cores; otherwise it is the side of
        // least penetration.
        if (si > maxSeparation)
        {
            maxSeparation = si;
            bestIndex = i;
        }
    }
    *edgeIndex = bestIndex;
    return maxSeparation;
}

// The side of poly2 most anti-parallel to side edge1 of poly1 (later side on ties), in world space.
void FindIncidentEdge(p2ClipVertex c[2], const p2PolygonShape* poly1, const p2Transform& xf1, int edge1,
                      const p2PolygonShape* poly2, const p2Transform& xf2)
{
    int count2 = poly2->m_count;
    // Rotating the one normal into poly2's frame leaves poly2's normals untouched in the loop.
    p2Vec2 normal1 = p2MulT(xf2.q, p2Mul(xf1.q, poly1->m_normals[edge1]));

    int index = 0;
    float minDot = FLT_MAX;
    for (int i = 0; i < count2; ++i)
    {
        float dot = p2Dot(normal1, poly2->m_normals[i]);
        if (dot <= minDot)
        {
            minDot = dot;
            index = i;
        }
    }

    int i1 = index;
    int i2 = i1 + 1 < count2 ? i1 + 1 : 0;
    c[0].v = p2Mul(xf2, poly2->m_vertices[i1]);
    // The ids name the reference polygon as A at this stage; EmitFacePoints swaps them when the
    // reference is really polygon B.
    c[0].id.cf.indexA = static_cast<uint8_t>(edge1);
    c[0].id.cf.indexB = static_cast<uint8_t>(i1);
    c[0].id.cf.typeA = p2ContactFeature::e_face;
    c[0].id.cf.typeB = p2ContactFeature::e_vertex;

    c[1].v = p2Mul(xf2, poly2->m_vertices[i2]);
    c[1].id.cf.indexA = static_cast<uint8_t>(edge1);
    c[1].id.cf.indexB = static_cast<uint8_t>(i2);
    c[1].id.cf.typeA = p2ContactFeature::e_face;
    c[1].id.cf.typeB = p2ContactFeature::e_vertex;
}

// The reference and incident geometry both routines share.
struct PolygonClipSetup
{
    // poly1 is the reference polygon and poly2 the incident one, with xf1 and xf2 in the same
    // order.
    const p2PolygonShape* poly1;
    const p2PolygonShape* poly2;
    p2Transform xf1, xf2;
    int edge1;
    // Set when poly1 is polygon B, so that results can be put back in A and B order.
    bool flip;
    float totalRadius;
    p2ClipVertex incidentEdge[2];
    // In poly1's local space, ready to store in the manifold; the members below are in world
    // space.
    p2Vec2 localNormal, planePoint;
    p2Vec2 tangent, normal;
    p2Vec2 v11, v12;
    int iv1, iv2;
};

// Returns false with an empty manifold when either polygon has a side farther from the other than
// the two radii together. On true, every field of the setup is filled and the manifold type is
// chosen.
bool SetupPolygonClip(PolygonClipSetup* s, p2Manifold* manifold, const p2PolygonShape* polyA, const p2Transform& xfA,
                      const p2PolygonShape* polyB, const p2Transform& xfB)
{
    manifold->pointCount = 0;
    s->totalRadius = polyA->m_radius + polyB->m_radius;

    int edgeA = 0;
    float separationA = FindMaxSeparation(&edgeA, polyA, xfA, polyB, xfB);
    if (separationA > s->totalRadius)
        return false;
    int edgeB = 0;
    float separationB = FindMaxSeparation(&edgeB, polyB, xfB, polyA, xfA);
    if (separationB > s->totalRadius)
        return false;

    // B becomes the reference only if it is better by more than this margin, so nearly equal sides
    // keep A as the reference and the contact ids do not alternate over rounding noise.
    const float k_tol = 0.1f * p2_linearSlop;
    if (separationB > separationA + k_tol)
    {
        s->poly1 = polyB;
        s->poly2 = polyA;
        s->xf1 = xfB;
        s->xf2 = xfA;
        s->edge1 = edgeB;
        manifold->type = p2Manifold::e_faceB;
        s->flip = true;
    }
    else
    {
        s->poly1 = polyA;
        s->poly2 = polyB;
        s->xf1 = xfA;
        s->xf2 = xfB;
        s->edge1 = edgeA;
        manifold->type = p2Manifold::e_faceA;
        s->flip = false;
    }

    FindIncidentEdge(s->incidentEdge, s->poly1, s->xf1, s->edge1, s->poly2, s->xf2);

    int count1 = s->poly1->m_count;
    s->iv1 = s->edge1;
    s->iv2 = s->edge1 + 1 < count1 ? s->edge1 + 1 : 0;
    p2Vec2 v11 = s->poly1->m_vertices[s->iv1];
    p2Vec2 v12 = s->poly1->m_vertices[s->iv2];

    p2Vec2 localTangent = v12 - v11;
    localTangent.Normalize();
    s->localNormal = p2Cross(localTangent, 1.0f);
    // Any point on the side would define the same plane; the midpoint is used.
    s->planePoint = 0.5f * (v11 + v12);

    s->tangent = p2Mul(s->xf1.q, localTangent);
    s->normal = p2Cross(s->tangent, 1.0f);
    s->v11 = p2Mul(s->xf1, v11);
    s->v12 = p2Mul(s->xf1, v12);
    return true;
}

// Clip points within the total radius become the manifold's points; returns their count.
int EmitFacePoints(const PolygonClipSetup& s, p2Manifold* manifold, const p2ClipVertex clipPoints[2])
{
    manifold->localNormal = s.localNormal;
    manifold->localPoint = s.planePoint;
    // The reference face's position along the normal, so that the separations below are measured
    // from the face.
    float frontOffset = p2Dot(s.normal, s.v11);
    int pointCount = 0;
    for (int i = 0; i < p2_maxManifoldPoints; ++i)
    {
        float separation = p2Dot(s.normal, clipPoints[i].v) - frontOffset;
        if (separation <= s.totalRadius)
        {
            p2ManifoldPoint* cp = manifold->points + pointCount;
            // The clipped points come from the incident side, so they are stored in poly2's local
            // space, whichever of A and B that is.
            cp->localPoint = p2MulT(s.xf2, clipPoints[i].v);
            cp->id = clipPoints[i].id;
            if (s.flip)
            {
                // The copy is needed because both halves of the id are overwritten while being
                // exchanged.
                p2ContactFeature cf = cp->id.cf;
                cp->id.cf.indexA = cf.indexB;
                cp->id.cf.indexB = cf.indexA;
                cp->id.cf.typeA = cf.typeB;
                cp->id.cf.typeB = cf.typeA;
            }
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
    return pointCount;
}
}

void p2CollidePolygons(p2Manifold* manifold, const p2PolygonShape* polyA, const p2Transform& xfA,
                       const p2PolygonShape* polyB, const p2Transform& xfB)
{
    PolygonClipSetup s;
    if (!SetupPolygonClip(&s, manifold, polyA, xfA, polyB, xfB))
        return;

    // The side lines are moved outwards by the radii. With tangent (1, 0), a side from x = 0 to x
    // = 4 and a total radius of 0.1, points from x = -0.1 to x = 4.1 survive.
    float sideOffset1 = -p2Dot(s.tangent, s.v11) + s.totalRadius;
    float sideOffset2 = p2Dot(s.tangent, s.v12) + s.totalRadius;

    p2ClipVertex clipPoints1[2];
    p2ClipVertex clipPoints2[2];
    if (p2ClipSegmentToLine(clipPoints1, s.incidentEdge, -s.tangent, sideOffset1, s.iv1) < 2)
        return;
    if (p2ClipSegmentToLine(clipPoints2, clipPoints1, s.tangent, sideOffset2, s.iv2) < 2)
        return;
    EmitFacePoints(s, manifold, clipPoints2);
}

// Tries the face contact first and falls back to a single corner contact. The fallback also runs
// when clipping succeeds but both points are too far from the face.
void p2CollideRoundedPolygons(p2Manifold* manifold, const p2PolygonShape* polyA, const p2Transform& xfA,
                              const p2PolygonShape* polyB, const p2Transform& xfB)
{
    PolygonClipSetup s;
    if (!SetupPolygonClip(&s, manifold, polyA, xfA, polyB, xfB))
        return;

    // Clip to the side lines without the radius: beyond them the rounded corners decide.
    float sideOffset1 = -p2Dot(s.tangent, s.v11);
    float sideOffset2 = p2Dot(s.tangent, s.v12);
    p2ClipVertex clipPoints1[2];
    p2ClipVertex clipPoints2[2];
    if (p2ClipSegmentToLine(clipPoints1, s.incidentEdge, -s.tangent, sideOffset1, s.iv1) == 2 &&
        p2ClipSegmentToLine(clipPoints2, clipPoints1, s.tangent, sideOffset2, s.iv2) == 2)
    {
        if (EmitFacePoints(s, manifold, clipPoints2) > 0)
            return;
    }

    // Vertex against vertex.
    manifold->pointCount = 0;
    // The unclipped ends are used, since clipping may have replaced them or left fewer than two.
    p2Vec2 c0 = s.incidentEdge[0].v;
    p2Vec2 c1 = s.incidentEdge[1].v;
    // d11 and d12 become the squared distance from each reference vertex to the nearer incident
    // end.
    float d11 = p2DistanceSquared(c0, s.v11);
    float d = p2DistanceSquared(c1, s.v11);
    if (d < d11)
        d11 = d;
    float d12 = p2DistanceSquared(c0, s.v12);
    d = p2DistanceSquared(c1, s.v12);
    if (d < d12)
        d12 = d;

    p2Vec2 reference;
    float distanceSquared;
    // On a tie the second reference vertex is taken.
    if (d11 < d12)
    {
        reference = s.v11;
        distanceSquared = d11;
    }
    else
    {
        reference = s.v12;
        distanceSquared = d12;
    }
    // The corners are rounded by the radii, so cores farther apart than their sum do not touch.
    if (distanceSquared > s.totalRadius * s.totalRadius)
        return;
    p2Vec2 incident = p2DistanceSquared(c0, reference) < p2DistanceSquared(c1, reference) ? c0 : c1;

    // The reference vertex belongs to poly1, the incident point to poly2.
    p2Vec2 pointOfA = s.flip ? incident : reference;
    p2Vec2 pointOfB = s.flip ? reference : incident;
    // Replaces the face type set earlier. The normal then follows the line between the two corners
    // instead of a side's normal.
    manifold->type = p2Manifold::e_circles;
    manifold->localNormal.SetZero();
    // The stored points are relative to A and B themselves, not to poly1 and poly2, hence the
    // unflipped transforms.
    manifold->localPoint = p2MulT(xfA, pointOfA);
    manifold->pointCount = 1;
    manifold->points[0].localPoint = p2MulT(xfB, pointOfB);
    manifold->points[0].id.key = 0;
}
