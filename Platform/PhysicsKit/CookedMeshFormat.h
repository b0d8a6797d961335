#pragma once
// The kit's cooked bytes. Convex: "VKCX", version, vertex count (4..255), polygon count (4..256),
// the vertices (3 floats each), then per polygon its plane (4 floats), index count (3..255) and byte
// indices. Triangle mesh: "VKTM", version, vertex count, triangle count, the vertices, three 32-bit
// indices per triangle and one 32-bit source index per triangle. Little-endian, no padding.
// Readers check every count and index against what the data can hold and answer null otherwise.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
namespace CookedMeshFormat
{
constexpr uint32_t kVersion = 1;
// Counts beyond this are refused before anything is allocated for them.
constexpr uint32_t kMaxMeshElements = 1u << 24;

bool WriteConvex(const std::vector<PxVec3>& vertices, const std::vector<PxHullPolygon>& polygons,
                 PxOutputStream& out);
bool WriteTriangleMesh(const std::vector<PxVec3>& vertices, const std::vector<uint32_t>& indices,
                       const std::vector<uint32_t>& remap, PxOutputStream& out);
PxConvexMesh* ReadConvex(PxInputStream& in);
PxTriangleMesh* ReadTriangleMesh(PxInputStream& in);
}
}
