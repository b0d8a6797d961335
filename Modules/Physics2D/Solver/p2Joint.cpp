#include "Modules/Physics2D/Solver/p2Joint.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2DistanceJoint.h"
#include "Modules/Physics2D/Solver/p2FrictionJoint.h"
#include "Modules/Physics2D/Solver/p2MotorJoint.h"
#include "Modules/Physics2D/Solver/p2MouseJoint.h"
#include "Modules/Physics2D/Solver/p2PrismaticJoint.h"
#include "Modules/Physics2D/Solver/p2PulleyJoint.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Modules/Physics2D/Solver/p2RopeJoint.h"
#include "Modules/Physics2D/Solver/p2WeldJoint.h"
#include "Modules/Physics2D/Solver/p2WheelJoint.h"

p2Joint::p2Joint(const p2JointDef* def)
{
    m_type = def->type;
    m_prev = nullptr;
    m_next = nullptr;
    m_bodyA = def->bodyA;
    m_bodyB = def->bodyB;
    m_indexA = -1;
    m_indexB = -1;
    m_collideConnected = def->collideConnected;
    m_islandFlag = false;
    m_userData = def->userData;

    m_edgeA.joint = nullptr;
    m_edgeA.other = nullptr;
    m_edgeA.prev = nullptr;
    m_edgeA.next = nullptr;
    m_edgeB.joint = nullptr;
    m_edgeB.other = nullptr;
    m_edgeB.prev = nullptr;
    m_edgeB.next = nullptr;

    m_invMassA = m_invMassB = m_invIA = m_invIB = 0.0f;
}

void p2Joint::LoadMassData()
{
    m_localCenterA = m_bodyA->m_sweep.localCenter;
    m_localCenterB = m_bodyB->m_sweep.localCenter;
    m_invMassA = m_bodyA->m_invMass;
    m_invMassB = m_bodyB->m_invMass;
    m_invIA = m_bodyA->m_invI;
    m_invIB = m_bodyB->m_invI;
}

float p2Joint::AngularMass() const
{
    float mass = m_invIA + m_invIB;
    if (mass > 0.0f)
        mass = 1.0f / mass;
    return mass;
}

p2Mat22 p2Joint::PointMass(const p2Vec2& rA, const p2Vec2& rB) const
{
    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;
    p2Mat22 K;
    K.ex.x = mA + mB + iA * rA.y * rA.y + iB * rB.y * rB.y;
    K.ex.y = -iA * rA.x * rA.y - iB * rB.x * rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = mA + mB + iA * rA.x * rA.x + iB * rB.x * rB.x;
    return K;
}

