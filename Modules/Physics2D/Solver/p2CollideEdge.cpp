/*
 * Collides an edge with a circle or a polygon, using the neighbouring vertices so that a body
 * sliding over a joint between segments does not catch on it. The circle case sorts the centre
 * into the region of A, of B or of the face between them. The polygon case runs through
 * p2EPCollider, whose members carry the edge-frame data from Collide to its two separation
 * helpers. Collide must pick the side and the normal limits and fill m_polygonB before calling
 * them, since both read that state. The better axis then becomes the reference face for clipping.
 */
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

void p2CollideEdgeAndCircle(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                            const p2CircleShape* circleB, const p2Transform& xfB)
{
    manifold->pointCount = 0;
    p2Vec2 Q = p2MulT(xfA, p2Mul(xfB, circleB->m_p));
    p2Vec2 A = edgeA->m_vertex1, B = edgeA->m_vertex2;
    p2Vec2 e = B - A;
    // u and v are the weights of A and B for the projection of Q on the edge, scaled by the
    // squared edge length.
    float u = p2Dot(e, B - Q);
    float v = p2Dot(e, Q - A);
    float radius = edgeA->m_radius + circleB->m_radius;

    p2ContactFeature cf;
    cf.indexB = 0;
    cf.typeB = p2ContactFeature::e_vertex;

    if (v <= 0.0f)
    {
        // Region of A.
        if (p2DistanceSquared(Q, A) > radius * radius)
            return;
        if (edgeA->m_hasVertex0)
        {
            // The previous segment owns the circle.
            if (p2Dot(A - edgeA->m_vertex0, A - Q) > 0.0f)
                return;
        }
        cf.indexA = 0;
        cf.typeA = p2ContactFeature::e_vertex;
        manifold->pointCount = 1;
        manifold->type = p2Manifold::e_circles;
        manifold->localNormal.SetZero();
        // With e_circles the normal comes later from the line between the two stored points, so it
        // may point in whatever direction the corner requires.
        manifold->localPoint = A;
        manifold->points[0].id.cf = cf;
        manifold->points[0].localPoint = circleB->m_p;
        return;
    }

    if (u <= 0.0f)
    {
        // Region of B.
        if (p2DistanceSquared(Q, B) > radius * radius)
            return;
        if (edgeA->m_hasVertex3)
        {
            // The next segment owns the circle when the centre lies ahead of B along it, so the
            // joint yields one contact instead of two.
            if (p2Dot(edgeA->m_vertex3 - B, Q - B) > 0.0f)
                return;
        }
        cf.indexA = 1;
        cf.typeA = p2ContactFeature::e_vertex;
        manifold->pointCount = 1;
        manifold->type = p2Manifold::e_circles;
        manifold->localNormal.SetZero();
        manifold->localPoint = B;
        manifold->points[0].id.cf = cf;
        manifold->points[0].localPoint = circleB->m_p;
        return;
    }

    // Cannot be zero here: a zero-length edge gives v = 0 and has already returned through the
    // region of A.
    float den = p2Dot(e, e);
    // For A (0, 0), B (4, 0) and Q (1, 2), u is 12, v is 4 and den is 16, so P is (1, 0).
    p2Vec2 P = (1.0f / den) * (u * A + v * B);
    if (p2DistanceSquared(Q, P) > radius * radius)
        return;
    // The perpendicular is turned towards the circle, so the edge collides from both sides.
    p2Vec2 n(-e.y, e.x);
    if (p2Dot(n, Q - A) < 0.0f)
        n.Set(-n.x, -n.y);
    n.Normalize();

    cf.indexA = 0;
    cf.typeA = p2ContactFeature::e_face;
    manifold->pointCount = 1;
    manifold->type = p2Manifold::e_faceA;
    manifold->localNormal = n;
    manifold->localPoint = A;
    manifold->points[0].id.cf = cf;
    manifold->points[0].localPoint = circleB->m_p;
}

