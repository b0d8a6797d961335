/*
 * Grows a tetrahedron into a hull by adding the farthest outside point until no point lies outside
 * or the vertex limit is reached, then merges triangles into polygons. Faces are triangles wound
 * so that their normals point outwards, and each directed edge has its reverse in the neighbouring
 * face; both the horizon search and the merging depend on this. The results are public members
 * that build clears first, so a failed build leaves them empty.
 */
#include "Platform/PhysicsKit/ConvexHullBuilder.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace physx
{
// Fewer than 4 vertices cannot enclose a volume, so the limit is raised to 4; the upper bound
// keeps the vertex numbers within what a polygon's byte indices can hold.
ConvexHullBuilder::ConvexHullBuilder(float areaEpsilon, float planeTolerance, uint32_t vertexLimit)
    : m_AreaEpsilon(areaEpsilon), m_PlaneTolerance(planeTolerance),
      m_VertexLimit(std::min<uint32_t>(std::max<uint32_t>(vertexLimit, 4), PxConvexMesh::kMaxVertices))
{
}

// The plane satisfies n.dot(x) + d = 0 on the face and is positive on the side from which a, b, c
// run counter-clockwise. Swapping two corners flips the normal.
ConvexHullBuilder::Face ConvexHullBuilder::makeFace(const std::vector<PxVec3>& p, uint32_t a, uint32_t b,
                                                    uint32_t c) const
{
    Face f{{a, b, c}, (p[b] - p[a]).cross(p[c] - p[a]).getNormalized(), 0};
    f.d = -f.n.dot(p[a]);
    return f;
}

PxConvexMeshCookingResult ConvexHullBuilder::build(const PxVec3* input, uint32_t count)
{
    vertices.clear();
    polygons.clear();
    if (!input || count == 0)
        return PxConvexMeshCookingResult::eFAILURE;
    std::vector<PxVec3> p(input, input + count);
    PxBounds3 bounds;
    for (const PxVec3& v : p)
    {
        if (!v.isFinite())
            return PxConvexMeshCookingResult::eFAILURE;
        bounds.include(v);
    }
    const float size = std::max(bounds.getExtents().magnitude() * 2.0f, 1e-6f);
    // Tolerance in the cloud's own units. A size of 10 and a plane tolerance of 0.01 give 0.001;
    // the floor of 1e-6 * size keeps rounding noise from counting as outside when the tolerance is
    // tiny or zero.
    const float eps = std::max(m_PlaneTolerance * size * 0.01f, 1e-6f * size);

    // Initial tetrahedron: extreme point, farthest from it, farthest from that line, farthest from
    // that plane.
    uint32_t i0 = 0;
    for (uint32_t i = 1; i < count; ++i)
        if (p[i].x < p[i0].x)
            i0 = i;
    uint32_t i1 = i0;
    for (uint32_t i = 0; i < count; ++i)
        if ((p[i] - p[i0]).magnitudeSquared() > (p[i1] - p[i0]).magnitudeSquared())
            i1 = i;
    uint32_t i2 = i0;
    float bestArea = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float area = 0.5f * (p[i1] - p[i0]).cross(p[i] - p[i0]).magnitude();
        if (area > bestArea)
            bestArea = area, i2 = i;
    }
    // Identical or collinear points end here, since no triangle among them has a usable area.
    if (bestArea <= m_AreaEpsilon)
        return PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED;
    Face base = makeFace(p, i0, i1, i2);
    uint32_t i3 = i0;
    float bestDistance = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float distance = std::fabs(base.n.dot(p[i]) + base.d);
        if (distance > bestDistance)
            bestDistance = distance, i3 = i;
    }
    // A flat cloud has no fourth point off the plane and returns the same result as a collinear
    // one.
    if (bestDistance <= eps || bestDistance * bestArea <= m_AreaEpsilon * eps)
        return PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED;
    // The base must face away from i3. Without the swap all four starting faces would point
    // inwards and the outside tests would be reversed.
    if (base.n.dot(p[i3]) + base.d > 0)
        std::swap(i1, i2);
    // Each side face runs one base edge backwards, such as i1 to i0 against the base's i0 to i1,
    // which sets up the edge pairing that later steps rely on.
    std::vector<Face> faces = {makeFace(p, i0, i1, i2), makeFace(p, i0, i3, i1), makeFace(p, i1, i3, i2),
                               makeFace(p, i2, i3, i0)};
    uint32_t hullVertices = 4;
    std::vector<uint32_t> open;
    for (uint32_t i = 0; i < count; ++i)
        if (i != i0 && i != i1 && i != i2 && i != i3)
            open.push_back(i);

    while (hullVertices < m_VertexLimit)
    {
        // Drop points inside the current hull for good: it only grows.
        uint32_t best = UINT32_MAX;
        float bestOut = eps;
        size_t kept = 0;
        for (uint32_t index : open)
        {
            // The largest signed distance over all faces: a point is outside as soon as one face
            // has it in front by more than eps.
            float out = -1e30f;
            for (const Face& f : faces)
                out = std::max(out, f.n.dot(p[index]) + f.d);
            if (out <= eps)
                continue;
            open[kept++] = index;
            if (out > bestOut)
                bestOut = out, best = index;
        }
        open.resize(kept);
        if (best == UINT32_MAX)
            break;
        // Directed edges of the faces that the new point can see. At least one face qualifies,
        // because best was chosen with the same eps.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        std::vector<Face> keptFaces;
        for (const Face& f : faces)
        {
            if (f.n.dot(p[best]) + f.d > eps)
            {
                for (int e = 0; e < 3; ++e)
                    edges[{f.v[e], f.v[(e + 1) % 3]}] += 1;
            }
            else
                keptFaces.push_back(f);
        }
        // An edge whose reverse is not among the removed faces borders a kept face, so it lies on
        // the horizon. Keeping its direction in the new triangle preserves outward winding and
        // edge pairing.
        for (const auto& edge : edges)
            if (!edges.count({edge.first.second, edge.first.first}))
                keptFaces.push_back(makeFace(p, edge.first.first, edge.first.second, best));
        faces.swap(keptFaces);
        ++hullVertices;
        open.erase(std::remove(open.begin(), open.end(), best), open.end());
    }
    mergePolygons(p, faces);
    if (polygons.size() > PxConvexMesh::kMaxPolygons)
    {
        vertices.clear();
        polygons.clear();
        return PxConvexMeshCookingResult::ePOLYGONS_LIMIT_REACHED;
    }
    return PxConvexMeshCookingResult::eSUCCESS;
}

