#pragma once
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2TimeStep.h"

class p2Body;
class p2Joint;
class p2BlockAllocator;

// Spring frequencies are in hertz; the joints turn them into angular frequencies with this.
const float p2_twoPi = 6.2831855f;

enum p2JointType
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_wheelJoint = 7,
    e_weldJoint = 8,
    e_frictionJoint = 9,
    e_ropeJoint = 10,
    e_motorJoint = 11
};

struct p2JointDef
{
    p2JointType type = e_unknownJoint;
    void* userData = nullptr;
    p2Body* bodyA = nullptr;
    p2Body* bodyB = nullptr;
    bool collideConnected = false;
};

// A joint's entry in one body's joint list; other is the body at the far end.
struct p2JointEdge
{
    p2Body* other;
    p2Joint* joint;
    p2JointEdge* prev;
    p2JointEdge* next;
};

class p2Joint
{
public:
    // Where a limited coordinate (an angle, a translation, a rope length) stands against its limits.
    enum LimitState
    {
        e_inactiveLimit = 0,
        e_atLowerLimit = 1,
        e_atUpperLimit = 2,
        e_equalLimits = 3
    };

    virtual p2Vec2 GetAnchorA() const = 0;
    virtual p2Vec2 GetAnchorB() const = 0;
    virtual p2Vec2 GetReactionForce(float inv_dt) const = 0;
    virtual float GetReactionTorque(float inv_dt) const = 0;
    virtual void ShiftOrigin(const p2Vec2& newOrigin) { (void)newOrigin; }
    virtual ~p2Joint() {}
    virtual void InitVelocityConstraints(const p2SolverData& data) = 0;
    virtual void SolveVelocityConstraints(const p2SolverData& data) = 0;
    // True when the position error is within tolerance.
    virtual bool SolvePositionConstraints(const p2SolverData& data) = 0;

    // Null for kinds without a joint class.
    static p2Joint* Create(const p2JointDef* def, p2BlockAllocator* allocator);
    static void Destroy(p2Joint* joint, p2BlockAllocator* allocator);

    p2JointType GetType() const { return m_type; }
    p2Body* GetBodyA() const { return m_bodyA; }
    p2Body* GetBodyB() const { return m_bodyB; }
    p2Joint* GetNext() const { return m_next; }
    bool GetCollideConnected() const { return m_collideConnected; }

    p2JointType m_type;
    p2Joint* m_prev;
    p2Joint* m_next;
    p2JointEdge m_edgeA;
    p2JointEdge m_edgeB;
    p2Body* m_bodyA;
    p2Body* m_bodyB;
    int m_indexA;
    int m_indexB;
    bool m_islandFlag;
    bool m_collideConnected;
    void* m_userData;

protected:
    explicit p2Joint(const p2JointDef* def);

    // Copies both bodies' centres of mass, inverse masses and inverse inertias; fixtures may have
    // changed them since the last step.
    void LoadMassData();

    void ReadVelocities(const p2SolverData& data, p2Vec2* vA, float* wA, p2Vec2* vB, float* wB) const
    {
        *vA = data.velocities[m_indexA].v;
        *wA = data.velocities[m_indexA].w;
        *vB = data.velocities[m_indexB].v;
        *wB = data.velocities[m_indexB].w;
    }
    void WriteVelocities(const p2SolverData& data, const p2Vec2& vA, float wA, const p2Vec2& vB, float wB) const
    {
        data.velocities[m_indexA].v = vA;
        data.velocities[m_indexA].w = wA;
        data.velocities[m_indexB].v = vB;
        data.velocities[m_indexB].w = wB;
    }
    void ReadPositions(const p2SolverData& data, p2Vec2* cA, float* aA, p2Vec2* cB, float* aB) const
    {
        *cA = data.positions[m_indexA].c;
        *aA = data.positions[m_indexA].a;
        *cB = data.positions[m_indexB].c;
        *aB = data.positions[m_indexB].a;
    }
    void WritePositions(const p2SolverData& data, const p2Vec2& cA, float aA, const p2Vec2& cB, float aB) const
    {
        data.positions[m_indexA].c = cA;
        data.positions[m_indexA].a = aA;
        data.positions[m_indexB].c = cB;
        data.positions[m_indexB].a = aB;
    }

