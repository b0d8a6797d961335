/*
 * Lets body B slide along an axis fixed in body A while holding the sideways offset and the
 * relative angle, with an optional motor and travel limits. m_impulse keeps the perpendicular,
 * angular and limit shares in x, y and z; the motor has its own total. InitVelocityConstraints
 * caches axes, lever arms, m_K and the limit state and warm starts; SolveVelocityConstraints
 * relies on that cache and runs the motor before the other rows. SolvePositionConstraints corrects
 * drift with axes and arms it recomputes itself.
 */
#include "Modules/Physics2D/Solver/p2PrismaticJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
float Max(float a, float b)
{
    return a > b ? a : b;
}

// The 3 by 3 of the perpendicular, angular and axial rows. A body pair without rotational inertia
// would leave the angular row empty; 1 keeps the matrix solvable.
p2Mat33 BuildK(float mA, float mB, float iA, float iB, float s1, float s2, float a1, float a2)
{
    float k11 = mA + mB + iA * s1 * s1 + iB * s2 * s2;
    float k12 = iA * s1 + iB * s2;
    float k13 = iA * s1 * a1 + iB * s2 * a2;
    // When both inertias are zero, k12 and k23 are zero too, so the 1 couples with nothing and
    // leaves the other rows unchanged.
    float k22 = iA + iB;
    if (k22 == 0.0f)
        k22 = 1.0f;
    float k23 = iA * a1 + iB * a2;
    float k33 = mA + mB + iA * a1 * a1 + iB * a2 * a2;
    return p2Mat33(p2Vec3(k11, k12, k13), p2Vec3(k12, k22, k23), p2Vec3(k13, k23, k33));
}
}

void p2PrismaticJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor, const p2Vec2& axis)
{
    bodyA = bA;
    bodyB = bB;
    // Both anchors come from one world point, so the pose at this moment is translation 0 and the
    // limits count from it.
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
    localAxisA = p2MulT(bodyA->GetTransform().q, axis);
    referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
}

p2PrismaticJoint::p2PrismaticJoint(const p2PrismaticJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_localXAxisA = def->localAxisA;
    m_localXAxisA.Normalize();
    // A quarter turn counter-clockwise, (1, 0) to (0, 1); it has unit length only because the X
    // axis was normalized first.
    m_localYAxisA = p2Cross(1.0f, m_localXAxisA);
    m_referenceAngle = def->referenceAngle;

    m_impulse.SetZero();
    m_motorMass = 0.0f;
    m_motorImpulse = 0.0f;

    m_lowerTranslation = def->lowerTranslation;
    m_upperTranslation = def->upperTranslation;
    m_maxMotorForce = def->maxMotorForce;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
    m_limitState = e_inactiveLimit;

    m_axis.SetZero();
    m_perp.SetZero();
    m_s1 = m_s2 = m_a1 = m_a2 = 0.0f;
    m_K.SetZero();
}

