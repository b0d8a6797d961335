#include "Modules/Physics2D/Solver/p2MotorJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
float Clamp(float a, float low, float high)
{
    return a < low ? low : (a > high ? high : a);
}
}

void p2MotorJointDef::Initialize(p2Body* bA, p2Body* bB)
{
    bodyA = bA;
    bodyB = bB;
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
    m_invMassA = m_invMassB = m_invIA = m_invIB = 0.0f;
}

void p2MotorJoint::InitVelocityConstraints(const p2SolverData& data)
{
    m_localCenterA = m_bodyA->m_sweep.localCenter;
    m_localCenterB = m_bodyB->m_sweep.localCenter;
    m_invMassA = m_bodyA->m_invMass;
    m_invMassB = m_bodyB->m_invMass;
    m_invIA = m_bodyA->m_invI;
    m_invIB = m_bodyB->m_invI;

    p2Vec2 cA = data.positions[m_indexA].c;
    float aA = data.positions[m_indexA].a;
    p2Vec2 vA = data.velocities[m_indexA].v;
    float wA = data.velocities[m_indexA].w;
    p2Vec2 cB = data.positions[m_indexB].c;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    p2Rot qA(aA), qB(aB);
    // The anchors are the body origins.
    m_rA = p2Mul(qA, -m_localCenterA);
    m_rB = p2Mul(qB, -m_localCenterB);

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    p2Mat22 K;
    K.ex.x = mA + mB + iA * m_rA.y * m_rA.y + iB * m_rB.y * m_rB.y;
    K.ex.y = -iA * m_rA.x * m_rA.y - iB * m_rB.x * m_rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = mA + mB + iA * m_rA.x * m_rA.x + iB * m_rB.x * m_rB.x;
    m_linearMass = K.GetInverse();

    m_angularMass = iA + iB;
    if (m_angularMass > 0.0f)
        m_angularMass = 1.0f / m_angularMass;

    m_linearError = cB + m_rB - cA - m_rA - p2Mul(qA, m_linearOffset);
    m_angularError = aB - aA - m_angularOffset;

    if (data.step.warmStarting)
    {
        m_linearImpulse *= data.step.dtRatio;
        m_angularImpulse *= data.step.dtRatio;

        p2Vec2 P = m_linearImpulse;
        vA -= mA * P;
        wA -= iA * (p2Cross(m_rA, P) + m_angularImpulse);
        vB += mB * P;
        wB += iB * (p2Cross(m_rB, P) + m_angularImpulse);
    }
    else
    {
        m_linearImpulse.SetZero();
        m_angularImpulse = 0.0f;
    }

    data.velocities[m_indexA].v = vA;
    data.velocities[m_indexA].w = wA;
    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

void p2MotorJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA = data.velocities[m_indexA].v;
    float wA = data.velocities[m_indexA].w;
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;
    float h = data.step.dt;
    float inv_h = data.step.inv_dt;

    {
        float Cdot = wB - wA + inv_h * m_correctionFactor * m_angularError;
        float impulse = -m_angularMass * Cdot;
        float oldImpulse = m_angularImpulse;
        float maxImpulse = h * m_maxTorque;
        m_angularImpulse = Clamp(m_angularImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_angularImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }

    {
        p2Vec2 Cdot = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA) + (inv_h * m_correctionFactor) * m_linearError;
        p2Vec2 impulse = -p2Mul(m_linearMass, Cdot);
        p2Vec2 oldImpulse = m_linearImpulse;
        m_linearImpulse += impulse;

        float maxImpulse = h * m_maxForce;
        if (m_linearImpulse.LengthSquared() > maxImpulse * maxImpulse)
        {
            m_linearImpulse.Normalize();
            m_linearImpulse *= maxImpulse;
        }
        impulse = m_linearImpulse - oldImpulse;

        vA -= mA * impulse;
        wA -= iA * p2Cross(m_rA, impulse);
        vB += mB * impulse;
        wB += iB * p2Cross(m_rB, impulse);
    }

    data.velocities[m_indexA].v = vA;
    data.velocities[m_indexA].w = wA;
    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

bool p2MotorJoint::SolvePositionConstraints(const p2SolverData& data)
{
    (void)data;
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
