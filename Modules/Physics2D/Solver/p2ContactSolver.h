#pragma once
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2TimeStep.h"

class p2Contact;
class p2World;
class p2StackAllocator;

struct p2VelocityConstraintPoint
{
    p2Vec2 rA;
    p2Vec2 rB;
    float normalImpulse;
    float tangentImpulse;
    float normalMass;
    float tangentMass;
    float velocityBias;
};

struct p2ContactVelocityConstraint
{
    p2VelocityConstraintPoint points[p2_maxManifoldPoints];
    p2Vec2 normal;
    p2Mat22 normalMass;
    p2Mat22 K;
    int indexA;
    int indexB;
    float invMassA, invMassB;
    float invIA, invIB;
    float friction;
    float restitution;
    float tangentSpeed;
    int pointCount;
    int contactIndex;
};

struct p2ContactPositionConstraint
{
    p2Vec2 localPoints[p2_maxManifoldPoints];
    p2Vec2 localNormal;
    p2Vec2 localPoint;
    int indexA;
    int indexB;
    float invMassA, invMassB;
    p2Vec2 localCenterA, localCenterB;
    float invIA, invIB;
    int type;
    float radiusA, radiusB;
    int pointCount;
};

struct p2ContactSolverDef
{
    p2World* world;
    p2TimeStep step;
    p2Contact** contacts;
    int count;
    p2Position* positions;
    p2Velocity* velocities;
    p2StackAllocator* allocator;
};

struct p2PositionSolverManifold
{
    void Initialize(const p2ContactPositionConstraint* pc, const p2Transform& xfA, const p2Transform& xfB, int index);

    p2Vec2 normal;
    p2Vec2 point;
    float separation;
};

// Sequential impulses over the touching contacts of one island, with a block solver for two-point
// manifolds. Body indices are the contacts' cached island indices.
class p2ContactSolver
{
public:
    explicit p2ContactSolver(const p2ContactSolverDef* def);
    // Over the caller's constraint arrays, for work split among jobs: fills nothing and frees nothing.
    p2ContactSolver(const p2ContactSolverDef* def, p2ContactPositionConstraint* positionConstraints,
                    p2ContactVelocityConstraint* velocityConstraints);
    ~p2ContactSolver();
    p2ContactSolver(const p2ContactSolver&) = delete;
    p2ContactSolver& operator=(const p2ContactSolver&) = delete;

    void InitializeVelocityConstraints();
    void WarmStart();
    void SolveVelocityConstraints();
    void StoreImpulses();
    // The constructor's fill, InitializeVelocityConstraints and StoreImpulses for constraints [begin, end);
    // disjoint ranges may run at once.
    void InitializeConstraints(int begin, int end);
    void InitializeVelocityConstraints(int begin, int end);
    void StoreImpulses(int begin, int end);
    bool SolvePositionConstraints();
    bool SolveTOIPositionConstraints(int toiIndexA, int toiIndexB);

    p2World* m_world;
    p2TimeStep m_step;
    p2Position* m_positions;
    p2Velocity* m_velocities;
    p2StackAllocator* m_allocator;
    p2ContactPositionConstraint* m_positionConstraints;
    p2ContactVelocityConstraint* m_velocityConstraints;
    p2Contact** m_contacts;
    int m_count;
};
