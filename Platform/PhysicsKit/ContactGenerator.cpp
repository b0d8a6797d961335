/*
 * Generates contact points between two world-space shapes. generate picks a routine by shape kind,
 * and the routines pass their candidates to add, which filters and merges them into the caller's
 * list. A finished contact lies on b, its normal points from b to a, and its separation is
 * negative when the shapes overlap. Routines that need the shapes in the other order run swapped,
 * and Flip then restores this convention.
 */
#include "Platform/PhysicsKit/ContactGenerator.h"
#include <algorithm>
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace
{
bool IsRound(const WorldShape& s)
{
    return s.kind() == WorldShape::kSphere || s.kind() == WorldShape::kCapsule;
}

// The points of a round shape that stand in for it: a sphere's centre, a capsule's ends and middle.
std::vector<PxVec3> RoundSamples(const WorldShape& s)
{
    if (s.kind() == WorldShape::kSphere)
        return {s.p0};
    return {s.p0, s.p1, (s.p0 + s.p1) * 0.5f};
}

void Flip(std::vector<GeneratedContact>& contacts, size_t from, float shift)
{
    // B's contacts against A, turned into A's against B: the point moves onto B's surface.
    for (size_t i = from; i < contacts.size(); ++i)
    {
        // With a surface at height 1 and a sphere's lowest point at 2, the contact has point 1,
        // normal up and separation 1. Adding normal * 1 moves it to 2, on the sphere, before the
        // normal is reversed; reversing first would move it the wrong way.
        contacts[i].point = contacts[i].point + contacts[i].normal * (contacts[i].separation + shift);
        contacts[i].normal = -contacts[i].normal;
    }
}
}

// Contacts farther apart than m_Offset are dropped. Two within 0.001 units whose normals differ by
// less than about 2.6 degrees count as one, and the deeper is kept; this folds together the
// repeats that adjoining triangles give for a shared edge.
void ContactGenerator::add(std::vector<GeneratedContact>& out, const GeneratedContact& contact) const
{
    if (contact.separation > m_Offset)
        return;
    for (GeneratedContact& seen : out)
        if ((seen.point - contact.point).magnitudeSquared() < 1e-6f && seen.normal.dot(contact.normal) > 0.999f)
        {
            if (contact.separation < seen.separation)
                seen = contact;
            return;
        }
    out.push_back(contact);
}

void ContactGenerator::generate(const WorldShape& a, const WorldShape& b, std::vector<GeneratedContact>& out) const
{
    if (a.kind() == WorldShape::kMesh && b.kind() == WorldShape::kMesh)
        return;
    // out may already hold contacts of other pairs; Flip must touch only those added from here on.
    const size_t from = out.size();
    if (a.kind() == WorldShape::kMesh)
    {
        againstMesh(b, a, out);
        Flip(out, from, 0);
        return;
    }
    if (b.kind() == WorldShape::kMesh)
        againstMesh(a, b, out);
    else if (IsRound(a))
        roundAgainst(a, b, out);
    else if (IsRound(b))
    {
        roundAgainst(b, a, out);
        Flip(out, from, 0);
    }
    else
        convexAgainstConvex(a, b, out);
}

void ContactGenerator::roundAgainst(const WorldShape& a, const WorldShape& b, std::vector<GeneratedContact>& out) const
{
    std::vector<PxVec3> samples = RoundSamples(a);
    // Ends and middle can miss where two capsules cross. For an axis from -4 to 4 crossed at 2,
    // the nearest fixed sample is 2 units off, so the closest point between the axes is added.
    if (a.kind() == WorldShape::kCapsule && IsRound(b))
    {
        PxVec3 onA, onB;
        Geometry::ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, onA, onB);
        samples.push_back(onA);
    }
    for (const PxVec3& c : samples)
    {
        const SurfacePoint q = b.closest(c);
        // The separation is measured from the axis or centre, so the radius comes off: 1.5 with
        // radius 1 leaves a gap of 0.5. ~0u stands where againstMesh puts a triangle index.
        add(out, {q.point, q.normal, q.separation - a.radius, ~0u});
    }
}

