/*
 * Generates the basic shapes as MeshDescriptions and adds them to a file under fixed local IDs.
 * Curved and flat surfaces come from AddGrid with a function that places each corner, discs come
 * from AddCap, and the cube is built face by face. The helpers emit triangles in either winding,
 * so each shape ends with WindAlongNormals, which relies on the normals already pointing outward.
 * Every vertex goes through AddVertex, which keeps the channels equally long as the mesh writer
 * demands.
 */
#include "Tools/DataTool/Meshes/PrimitiveMeshes.h"
#include <cmath>
#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979f;
// Divisions around the axis and from pole to pole. A full sphere has 25 x 17 = 425 vertices and
// 768 triangles.
constexpr int32_t kSegments = 24;
constexpr int32_t kRings = 16;

// Pushes to all three arrays together, so the returned index is valid in each of them.
uint32_t AddVertex(MeshDescription& mesh, const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
{
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv0.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Two triangles over a, b, c, d in order round the quad; the winding is set afterwards.
void AddQuad(MeshDescription& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Both triangles share the diagonal a-c.
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Turns every triangle so that its face looks along its corners' normals.
void WindAlongNormals(MeshDescription& mesh)
{
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const Vector3f& a = mesh.positions[mesh.indices[i]];
        const Vector3f& b = mesh.positions[mesh.indices[i + 1]];
        const Vector3f& c = mesh.positions[mesh.indices[i + 2]];
        // The sum needs no normalizing, as only the sign of the product is used.
        const Vector3f n = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] + mesh.normals[mesh.indices[i + 2]];
        // A triangle without area, as at a sphere's poles, gives a product near zero, and either
        // order of its corners will do.
        if (Dot(Cross(b - a, c - a), n) < 0.0f)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// A grid of rows x columns quads whose corner (u, v) in [0, 1]^2 is placed by at().
template <class At> void AddGrid(MeshDescription& mesh, int32_t columns, int32_t rows, At at)
{
    // Indices start after the vertices already present, so several grids and caps can be added to
    // one mesh.
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    // Both loops include the end, as n quads need n + 1 corners. On a closed surface the first and
    // last columns share positions but keep u = 0 and u = 1, so the texture does not run backwards
    // across the seam.
    for (int32_t r = 0; r <= rows; ++r)
        for (int32_t c = 0; c <= columns; ++c)
        {
            const Vector2f uv(float(c) / float(columns), float(r) / float(rows));
            const std::pair<Vector3f, Vector3f> corner = at(uv);
            AddVertex(mesh, corner.first, corner.second, uv);
        }
    const uint32_t pitch = static_cast<uint32_t>(columns + 1);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
        {
            // With 24 columns the pitch is 25, so row 1, column 2 of a first grid starts at 27 and
            // its quad is 27, 28, 53, 52.
            const uint32_t i = first + uint32_t(r) * pitch + uint32_t(c);
            AddQuad(mesh, i, i + 1, i + pitch + 1, i + pitch);
        }
}

// A disc of radius 0.5 at height y facing along ny (+1 or -1).
void AddCap(MeshDescription& mesh, float y, float ny)
{
    // A cap has vertices of its own even where it meets the side, because its normals point along
    // y and the side's point outward.
    const Vector3f normal(0, ny, 0);
    const uint32_t centre = AddVertex(mesh, Vector3f(0, y, 0), normal, Vector2f(0.5f, 0.5f));
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    // The 25th rim vertex repeats the first, so the last triangle can use first + s + 1 without
    // wrapping round.
    for (int32_t s = 0; s <= kSegments; ++s)
    {
        const float a = 2.0f * kPi * float(s) / float(kSegments);
        // The texture coordinates trace a circle that just fits the unit square, with the centre
        // at (0.5, 0.5).
        AddVertex(mesh, Vector3f(0.5f * std::cos(a), y, 0.5f * std::sin(a)), normal,
                  Vector2f(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int32_t s = 0; s < kSegments; ++s)
        mesh.indices.insert(mesh.indices.end(), {centre, first + uint32_t(s), first + uint32_t(s) + 1});
}

// Latitude from -pi/2 to pi/2 over v, longitude over u, on a sphere of radius 0.5 lifted by
// `lift` in y (the capsule's halves), for latitudes from v0 to v1.
std::pair<Vector3f, Vector3f> SpherePoint(const Vector2f& uv, float v0, float v1, float lift)
{
    // v0 and v1 choose a band of latitudes. From 0 to 0.5, uv.y = 0 is the south pole at -pi/2 and
    // uv.y = 1 is the equator at 0.
    const float latitude = kPi * ((v0 + (v1 - v0) * uv.y) - 0.5f);
    const float longitude = 2.0f * kPi * uv.x;
    const Vector3f normal(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                          std::cos(latitude) * std::sin(longitude));
    // The lift moves the position only; the normal stays that of a sphere around its own centre.
    return {normal * 0.5f + Vector3f(0, lift, 0), normal};
}

// Takes the mesh by value, so the copy can be renamed and returned.
MeshDescription Named(MeshDescription mesh, const char* name)
{
    mesh.name = name;
    return mesh;
}

bool Add(SerializedFileWriter& writer, int64_t localID, const MeshDescription& mesh, std::string* error)
{
    return AddMeshObject(writer, localID, mesh, error);
}
} // namespace

MeshDescription MakeCubeMesh()
{
    MeshDescription mesh;
    mesh.name = "Cube";
    // Each face: its normal and two axes along it.
    const Vector3f faces[6][3] = {
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},  {Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},  {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
    };
    // Each face adds four vertices of its own, 24 in all, because a corner shared by three faces
    // would need three different normals.
    for (const auto& face : faces)
    {
        uint32_t corners[4];
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // For the +x face, k = 0 gives position (0.5, -0.5, -0.5) and texture coordinate (0, 0).
        for (int k = 0; k < 4; ++k)
            corners[k] = AddVertex(mesh, face[0] * 0.5f + face[1] * (0.5f * signs[k][0]) + face[2] * (0.5f * signs[k][1]),
                                   face[0], Vector2f(0.5f + 0.5f * signs[k][0], 0.5f + 0.5f * signs[k][1]));
        AddQuad(mesh, corners[0], corners[1], corners[2], corners[3]);
    }
    // Opposite faces use the same two axes, so one of each pair starts out facing inward and is
    // turned here.
    WindAlongNormals(mesh);
    return mesh;
}

MeshDescription MakeSphereMesh()
{
    MeshDescription mesh;
    mesh.name = "Sphere";
    // Every corner of the first row lies at the south pole and every corner of the last at the
    // north pole, so one triangle of each quad there has no area.
    AddGrid(mesh, kSegments, kRings, [](const Vector2f& uv) { return SpherePoint(uv, 0.0f, 1.0f, 0.0f); });
    WindAlongNormals(mesh);
    return mesh;
}

MeshDescription MakeCylinderMesh()
{
    MeshDescription mesh;
    mesh.name = "Cylinder";
    // One row is enough because the side is straight in y, from -1 at v = 0 to 1 at v = 1. The
    // normals stay horizontal.
    AddGrid(mesh, kSegments, 1, [](const Vector2f& uv) {
        const float a = 2.0f * kPi * uv.x;
        const Vector3f normal(std::cos(a), 0, std::sin(a));
        return std::make_pair(Vector3f(0.5f * normal.x, uv.y * 2.0f - 1.0f, 0.5f * normal.z), normal);
    });
    // The sign of ny must match the side the cap is on, since the winding follows the normals.
    AddCap(mesh, 1.0f, 1.0f);
    AddCap(mesh, -1.0f, -1.0f);
    WindAlongNormals(mesh);
    return mesh;
}

MeshDescription MakeCapsuleMesh()
{
    MeshDescription mesh;
    mesh.name = "Capsule";
    // The lower half sphere, the side, the upper half sphere.
    AddGrid(mesh, kSegments, kRings / 2, [](const Vector2f& uv) { return SpherePoint(uv, 0.0f, 0.5f, -0.5f); });
    // The side spans y from -0.5 to 0.5, where the half spheres' equators lie. The parts repeat
    // the vertices along each joint, but their normals agree there, so the shading stays smooth.
    // Each part runs v from 0 to 1 on its own.
    AddGrid(mesh, kSegments, 1, [](const Vector2f& uv) {
        const float a = 2.0f * kPi * uv.x;
        const Vector3f normal(std::cos(a), 0, std::sin(a));
        return std::make_pair(Vector3f(0.5f * normal.x, uv.y - 0.5f, 0.5f * normal.z), normal);
    });
    // Lifted by 0.5, this half runs from y = 0.5 to the top at y = 1.
    AddGrid(mesh, kSegments, kRings / 2, [](const Vector2f& uv) { return SpherePoint(uv, 0.5f, 1.0f, 0.5f); });
    WindAlongNormals(mesh);
    return mesh;
}

MeshDescription MakePlaneMesh()
{
    MeshDescription mesh;
    mesh.name = "Plane";
    // u and v grow towards negative x and z: (0, 0) is at x = 5, z = 5 and (1, 1) at x = -5, z =
    // -5. The grid has 121 vertices and 200 triangles.
    AddGrid(mesh, 10, 10, [](const Vector2f& uv) {
        return std::make_pair(Vector3f(5.0f - 10.0f * uv.x, 0, 5.0f - 10.0f * uv.y), Vector3f(0, 1, 0));
    });
    WindAlongNormals(mesh);
    return mesh;
}

MeshDescription MakeQuadMesh()
{
    MeshDescription mesh;
    mesh.name = "Quad";
    // A single cell with four vertices, where u follows x and v follows y.
    AddGrid(mesh, 1, 1, [](const Vector2f& uv) {
        return std::make_pair(Vector3f(uv.x - 0.5f, uv.y - 0.5f, 0), Vector3f(0, 0, -1));
    });
    WindAlongNormals(mesh);
    return mesh;
}

// The chain stops at the first mesh that fails. The renamed rows generate their shape again, so no
// two rows share a description.
bool AddBuiltinPrimitiveMeshes(SerializedFileWriter& writer, std::string* error)
{
    return Add(writer, kBuiltinSphereLocalID, MakeSphereMesh(), error) &&
           Add(writer, kBuiltinCubeLocalID, MakeCubeMesh(), error) &&
           Add(writer, kBuiltinCylinderLocalID, MakeCylinderMesh(), error) &&
           Add(writer, kBuiltinPlaneLocalID, MakePlaneMesh(), error) &&
           Add(writer, kBuiltinCapsuleLocalID, MakeCapsuleMesh(), error) &&
           Add(writer, kBuiltinNewCylinderLocalID, Named(MakeCylinderMesh(), "New-Cylinder"), error) &&
           Add(writer, kBuiltinNewSphereLocalID, Named(MakeSphereMesh(), "New-Sphere"), error) &&
           Add(writer, kBuiltinNewCapsuleLocalID, Named(MakeCapsuleMesh(), "New-Capsule"), error) &&
           Add(writer, kBuiltinNewPlaneLocalID, Named(MakePlaneMesh(), "New-Plane"), error) &&
           Add(writer, kBuiltinQuadLocalID, MakeQuadMesh(), error);
}