void ConvexHullBuilder::mergePolygons(const std::vector<PxVec3>& p, const std::vector<Face>& faces)
{
    // Faces sharing an edge with nearly the same normal form one polygon.
    const size_t n = faces.size();
    std::vector<size_t> group(n);
    for (size_t i = 0; i < n; ++i)
        group[i] = i;
    // Union-find lookup that shortens the path as it walks, so repeated lookups stay cheap.
    auto find = [&](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    std::map<std::pair<uint32_t, uint32_t>, size_t> owner;
    for (size_t i = 0; i < n; ++i)
        for (int e = 0; e < 3; ++e)
            owner[{faces[i].v[e], faces[i].v[(e + 1) % 3]}] = i;
    for (size_t i = 0; i < n; ++i)
        for (int e = 0; e < 3; ++e)
        {
            auto other = owner.find({faces[i].v[(e + 1) % 3], faces[i].v[e]});
            // A dot product above 0.9999 means the normals differ by less than about 0.8 degrees.
            if (other != owner.end() && faces[i].n.dot(faces[other->second].n) > 1.0f - 1e-4f)
                group[find(i)] = find(other->second);
        }
    std::map<uint32_t, uint8_t> remap;
    std::map<size_t, std::vector<size_t>> members;
    for (size_t i = 0; i < n; ++i)
        members[find(i)].push_back(i);
    for (const auto& member : members)
    {
        // Boundary edges of the group, chained into one loop.
        std::map<uint32_t, uint32_t> next;
        PxVec3 normal;
        for (size_t f : member.second)
        {
            normal += faces[f].n;
            for (int e = 0; e < 3; ++e)
            {
                const uint32_t a = faces[f].v[e], b = faces[f].v[(e + 1) % 3];
                auto other = owner.find({b, a});
                // An edge is on the outline when the face across it belongs to another group;
                // edges inside the group are dropped, and so are vertices that lie on no outline.
                if (other == owner.end() || find(other->second) != member.first)
                    next[a] = b;
            }
        }
        PxHullPolygon polygon;
        polygon.normal = normal.getNormalized();
        polygon.d = 1e30f;
        uint32_t start = next.begin()->first, at = start;
        for (size_t guard = 0; guard <= next.size(); ++guard)
        {
            // Vertices are numbered when an outline first reaches them, so polygons share them and
            // unused input points are not stored.
            auto slot = remap.find(at);
            if (slot == remap.end())
            {
                slot = remap.emplace(at, static_cast<uint8_t>(vertices.size())).first;
                vertices.push_back(p[at]);
            }
            polygon.indices.push_back(slot->second);
            // Taking the smallest d moves the plane out to the farthest outline vertex, so none
            // lies in front of it. Projections of 1.000 and 1.002 give d = -1.002.
            polygon.d = std::min(polygon.d, -polygon.normal.dot(p[at]));
            auto link = next.find(at);
            if (link == next.end() || link->second == start)
                break;
            at = link->second;
        }
        polygons.push_back(std::move(polygon));
    }
}
}
