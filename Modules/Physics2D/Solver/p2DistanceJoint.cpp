/*
 * Keeps two anchors a set distance apart with one impulse along the line between them, as a rigid
 * rod or, when the frequency is positive, as a damped spring. InitVelocityConstraints must run
 * first in a step: it stores the arms, axis and effective mass for the velocity solve, and the
 * position solve reuses that mass. The accumulated impulse carries over to warm start the next
 * step and also yields the reaction force.
 */
#include "Modules/Physics2D/Solver/p2DistanceJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

void p2DistanceJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchorA, const p2Vec2& anchorB)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchorA);
    localAnchorB = bodyB->GetLocalPoint(anchorB);
    length = (anchorB - anchorA).Length();
}

p2DistanceJoint::p2DistanceJoint(const p2DistanceJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_length = def->length;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_impulse = 0.0f;
    m_gamma = 0.0f;
    m_bias = 0.0f;
    m_mass = 0.0f;
}

void p2DistanceJoint::InitVelocityConstraints(const p2SolverData& data)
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

    // Anchors this close have no line between them to act along. The mass goes too, or the position
    // solve would still push along whatever direction the integration left them in.
    float length = m_u.Length();
    if (length <= p2_linearSlop)
    {
        m_u.SetZero();
        m_mass = 0.0f;
        m_gamma = 0.0f;
        m_bias = 0.0f;
        // Nothing is left for a later warm start, and with zero mass the velocity solve adds no
        // impulse either.
        m_impulse = 0.0f;
        return;
    }
    m_u *= 1.0f / length;

    float crAu = p2Cross(m_rA, m_u);
    float crBu = p2Cross(m_rB, m_u);
    // Inverse mass felt along m_u, including the turning caused at each arm. Two bodies of mass 2
    // with anchors at their centres give 0.5 + 0.5 = 1.
    float invMass = m_invMassA + m_invIA * crAu * crAu + m_invMassB + m_invIB * crBu * crBu;
    m_mass = InvertedWhenNotZero(invMass);

    if (m_frequencyHz > 0.0f)
    {
        float C = length - m_length;
        SpringCoefficients(m_mass, C, m_frequencyHz, m_dampingRatio, data.step.dt, &m_gamma, &m_bias);
        // SpringCoefficients is given the rigid mass; gamma then softens the joint by adding to
        // the inverse mass, hence the second inversion.
        invMass += m_gamma;
        m_mass = InvertedWhenNotZero(invMass);
    }
    else
    {
        m_gamma = 0.0f;
        m_bias = 0.0f;
    }

    WarmStartAxial(data, &m_impulse, m_u, m_rA, m_rB, &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2DistanceJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Vec2 vpA = vA + p2Cross(wA, m_rA);
    p2Vec2 vpB = vB + p2Cross(wB, m_rB);
    float Cdot = p2Dot(m_u, vpB - vpA);

    // Without a spring, gamma and bias are 0, so a separation speed of 2 with m_mass 1 gives −2.
    // The total is not clamped: the joint resists both stretching and shortening.
    float impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;

    p2Vec2 P = impulse * m_u;
    ApplyImpulse(P, p2Cross(m_rA, P), p2Cross(m_rB, P), &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2DistanceJoint::SolvePositionConstraints(const p2SolverData& data)
{
    // A spring has no position error to remove.
    if (m_frequencyHz > 0.0f)
        return true;

    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 u = cB + rB - cA - rA;

    float length = u.Normalize();
    // Limits what one call corrects, so a large error takes several calls.
    float C = Clamp(length - m_length, -p2_maxLinearCorrection, p2_maxLinearCorrection);

    float impulse = -m_mass * C;
    p2Vec2 P = impulse * u;
    ApplyImpulse(P, p2Cross(rA, P), p2Cross(rB, P), &cA, &aA, &cB, &aB);

    WritePositions(data, cA, aA, cB, aB);

    // Tests the error found before this correction, not what remains after it.
    return std::fabs(C) < p2_linearSlop;
}

p2Vec2 p2DistanceJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2DistanceJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2DistanceJoint::GetReactionForce(float inv_dt) const
{
    // An impulse of 0.5 with inv_dt 50 is a force of 25 along m_u.
    return (inv_dt * m_impulse) * m_u;
}

float p2DistanceJoint::GetReactionTorque(float inv_dt) const
{
    (void)inv_dt;
    return 0.0f;
}
