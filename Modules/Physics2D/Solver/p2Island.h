#pragma once
#include "Modules/Physics2D/Solver/p2TimeStep.h"

class p2Body;
class p2Contact;
class p2Joint;
class p2World;
class p2StackAllocator;
class p2ContactListener;
struct p2ContactVelocityConstraint;

// The bodies, contacts and joints that are solved together; storage is step scratch memory.
class p2Island
{
public:
    p2Island(int bodyCapacity, int contactCapacity, int jointCapacity, p2StackAllocator* allocator,
             p2ContactListener* listener, p2World* world);
    ~p2Island();
    p2Island(const p2Island&) = delete;
    p2Island& operator=(const p2Island&) = delete;

    void Clear()
    {
        m_bodyCount = 0;
        m_contactCount = 0;
        m_jointCount = 0;
    }
    void Add(p2Body* body);
    void Add(p2Contact* contact) { m_contacts[m_contactCount++] = contact; }
    void Add(p2Joint* joint) { m_joints[m_jointCount++] = joint; }

    // Caches the bodies' island indices in the contacts and joints, then clears them in the bodies.
    void PrepareIndices();
    void Solve(const p2TimeStep& step, const p2Vec2& gravity, bool allowSleep);
    void SolveTOI(const p2TimeStep& subStep, int toiIndexA, int toiIndexB);
    void Report(const p2ContactVelocityConstraint* constraints);

    // Whether the island search takes the contact from b to other: not yet taken, touching and enabled,
    // no sensor, and at least one of the two bodies dynamic.
    static bool ContactJoinsIsland(const p2Contact* contact, const p2Body* b, const p2Body* other);
    // A dynamic body's velocity v, w over a step of h: gravity, forces and damping. Other kinds keep theirs.
    static void IntegrateVelocity(const p2Body* b, float h, const p2Vec2& gravity, p2Vec2* v, float* w);
    // Moves one body by its velocity, limiting the step's translation and rotation.
    static void IntegratePosition(p2Position* position, p2Velocity* velocity, float h);
    // Writes a solved pose and velocity back to the body.
    static void StoreBody(p2Body* b, const p2Position& position, const p2Velocity& velocity);

    p2StackAllocator* m_allocator;
    p2ContactListener* m_listener;
    p2World* m_world;
    p2Body** m_bodies;
    p2Contact** m_contacts;
    p2Joint** m_joints;
    p2Position* m_positions;
    p2Velocity* m_velocities;
    int m_bodyCount;
    int m_jointCount;
    int m_contactCount;
    int m_bodyCapacity;
    int m_contactCapacity;
    int m_jointCapacity;
};
