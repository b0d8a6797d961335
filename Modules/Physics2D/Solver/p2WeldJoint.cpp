/*
 * Solves a joint that holds two bodies at a common point and a fixed relative angle, the angle
 * either rigidly or through a spring. In a step InitVelocityConstraints must run first: it loads
 * the mass data, computes the arms and effective mass and applies the warm start.
 * SolveVelocityConstraints then reuses those on each iteration and adds to m_impulse, whose x and
 * y belong to the point and z to the angle. SolvePositionConstraints works on the positions
 * directly and rebuilds its arms and matrix from the current angles.
 */
#include "Modules/Physics2D/Solver/p2WeldJoint.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

// The current poses become the rest state, so both bodies must already be placed as they are to be
// held.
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
}

void p2WeldJoint::InitVelocityConstraints(const p2SolverData& data)
{
    LoadMassData();

    float aA = data.positions[m_indexA].a;
    float aB = data.positions[m_indexB].a;
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    // Arms from each centre of mass to its anchor, in world axes; they stay fixed for all velocity
    // iterations of the step.
    p2Rot qA(aA), qB(aB);
    m_rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    m_rB = p2Mul(qB, m_localAnchorB - m_localCenterB);

    float iA = m_invIA, iB = m_invIB;
    p2Mat33 K = PointAndAngleMass(m_rA, m_rB);

    if (m_frequencyHz > 0.0f)
    {
        // The spring handles the angle on its own, so only the 2×2 point block is inverted here.
        K.GetInverse22(&m_mass);

        float invM = iA + iB;
        // Zero when neither body can rotate, which avoids a division by zero.
        float m = invM > 0.0f ? 1.0f / invM : 0.0f;
        float C = aB - aA - m_referenceAngle;
        SpringCoefficients(m, C, m_frequencyHz, m_dampingRatio, data.step.dt, &m_gamma, &m_bias);
        invM += m_gamma;
        // The softness is added to the inverse mass before inverting: 0.5 with a gamma of 0.5
        // gives 1. It must follow GetInverse22, which writes to the same matrix.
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
        // Rescales last step's impulse to the new step length: going from 0.02 s to 0.01 s halves
        // it.
        m_impulse = data.step.dtRatio * m_impulse;
        p2Vec2 P(m_impulse.x, m_impulse.y);
        float LA = p2Cross(m_rA, P) + m_impulse.z;
        float LB = p2Cross(m_rB, P) + m_impulse.z;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }
    else
    {
        // The impulse accumulates during the iterations, so without warm starting it has to
        // restart from zero.
        m_impulse.SetZero();
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

void p2WeldJoint::SolveVelocityConstraints(const p2SolverData& data)
{
    p2Vec2 vA, vB;
    float wA, wB;
    ReadVelocities(data, &vA, &wA, &vB, &wB);

    float iA = m_invIA, iB = m_invIB;

    if (m_frequencyHz > 0.0f)
    {
        float Cdot2 = wB - wA;
        // The gamma term feeds the accumulated impulse back, so the spring yields more the harder
        // it already pushes.
        float impulse2 = -m_mass.ez.z * (Cdot2 + m_bias + m_gamma * m_impulse.z);
        m_impulse.z += impulse2;
        wA -= iA * impulse2;
        wB += iB * impulse2;

        // Reads the angular velocities just changed by the spring. The point is solved last, so
        // the spring's correction does not leave it drifting.
        p2Vec2 Cdot1 = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        p2Vec2 impulse1 = -p2Mul22(m_mass, Cdot1);
        m_impulse.x += impulse1.x;
        m_impulse.y += impulse1.y;

        p2Vec2 P = impulse1;
        ApplyImpulse(P, p2Cross(m_rA, P), p2Cross(m_rB, P), &vA, &wA, &vB, &wB);
    }
    else
    {
        p2Vec2 Cdot1 = vB + p2Cross(wB, m_rB) - vA - p2Cross(wA, m_rA);
        float Cdot2 = wB - wA;
        p2Vec3 Cdot(Cdot1.x, Cdot1.y, Cdot2);

        p2Vec3 impulse = -p2Mul(m_mass, Cdot);
        // No clamping: the weld may push or pull, in either direction of rotation.
        m_impulse = m_impulse + impulse;

        p2Vec2 P(impulse.x, impulse.y);
        float LA = p2Cross(m_rA, P) + impulse.z;
        float LB = p2Cross(m_rB, P) + impulse.z;
        ApplyImpulse(P, LA, LB, &vA, &wA, &vB, &wB);
    }

    WriteVelocities(data, vA, wA, vB, wB);
}

// Corrects the remaining drift in positions and angles, and returns true once the error found on
// entry is within the slops.
bool p2WeldJoint::SolvePositionConstraints(const p2SolverData& data)
{
    p2Vec2 cA, cB;
    float aA, aB;
    ReadPositions(data, &cA, &aA, &cB, &aB);

    p2Rot qA(aA), qB(aB);

    p2Vec2 rA = p2Mul(qA, m_localAnchorA - m_localCenterA);
    p2Vec2 rB = p2Mul(qB, m_localAnchorB - m_localCenterB);
    p2Mat33 K = PointAndAngleMass(rA, rB);

    p2Vec2 C1 = cB + rB - cA - rA;
    float positionError = C1.Length();
    float angularError = 0.0f;

    if (m_frequencyHz > 0.0f)
    {
        // With a spring only the point is corrected; angularError stays 0, so a deflected spring
        // does not count as unsolved.
        p2Vec2 P = -K.Solve22(C1);
        ApplyImpulse(P, p2Cross(rA, P), p2Cross(rB, P), &cA, &aA, &cB, &aB);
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
            // Neither body can rotate, so the 3×3 system would be singular; the point is solved
            // alone.
            p2Vec2 impulse2 = -K.Solve22(C1);
            impulse = p2Vec3(impulse2.x, impulse2.y, 0.0f);
        }

        p2Vec2 P(impulse.x, impulse.y);
        float LA = p2Cross(rA, P) + impulse.z;
        float LB = p2Cross(rB, P) + impulse.z;
        ApplyImpulse(P, LA, LB, &cA, &aA, &cB, &aB);
    }

    WritePositions(data, cA, aA, cB, aB);

    // Tolerances are 0.005 in length and 2 degrees in angle.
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
    // An impulse divided by its time step is the average force over that step.
    return inv_dt * p2Vec2(m_impulse.x, m_impulse.y);
}

float p2WeldJoint::GetReactionTorque(float inv_dt) const
{
    return inv_dt * m_impulse.z;
}
