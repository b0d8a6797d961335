#include "Modules/Physics2D/Solver/p2Joint.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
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
// The kinds built so far; the others have no class yet and the factory answers null for them.
int JointSize(p2JointType type)
{
    switch (type)
    {
    case e_revoluteJoint:
        return static_cast<int>(sizeof(p2RevoluteJoint));
    case e_wheelJoint:
        return static_cast<int>(sizeof(p2WheelJoint));
    default:
        return 0;
    }
}
}

p2Joint* p2Joint::Create(const p2JointDef* def, p2BlockAllocator* allocator)
{
    switch (def->type)
    {
    case e_revoluteJoint:
    {
        void* mem = allocator->Allocate(JointSize(def->type));
        return new (mem) p2RevoluteJoint(static_cast<const p2RevoluteJointDef*>(def));
    }
    case e_wheelJoint:
    {
        void* mem = allocator->Allocate(JointSize(def->type));
        return new (mem) p2WheelJoint(static_cast<const p2WheelJointDef*>(def));
    }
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
