/*
 * Stops two anchors from moving further apart than a set length, and pulls but never pushes. Step
 * setup caches the direction from A to B, the length and the effective mass. The velocity pass
 * uses all three, while the position pass measures direction and length anew but keeps the cached
 * mass.
 */
#include "Modules/Physics2D/Solver/p2RopeJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

p2RopeJoint::p2RopeJoint(const p2RopeJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_maxLength = def->maxLength;
    m_length = 0.0f;
    m_impulse = 0.0f;
    m_mass = 0.0f;
    m_state = e_inactiveLimit;
}

void p2RopeJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    p2Vec2 cA, cB, vA, vB;
    float aA, aB, wA, wB;
    ReadPositions(data, &cA, &aA, &cB, &aB);
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    m_u = cB + m_rB - cA - m_rA;

    m_length = m_u.Length();
    m_state = m_length - m_maxLength > 0.0f ? e_atUpperLimit : e_inactiveLimit;

    // Anchors on top of each other give the rope no direction: nothing to hold this step.
    if (m_length <= p2_linearSlop)
    {
        m_u.SetZero();
        // A zero mass makes both later passes compute a zero impulse, so they need no test of
        // their own for this case.
        m_mass = 0.0f;
        m_impulse = 0.0f;
        return;
    }
    m_u *= 1.0f / m_length;

    float crA = p2Cross(m_rA, m_u);
    float crB = p2Cross(m_rB, m_u);
    float invMass = m_invMassA + m_invIA * crA * crA + m_invMassB + m_invIB * crB * crB;
    m_mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

    WarmStartAxial(data, &m_impulse, m_u, m_rA, m_rB, &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2RopeJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Vec2 vpA = vA + p2Cross(wA, m_rA);
    p2Vec2 vpB = vB + p2Cross(wB, m_rB);
    // The length is the one from step setup, not updated between iterations.
    float C = m_length - m_maxLength;
    float Cdot = p2Dot(m_u, vpB - vpA);

    // Slack rope: allow the separation speed that closes the gap within this step, no more.
    if (C < 0.0f)
        Cdot += data.step.inv_dt * C;

    // With 0.5 of slack and inv_dt 60, the slack term is -30. Anchors parting at 20 give Cdot -10
    // and no pull; at 40 they give 10 and the rope brakes them.
    float impulse = -m_mass * Cdot;
    float oldImpulse = m_impulse;
    // The sum is kept at or below zero, because a negative impulse along m_u draws B towards A.
    // Clamping the sum rather than each part lets a later iteration take back some of an earlier
    // pull.
    m_impulse = m_impulse + impulse < 0.0f ? m_impulse + impulse : 0.0f;
    impulse = m_impulse - oldImpulse;

    p2Vec2 P = impulse * m_u;
    ApplyImpulse(P, p2Cross(m_rA, P), p2Cross(m_rB, P), &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2RopeJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 u = cB + rB - cA - rA;

    float length = u.Normalize();
    // A slack rope gives 0 and moves nothing; the upper cap spreads a large overshoot over several
    // passes.
    float C = Clamp(length - m_maxLength, 0.0f, p2_maxLinearCorrection);

    float impulse = -m_mass * C;
    p2Vec2 P = impulse * u;
    ApplyImpulse(P, p2Cross(rA, P), p2Cross(rB, P), &cA, &aA, &cB, &aB);

    WritePositions(data, cA, aA, cB, aB);

    // Slack makes the difference negative, so a loose rope counts as solved.
    return length - m_maxLength < p2_linearSlop;
}

p2Vec2 p2RopeJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2RopeJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2RopeJoint::GetReactionForce(float inv_dt) const
{
    return (inv_dt * m_impulse) * m_u;
}

float p2RopeJoint::GetReactionTorque(float inv_dt) const
{
    (void)inv_dt;
    // The pull acts along the line through the anchors, so it has no torque about them.
    return 0.0f;
}
