#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/Utilities/DynamicArray.h"

class p2Fixture;
class p2World;

// Where particles moving in blocks of four hit the colliders of one world, and the forces those hits
// push rigid bodies with. One broad-phase query over all sweeps gathers the candidate shapes.
class FindParticleCollisions : public p2QueryProxyCallback
{
public:
    struct alignas(16) Candidate
    {
        p2AABB aabb; // the fixture proxy's fat box
        p2Fixture* fixture;
        int32_t childIndex;
        int32_t mask[4]; // set for the entries of the current block whose sweep meets the box
    };

    FindParticleCollisions(int particleCount, const ParticleCollisionSettings2D& settings);
    ~FindParticleCollisions() override;

    // duration is the time over which the particles moved from start to end.
    void Run(p2World* world, float duration, const ParticleBlock2D* blocks, size_t blockCount,
             dynamic_array<ParticleCollisionEvent2D>* events, dynamic_array<ParticleForce2D>* forces);
    bool ReportProxy(p2FixtureProxy* proxy) override;

    const dynamic_array<Candidate, 16>& GetCandidates() const { return m_Candidates; }
    const p2AABB& GetQueryBox() const { return m_QueryBox; }

private:
    void ComputeQueryBox(const ParticleBlock2D* blocks, size_t blockCount);
    void CollideParticles(p2World* world, float duration, const ParticleBlock2D* blocks, size_t blockCount,
                          dynamic_array<ParticleCollisionEvent2D>* events, dynamic_array<ParticleForce2D>* forces);

    p2AABB m_QueryBox;
    int m_ParticleCount;
    dynamic_array<Candidate, 16> m_Candidates;
    ParticleCollisionSettings2D m_Settings;
};
