/*
 * Holds the description a fixture is built from and the fixture itself: a clone of one shape
 * attached to a body, with its material, filter and broad-phase slots. Create reads the
 * definition, and the fixture then owns its clone and slots until Destroy.
 */
#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Shape.h"

class p2Body;
class p2BroadPhase;
class p2BlockAllocator;
class p2Fixture;

struct p2Filter
{
    uint16_t categoryBits = 0x0001;
    // All bits are set, so the mask overlaps any nonzero category: 0xFFFF & 0x0001 = 0x0001.
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct p2FixtureDef
{
    // Create dereferences this without a null test, so it has to be set first.
    const p2Shape* shape = nullptr;
    void* userData = nullptr;
    float friction = 0.4f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool isSensor = false;
    p2Filter filter;
};

// One broad-phase leaf per shape child; its address is the leaf's user data.
struct p2FixtureProxy
{
    p2AABB aabb;
    p2Fixture* fixture;
    int childIndex;
    int proxyId;
};

class p2Fixture
{
public:
    void Reset();
    void Create(p2BlockAllocator* allocator, p2Body* body, const p2FixtureDef* def);
    void Destroy(p2BlockAllocator* allocator);
    void CreateProxies(p2BroadPhase* broadPhase, const p2Transform& xf);
    void DestroyProxies(p2BroadPhase* broadPhase);
    void Synchronize(p2BroadPhase* broadPhase, const p2Transform& xf1, const p2Transform& xf2);
    void Refilter();

    p2Shape::Type GetType() const { return m_shape->GetType(); }
    p2Shape* GetShape() const { return m_shape; }
    p2Body* GetBody() const { return m_body; }
    p2Fixture* GetNext() const { return m_next; }
    bool IsSensor() const { return m_isSensor; }
    const p2Filter& GetFilterData() const { return m_filter; }
    void* GetUserData() const { return m_userData; }

    p2MassData m_massData;
    float m_density;
    p2Fixture* m_next;
    p2Body* m_body;
    p2Shape* m_shape;
    float m_friction;
    float m_restitution;
    p2FixtureProxy* m_proxies;
    // Slots registered with the broad phase: 0 or the shape's child count.
    int m_proxyCount;
    p2Filter m_filter;
    bool m_isSensor;
    void* m_userData;
};
