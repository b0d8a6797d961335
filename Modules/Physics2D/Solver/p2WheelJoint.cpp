/*
 * Solves a joint that keeps body B's anchor on a line fixed in body A, with an optional spring
 * along that line and an optional motor on the relative rotation. InitVelocityConstraints computes
 * the axes, arms and effective masses in world space, and the velocity iterations then use them
 * unchanged. The line, spring and motor each have their own scalar mass and accumulated impulse,
 * which carry over to the next step through warm starting. The position pass corrects only the
 * distance from the line.
 */
#include "Modules/Physics2D/Solver/p2WheelJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

void p2WheelJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor, const p2Vec2& axis)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
    // The axis comes in world space and is stored in A's frame so that it turns with A. It is not
    // normalised here, so it should be passed with unit length.
    localAxisA = p2MulT(bodyA->GetTransform().q, axis);
}

p2WheelJoint::p2WheelJoint(const p2WheelJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_localXAxisA = def->localAxisA;
    // Perpendicular to the sliding axis; motion along this direction is what the joint prevents.
    m_localYAxisA = p2Cross(1.0f, m_localXAxisA);

    m_mass = 0.0f;
    m_impulse = 0.0f;
    m_motorMass = 0.0f;
    m_motorImpulse = 0.0f;
    m_springMass = 0.0f;
    m_springImpulse = 0.0f;

    m_maxMotorTorque = def->maxMotorTorque;
    m_motorSpeed = def->motorSpeed;
    m_enableMotor = def->enableMotor;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;

    m_bias = 0.0f;
    m_gamma = 0.0f;
    m_ax.SetZero();
    m_ay.SetZero();
    m_sAx = m_sBx = m_sAy = m_sBy = 0.0f;
}