    // Body A takes -P and the angular -LA, body B takes P and LB, each through its inverse mass and
    // inertia. Velocity impulses and position corrections have the same shape, so both go through here.
    void ApplyImpulse(const p2Vec2& P, float LA, float LB, p2Vec2* vA, float* wA, p2Vec2* vB, float* wB) const
    {
        *vA -= m_invMassA * P;
        *wA -= m_invIA * LA;
        *vB += m_invMassB * P;
        *wB += m_invIB * LB;
    }

    // Last step's impulse along the unit axis u through the arms rA and rB, scaled to this step and applied
    // again; without warm starting the impulse starts from zero.
    void WarmStartAxial(const p2SolverData& data, float* impulse, const p2Vec2& u, const p2Vec2& rA, const p2Vec2& rB,
                        p2Vec2* vA, float* wA, p2Vec2* vB, float* wB) const;

    // The same for a point impulse through rA and rB together with an angular one about both bodies.
    void WarmStartPointAndAngle(const p2SolverData& data, p2Vec2* linearImpulse, float* angularImpulse,
                                const p2Vec2& rA, const p2Vec2& rB, p2Vec2* vA, float* wA, p2Vec2* vB, float* wB) const;

    // The effective mass of the bodies' relative rotation, left at 0 when neither can turn.
    float AngularMass() const;
    // The 2 by 2 effective mass of a point constraint with anchors rA and rB, before inversion.
    p2Mat22 PointMass(const p2Vec2& rA, const p2Vec2& rB) const;
    // The 3 by 3 effective mass of a point plus relative angle constraint, before inversion. Its products
    // run in another order than the 2 by 2 one, so the two are not interchangeable bit for bit.
    p2Mat33 PointAndAngleMass(const p2Vec2& rA, const p2Vec2& rB) const;

    static float Clamp(float a, float low, float high) { return a < low ? low : (a > high ? high : a); }
    static float InvertedWhenNotZero(float x) { return x != 0.0f ? 1.0f / x : 0.0f; }
    // Adds impulse to the accumulated one, keeps the sum within plus or minus maxImpulse and returns what
    // was actually added.
    static float AccumulateClamped(float* accumulated, float impulse, float maxImpulse)
    {
        float oldImpulse = *accumulated;
        *accumulated = Clamp(oldImpulse + impulse, -maxImpulse, maxImpulse);
        return *accumulated - oldImpulse;
    }
    // The same for a vector impulse whose sum is kept within length maxImpulse.
    static p2Vec2 AccumulateWithinLength(p2Vec2* accumulated, const p2Vec2& impulse, float maxImpulse)
    {
        p2Vec2 oldImpulse = *accumulated;
        *accumulated += impulse;
        if (accumulated->LengthSquared() > maxImpulse * maxImpulse)
        {
            accumulated->Normalize();
            *accumulated *= maxImpulse;
        }
        return *accumulated - oldImpulse;
    }
    // The state of a coordinate at value. Limits closer than twice slop count as equal. A limit reached
    // afresh, or leaving both, drops the limit impulse, which belonged to the old state.
    static int UpdateLimitState(float value, float lower, float upper, float slop, int state, float* impulse);
    // Soft-constraint terms of a spring on mass with position error C over a step of h: gamma softens the
    // constraint and bias feeds the error back into the velocity solve.
    static void SpringCoefficients(float mass, float C, float frequencyHz, float dampingRatio, float h, float* gamma,
                                   float* bias);

    p2Vec2 m_localCenterA;
    p2Vec2 m_localCenterB;
    float m_invMassA;
    float m_invMassB;
    float m_invIA;
    float m_invIB;
};
