#pragma once
#include "Modules/Physics2D/Solver/p2Collision.h"

class p2Contact;
class p2Fixture;
struct p2FixtureProxy;

// The impulses of one solved contact, reported after the island solve.
struct p2ContactImpulse
{
    float normalImpulses[p2_maxManifoldPoints];
    float tangentImpulses[p2_maxManifoldPoints];
    int count;
};

// Decides whether two fixtures may touch. The default rule reads their filters.
class p2ContactFilter
{
public:
    virtual ~p2ContactFilter() {}
    virtual bool ShouldCollide(p2Fixture* fixtureA, p2Fixture* fixtureB);
};

// Told about contacts as they begin, end and are solved; the base does nothing.
class p2ContactListener
{
public:
    virtual ~p2ContactListener() {}
    virtual void BeginContact(p2Contact* contact) { (void)contact; }
    virtual void EndContact(p2Contact* contact) { (void)contact; }
    virtual void PreSolve(p2Contact* contact, const p2Manifold* oldManifold)
    {
        (void)contact;
        (void)oldManifold;
    }
    virtual void PostSolve(p2Contact* contact, const p2ContactImpulse* impulse)
    {
        (void)contact;
        (void)impulse;
    }
};

// False from ReportFixture ends the query.
class p2QueryCallback
{
public:
    virtual ~p2QueryCallback() {}
    virtual bool ReportFixture(p2Fixture* fixture) = 0;
};

class p2QueryProxyCallback
{
public:
    virtual ~p2QueryProxyCallback() {}
    virtual bool ReportProxy(p2FixtureProxy* proxy) = 0;
};

// 0 ends the cast, a positive value clips the ray to it, a negative value ignores the fixture.
class p2RayCastCallback
{
public:
    virtual ~p2RayCastCallback() {}
    virtual float ReportFixture(p2Fixture* fixture, const p2Vec2& point, const p2Vec2& normal, float fraction) = 0;
};

extern p2ContactFilter p2_defaultFilter;
extern p2ContactListener p2_defaultListener;