p2Mat33 p2Joint::PointAndAngleMass(const p2Vec2& rA, const p2Vec2& rB) const
{
    float mA = m_invMassA, mB = m_invMassB;
    float iA = m_invIA, iB = m_invIB;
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

int p2Joint::UpdateLimitState(float value, float lower, float upper, float slop, int state, float* impulse)
{
    if (std::fabs(upper - lower) < 2.0f * slop)
        return e_equalLimits;
    if (value <= lower)
    {
        if (state != e_atLowerLimit)
            *impulse = 0.0f;
        return e_atLowerLimit;
    }
    if (value >= upper)
    {
        if (state != e_atUpperLimit)
            *impulse = 0.0f;
        return e_atUpperLimit;
    }
    *impulse = 0.0f;
    return e_inactiveLimit;
}

void p2Joint::WarmStartAxial(const p2SolverData& data, float* impulse, const p2Vec2& u, const p2Vec2& rA,
                             const p2Vec2& rB, p2Vec2* vA, float* wA, p2Vec2* vB, float* wB) const
{
    if (data.step.warmStarting)
    {
        *impulse *= data.step.dtRatio;
        p2Vec2 P = *impulse * u;
        ApplyImpulse(P, p2Cross(rA, P), p2Cross(rB, P), vA, wA, vB, wB);
    }
    else
    {
        *impulse = 0.0f;
    }
}

void p2Joint::WarmStartPointAndAngle(const p2SolverData& data, p2Vec2* linearImpulse, float* angularImpulse,
                                     const p2Vec2& rA, const p2Vec2& rB, p2Vec2* vA, float* wA, p2Vec2* vB,
                                     float* wB) const
{
    if (data.step.warmStarting)
    {
        *linearImpulse *= data.step.dtRatio;
        *angularImpulse *= data.step.dtRatio;

        p2Vec2 P = *linearImpulse;
        float LA = p2Cross(rA, P) + *angularImpulse;
        float LB = p2Cross(rB, P) + *angularImpulse;
        ApplyImpulse(P, LA, LB, vA, wA, vB, wB);
    }
    else
    {
        linearImpulse->SetZero();
        *angularImpulse = 0.0f;
    }
}

void p2Joint::SpringCoefficients(float mass, float C, float frequencyHz, float dampingRatio, float h, float* gamma,
                                 float* bias)
{
    float omega = p2_twoPi * frequencyHz;
    float damping = 2.0f * mass * dampingRatio * omega;
    float k = mass * omega * omega;
    *gamma = InvertedWhenNotZero(h * (damping + h * k));
    *bias = C * h * k * *gamma;
}

namespace
{
// Kind 6 and values outside the table have no class: size 0.
int JointSize(p2JointType type)
{
    switch (type)
    {
    case e_revoluteJoint:
        return static_cast<int>(sizeof(p2RevoluteJoint));
    case e_prismaticJoint:
        return static_cast<int>(sizeof(p2PrismaticJoint));
    case e_distanceJoint:
        return static_cast<int>(sizeof(p2DistanceJoint));
    case e_pulleyJoint:
        return static_cast<int>(sizeof(p2PulleyJoint));
    case e_mouseJoint:
        return static_cast<int>(sizeof(p2MouseJoint));
    case e_wheelJoint:
        return static_cast<int>(sizeof(p2WheelJoint));
    case e_weldJoint:
        return static_cast<int>(sizeof(p2WeldJoint));
    case e_frictionJoint:
        return static_cast<int>(sizeof(p2FrictionJoint));
    case e_ropeJoint:
        return static_cast<int>(sizeof(p2RopeJoint));
    case e_motorJoint:
        return static_cast<int>(sizeof(p2MotorJoint));
    default:
        return 0;
    }
}

template <class Joint, class Def>
p2Joint* Construct(const p2JointDef* def, p2BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(static_cast<int>(sizeof(Joint)));
    return new (mem) Joint(static_cast<const Def*>(def));
}
}

p2Joint* p2Joint::Create(const p2JointDef* def, p2BlockAllocator* allocator)
{
    switch (def->type)
    {
    case e_revoluteJoint:
        return Construct<p2RevoluteJoint, p2RevoluteJointDef>(def, allocator);
    case e_prismaticJoint:
        return Construct<p2PrismaticJoint, p2PrismaticJointDef>(def, allocator);
    case e_distanceJoint:
        return Construct<p2DistanceJoint, p2DistanceJointDef>(def, allocator);
    case e_pulleyJoint:
        return Construct<p2PulleyJoint, p2PulleyJointDef>(def, allocator);
    case e_mouseJoint:
        return Construct<p2MouseJoint, p2MouseJointDef>(def, allocator);
    case e_wheelJoint:
        return Construct<p2WheelJoint, p2WheelJointDef>(def, allocator);
    case e_weldJoint:
        return Construct<p2WeldJoint, p2WeldJointDef>(def, allocator);
    case e_frictionJoint:
        return Construct<p2FrictionJoint, p2FrictionJointDef>(def, allocator);
    case e_ropeJoint:
        return Construct<p2RopeJoint, p2RopeJointDef>(def, allocator);
    case e_motorJoint:
        return Construct<p2MotorJoint, p2MotorJointDef>(def, allocator);
    default:
        return nullptr;
    }
}

void p2Joint::Destroy(p2Joint* joint, p2BlockAllocator* allocator)
{
    int size = JointSize(joint->m_type);
    joint->~p2Joint();
    if (size > 0)
        allocator->Free(joint, size);
}
