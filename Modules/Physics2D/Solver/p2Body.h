/*
 * Declares the rigid body, the definition it is built from and its type values. A body holds its
 * pose twice: m_xf places the origin, and m_sweep tracks the centre of mass over a step, from c0
 * and a0 to c and a. SynchronizeTransform derives the first from the second, so code that moves
 * the sweep must call it before reading positions. The data members are public, and writing them
 * directly bypasses the waking, mass and proxy updates of the setters.
 */
#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Math.h"

class p2World;
class p2Fixture;
class p2BodyOwner;
struct p2FixtureDef;
struct p2ContactEdge;
struct p2JointEdge;

enum p2BodyType
{
    p2_staticBody = 0,
    p2_kinematicBody = 1,
    p2_dynamicBody = 2
};

// Starting values for a body. The defaults give a static body that is awake and active; a dynamic
// one has to be asked for.
struct p2BodyDef
{
    p2BodyType type = p2_staticBody;
    p2Vec2 position;
    float angle = 0.0f;
    p2Vec2 linearVelocity;
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    void* userData = nullptr;
    float gravityScale = 1.0f;
    // Answers the mass reset's questions; null behaves as an owner with auto mass that keeps nothing.
    p2BodyOwner* owner = nullptr;
};

class p2Body
{
public:
    // Single bits combined in m_flags. The highest, 0x100, needs more than eight bits, hence the
    // 16-bit field.
    enum
    {
        e_islandFlag = 0x1,
        e_awakeFlag = 0x2,
        e_autoSleepFlag = 0x4,
        e_bulletFlag = 0x8,
        e_fixedRotationFlag = 0x10,
        e_activeFlag = 0x20,
        e_createdAsleepFlag = 0x100
    };

    p2Body(const p2BodyDef* def, p2World* world);

    p2Fixture* CreateFixture(const p2FixtureDef* def, bool resetMass);
    void DestroyFixture(p2Fixture* fixture, bool resetMass);
    void SetType(p2BodyType type);
    void SetTransform(const p2Vec2& position, float angle);
    void SynchronizeFixtures();
    // The transform from the sweep's current centre and angle.
    void SynchronizeTransform()
    {
        // The rotation is set first because the next line uses it. With angle 0, centre (5, 0) and
        // local centre (1, 0), the origin lands at (4, 0).
        m_xf.q.Set(m_sweep.a);
        m_xf.p = m_sweep.c - p2Mul(m_xf.q, m_sweep.localCenter);
    }
    // Moves the body to fraction alpha of its sweep and holds it there.
    void Advance(float alpha)
    {
        m_sweep.Advance(alpha);
        // Pulls the end of the sweep back to its advanced start, so no motion is left over for
        // this body. The proxies are not updated here.
        m_sweep.c = m_sweep.c0;
        m_sweep.a = m_sweep.a0;
        SynchronizeTransform();
    }
    void SetActive(bool flag);
    void SetFixedRotation(bool flag);
    bool ShouldCollide(const p2Body* other) const;
    void ResetMassData();

    // The waking rule: a non-static body wakes; a static one is left asleep and still.
    void Wake();
    // Puts a body to sleep with its motion cleared; true wakes it by the rule above.
    void SetAwake(bool flag);
    void SetBullet(bool flag);
    void SetLinearVelocity(const p2Vec2& v);
    void SetAngularVelocity(float w);
    void ApplyForceToCenter(const p2Vec2& force, bool wake);

    p2BodyType GetType() const { return static_cast<p2BodyType>(m_type); }
    const p2Transform& GetTransform() const { return m_xf; }
    // The origin, which differs from GetWorldCenter whenever the local centre is not zero.
    const p2Vec2& GetPosition() const { return m_xf.p; }
    float GetAngle() const { return m_sweep.a; }
    const p2Vec2& GetWorldCenter() const { return m_sweep.c; }
    const p2Vec2& GetLocalCenter() const { return m_sweep.localCenter; }
    const p2Vec2& GetLinearVelocity() const { return m_linearVelocity; }
    float GetAngularVelocity() const { return m_angularVelocity; }
    float GetMass() const { return m_mass; }
    float GetInertia() const { return m_I; }
    bool IsAwake() const { return (m_flags & e_awakeFlag) != 0; }
    bool IsActive() const { return (m_flags & e_activeFlag) != 0; }
    bool IsBullet() const { return (m_flags & e_bulletFlag) != 0; }
    p2Vec2 GetWorldPoint(const p2Vec2& localPoint) const { return p2Mul(m_xf, localPoint); }
    p2Vec2 GetLocalPoint(const p2Vec2& worldPoint) const { return p2MulT(m_xf, worldPoint); }
    p2World* GetWorld() const { return m_world; }
    p2Body* GetNext() const { return m_next; }
    p2Fixture* GetFixtureList() const { return m_fixtureList; }

    // Holds a p2BodyType value; GetType casts it back.
    int m_type;
    uint16_t m_flags;
    int m_islandIndex;
    // Pose of the origin. Fixture shapes are placed by it, not by the sweep.
    p2Transform m_xf;
    p2Sweep m_sweep;
    p2Vec2 m_linearVelocity;
    float m_angularVelocity;
    p2Vec2 m_force;
    float m_torque;
    p2World* m_world;
    p2Body* m_prev;
    p2Body* m_next;
    // Singly linked through the fixtures' m_next with the newest first; m_fixtureCount must match
    // its length.
    p2Fixture* m_fixtureList;
    int m_fixtureCount;
    p2JointEdge* m_jointList;
    p2ContactEdge* m_contactList;
    // Each inverse is kept beside its value and is zero when the value is zero, so both have to be
    // changed together.
    float m_mass, m_invMass;
    float m_I, m_invI;
    float m_linearDamping;
    float m_angularDamping;
    float m_gravityScale;
    float m_sleepTime;
    int m_arrayIndex;
    void* m_userData;
    p2BodyOwner* m_owner;

private:
    void DestroyContacts();
};
