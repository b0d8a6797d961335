/*
 * Pins two bodies together at a shared point, with an optional motor and angle limits on their
 * relative rotation. Step setup builds the mass terms and chooses the limit state, which the
 * velocity and position passes then follow without choosing it again. The velocity pass runs the
 * motor first, then solves the point, together with the angle when a limit is active. The x and y
 * parts of the accumulated impulse belong to the point and z to the limit, while the motor keeps
 * its own sum.
 */
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

void p2RevoluteJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
    // The relative angle at setup becomes the zero of the joint angle, so limits are measured from
    // this pose.
    referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
}

p2RevoluteJoint::p2RevoluteJoint(const p2RevoluteJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_referenceAngle = def->referenceAngle;
    m_impulse.SetZero();
    m_motorImpulse = 0.0f;
    m_lowerAngle = def->lowerAngle;
    m_upperAngle = def->upperAngle;
    m_maxMotorTorque = def->maxMotorTorque;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
    // Setup passes the previous state to UpdateLimitState, so it needs a defined value before the
    // first step.
    m_limitState = e_inactiveLimit;

    m_mass.SetZero();
    m_motorMass = 0.0f;
}

void p2RevoluteJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    float aA = data.positions[m_indexA].a;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);

    float iA = m_invIA, iB = m_invIB;
    // With no inverse inertia on either side neither body can turn, so motor and limit have
    // nothing to act on and are skipped.
    bool fixedRotation = (iA + iB == 0.0f);

    m_mass = PointAndAngleMass(m_rA, m_rB);

    m_motorMass = AngularMass();

    // Clears the old sum so that warm starting does not replay a motor that is now off.
    if (!m_enableMotor || fixedRotation)
        m_motorImpulse = 0.0f;

    if (m_enableLimit && !fixedRotation)
    {
        float jointAngle = aB - aA - m_referenceAngle;
        m_limitState =
            UpdateLimitState(jointAngle, m_lowerAngle, m_upperAngle, p2_angularSlop, m_limitState, &m_impulse.z);
    }
    else
    {
        m_limitState = e_inactiveLimit;
    }

    if (data.step.warmStarting)
    {
        m_impulse = data.step.dtRatio * m_impulse;
        m_motorImpulse *= data.step.dtRatio;

        p2Vec2 P(m_impulse.x, m_impulse.y);
        // Motor and limit add pure torque on top of the point impulse's leverage; ApplyImpulse
        // takes the angular totals for both bodies.
        float LA = p2Cross(m_rA, P) + m_motorImpulse + m_impulse.z;
        float LB = p2Cross(m_rB, P) + m_motorImpulse + m_impulse.z;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        m_impulse.SetZero();
        m_motorImpulse = 0.0f;
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2RevoluteJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    float iA = m_invIA, iB = m_invIB;
    bool fixedRotation = (iA + iB == 0.0f);

    // Equal limits lock the angle, so a motor would only fight them.
    if (m_enableMotor && m_limitState != e_equalLimits && !fixedRotation)
    {
        float Cdot = wB - wA - m_motorSpeed;
        float impulse = -m_motorMass * Cdot;
        // The bound is the largest torque times the step length, because the sum is an impulse:
        // torque 10 over a step of 0.02 allows 0.2.
        impulse = AccumulateClamped(&m_motorImpulse, impulse, data.step.dt * m_maxMotorTorque);
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    if (m_enableLimit && m_limitState != e_inactiveLimit && !fixedRotation)
    {
        // Read after the motor has changed wA and wB, so that the point solve also corrects the
        // drift the motor causes at the anchor.
        p2Vec2 Cdot1 = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        float Cdot2 = wB - wA;
        p2Vec3 Cdot(Cdot1.x, Cdot1.y, Cdot2);
        p2Vec3 impulse = -m_mass.Solve33(Cdot);

        if (m_limitState == e_equalLimits)
        {
            m_impulse = m_impulse + impulse;
        }
        else if (m_limitState == e_atLowerLimit || m_limitState == e_atUpperLimit)
        {
            float newImpulse = m_impulse.z + impulse.z;
            // A lower limit may only push the angle up and an upper limit only down, which fixes
            // the sign of the total. At the lower limit, a sum of 0.5 with a new part of -0.8
            // gives -0.3, so the limit lets go.
            bool release = m_limitState == e_atLowerLimit ? newImpulse < 0.0f : newImpulse > 0.0f;
            if (release)
            {
                // The limit would pull: solve the point alone and drop the limit's share.
                p2Vec2 rhs = -Cdot1 + m_impulse.z * p2Vec2(m_mass.ez.x, m_mass.ez.y);
                // Taking back the limit's sum also changes the point's velocity through the
                // coupling column ez. The extra term in rhs makes up for that, so the point still
                // ends with no relative velocity.
                p2Vec2 reduced = m_mass.Solve22(rhs);
                impulse.x = reduced.x;
                impulse.y = reduced.y;
                // Applies exactly the opposite of what had built up: in the case above -0.5, not
                // -0.8, leaving a total of 0.
                impulse.z = -m_impulse.z;
                m_impulse.x += reduced.x;
                m_impulse.y += reduced.y;
                m_impulse.z = 0.0f;
            }
            else
            {
                m_impulse = m_impulse + impulse;
            }
        }

        p2Vec2 P(impulse.x, impulse.y);
        float LA = p2Cross(m_rA, P) + impulse.z;
        float LB = p2Cross(m_rB, P) + impulse.z;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        p2Vec2 Cdot = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        p2Vec2 impulse = m_mass.Solve22(-Cdot);
        m_impulse.x += impulse.x;
        m_impulse.y += impulse.y;

        ApplyImpulse(impulse, p2Cross(m_rA, impulse), p2Cross(m_rB, impulse), &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2RevoluteJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    float angularError = 0.0f;
    float positionError = 0.0f;
    bool fixedRotation = (m_invIA + m_invIB == 0.0f);

    // Uses the limit state chosen in step setup; the angle is measured afresh in each pass.
    if (m_enableLimit && m_limitState != e_inactiveLimit && !fixedRotation)
    {
        float angle = aB - aA - m_referenceAngle;
        float limitImpulse = 0.0f;
        if (m_limitState == e_equalLimits)
        {
            float C = Clamp(angle - m_lowerAngle, -p2_maxAngularCorrection, p2_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
            angularError = std::fabs(C);
        }
        else if (m_limitState == e_atLowerLimit)
        {
            float C = angle - m_lowerAngle;
            // Turns negative once the angle is back inside the limit, which passes the final
            // tolerance test.
            angularError = -C;
            // Leaves a slop's width of error in place so that the limit stays in contact instead
            // of flickering on and off. With a slop of 0.03, an angle 0.1 too low is corrected by
            // 0.07, if the cap allows it.
            C = Clamp(C + p2_angularSlop, -p2_maxAngularCorrection, 0.0f);
            limitImpulse = -m_motorMass * C;
        }
        else if (m_limitState == e_atUpperLimit)
        {
            float C = angle - m_upperAngle;
            angularError = C;
            C = Clamp(C - p2_angularSlop, 0.0f, p2_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
        }
        aA -= m_invIA * limitImpulse;
        aB += m_invIB * limitImpulse;
    }

    {
        // The rotations are rebuilt from the angles the limit has just corrected; older ones would
        // give a wrong anchor gap.
        p2Rot qA(aA), qB(aB);
        p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
        p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
        p2Vec2 C = cB + rB - cA - rA;
        positionError = C.Length();

        p2Mat22 K = PointMass(rA, rB);
        float k11 = K.ex.x, k12 = K.ex.y, k22 = K.ey.y;
        float det = k11 * k22 - k12 * k12;
        // A zero determinant stays zero, so the impulse is zero and no division by zero takes
        // place.
        if (det != 0.0f)
            det = 1.0f / det;
        p2Vec2 impulse(-(det * (k22 * C.x - k12 * C.y)), -(det * (k11 * C.y - k12 * C.x)));

        ApplyImpulse(impulse, p2Cross(rA, impulse), p2Cross(rB, impulse), &cA, &aA, &cB, &aB);
    }

    WritePositions(data, cA, aA, cB, aB);

    return positionError <= p2_linearSlop && angularError <= p2_angularSlop;
}

p2Vec2 p2RevoluteJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2RevoluteJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2RevoluteJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * p2Vec2(m_impulse.x, m_impulse.y);
}

float p2RevoluteJoint::GetReactionTorque(float inv_dt) const
{
    // Reports the limit's torque; the motor's sum is held apart and not included.
    return inv_dt * m_impulse.z;
}

float p2RevoluteJoint::GetJointAngle() const
{
    return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle;
}

void p2RevoluteJoint::WakeBodies()
{
    m_bodyA->Wake();
    m_bodyB->Wake();
}

void p2RevoluteJoint::EnableMotor(bool flag)
{
    WakeBodies();
    // The motor sum needs no reset here, since the next step setup clears it while the motor is
    // off.
    m_enableMotor = flag;
}

void p2RevoluteJoint::SetMotorSpeed(float speed)
{
    WakeBodies();
    m_motorSpeed = speed;
}

void p2RevoluteJoint::SetMaxMotorTorque(float torque)
{
    WakeBodies();
    m_maxMotorTorque = torque;
}

void p2RevoluteJoint::EnableLimit(bool flag)
{
    if (flag == m_enableLimit)
        return;
    WakeBodies();
    m_enableLimit = flag;
    // The stored limit impulse would otherwise be warm started even after the limit has been
    // switched off.
    m_impulse.z = 0.0f;
}

void p2RevoluteJoint::SetLimits(float lower, float upper)
{
    // Setting the same limits again neither wakes the bodies nor throws away the impulse built up
    // so far.
    if (lower == m_lowerAngle && upper == m_upperAngle)
        return;
    WakeBodies();
    m_impulse.z = 0.0f;
    m_lowerAngle = lower;
    m_upperAngle = upper;
}