void p2PrismaticJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    p2Vec2 cA, cB, vA, vB;
    float aA, aB, wA, wB;
    ReadPositions(data, &cA, &aA, &cB, &aB);
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 d = (cB - cA) + rB - rA;

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    m_axis = p2Mul(qA, m_localXAxisA);
    // The axis turns with A while the force acts at B's anchor, so A's lever arm runs from its
    // centre all the way there: d + rA, not rA.
    m_a1 = p2Cross(d + rA, m_axis);
    m_a2 = p2Cross(rB, m_axis);
    // The velocity gained along the axis per unit impulse, then inverted: 0.5 gives 2. Two
    // immovable bodies leave 0, and the motor then does nothing.
    m_motorMass = mA + mB + iA * m_a1 * m_a1 + iB * m_a2 * m_a2;
    if (m_motorMass > 0.0f)
        m_motorMass = 1.0f / m_motorMass;

    m_perp = p2Mul(qA, m_localYAxisA);
    m_s1 = p2Cross(d + rA, m_perp);
    m_s2 = p2Cross(rB, m_perp);
    m_K = BuildK(mA, mB, iA, iB, m_s1, m_s2, m_a1, m_a2);

    if (m_enableLimit)
    {
        float translation = p2Dot(m_axis, d);
        // Must run before the warm start: it gets m_impulse.z by pointer and can change the value
        // about to be reapplied.
        m_limitState = UpdateLimitState(translation, m_lowerTranslation, m_upperTranslation, p2_linearSlop,
                                        m_limitState, &m_impulse.z);
    }
    else
    {
        m_limitState = e_inactiveLimit;
        m_impulse.z = 0.0f;
    }

    if (!m_enableMotor)
        m_motorImpulse = 0.0f;

    if (data.step.warmStarting)
    {
        m_impulse = data.step.dtRatio * m_impulse;
        m_motorImpulse *= data.step.dtRatio;

        // Motor and limit push along the same axis, so their shares are applied as one.
        float axial = m_motorImpulse + m_impulse.z;
        p2Vec2 P = m_impulse.x * m_perp + axial * m_axis;
        float LA = m_impulse.x * m_s1 + m_impulse.y + axial * m_a1;
        float LB = m_impulse.x * m_s2 + m_impulse.y + axial * m_a2;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        m_impulse.SetZero();
        m_motorImpulse = 0.0f;
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2PrismaticJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    // Equal limits leave no travel to drive. Otherwise the motor goes first, so that the limit
    // solved after it can cancel what it pushes too far.
    if (m_enableMotor && m_limitState != e_equalLimits)
    {
        float Cdot = p2Dot(m_axis, vB - vA) + m_a2 * wB - m_a1 * wA;
        // With m_motorMass 2, a target speed of 3 and Cdot 1 this asks for 4; dt 0.02 and a force
        // of 100 cap the total at 2.
        float impulse = m_motorMass * (m_motorSpeed - Cdot);
        impulse = AccumulateClamped(&m_motorImpulse, impulse, data.step.dt * m_maxMotorForce);

        p2Vec2 P = impulse * m_axis;
        float LA = impulse * m_a1;
        float LB = impulse * m_a2;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }

    p2Vec2 Cdot1(p2Dot(m_perp, vB - vA) + m_s2 * wB - m_s1 * wA, wB - wA);

    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        float Cdot2 = p2Dot(m_axis, vB - vA) + m_a2 * wB - m_a1 * wA;
        p2Vec3 Cdot(Cdot1.x, Cdot1.y, Cdot2);

        p2Vec3 f1 = m_impulse;
        m_impulse = m_impulse + m_K.Solve33(-Cdot);
        // A limit can only push back into the range: a total of -3 at the lower limit becomes 0.
        // Equal limits match neither case and may push both ways.
        if (m_limitState == e_atLowerLimit)
            m_impulse.z = Max(m_impulse.z, 0.0f);
        else if (m_limitState == e_atUpperLimit)
            m_impulse.z = m_impulse.z < 0.0f ? m_impulse.z : 0.0f;

        // The clamped axial share changes what the other two rows must carry: solve them again.
        p2Vec2 b = -Cdot1 - (m_impulse.z - f1.z) * p2Vec2(m_K.ez.x, m_K.ez.y);
        // b allows for the velocity the accepted axial change already causes in these rows.
        // Solve22 returns a change, so the old totals are added back.
        p2Vec2 f2r = m_K.Solve22(b) + p2Vec2(f1.x, f1.y);
        m_impulse.x = f2r.x;
        m_impulse.y = f2r.y;

        // The velocities already contain f1; only the difference may be applied.
        p2Vec3 df = m_impulse - f1;
        p2Vec2 P = df.x * m_perp + df.z * m_axis;
        float LA = df.x * m_s1 + df.y + df.z * m_a1;
        float LB = df.x * m_s2 + df.y + df.z * m_a2;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        p2Vec2 df = m_K.Solve22(-Cdot1);
        m_impulse.x += df.x;
        m_impulse.y += df.y;

        p2Vec2 P = df.x * m_perp;
        float LA = df.x * m_s1 + df.y;
        float LB = df.x * m_s2 + df.y;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2PrismaticJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);
    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Vec2 d = cB + rB - cA - rA;

    // Recomputed from the current positions, since each pass moves the bodies and the cached
    // m_axis would be stale.
    p2Vec2 axis = p2Mul(qA, m_localXAxisA);
    float a1 = p2Cross(d + rA, axis);
    float a2 = p2Cross(rB, axis);
    p2Vec2 perp = p2Mul(qA, m_localYAxisA);
    float s1 = p2Cross(d + rA, perp);
    float s2 = p2Cross(rB, perp);

    p2Vec2 C1(p2Dot(perp, d), aB - aA - m_referenceAngle);
    float linearError = std::fabs(C1.x);
    float angularError = std::fabs(C1.y);

    bool active = false;
    float C2 = 0.0f;
    if (m_enableLimit)
    {
        float translation = p2Dot(axis, d);
        if (std::fabs(m_upperTranslation - m_lowerTranslation) < 2.0f * p2_linearSlop)
        {
            // Held at the lower limit. Correcting the raw translation instead would drag the body
            // back to body A's anchor whenever the limits are not at 0.
            float error = translation - m_lowerTranslation;
            C2 = Clamp(error, -p2_maxLinearCorrection, p2_maxLinearCorrection);
            linearError = Max(linearError, std::fabs(error));
            active = true;
        }
        else if (translation <= m_lowerTranslation)
        {
            // Aims one slop short, so the limit stays active: 3 slops below the lower limit gives
            // a C2 of -2 slops, before the cap, yet 3 are reported as error.
            C2 = Clamp(translation - m_lowerTranslation + p2_linearSlop, -p2_maxLinearCorrection, 0.0f);
            linearError = Max(linearError, m_lowerTranslation - translation);
            active = true;
        }
        else if (translation >= m_upperTranslation)
        {
            C2 = Clamp(translation - m_upperTranslation - p2_linearSlop, 0.0f, p2_maxLinearCorrection);
            linearError = Max(linearError, translation - m_upperTranslation);
            active = true;
        }
    }

    p2Mat33 K = BuildK(mA, mB, iA, iB, s1, s2, a1, a2);
    p2Vec3 impulse;
    if (active)
    {
        impulse = K.Solve33(-p2Vec3(C1.x, C1.y, C2));
    }
    else
    {
        p2Vec2 impulse1 = K.Solve22(-C1);
        impulse = p2Vec3(impulse1.x, impulse1.y, 0.0f);
    }

    p2Vec2 P = impulse.x * perp + impulse.z * axis;
    float LA = impulse.x * s1 + impulse.y + impulse.z * a1;
    float LB = impulse.x * s2 + impulse.y + impulse.z * a2;
    ApplyImpulse(P, LA, LB, &cA, &aA, &cB, &aB);

    WritePositions(data, cA, aA, cB, aB);

    // Both errors were measured before this pass moved the bodies, so a pass that corrects a large
    // error still returns false.
    return linearError <= p2_linearSlop && angularError <= p2_angularSlop;
}

p2Vec2 p2PrismaticJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2PrismaticJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2PrismaticJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * (m_impulse.x * m_perp + (m_motorImpulse + m_impulse.z) * m_axis);
}

float p2PrismaticJoint::GetReactionTorque(float inv_dt) const
{
    // Angular row only; the moments of the forces along and across the axis are not included.
    return inv_dt * m_impulse.y;
}

float p2PrismaticJoint::GetJointTranslation() const
{
    // Uses the body transforms, not the cached m_axis, so it does not depend on a solver step
    // having run.
    p2Vec2 pA = m_bodyA->GetWorldPoint(m_localAnchorA);
    p2Vec2 pB = m_bodyB->GetWorldPoint(m_localAnchorB);
    p2Vec2 axis = p2Mul(m_bodyA->GetTransform().q, m_localXAxisA);
    return p2Dot(pB - pA, axis);
}