void ContactGenerator::convexAgainstConvex(const WorldShape& a, const WorldShape& b,
                                           std::vector<GeneratedContact>& out) const
{
    // The face of either shape along which they overlap least is the reference; the other shape's
    // vertices over that face become contacts, and so do the reference face's corners under the
    // other shape. Choosing one face for the whole pair keeps coincident side faces of stacked
    // boxes from turning resting contacts sideways.
    float best = -1e30f;
    const WorldShape* reference = nullptr;
    size_t face = 0;
    for (const WorldShape* side : {&b, &a})
    {
        const WorldShape& other = side == &b ? a : b;
        for (size_t i = 0; i < side->planes.size(); ++i)
        {
            // The lowest vertex over a plane gives the separation along it, and the largest such
            // value wins. For unit boxes stacked with 0.01 overlap, the touching face gives -0.01
            // and the side faces about -1, so the touching face is chosen.
            float separation = 1e30f;
            for (const PxVec3& v : other.vertices)
                separation = std::min(separation, side->planes[i].n.dot(v) + side->planes[i].d);
            // A small preference for the first side keeps the choice stable between steps.
            if (separation > best + (side == &b ? 0.0f : 1e-4f))
                best = separation, reference = side, face = i;
        }
    }
    // A best value above the offset means some face plane already separates the shapes by more
    // than that.
    if (!reference || best > m_Offset)
        return;
    const WorldShape& incident = reference == &b ? a : b;
    const WorldPlane& plane = reference->planes[face];
    const float sign = reference == &b ? 1.0f : -1.0f;  // normals point from b to a
    if (incident.planes.empty())
        return;
    // The incident face looks back at the reference face; clipped by the reference shape's side
    // planes its corners and edge crossings are the contact points.
    size_t back = 0;
    for (size_t i = 1; i < incident.planes.size(); ++i)
        if (incident.planes[i].n.dot(plane.n) < incident.planes[back].n.dot(plane.n))
            back = i;
    std::vector<PxVec3> polygon;
    for (uint32_t index : incident.faces[back])
        polygon.push_back(incident.vertices[index]);
    for (size_t i = 0; i < reference->planes.size() && !polygon.empty(); ++i)
    {
        const WorldPlane& side = reference->planes[i];
        // Skips the reference face itself and any face parallel to it; only side planes may trim
        // the polygon.
        if (std::fabs(side.n.dot(plane.n)) > 0.999f)
            continue;
        std::vector<PxVec3> kept;
        for (size_t j = 0; j < polygon.size(); ++j)
        {
            const PxVec3& p = polygon[j];
            const PxVec3& q = polygon[(j + 1) % polygon.size()];
            const float dp = side.n.dot(p) + side.d, dq = side.n.dot(q) + side.d;
            if (dp <= 0)
                kept.push_back(p);
            // Adds the point where an edge crosses the plane: dp -1 and dq 3 give 1/4 of the way
            // from p to q. A corner exactly on the plane can appear twice, which add merges later.
            if ((dp < 0) != (dq < 0) && dp != dq)
                kept.push_back(p + (q - p) * (dp / (dp - dq)));
        }
        polygon.swap(kept);
    }
    for (const PxVec3& p : polygon)
    {
        const float h = plane.n.dot(p) + plane.d;
        if (h > m_Offset)
            continue;
        const PxVec3 onFace = p - plane.n * h;
        // With b as reference the point is projected onto b's face; with a as reference, p already
        // belongs to b's face. Either way it ends up on b.
        add(out, {sign > 0 ? onFace : p, plane.n * sign, h, ~0u});
    }
}

void ContactGenerator::againstMesh(const WorldShape& a, const WorldShape& mesh, std::vector<GeneratedContact>& out) const
{
    if (!mesh.mesh)
        return;
    PxBounds3 reach = a.bounds();
    reach.fatten(m_Offset);
    // Limits how far behind a triangle a vertex still counts as penetrating, so distant triangles
    // facing away from a large shape's far vertices add no deep contacts.
    const float depthLimit = std::max(a.bounds().getExtents().magnitude(), m_Offset);
    const bool round = IsRound(a);
    const std::vector<PxVec3> samples = round ? RoundSamples(a) : a.vertices;
    for (uint32_t t = 0; t < mesh.mesh->getNbTriangles(); ++t)
    {
        PxVec3 v0, v1, v2;
        mesh.meshTriangle(t, v0, v1, v2);
        PxBounds3 triangle;
        triangle.include(v0), triangle.include(v1), triangle.include(v2);
        if (!triangle.intersects(reach))
            continue;
        PxVec3 tn = (v1 - v0).cross(v2 - v0).getNormalized();
        for (const PxVec3& c : samples)
        {
            float h = tn.dot(c - v0);
            PxVec3 n = tn;
            // For a double-sided mesh the normal is turned towards the sample, so h is not
            // negative and both sides act as the front.
            if (h < 0 && mesh.doubleSided)
                h = -h, n = -tn;
            if (h < (round ? 0.0f : -depthLimit))
                continue;
            const PxVec3 q = Geometry::ClosestOnTriangle(c, v0, v1, v2);
            const PxVec3 d = c - q;
            const float distance = d.magnitude();
            // True when the sample's projection onto the plane falls inside the triangle, as the
            // closest point is then that projection.
            const bool overFace = (q - (c - n * h)).magnitudeSquared() < 1e-10f;
            if (round)
            {
                // Near an edge the normal runs from the closest point to the sample, so a sphere
                // rolls over it smoothly. A sample lying on the triangle has no such direction and
                // takes the face normal.
                const PxVec3 normal = distance > 1e-6f ? d * (1.0f / distance) : n;
                add(out, {q, normal, distance - a.radius, t});
            }
            else if (overFace)
                add(out, {c - n * h, n, h, t});
            else if (h > 0)
                add(out, {q, d * (1.0f / std::max(distance, 1e-9f)), distance, t});
        }
        // Covers triangles smaller than the shape's face, where none of its vertices lies over the
        // triangle. The normal test keeps only surfaces of the shape that look at the triangle's
        // front.
        if (!round)
            for (const PxVec3& corner : {v0, v1, v2})
            {
                const SurfacePoint q = a.closest(corner);
                if (q.separation <= m_Offset && q.separation > -depthLimit && q.normal.dot(tn) < 0)
                    add(out, {corner, -q.normal, q.separation, t});
            }
    }
}
}
