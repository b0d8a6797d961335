#include "Modules/Physics2D/Solver/p2Joint.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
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
