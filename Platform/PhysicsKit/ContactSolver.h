#pragma once
// Sequential impulses over the step's contacts: non-penetration with a small Baumgarte push-out,
// speculative contacts for gaps (a body may close a gap within one step, not more), restitution
// above the bounce threshold and Coulomb friction on two tangents. Bodies are solved in the order
// they were added, contacts in the order given, so equal input gives equal output. Each contact
// starts from the impulses it had in the previous step, which lets stacks settle in few iterations.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
struct SolverBody
{
    float invMass = 0;
    PxMat33 invInertia;  // world space
    PxVec3 com;
    PxVec3 v, w;
};

struct SolverContact
{
    int32_t a, b;  // body indices, -1 for a static side
    PxVec3 point, normal;  // normal from b to a
    float separation;
    float friction;
    float restitution;
    // In: last step's impulses at this point (warm start). Out: this step's.
    float impulse = 0;
    float tangentImpulse[2] = {0, 0};
};

class ContactSolver
{
public:
    ContactSolver(float dt, float bounceThreshold) : m_Dt(dt), m_BounceThreshold(bounceThreshold) {}
    void solve(std::vector<SolverBody>& bodies, std::vector<SolverContact>& contacts, uint32_t iterations) const;

private:
    float m_Dt;
    float m_BounceThreshold;
};
}
