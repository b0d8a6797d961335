#pragma once
// Contacts between two placed shapes: spheres, capsules and convexes (boxes and hulls) against each
// other and against triangle meshes. Points lie on B's surface, normals point from B to A, and
// separations up to the contact offset are kept, so the solver can act before shapes meet.
#include <vector>
#include "Platform/PhysicsKit/WorldShape.h"

namespace physx
{
struct GeneratedContact
{
    PxVec3 point;
    PxVec3 normal;
    float separation;
    uint32_t faceIndex;  // kit triangle of a mesh B, else ~0u
};

class ContactGenerator
{
public:
    explicit ContactGenerator(float contactOffset) : m_Offset(contactOffset) {}
    // Appends to out; the pair of two meshes gives nothing.
    void generate(const WorldShape& a, const WorldShape& b, std::vector<GeneratedContact>& out) const;

private:
    void roundAgainst(const WorldShape& a, const WorldShape& b, std::vector<GeneratedContact>& out) const;
    void convexAgainstConvex(const WorldShape& a, const WorldShape& b, std::vector<GeneratedContact>& out) const;
    void againstMesh(const WorldShape& a, const WorldShape& mesh, std::vector<GeneratedContact>& out) const;
    void add(std::vector<GeneratedContact>& out, const GeneratedContact& contact) const;

    float m_Offset;
};
}
