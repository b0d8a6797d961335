/*
 * Builds closed triangle volumes and adds them to a file as meshes. The two spheres start from the
 * same computed icosahedron, have their winding settled by a geometric test and are then scaled so
 * that no face cuts into the unit sphere. The pyramid is listed by hand and only needs the winding
 * step. AddBuiltinLightVolumeMeshes passes each result through AddVolume to the mesh writer.
 */
#include "Tools/DataTool/Meshes/LightVolumeMeshes.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include "Tools/DataTool/Meshes/MeshWriter.h"

namespace
{
// Turns every triangle to face away from a point inside the volume.
void WindOutward(LightVolumeGeometry& geometry, const Vector3f& inside)
{
    // Writing the bound as i + 2 avoids subtracting from an unsigned size, which would wrap on an
    // empty list.
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3)
    {
        const Vector3f& a = geometry.positions[geometry.indices[i]];
        const Vector3f& b = geometry.positions[geometry.indices[i + 1]];
        const Vector3f& c = geometry.positions[geometry.indices[i + 2]];
        // Corner a lies on the face's plane, so a - inside points to the outer side. A negative
        // product means the face normal points inward, and swapping two corners reverses it.
        if (Dot(Cross(b - a, c - a), a - inside) < 0.0f)
            std::swap(geometry.indices[i + 1], geometry.indices[i + 2]);
    }
}

// Grows a sphere around the origin until its nearest face plane is at distance 1.
void Circumscribe(LightVolumeGeometry& geometry)
{
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3)
    {
        const Vector3f& a = geometry.positions[geometry.indices[i]];
        const Vector3f& b = geometry.positions[geometry.indices[i + 1]];
        const Vector3f& c = geometry.positions[geometry.indices[i + 2]];
        // The unit normal dotted with any corner gives the plane's distance from the origin; fabs
        // makes it independent of winding. For the icosahedron this is about 0.795, so its corners
        // move out to about 1.258. At least one face is needed, or nearest keeps its huge starting
        // value.
        nearest = std::min(nearest, std::fabs(Dot(Normalize(Cross(b - a, c - a)), a)));
    }
    for (Vector3f& p : geometry.positions)
        p = p / nearest;
}

// The icosahedron's corners on the unit sphere, its faces in any winding.
LightVolumeGeometry UnitIcosahedron()
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    LightVolumeGeometry g;
    // The cyclic permutations of (0, ±1, ±t).
    for (int32_t axis = 0; axis < 3; ++axis)
        for (int32_t signs = 0; signs < 4; ++signs)
        {
            // Bit 0 of signs negates the 1 and bit 1 negates t, giving four corners per axis.
            const float p[3] = {0.0f, signs & 1 ? -1.0f : 1.0f, signs & 2 ? -t : t};
            // Axis 0 yields (0, 1, t), axis 1 (t, 0, 1) and axis 2 (1, t, 0), apart from signs.
            g.positions.push_back(Normalize(Vector3f(p[(3 - axis) % 3], p[(4 - axis) % 3], p[(5 - axis) % 3])));
        }
    // Faces are the triples of corners an edge apart from one another.
    const float edge = SqrMagnitude(g.positions[0] - g.positions[1]);
    const auto adjacent = [&](uint32_t i, uint32_t j)
    { return std::fabs(SqrMagnitude(g.positions[i] - g.positions[j]) - edge) < edge * 0.01f; };
    const uint32_t count = static_cast<uint32_t>(g.positions.size());
    // Keeping i < j < k finds each of the 20 faces once.
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
            for (uint32_t k = j + 1; k < count; ++k)
                if (adjacent(i, j) && adjacent(j, k) && adjacent(i, k))
                    g.indices.insert(g.indices.end(), {i, j, k});
    return g;
}

// Only positions and indices are filled in, so the mesh has no normals and gets the default single
// submesh.
bool AddVolume(SerializedFileWriter& writer, int64_t localID, const char* name, const LightVolumeGeometry& geometry,
               std::string* error)
{
    MeshDescription mesh;
    mesh.name = name;
    mesh.positions = geometry.positions;
    mesh.indices = geometry.indices;
    return AddMeshObject(writer, localID, mesh, error);
}
} // namespace

LightVolumeGeometry MakeIcosahedronGeometry()
{
    LightVolumeGeometry g = UnitIcosahedron();
    WindOutward(g, Vector3f(0, 0, 0));
    Circumscribe(g);
    return g;
}

LightVolumeGeometry MakeIcosphereGeometry()
{
    const LightVolumeGeometry base = UnitIcosahedron();
    LightVolumeGeometry g;
    g.positions = base.positions;
    // Neighbouring faces share the corner on their common edge.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    const auto middle = [&](uint32_t a, uint32_t b)
    {
        // The smaller index goes first, so edges (3, 7) and (7, 3) find the same middle. The 30
        // edges then add 30 corners to the original 12.
        const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
        const auto found = middles.find(key);
        if (found != middles.end())
            return found->second;
        const uint32_t index = static_cast<uint32_t>(g.positions.size());
        g.positions.push_back(Normalize(g.positions[a] + g.positions[b]));
        middles.emplace(key, index);
        return index;
    };
    for (size_t i = 0; i < base.indices.size(); i += 3)
    {
        const uint32_t a = base.indices[i], b = base.indices[i + 1], c = base.indices[i + 2];
        const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        // Three triangles at the corners and one between the middles, all winding the same way as
        // the base face.
        g.indices.insert(g.indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    WindOutward(g, Vector3f(0, 0, 0));
    // Scaling comes last because it measures the finished small faces, not the base ones.
    Circumscribe(g);
    return g;
}

LightVolumeGeometry MakePyramidGeometry()
{
    LightVolumeGeometry g;
    g.positions = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    g.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 2, 3, 1, 3, 4};
    // The inner point sits on the axis halfway to the base. The origin would not do: it is the
    // apex, lies in all four side planes and would make their test zero.
    WindOutward(g, Vector3f(0, 0, 0.5f));
    return g;
}

// Stops at the first volume that fails, and the later ones are not tried.
bool AddBuiltinLightVolumeMeshes(SerializedFileWriter& writer, std::string* error)
{
    return AddVolume(writer, kBuiltinIcosahedronLocalID, "icosahedron", MakeIcosahedronGeometry(), error) &&
           AddVolume(writer, kBuiltinIcosphereLocalID, "icosphere", MakeIcosphereGeometry(), error) &&
           AddVolume(writer, kBuiltinPyramidLocalID, "pyramid", MakePyramidGeometry(), error);
}
