/*
 * Holds body B's origin and angle at an offset from body A by velocity impulses alone. Each step
 * first has InitVelocityConstraints measure the pose errors and effective masses and reapply the
 * stored impulses; SolveVelocityConstraints then reads those fields, each pass adding to
 * m_angularImpulse and m_linearImpulse within the limits set by the torque and force. The reaction
 * getters turn the same totals back into force and torque.
 */
#include "Modules/Physics2D/Solver/p2MotorJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

void p2MotorJointDef::Initialize(p2Body* bA, p2Body* bB)
{
    bodyA = bA;
    bodyB = bB;
    // B's origin is stored in A's frame, so the offset turns with A.
    linearOffset = bodyA->GetLocalPoint(bodyB->GetPosition());
    angularOffset = bodyB->GetAngle() - bodyA->GetAngle();
}

p2MotorJoint::p2MotorJoint(const p2MotorJointDef* def) : p2Joint(def)
{
    m_linearOffset = def->linearOffset;
    m_angularOffset = def->angularOffset;
    m_linearImpulse.SetZero();
    m_angularImpulse = 0.0f;
    m_maxForce = def->maxForce;
    m_maxTorque = def->maxTorque;
    m_correctionFactor = def->correctionFactor;
    m_angularError = 0.0f;
    m_angularMass = 0.0f;
}

void p2MotorJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    p2Vec2 cA, cB, vA, vB;
    float aA, aB, wA, wB;
    ReadPositions(data, &cA, &aA, &cB, &aB);
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    p2Rot qA(aA), qB(aB);
    // The anchors are the body origins.
    m_rA = p2Mul(qA, -m_localCenterA);
    m_rB = p2Mul(qB, -m_localCenterB);

    m_linearMass = PointMass(m_rA, m_rB).GetInverse();

    m_angularMass = AngularMass();

    m_linearError = cB + m_rB - cA - m_rA - p2Mul(qA, m_linearOffset);
    m_angularError = aB - aA - m_angularOffset;

    WarmStartPointAndAngle(data, &m_linearImpulse, &m_angularImpulse, m_rA, m_rB, &vA, &wA, &vB, &wB);

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2MotorJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    float iA = m_invIA, iB = m_invIB;
    float h = data.step.dt;
    float inv_h = data.step.inv_dt;

    {
        // The error becomes extra velocity: with dt 0.02, factor 0.5 and an error of 0.1 the bias
        // is 50 * 0.5 * 0.1 = 2.5, which undoes 0.05, half the error, in one step.
        float Cdot = wB - wA + inv_h * m_correctionFactor * m_angularError;
        float impulse = -m_angularMass * Cdot;
        impulse = AccumulateClamped(&m_angularImpulse, impulse, h * m_maxTorque);
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        // wA and wB already hold the angular result, so this row corrects the velocities that it
        // leaves at the origins.
        p2Vec2 Cdot = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA) + (inv_h * m_correctionFactor) * m_linearError;
        p2Vec2 impulse = -p2Mul(m_linearMass, Cdot);
        impulse = AccumulateWithinLength(&m_linearImpulse, impulse, h * m_maxForce);

        ApplyImpulse(impulse, p2Cross(m_rA, impulse), p2Cross(m_rB, impulse), &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

bool p2MotorJoint::SolvePositionConstraints(const p2SolverData& data)
{
    (void)data;
    // Pose errors are fed into the velocity rows, so there is no separate position pass.
    return true;
}

p2Vec2 p2MotorJoint::GetAnchorA() const
{
    return m_bodyA->GetPosition();
}

p2Vec2 p2MotorJoint::GetAnchorB() const
{
    return m_bodyB->GetPosition();
}

p2Vec2 p2MotorJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * m_linearImpulse;
}

float p2MotorJoint::GetReactionTorque(float inv_dt) const
{
    return inv_dt * m_angularImpulse;
}
