/*
 * Ties two bodies together through ropes over fixed world points, so that rope paid out on one
 * side is taken in on the other. Step setup caches lever arms, rope directions and the effective
 * mass, and the velocity iterations reuse them to drive the weighted sum of rope speeds to zero.
 * Position correction rebuilds that geometry from the current poses instead. The accumulated
 * impulse is kept between steps to warm start the next one.
 */
#include "Modules/Physics2D/Solver/p2PulleyJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
// A rope end this close to its ground anchor has no usable direction.
const float kMinRopeLength = 10.0f * p2_linearSlop;

// Normalises u in place and returns its old length, or zeroes it when it is too short.
float RopeDirection(p2Vec2* u)
{
    float length = u->Length();
    if (length > kMinRopeLength)
        *u *= 1.0f / length;
    else
        u->SetZero();
    return length;
}
}

void p2PulleyJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& groundA, const p2Vec2& groundB,
                                  const p2Vec2& anchorA, const p2Vec2& anchorB, float r)
{
    bodyA = bA;
    bodyB = bB;
    groundAnchorA = groundA;
    groundAnchorB = groundB;
    localAnchorA = bodyA->GetLocalPoint(anchorA);
    localAnchorB = bodyB->GetLocalPoint(anchorB);
    lengthA = (anchorA - groundA).Length();
    lengthB = (anchorB - groundB).Length();
    ratio = r;
}

p2PulleyJoint::p2PulleyJoint(const p2PulleyJointDef* def) : p2Joint(def)
{
    m_groundAnchorA = def->groundAnchorA;
    m_groundAnchorB = def->groundAnchorB;
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_lengthA = def->lengthA;
    m_lengthB = def->lengthB;
    m_ratio = def->ratio;
    // The total the solver holds: lengths 3 and 4 with ratio 2 give 11, so when side A grows to 5,
    // side B must shrink to 3.
    m_constant = def->lengthA + m_ratio * def->lengthB;
    m_impulse = 0.0f;
    m_mass = 0.0f;
}

void p2PulleyJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    p2Vec2 cA, cB, vA, vB;
    float aA, aB, wA, wB;
    ReadPositions(data, &cA, &aA, &cB, &aB);
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    m_uA = cA + m_rA - m_groundAnchorA;
    m_uB = cB + m_rB - m_groundAnchorB;
    // A rope too short to have a direction becomes a zero vector, so its side gets no impulse from
    // the products below.
    RopeDirection(&m_uA);
    RopeDirection(&m_uB);

    float ruA = p2Cross(m_rA, m_uA);
    float ruB = p2Cross(m_rB, m_uB);
    float mA = m_invMassA + m_invIA * ruA * ruA;
    float mB = m_invMassB + m_invIB * ruB * ruB;
    // The ratio counts twice, once for B's speed in the constraint and once for B's impulse. With
    // both inverse masses 1, no lever arm and ratio 2, the sum is 5 and the stored mass 0.2.
    m_mass = mA + m_ratio * m_ratio * mB;
    if (m_mass > 0.0f)
        m_mass = 1.0f / m_mass;

    if (data.step.warmStarting)
    {
        // An impulse scales with the step length, so last step's value is adjusted: 2 becomes 1
        // when dtRatio is 0.5.
        m_impulse *= data.step.dtRatio;
        p2Vec2 PA = -m_impulse * m_uA;
        p2Vec2 PB = (-m_ratio * m_impulse) * m_uB;
        vA += m_invMassA * PA;
        wA += m_invIA * p2Cross(m_rA, PA);
        vB += m_invMassB * PB;
        wB += m_invIB * p2Cross(m_rB, PB);
    }
    else
    {
        m_impulse = 0.0f;
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2PulleyJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Vec2 vpA = vA + p2Cross(wA, m_rA);
    p2Vec2 vpB = vB + p2Cross(wB, m_rB);
    float Cdot = -p2Dot(m_uA, vpA) - m_ratio * p2Dot(m_uB, vpB);
    float impulse = -m_mass * Cdot;
    // The sum is not clamped and may take either sign, so the joint resists both growth and
    // shrinkage of the weighted length.
    m_impulse += impulse;

    p2Vec2 PA = -impulse * m_uA;
    p2Vec2 PB = (-m_ratio * impulse) * m_uB;
    vA += m_invMassA * PA;
    wA += m_invIA * p2Cross(m_rA, PA);
    vB += m_invMassB * PB;
    wB += m_invIB * p2Cross(m_rB, PB);

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2PulleyJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 uA = cA + rA - m_groundAnchorA;
    p2Vec2 uB = cB + rB - m_groundAnchorB;
    float lengthA = RopeDirection(&uA);
    float lengthB = RopeDirection(&uB);

    float ruA = p2Cross(rA, uA);
    float ruB = p2Cross(rB, uB);
    float mA = m_invMassA + m_invIA * ruA * ruA;
    float mB = m_invMassB + m_invIB * ruB * ruB;
    float mass = mA + m_ratio * m_ratio * mB;
    if (mass > 0.0f)
        mass = 1.0f / mass;

    // Negative when the ropes are too long: 11 - 5 - 2 × 4 = -2 makes the impulse positive, and PA
    // and PB then point towards the ground anchors.
    float C = m_constant - lengthA - m_ratio * lengthB;
    float linearError = std::fabs(C);
    float impulse = -mass * C;

    p2Vec2 PA = -impulse * uA;
    p2Vec2 PB = (-m_ratio * impulse) * uB;
    cA += m_invMassA * PA;
    aA += m_invIA * p2Cross(rA, PA);
    cB += m_invMassB * PB;
    aB += m_invIB * p2Cross(rB, PB);

    WritePositions(data, cA, aA, cB, aB);

    // Judges the error found before this pass's correction, so a pass that repairs a large error
    // still returns false.
    return linearError < p2_linearSlop;
}

p2Vec2 p2PulleyJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2PulleyJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2PulleyJoint::GetReactionForce(float inv_dt) const
{
    return (inv_dt * m_impulse) * m_uB;
}

float p2PulleyJoint::GetReactionTorque(float inv_dt) const
{
    (void)inv_dt;
    return 0.0f;
}

void p2PulleyJoint::ShiftOrigin(const p2Vec2& newOrigin)
{
    // Ground anchors are world points and must move with the origin; body anchors are local and
    // stay as they are.
    m_groundAnchorA -= newOrigin;
    m_groundAnchorB -= newOrigin;
}
