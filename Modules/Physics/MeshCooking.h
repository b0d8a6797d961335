#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace physx
{
class PxOutputStream;
}
class Mesh;

// Cooking options of CookMesh.
enum MeshCookingOptions : uint32_t
{
    kCookForFasterSimulation = 2,
    kCookEnableMeshCleaning = 4,
    kCookWeldColocatedVertices = 8,
};
// Transform flags: any bit multiplies the vertices by the matrix's 3x3 part; this one also flips
// triangle winding.
constexpr uint32_t kCookTransformMirrors = 4;

// The mesh's vertex positions and the triangle indices of all its submeshes; unless `skipWeld`,
// bitwise-equal positions are merged and `remap` gives each old vertex its new index. False (with an
// error for a mesh that is not readable) when there is nothing to cook.
bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint32_t>& indices,
                          dynamic_array<uint32_t>& remap, bool skipWeld);

bool CookMeshToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                      physx::PxOutputStream& out);
// The kit's convex or triangle mesh (as void*: a PxConvexMesh or PxTriangleMesh), or null.
void* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                    bool skipWeld);
void* CookMesh(const Mesh& mesh, bool convex, uint32_t options, const Matrix4x4f& matrix, uint32_t transformFlags);
// The cooked bytes, or an empty array on failure.
void CookMeshToBytes(const Mesh& mesh, bool convex, dynamic_array<uint8_t>& out);
// A kit mesh from cooked bytes; bytes that do not parse give null.
void* CreateMeshFromCookedData(const uint8_t* bytes, size_t size, bool convex);
void ReleaseKitMesh(void* kitMesh, bool convex);
// Meshes load their baked collision bytes through the two functions above from now on.
void InstallCollisionMeshHooks();
