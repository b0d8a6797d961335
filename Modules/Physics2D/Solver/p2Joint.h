#pragma once
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2TimeStep.h"

class p2Body;
class p2Joint;
class p2BlockAllocator;

enum p2JointType
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_wheelJoint = 7,
    e_weldJoint = 8,
    e_frictionJoint = 9,
    e_ropeJoint = 10,
    e_motorJoint = 11
};

struct p2JointDef
{
    p2JointType type = e_unknownJoint;
    void* userData = nullptr;
    p2Body* bodyA = nullptr;
    p2Body* bodyB = nullptr;
    bool collideConnected = false;
};

// A joint's entry in one body's joint list; other is the body at the far end.
struct p2JointEdge
{
    p2Body* other;
    p2Joint* joint;
    p2JointEdge* prev;
    p2JointEdge* next;
};

class p2Joint
{
public:
    virtual p2Vec2 GetAnchorA() const = 0;
    virtual p2Vec2 GetAnchorB() const = 0;
    virtual p2Vec2 GetReactionForce(float inv_dt) const = 0;
    virtual float GetReactionTorque(float inv_dt) const = 0;
    virtual void ShiftOrigin(const p2Vec2& newOrigin) { (void)newOrigin; }
    virtual ~p2Joint() {}
    virtual void InitVelocityConstraints(const p2SolverData& data) = 0;
    virtual void SolveVelocityConstraints(const p2SolverData& data) = 0;
    // True when the position error is within tolerance.
    virtual bool SolvePositionConstraints(const p2SolverData& data) = 0;

    // Null for kinds without a joint class.
    static p2Joint* Create(const p2JointDef* def, p2BlockAllocator* allocator);
    static void Destroy(p2Joint* joint, p2BlockAllocator* allocator);

    p2JointType GetType() const { return m_type; }
    p2Body* GetBodyA() const { return m_bodyA; }
    p2Body* GetBodyB() const { return m_bodyB; }
    p2Joint* GetNext() const { return m_next; }
    bool GetCollideConnected() const { return m_collideConnected; }

    p2JointType m_type;
    p2Joint* m_prev;
    p2Joint* m_next;
    p2JointEdge m_edgeA;
    p2JointEdge m_edgeB;
    p2Body* m_bodyA;
    p2Body* m_bodyB;
    int m_indexA;
    int m_indexB;
    bool m_islandFlag;
    bool m_collideConnected;
    void* m_userData;

protected:
    explicit p2Joint(const p2JointDef* def);
};
