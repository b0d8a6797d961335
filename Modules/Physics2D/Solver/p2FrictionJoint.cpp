/*
 * Slows relative sliding and spinning of two bodies with impulses limited by a maximum force and
 * torque. InitVelocityConstraints must run before SolveVelocityConstraints, since it caches the
 * arms and effective masses that each pass reuses. The accumulated impulses outlive a step and
 * feed both the warm start and the reaction getters.
 */
#include "Modules/Physics2D/Solver/p2FrictionJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

// Converts the anchor with the bodies' current poses and leaves the force and torque limits
// untouched.
void p2FrictionJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
}

p2FrictionJoint::p2FrictionJoint(const p2FrictionJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_linearImpulse.SetZero();
    m_angularImpulse = 0.0f;
    m_maxForce = def->maxForce;
    m_maxTorque = def->maxTorque;
    m_angularMass = 0.0f;
}

void p2FrictionJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    float aA = data.positions[m_indexA].a;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    // Arms start at the centre of mass: an anchor at (2, 0) with centre (0.5, 0), turned by 90
    // degrees, gives (0, 1.5).
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);

    m_linearMass = PointMass(m_rA, m_rB).GetInverse();

    m_angularMass = AngularMass();

    WarmStartPointAndAngle(data, &m_linearImpulse, &m_angularImpulse, m_rA, m_rB, &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2FrictionJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    float iA = m_invIA, iB = m_invIB;
    float h = data.step.dt;

    {
        float Cdot = wB - wA;
        float impulse = -m_angularMass * Cdot;
        // The limit is an impulse, torque times step: 6 with a step of 0.5 allows 3. The returned
        // value, not the raw one, is applied.
        impulse = AccumulateClamped(&m_angularImpulse, impulse, h * m_maxTorque);
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        // wA and wB already include the angular correction above, so the anchor velocities reflect
        // it.
        p2Vec2 Cdot = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        p2Vec2 impulse = -p2Mul(m_linearMass, Cdot);
        impulse = AccumulateWithinLength(&m_linearImpulse, impulse, h * m_maxForce);

        ApplyImpulse(impulse, p2Cross(m_rA, impulse), p2Cross(m_rB, impulse), &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2FrictionJoint::SolvePositionConstraints(const p2SolverData& data)
{
    (void)data;
    // Friction has no target pose to restore, so there is no position error to correct.
    return true;
}

p2Vec2 p2FrictionJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2FrictionJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2FrictionJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * m_linearImpulse;
}

float p2FrictionJoint::GetReactionTorque(float inv_dt) const
{
    return inv_dt * m_angularImpulse;
}
