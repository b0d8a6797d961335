/*
 * Computes a mesh's bounds once from its vertices, and deletes the mesh when release() takes the
 * count, which starts at 1, to zero.
 */
#include "Platform/PhysicsKit/PxTriangleMesh.h"

namespace physx
{
PxTriangleMesh::PxTriangleMesh(std::vector<PxVec3> vertices, std::vector<uint32_t> indices,
                               std::vector<uint32_t> remap)
    : m_Vertices(std::move(vertices)), m_Indices(std::move(indices)), m_Remap(std::move(remap))
{
    for (const PxVec3& v : m_Vertices)
        m_Bounds.include(v);
}

void PxTriangleMesh::release()
{
    if (--m_References == 0)
        delete this;
}
}
