#include "Modules/Physics2D/Solver/p2WeldJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
const float p2_twoPi = 6.2831855f;

float InvertedWhenNotZero(float x)
{
    return x != 0.0f ? 1.0f / x : 0.0f;
}

// The point-and-angle matrix shared with the revolute joint.
p2Mat33 BuildK(const p2Vec2& rA, const p2Vec2& rB, float mA, float mB, float iA, float iB)
{
    p2Mat33 K;
    K.ex.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    K.ey.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    K.ez.x = -rA.y * iA - rB.y * iB;
    K.ex.y = K.ey.x;
    K.ey.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    K.ez.y = rA.x * iA + rB.x * iB;
    K.ex.z = K.ez.x;
    K.ey.z = K.ez.y;
    K.ez.z = iA + iB;
    return K;
}
}

void p2WeldJointDef::Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor)
{
    bodyA = bA;
    bodyB = bB;
    localAnchorA = bodyA->GetLocalPoint(anchor);
    localAnchorB = bodyB->GetLocalPoint(anchor);
    referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
}

p2WeldJoint::p2WeldJoint(const p2WeldJointDef* def) : p2Joint(def)
{
    m_localAnchorA = def->localAnchorA;
    m_localAnchorB = def->localAnchorB;
    m_referenceAngle = def->referenceAngle;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_impulse.SetZero();
    m_bias = 0.0f;
    m_gamma = 0.0f;
    m_mass.SetZero();
    m_invMassA = m_invMassB = m_invIA = m_invIB = 0.0f;
}

void p2WeldJoint::InitVelocityConstraints(const p2SolverData& data)
{
    m_localCenterA = m_bodyA->m_sweep.localCenter;
    m_localCenterB = m_bodyB->m_sweep.localCenter;
    m_invMassA = m_bodyA->m_invMass;
    m_invMassB = m_bodyB->m_invMass;
    m_invIA = m_bodyA->m_invI;
    m_invIB = m_bodyB->m_invI;

    float aA = data.positions[m_indexA].a;
    p2Vec2 vA = data.velocities[m_indexA].v;
    float wA = data.velocities[m_indexA].w;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    p2Rot qA(aA), qB(aB);
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;
    p2Mat33 K = BuildK(m_rA, m_rB, mA, mB, iA, iB);

    if (m_frequencyHz > 0.0f)
    {
        K.GetInverse22(&m_mass);

        float invM = iA + iB;
        float m = invM > 0.0f ? 1.0f / invM : 0.0f;
        float C = aB - aA - m_referenceAngle;
        float omega = p2_twoPi * m_frequencyHz;
        float damping = 2.0f * m * m_dampingRatio * omega;
        float k = m * omega * omega;
        float h = data.step.dt;
        m_gamma = InvertedWhenNotZero(h * (damping + h * k));
        m_bias = C * h * k * m_gamma;
        invM += m_gamma;
        m_mass.ez.z = InvertedWhenNotZero(invM);
    }
    else
    {
        // Without rotational inertia on either side only the point can be solved.
        if (K.ez.z == 0.0f)
            K.GetInverse22(&m_mass);
        else
            K.GetSymInverse33(&m_mass);
        m_gamma = 0.0f;
        m_bias = 0.0f;
    }

    if (data.step.warmStarting)
    {
        m_impulse = data.step.dtRatio * m_impulse;
        p2Vec2 P(m_impulse.x, m_impulse.y);
        vA -= mA * P;
        wA -= iA * (p2Cross(m_rA, P) + m_impulse.z);
        vB += mB * P;
        wB += iB * (p2Cross(m_rB, P) + m_impulse.z);
    }
    else
    {
        m_impulse.SetZero();
    }

    data.velocities[m_indexA].v = vA;
    data.velocities[m_indexA].w = wA;
    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

void p2WeldJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA = data.velocities[m_indexA].v;
    float wA = data.velocities[m_indexA].w;
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    if (m_frequencyHz > 0.0f)
    {
        float Cdot2 = wB - wA;
        float impulse2 = -m_mass.ez.z * (Cdot2 + m_bias + m_gamma * m_impulse.z);
        m_impulse.z += impulse2;
        wA -= iA * impulse2;
        wB += iB * impulse2;

        p2Vec2 Cdot1 = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        p2Vec2 impulse1 = -p2Mul22(m_mass, Cdot1);
        m_impulse.x += impulse1.x;
        m_impulse.y += impulse1.y;

        p2Vec2 P = impulse1;
        vA -= mA * P;
        wA -= iA * p2Cross(m_rA, P);
        vB += mB * P;
        wB += iB * p2Cross(m_rB, P);
    }
    else
    {
        p2Vec2 Cdot1 = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        float Cdot2 = wB - wA;
        p2Vec3 Cdot(Cdot1.x, Cdot1.y, Cdot2);

        p2Vec3 impulse = -p2Mul(m_mass, Cdot);
        m_impulse = m_impulse + impulse;

        p2Vec2 P(impulse.x, impulse.y);
        vA -= mA * P;
        wA -= iA * (p2Cross(m_rA, P) + impulse.z);
        vB += mB * P;
        wB += iB * (p2Cross(m_rB, P) + impulse.z);
    }

    data.velocities[m_indexA].v = vA;
    data.velocities[m_indexA].w = wA;
    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

bool p2WeldJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA = data.positions[m_indexA].c;
    float aA = data.positions[m_indexA].a;
    p2Vec2 cB = data.positions[m_indexB].c;
    float aB = data.positions[m_indexB].a;

    p2Rot qA(aA), qB(aB);
    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;

    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Mat33 K = BuildK(rA, rB, mA, mB, iA, iB);

    p2Vec2 C1 = cB + rB - cA - rA;
    float positionError = C1.Length();
    float angularError = 0.0f;

    if (m_frequencyHz > 0.0f)
    {
        p2Vec2 P = -K.Solve22(C1);
        cA -= mA * P;
        aA -= iA * p2Cross(rA, P);
        cB += mB * P;
        aB += iB * p2Cross(rB, P);
    }
    else
    {
        float C2 = aB - aA - m_referenceAngle;
        angularError = std::fabs(C2);

        p2Vec3 impulse;
        if (K.ez.z > 0.0f)
        {
            impulse = -K.Solve33(p2Vec3(C1.x, C1.y, C2));
        }
        else
        {
            p2Vec2 impulse2 = -K.Solve22(C1);
            impulse = p2Vec3(impulse2.x, impulse2.y, 0.0f);
        }

        p2Vec2 P(impulse.x, impulse.y);
        cA -= mA * P;
        aA -= iA * (p2Cross(rA, P) + impulse.z);
        cB += mB * P;
        aB += iB * (p2Cross(rB, P) + impulse.z);
    }

    data.positions[m_indexA].c = cA;
    data.positions[m_indexA].a = aA;
    data.positions[m_indexB].c = cB;
    data.positions[m_indexB].a = aB;

    return positionError <= p2_linearSlop && angularError <= p2_angularSlop;
}

p2Vec2 p2WeldJoint::GetAnchorA() const
{
    return m_bodyA->GetWorldPoint(m_localAnchorA);
}

p2Vec2 p2WeldJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2WeldJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * p2Vec2(m_impulse.x, m_impulse.y);
}

float p2WeldJoint::GetReactionTorque(float inv_dt) const
{
    return inv_dt * m_impulse.z;
}