namespace
{
// The polygon taken into the edge's frame.
struct TempPolygon
{
    p2Vec2 vertices[p2_maxPolygonVertices];
    p2Vec2 normals[p2_maxPolygonVertices];
    int count;
};

// A candidate separating axis: the shape that supplies it, the side index and the separation along
// it. e_unknown means no polygon side had an admissible normal.
struct EPAxis
{
    enum Type
    {
        e_unknown,
        e_edgeA,
        e_edgeB
    };
    Type type;
    int index;
    float separation;
};

// The face that the other shape's side is clipped against, held in the edge's frame. The side
// normals point outwards past v1 and v2, and the offsets place their lines through those vertices.
struct ReferenceFace
{
    int i1, i2;
    p2Vec2 v1, v2;
    p2Vec2 normal;
    p2Vec2 sideNormal1;
    float sideOffset1;
    p2Vec2 sideNormal2;
    float sideOffset2;
};

// Edge against polygon with the ghost vertices deciding which normals are admissible.
class p2EPCollider
{
public:
    void Collide(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                 const p2PolygonShape* polygonB, const p2Transform& xfB);

private:
    EPAxis ComputeEdgeSeparation() const;
    EPAxis ComputePolygonSeparation() const;

    TempPolygon m_polygonB;
    // Takes polygon B's local space to the edge's local space.
    p2Transform m_xf;
    p2Vec2 m_centroidB;
    p2Vec2 m_v0, m_v1, m_v2, m_v3;
    p2Vec2 m_normal0, m_normal1, m_normal2;
    p2Vec2 m_normal;
    // How far a polygon normal may lean from m_normal towards either end of the edge.
    p2Vec2 m_lowerLimit, m_upperLimit;
    float m_radius;
    // True when the polygon is treated as lying on the side m_normal1 points to.
    bool m_front;
};

void p2EPCollider::Collide(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                           const p2PolygonShape* polygonB, const p2Transform& xfB)
{
    m_xf = p2MulT(xfA, xfB);
    m_centroidB = p2Mul(m_xf, polygonB->m_centroid);
    m_v0 = edgeA->m_vertex0;
    m_v1 = edgeA->m_vertex1;
    m_v2 = edgeA->m_vertex2;
    m_v3 = edgeA->m_vertex3;
    bool hasVertex0 = edgeA->m_hasVertex0;
    bool hasVertex3 = edgeA->m_hasVertex3;

    p2Vec2 edge1 = m_v2 - m_v1;
    edge1.Normalize();
    // Points to the right of the direction v1 to v2: an edge along (1, 0) gets the normal (0, -1).
    m_normal1.Set(edge1.y, -edge1.x);
    float offset1 = p2Dot(m_normal1, m_centroidB - m_v1);
    float offset0 = 0.0f, offset2 = 0.0f;
    bool convex1 = false, convex2 = false;

    if (hasVertex0)
    {
        p2Vec2 edge0 = m_v1 - m_v0;
        edge0.Normalize();
        m_normal0.Set(edge0.y, -edge0.x);
        // A left turn at v1 makes the joint convex as seen from the front.
        convex1 = p2Cross(edge0, edge1) >= 0.0f;
        offset0 = p2Dot(m_normal0, m_centroidB - m_v0);
    }
    if (hasVertex3)
    {
        p2Vec2 edge2 = m_v3 - m_v2;
        edge2.Normalize();
        m_normal2.Set(edge2.y, -edge2.x);
        convex2 = p2Cross(edge1, edge2) > 0.0f;
        offset2 = p2Dot(m_normal2, m_centroidB - m_v2);
    }

    const p2Vec2 n0 = m_normal0, n1 = m_normal1, n2 = m_normal2;
    auto choose = [this](bool front, p2Vec2 frontNormal, p2Vec2 frontLower, p2Vec2 frontUpper, p2Vec2 backNormal,
                         p2Vec2 backLower, p2Vec2 backUpper) {
        m_front = front;
        m_normal = front ? frontNormal : backNormal;
        m_lowerLimit = front ? frontLower : backLower;
        m_upperLimit = front ? frontUpper : backUpper;
    };

    // At a convex joint, being in front of either segment is enough for the front side; at a
    // concave joint the polygon must be in front of both. The front limit reaches to the
    // neighbour's normal at a convex joint and stays at n1 at a concave one. From behind the roles
    // swap, so concave joints open the range to -n0 or -n2. The lower and upper limits trade ends
    // as well.
    if (hasVertex0 && hasVertex3)
    {
        if (convex1 && convex2)
            choose(offset0 >= 0.0f || offset1 >= 0.0f || offset2 >= 0.0f, n1, n0, n2, -n1, -n1, -n1);
        else if (convex1)
            choose(offset0 >= 0.0f || (offset1 >= 0.0f && offset2 >= 0.0f), n1, n0, n1, -n1, -n2, -n1);
        else if (convex2)
            choose(offset2 >= 0.0f || (offset0 >= 0.0f && offset1 >= 0.0f), n1, n1, n2, -n1, -n1, -n0);
        else
            choose(offset0 >= 0.0f && offset1 >= 0.0f && offset2 >= 0.0f, n1, n1, n1, -n1, -n2, -n0);
    }
    else if (hasVertex0)
    {
        if (convex1)
            choose(offset0 >= 0.0f || offset1 >= 0.0f, n1, n0, -n1, -n1, n1, -n1);
        else
            choose(offset0 >= 0.0f && offset1 >= 0.0f, n1, n1, -n1, -n1, n1, -n0);
    }
    else if (hasVertex3)
    {
        if (convex2)
            choose(offset1 >= 0.0f || offset2 >= 0.0f, n1, -n1, n2, -n1, -n1, n1);
        else
            choose(offset1 >= 0.0f && offset2 >= 0.0f, n1, -n1, n1, -n1, -n2, n1);
    }
    else
    {
        // A limit opposite to the normal turns the admissibility test into dot(n, m_normal) + 1
        // against a small negative slop, so a lone edge accepts every polygon normal. The
        // one-neighbour cases use the same trick for their free end.
        choose(offset1 >= 0.0f, n1, -n1, -n1, -n1, n1, n1);
    }

    m_polygonB.count = polygonB->m_count;
    for (int i = 0; i < polygonB->m_count; ++i)
    {
        m_polygonB.vertices[i] = p2Mul(m_xf, polygonB->m_vertices[i]);
        m_polygonB.normals[i] = p2Mul(m_xf.q, polygonB->m_normals[i]);
    }
    m_radius = polygonB->m_radius + edgeA->m_radius;
    // Cleared before the first return below, so a rejected pair leaves no points from an earlier
    // call.
    manifold->pointCount = 0;

    EPAxis edgeAxis = ComputeEdgeSeparation();
    if (edgeAxis.separation > m_radius)
        return;

    EPAxis polygonAxis = ComputePolygonSeparation();
    if (polygonAxis.type != EPAxis::e_unknown && polygonAxis.separation > m_radius)
        return;

    // The polygon axis must be clearly better to win: with an edge separation of -0.1 it needs
    // more than -0.098 + 0.001 = -0.097. Near ties therefore stay with the edge and do not swap
    // the reference face over rounding noise.
    const float k_relativeTol = 0.98f;
    const float k_absoluteTol = 0.001f;
    EPAxis primaryAxis;
    if (polygonAxis.type == EPAxis::e_unknown)
        primaryAxis = edgeAxis;
    else if (polygonAxis.separation > k_relativeTol * edgeAxis.separation + k_absoluteTol)
        primaryAxis = polygonAxis;
    else
        primaryAxis = edgeAxis;

    p2ClipVertex ie[2];
    ReferenceFace rf;
    if (primaryAxis.type == EPAxis::e_edgeA)
    {
        manifold->type = p2Manifold::e_faceA;

        // The incident side is the polygon side most anti-parallel to the collision normal.
        int bestIndex = 0;
        float bestValue = p2Dot(m_normal, m_polygonB.normals[0]);
        for (int i = 1; i < m_polygonB.count; ++i)
        {
            float value = p2Dot(m_normal, m_polygonB.normals[i]);
            if (value < bestValue)
            {
                bestValue = value;
                bestIndex = i;
            }
        }
        int i1 = bestIndex;
        int i2 = i1 + 1 < m_polygonB.count ? i1 + 1 : 0;

        ie[0].v = m_polygonB.vertices[i1];
        ie[0].id.cf.indexA = 0;
        ie[0].id.cf.indexB = static_cast<uint8_t>(i1);
        ie[0].id.cf.typeA = p2ContactFeature::e_face;
        ie[0].id.cf.typeB = p2ContactFeature::e_vertex;

        ie[1].v = m_polygonB.vertices[i2];
        ie[1].id.cf.indexA = 0;
        ie[1].id.cf.indexB = static_cast<uint8_t>(i2);
        ie[1].id.cf.typeA = p2ContactFeature::e_face;
        ie[1].id.cf.typeB = p2ContactFeature::e_vertex;

        // Seen from behind, the vertices are exchanged along with the normal. This keeps the
        // normal to the right of v1 to v2, which the side normals below depend on.
        if (m_front)
        {
            rf.i1 = 0;
            rf.i2 = 1;
            rf.v1 = m_v1;
            rf.v2 = m_v2;
            rf.normal = m_normal1;
        }
        else
        {
            rf.i1 = 1;
            rf.i2 = 0;
            rf.v1 = m_v2;
            rf.v2 = m_v1;
            rf.normal = -m_normal1;
        }
    }
    else
    {
        manifold->type = p2Manifold::e_faceB;

        // The polygon side is the reference now, so the whole edge is the segment to be clipped.
        ie[0].v = m_v1;
        ie[0].id.cf.indexA = 0;
        ie[0].id.cf.indexB = static_cast<uint8_t>(primaryAxis.index);
        ie[0].id.cf.typeA = p2ContactFeature::e_vertex;
        ie[0].id.cf.typeB = p2ContactFeature::e_face;

        ie[1].v = m_v2;
        ie[1].id.cf.indexA = 0;
        ie[1].id.cf.indexB = static_cast<uint8_t>(primaryAxis.index);
        ie[1].id.cf.typeA = p2ContactFeature::e_vertex;
        ie[1].id.cf.typeB = p2ContactFeature::e_face;

        rf.i1 = primaryAxis.index;
        rf.i2 = rf.i1 + 1 < m_polygonB.count ? rf.i1 + 1 : 0;
        rf.v1 = m_polygonB.vertices[rf.i1];
        rf.v2 = m_polygonB.vertices[rf.i2];
        rf.normal = m_polygonB.normals[rf.i1];
    }

    // For a front face along (1, 0) the normal is (0, -1) and sideNormal1 is (-1, 0), pointing out
    // past v1.
    rf.sideNormal1.Set(rf.normal.y, -rf.normal.x);
    rf.sideNormal2 = -rf.sideNormal1;
    rf.sideOffset1 = p2Dot(rf.sideNormal1, rf.v1);
    rf.sideOffset2 = p2Dot(rf.sideNormal2, rf.v2);

    p2ClipVertex clipPoints1[2];
    p2ClipVertex clipPoints2[2];
    // Fewer than two points means the segment lies outside this side line, or meets it at a single
    // end, and the manifold stays empty.
    if (p2ClipSegmentToLine(clipPoints1, ie, rf.sideNormal1, rf.sideOffset1, rf.i1) < p2_maxManifoldPoints)
        return;
    if (p2ClipSegmentToLine(clipPoints2, clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2) < p2_maxManifoldPoints)
        return;

    if (primaryAxis.type == EPAxis::e_edgeA)
    {
        manifold->localNormal = rf.normal;
        manifold->localPoint = rf.v1;
    }
    else
    {
        // Taken from the original polygon because an e_faceB manifold is stored in B's local
        // space, while rf is in the edge's frame.
        manifold->localNormal = polygonB->m_normals[rf.i1];
        manifold->localPoint = polygonB->m_vertices[rf.i1];
    }

    int pointCount = 0;
    for (int i = 0; i < p2_maxManifoldPoints; ++i)
    {
        // Clipping limits the points sideways; this test drops those too far in front of the face,
        // so zero, one or two may remain.
        float separation = p2Dot(rf.normal, clipPoints2[i].v - rf.v1);
        if (separation <= m_radius)
        {
            p2ManifoldPoint* cp = manifold->points + pointCount;
            if (primaryAxis.type == EPAxis::e_edgeA)
            {
                // These points lie on the polygon and go back to its local space. In the other
                // branch they lie on the edge, whose frame they are already in.
                cp->localPoint = p2MulT(m_xf, clipPoints2[i].v);
                cp->id = clipPoints2[i].id;
            }
            else
            {
                cp->localPoint = clipPoints2[i].v;
                cp->id.cf.typeA = clipPoints2[i].id.cf.typeB;
                cp->id.cf.typeB = clipPoints2[i].id.cf.typeA;
                cp->id.cf.indexA = clipPoints2[i].id.cf.indexB;
                cp->id.cf.indexB = clipPoints2[i].id.cf.indexA;
            }
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}

// The separation is that of the deepest polygon vertex along m_normal. Measuring from m_v1 is
// enough because m_v2 lies on the same line.
EPAxis p2EPCollider::ComputeEdgeSeparation() const
{
    EPAxis axis;
    axis.type = EPAxis::e_edgeA;
    axis.index = m_front ? 0 : 1;
    axis.separation = FLT_MAX;
    for (int i = 0; i < m_polygonB.count; ++i)
    {
        float s = p2Dot(m_normal, m_polygonB.vertices[i] - m_v1);
        if (s < axis.separation)
            axis.separation = s;
    }
    return axis;
}

EPAxis p2EPCollider::ComputePolygonSeparation() const
{
    EPAxis axis;
    axis.type = EPAxis::e_unknown;
    axis.index = -1;
    axis.separation = -FLT_MAX;

    // Selects the limit for the end that n leans towards. With the front normal (0, -1) this is
    // (1, 0), towards v2, so the upper limit belongs to v2; from behind it belongs to v1.
    p2Vec2 perp(-m_normal.y, m_normal.x);
    for (int i = 0; i < m_polygonB.count; ++i)
    {
        // Negated so that it points from the edge towards the polygon, as m_normal does, and can
        // be compared with the limits.
        p2Vec2 n = -m_polygonB.normals[i];
        float s1 = p2Dot(n, m_polygonB.vertices[i] - m_v1);
        float s2 = p2Dot(n, m_polygonB.vertices[i] - m_v2);
        float s = s1 < s2 ? s1 : s2;
        // Checked before admissibility: a side that truly separates the shapes rules out contact
        // even if its normal could not serve as a collision normal.
        if (s > m_radius)
        {
            // Separated along this side: no contact.
            axis.type = EPAxis::e_edgeB;
            axis.index = i;
            axis.separation = s;
            return axis;
        }
        // Only normals inside the admissible range may serve.
        if (p2Dot(n, perp) >= 0.0f)
        {
            // n passes if its component along m_normal is at least that of the limit, less the
            // slop. A limit tilted by 60 degrees has component 0.5 and admits normals up to that
            // tilt; a limit equal to m_normal admits little but m_normal itself.
            if (p2Dot(n - m_upperLimit, m_normal) < -p2_angularSlop)
                continue;
        }
        else
        {
            if (p2Dot(n - m_lowerLimit, m_normal) < -p2_angularSlop)
                continue;
        }
        if (s > axis.separation)
        {
            axis.type = EPAxis::e_edgeB;
            axis.index = i;
            axis.separation = s;
        }
    }
    return axis;
}
}

void p2CollideEdgeAndPolygon(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                             const p2PolygonShape* polygonB, const p2Transform& xfB)
{
    // A new collider for each call, so no state carries over between pairs.
    p2EPCollider collider;
    collider.Collide(manifold, edgeA, xfA, polygonB, xfB);
}
