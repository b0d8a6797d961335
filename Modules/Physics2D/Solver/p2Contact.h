#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2Shape.h"

class p2Body;
class p2Contact;
class p2Fixture;
class p2BlockAllocator;
class p2ContactListener;

// A contact's entry in one body's contact list; other is the body at the far end.
struct p2ContactEdge
{
    p2Body* other;
    p2Contact* contact;
    p2ContactEdge* prev;
    p2ContactEdge* next;
};

typedef p2Contact* p2ContactCreateFcn(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                                      p2BlockAllocator* allocator);
typedef void p2ContactDestroyFcn(p2Contact* contact, p2BlockAllocator* allocator);

struct p2ContactRegister
{
    p2ContactCreateFcn* createFcn;
    p2ContactDestroyFcn* destroyFcn;
    bool primary;
};

// The record of one pair of fixture children whose fat boxes overlap.
class p2Contact
{
public:
    enum
    {
        e_islandFlag = 0x1,
        e_touchingFlag = 0x2,
        e_enabledFlag = 0x4,
        e_filterFlag = 0x8,
        e_toiFlag = 0x20,
        e_userDisabledFlag = 0x40,
        e_bulletContactFlag = 0x80,
        e_destroyRequestFlag = 0x10000,
        e_wakeRequestFlag = 0x20000,
        e_beginRequestFlag = 0x40000,
        e_preSolveRequestFlag = 0x80000,
        e_endRequestFlag = 0x100000
    };

    virtual void Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB) = 0;
    virtual ~p2Contact() {}

    static p2Contact* Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator);
    static void Destroy(p2Contact* contact, p2BlockAllocator* allocator);
    // The entry for a pair of shape kinds; no create function means no contact.
    static const p2ContactRegister& GetRegister(p2Shape::Type typeA, p2Shape::Type typeB);
    // Every contact class takes a block of this one size.
    static int GetBlockSize();

    void Update(p2ContactListener* listener);
    // An enabled sensor contact with an awake, non-static body on either side: the step updates its
    // overlap, as the solver does not reach sensors.
    bool IsActiveSensor() const;

    bool IsTouching() const { return (m_flags & e_touchingFlag) != 0; }
    bool IsEnabled() const { return (m_flags & e_enabledFlag) != 0; }
    p2Fixture* GetFixtureA() const { return m_fixtureA; }
    p2Fixture* GetFixtureB() const { return m_fixtureB; }
    int GetChildIndexA() const { return m_indexA; }
    int GetChildIndexB() const { return m_indexB; }
    const p2Manifold* GetManifold() const { return &m_manifold; }
    p2Contact* GetNext() const { return m_next; }

    uint32_t m_flags;
    p2Contact* m_prev;
    p2Contact* m_next;
    p2ContactEdge m_nodeA;
    p2ContactEdge m_nodeB;
    p2Fixture* m_fixtureA;
    p2Fixture* m_fixtureB;
    int m_indexA;
    int m_indexB;
    int m_islandIndexA;
    int m_islandIndexB;
    p2Manifold m_manifold;
    p2Manifold m_oldManifold;
    int m_toiCount;
    float m_toi;
    float m_friction;
    float m_restitution;
    float m_tangentSpeed;
    int m_arrayIndex;
    int m_reportIndex;
    void* m_report;

protected:
    p2Contact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB);

    static void InitializeRegisters();
    static void AddType(p2ContactCreateFcn* createFcn, p2ContactDestroyFcn* destroyFcn, p2Shape::Type typeA,
                        p2Shape::Type typeB);

    // The destroy function every contact class registers.
    static void DestroyOf(p2Contact* contact, p2BlockAllocator* allocator);

    static p2ContactRegister s_registers[p2Shape::e_typeCount][p2Shape::e_typeCount];
    static bool s_initialized;
};

inline float p2MixFriction(float friction1, float friction2) { return std::sqrt(friction1 * friction2); }
inline float p2MixRestitution(float restitution1, float restitution2)
{
    return restitution1 > restitution2 ? restitution1 : restitution2;
}
