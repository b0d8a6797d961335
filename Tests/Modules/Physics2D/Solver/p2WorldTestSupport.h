/*
 * Builds small worlds for the solver tests and counts the callbacks they make. Box and Circle fill
 * in a shape and pass it to Body, which makes an owner, creates the body in the world and adds one
 * fixture; Step then advances the world at a fixed rate. A test that needs callbacks hands a
 * counting listener to the world before stepping and reads the counters afterwards.
 */
#pragma once
#include <memory>
#include <vector>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2BodyOwner.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Tests/Modules/Physics2D/Solver/p2TestSupport.h"

// Stands in for the rigid-body component: a mass setting, auto mass, and a count of mass changes.
class p2TestOwner final : public p2BodyOwner
{
public:
    explicit p2TestOwner(bool autoMass = true, float mass = 1.0f) : m_mass(mass), m_autoMass(autoMass) {}
    float GetMassSetting() const override { return m_mass; }
    // With auto mass on, a mass reset writes the computed mass here, so m_mass then holds the
    // result and no longer the constructor's value.
    void SetMassSetting(float mass) override { m_mass = mass; }
    bool GetUseAutoMass() const override { return m_autoMass; }
    void OnMassChanged() override { ++m_changes; }

    float m_mass;
    bool m_autoMass;
    int m_changes = 0;
};

// Counts every listener call; tests read the counters after stepping.
class p2CountingListener : public p2ContactListener
{
public:
    void BeginContact(p2Contact* contact) override
    {
        ++begins;
        (void)contact;
    }
    void EndContact(p2Contact* contact) override
    {
        ++ends;
        (void)contact;
    }
    void PreSolve(p2Contact* contact, const p2Manifold* oldManifold) override
    {
        ++preSolves;
        (void)contact;
        (void)oldManifold;
    }
    void PostSolve(p2Contact* contact, const p2ContactImpulse* impulse) override
    {
        ++postSolves;
        (void)contact;
        (void)impulse;
    }
    int begins = 0;
    int ends = 0;
    // Both solve counters stay at zero for sensors, which report their begin and end but are not
    // solved.
    int preSolves = 0;
    int postSolves = 0;
};

// A world with bodies made the way the scenes of the tests need them. Each body gets an owner with auto
// mass on, as a rigid-body component would provide.
class p2TestWorld
{
public:
    explicit p2TestWorld(const p2Vec2& gravity = p2Vec2(0.0f, -9.81f)) : world(gravity) {}

    p2Body* Box(p2BodyType type, const p2Vec2& position, float hx, float hy, float density = 1.0f,
                float angle = 0.0f)
    {
        p2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        return Body(type, position, shape, density, angle);
    }

    p2Body* Circle(p2BodyType type, const p2Vec2& position, float radius, float density = 1.0f)
    {
        p2CircleShape shape;
        shape.m_radius = radius;
        return Body(type, position, shape, density, 0.0f);
    }

    p2Body* Body(p2BodyType type, const p2Vec2& position, const p2Shape& shape, float density, float angle,
                 bool awake = true, bool sensor = false)
    {
        // Held by pointer so that the address given to the body below stays valid when the vector
        // grows. Destroying a body leaves its owner in the list.
        owners.emplace_back(new p2TestOwner());
        p2BodyDef bodyDef;
        bodyDef.type = type;
        bodyDef.position = position;
        bodyDef.angle = angle;
        bodyDef.awake = awake;
        bodyDef.owner = owners.back().get();
        p2Body* body = world.CreateBody(&bodyDef);
        p2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        fixtureDef.density = density;
        fixtureDef.isSensor = sensor;
        body->CreateFixture(&fixtureDef, true);
        return body;
    }

    void Step(int steps = 1)
    {
        // Sixty steps make one second. MakeStep in the world tests repeats these three settings
        // for solvers that are run by hand.
        for (int i = 0; i < steps; ++i)
            world.Step(1.0f / 60.0f, 8, 3);
    }

    p2World world;
    std::vector<std::unique_ptr<p2TestOwner>> owners;
};