void p2WheelJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    p2Vec2 cA, cB, vA, vB;
    float aA, aB, wA, wB;
    ReadPositions(data, &cA, &aA, &cB, &aB);
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    // From A's anchor to B's anchor: its part along m_ax is the suspension travel, its part along
    // m_ay the error.
    p2Vec2 d = cB + rB - cA - rA;

    m_ay = p2Mul(qA, m_localYAxisA);
    // The line turns with A, so A's lever arm reaches from its centre to B's anchor (d + rA), not
    // just to its own anchor.
    m_sAy = p2Cross(d + rA, m_ay);
    m_sBy = p2Cross(rB, m_ay);
    // Holds the inverse mass first and is inverted below; it stays 0 when nothing can move, which
    // makes the impulse 0.
    m_mass = mA + mB + iA * m_sAy * m_sAy + iB * m_sBy * m_sBy;
    if (m_mass > 0.0f)
        m_mass = 1.0f / m_mass;

    m_springMass = 0.0f;
    m_bias = 0.0f;
    m_gamma = 0.0f;
    if (m_frequencyHz > 0.0f)
    {
        m_ax = p2Mul(qA, m_localXAxisA);
        m_sAx = p2Cross(d + rA, m_ax);
        m_sBx = p2Cross(rB, m_ax);
        float invMass = mA + mB + iA * m_sAx * m_sAx + iB * m_sBx * m_sBx;
        if (invMass > 0.0f)
        {
            m_springMass = 1.0f / invMass;
            // The rest position is where the two anchors coincide along the axis.
            float C = p2Dot(d, m_ax);
            float omega = p2_twoPi * m_frequencyHz;
            float damping = 2.0f * m_springMass * m_dampingRatio * omega;
            float k = m_springMass * omega * omega;
            float h = data.step.dt;
            // Inverse mass 1, omega 10, damping ratio 0.5 and h 0.02 give damping 10 and k 100, so
            // 0.02 · (10 + 2) = 0.24 and gamma about 4.17. A zero step leaves gamma at 0.
            m_gamma = h * (damping + h * k);
            if (m_gamma > 0.0f)
                m_gamma = 1.0f / m_gamma;
            // Continuing those numbers, a travel of 0.1 gives a bias of about 0.83.
            m_bias = C * h * k * m_gamma;
            // The mass is rebuilt with the softness included: 1 / (1 + 4.17) is about 0.19. It
            // must come after damping and k, which need the plain mass.
            m_springMass = invMass + m_gamma;
            if (m_springMass > 0.0f)
                m_springMass = 1.0f / m_springMass;
        }
    }
    else
    {
        // Drops the stored impulse, so that a spring switched on later does not start with an old
        // push.
        m_springImpulse = 0.0f;
    }

    if (m_enableMotor)
    {
        m_motorMass = AngularMass();
    }
    else
    {
        m_motorMass = 0.0f;
        m_motorImpulse = 0.0f;
    }

    // Without spring or motor the joint holds a line only, and starts every step from zero.
    if (data.step.warmStarting && (m_frequencyHz > 0.0f || m_enableMotor))
    {
        // All three impulses are scaled to the new step length before being applied once to the
        // velocities.
        m_impulse *= data.step.dtRatio;
        m_springImpulse *= data.step.dtRatio;
        m_motorImpulse *= data.step.dtRatio;

        p2Vec2 P = m_impulse * m_ay + m_springImpulse * m_ax;
        // The motor impulse is a pure torque, so it enters both angular parts but not P.
        float LA = m_impulse * m_sAy + m_springImpulse * m_sAx + m_motorImpulse;
        float LB = m_impulse * m_sBy + m_springImpulse * m_sBx + m_motorImpulse;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        m_impulse = 0.0f;
        m_springImpulse = 0.0f;
        m_motorImpulse = 0.0f;
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

// Runs one iteration in the order spring, motor, line. The line comes last because it is the hard
// constraint, and the soft parts before it may have disturbed it.
void p2WheelJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    float iA = m_invIA, iB = m_invIB;

    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    if (m_frequencyHz > 0.0f)
    {
        // Speed of B's anchor along the axis relative to A, including the rotation of both bodies.
        float Cdot = p2Dot(m_ax, vB - vA) + m_sBx * wB - m_sAx * wA;
        float impulse = -m_springMass * (Cdot + m_bias + m_gamma * m_springImpulse);
        m_springImpulse += impulse;

        p2Vec2 P = impulse * m_ax;
        float LA = impulse * m_sAx;
        float LB = impulse * m_sBx;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }

    if (m_enableMotor)
    {
        float Cdot = wB - wA - m_motorSpeed;
        float impulse = -m_motorMass * Cdot;
        // The limit applies to the motor's total over the step, not to a single iteration: a
        // torque of 50 at dt 0.02 allows at most 1 in either direction.
        impulse = AccumulateClamped(&m_motorImpulse, impulse, data.step.dt * m_maxMotorTorque);
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        // Recomputed from the velocities the spring and motor have just changed; the result is not
        // clamped, so the line holds on both sides.
        float Cdot = p2Dot(m_ay, vB - vA) + m_sBy * wB - m_sAy * wA;
        float impulse = -m_mass * Cdot;
        m_impulse += impulse;

        p2Vec2 P = impulse * m_ay;
        float LA = impulse * m_sAy;
        float LB = impulse * m_sBy;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

// Pushes the bodies back onto the line and reports whether the error found on entry was within the
// linear slop.
bool p2WheelJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 d = (cB - cA) + rB - rA;

    p2Vec2 ay = p2Mul(qA, m_localYAxisA);
    float sAy = p2Cross(d + rA, ay);
    float sBy = p2Cross(rB, ay);
    // Signed distance of B's anchor from the line; travel along the axis is not an error.
    float C = p2Dot(d, ay);

    // The effective mass of the velocity set-up, as the position pass has no fresh one.
    float k = m_invMassA + m_invMassB + m_invIA * m_sAy * m_sAy + m_invIB * m_sBy * m_sBy;
    // No correction when neither body can move, as k is then zero.
    float impulse = k != 0.0f ? -C / k : 0.0f;

    p2Vec2 P = impulse * ay;
    float LA = impulse * sAy;
    float LB = impulse * sBy;
    ApplyImpulse(P, LA, LB, &cA, &aA, &cB, &aB);

    WritePositions(data, cA, aA, cB, aB);

    return std::fabs(C) <= p2_linearSlop;
}

p2Vec2 p2WheelJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2WheelJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2WheelJoint::GetReactionForce(float inv_dt) const
{
    // Line and spring parts added as vectors, using the world axes of the last velocity set-up.
    return inv_dt * (m_impulse * m_ay + m_springImpulse * m_ax);
}

float p2WheelJoint::GetReactionTorque(float inv_dt) const
{
    // Only the motor is reported as a torque.
    return inv_dt * m_motorImpulse;
}
