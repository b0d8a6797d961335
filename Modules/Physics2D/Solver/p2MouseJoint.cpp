/*
 * Drags a point of body B towards a world target like a damped spring whose force is capped.
 * InitVelocityConstraints turns frequency and damping into m_gamma and m_beta, builds m_mass and
 * the bias m_C, and reapplies the last impulse; SolveVelocityConstraints depends on those values
 * and may run repeatedly on them. Body A's motion is neither read nor written.
 */
#include "Modules/Physics2D/Solver/p2MouseJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
// A frequency of 0 would make the joint rigid and unbounded; it acts as this instead.
const float kMinFrequencyHz = 0.0001f;
// Bleeds off spin while dragged, so a body held off its centre does not wind up.
const float kAngularDrag = 0.98f;
}

p2MouseJoint::p2MouseJoint(const p2MouseJointDef* def) : p2Joint(def)
{
    m_targetA = def->target;
    m_localAnchorB = def->localAnchorB;
    m_maxForce = def->maxForce;
    m_frequencyHz = def->frequencyHz;
    m_dampingRatio = def->dampingRatio;
    m_impulse.SetZero();
    m_beta = 0.0f;
    m_gamma = 0.0f;
}

void p2MouseJoint::SetTarget(const p2Vec2& target)
{
    // Setting the same target again does not by itself keep B awake.
    if (target != m_targetA)
        m_bodyB->Wake();
    m_targetA = target;
}

void p2MouseJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    p2Vec2 cB = data.positions[m_indexB].c;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    p2Rot qB(aB);

    float mass = m_bodyB->GetMass();
    float frequency = m_frequencyHz > kMinFrequencyHz ? m_frequencyHz : kMinFrequencyHz;
    float omega = p2_twoPi * frequency;
    float damping = 2.0f * mass * m_dampingRatio * omega;
    float k = mass * omega * omega;
    float h = data.step.dt;
    // A body without mass gives no stiffness at all; the smallest one keeps gamma and beta finite.
    if (damping + h * k <= FLT_EPSILON)
        k = FLT_EPSILON;
    // For damping 1, k 10 and h 0.1 this is 0.1 * (1 + 1) = 0.2, so m_gamma becomes 5 and m_beta
    // 0.1 * 10 * 5 = 5; an offset of 0.1 then asks for a velocity of 0.5.
    m_gamma = h * (damping + h * k);
    if (m_gamma != 0.0f)
        m_gamma = 1.0f / m_gamma;
    m_beta = h * k * m_gamma;

    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);

    p2Mat22 K;
    K.ex.x = m_invMassB + m_invIB * m_rB.y * m_rB.y + m_gamma;
    K.ex.y = -m_invIB * m_rB.x * m_rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = m_invMassB + m_invIB * m_rB.x * m_rB.x + m_gamma;
    m_mass = K.GetInverse();

    m_C = cB + m_rB - m_targetA;
    m_C *= m_beta;

    // Applied once per step without regard to dt: 60 steps leave about 30% of the spin.
    wB *= kAngularDrag;

    if (data.step.warmStarting)
    {
        m_impulse *= data.step.dtRatio;
        vB += m_invMassB * m_impulse;
        wB += m_invIB * p2Cross(m_rB, m_impulse);
    }
    else
    {
        m_impulse.SetZero();
    }

    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

void p2MouseJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vB = data.velocities[m_indexB].v;
    float wB = data.velocities[m_indexB].w;

    p2Vec2 Cdot = vB + p2Cross(wB, m_rB);
    p2Vec2 impulse = p2Mul(m_mass, -(Cdot + m_C + m_gamma * m_impulse));

    p2Vec2 oldImpulse = m_impulse;
    m_impulse += impulse;
    float maxImpulse = data.step.dt * m_maxForce;
    // The cap holds for the running total, not for one pass: a stored 3, a new 3 in the same
    // direction and a limit of 4 keep 4 and apply 1. A zero total does not enter the branch, so
    // Length is not zero there.
    if (m_impulse.LengthSquared() > maxImpulse * maxImpulse)
        m_impulse *= maxImpulse / m_impulse.Length();
    impulse = m_impulse - oldImpulse;

    vB += m_invMassB * impulse;
    wB += m_invIB * p2Cross(m_rB, impulse);

    data.velocities[m_indexB].v = vB;
    data.velocities[m_indexB].w = wB;
}

bool p2MouseJoint::SolvePositionConstraints(const p2SolverData& data)
{
    (void)data;
    return true;
}

p2Vec2 p2MouseJoint::GetAnchorA() const
{
    return m_targetA;
}

p2Vec2 p2MouseJoint::GetAnchorB() const
{
    return m_bodyB->GetWorldPoint(m_localAnchorB);
}

p2Vec2 p2MouseJoint::GetReactionForce(float inv_dt) const
{
    return inv_dt * m_impulse;
}

float p2MouseJoint::GetReactionTorque(float inv_dt) const
{
    (void)inv_dt;
    return 0.0f;
}

void p2MouseJoint::ShiftOrigin(const p2Vec2& newOrigin)
{
    // The target is in world coordinates and has to shift; m_localAnchorB moves with the body.
    m_targetA -= newOrigin;
}
