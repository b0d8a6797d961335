/*
 * Decides a fixture pair by a chain of early refusals: missing or disabled collider, body types,
 * ignored layers, then the scene's ignored pairs. A pair that passes them all collides.
 */
#include "Modules/Physics2D/WorldContactFilter2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
// User data may be null, so the owner is checked before its flag is read. A static or dynamic body
// gives false whatever its owner says.
bool AsksForFullContacts(const p2Body& body)
{
    const Rigidbody2D* owner = static_cast<const Rigidbody2D*>(body.m_userData);
    return body.GetType() == p2_kinematicBody && owner != nullptr && owner->m_UseFullKinematicContacts;
}
} // namespace

bool WorldContactFilter2D::ShouldCollide(p2Fixture* fixtureA, p2Fixture* fixtureB)
{
    const Collider2D* a = static_cast<const Collider2D*>(fixtureA->GetUserData());
    const Collider2D* b = static_cast<const Collider2D*>(fixtureB->GetUserData());
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    const p2Body& bodyA = *fixtureA->GetBody();
    const p2Body& bodyB = *fixtureB->GetBody();
    // Two kinematic bodies without full contacts are refused here unless one fixture is a sensor;
    // a kinematic body against a dynamic one goes on.
    if (bodyA.GetType() != p2_dynamicBody && bodyB.GetType() != p2_dynamicBody &&
        !AsksForFullContacts(bodyA) && !AsksForFullContacts(bodyB) && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const GameObject* objectA = a->GetGameObjectPtr();
    const GameObject* objectB = b->GetGameObjectPtr();
    // Without settings or a game object on either side, layers are not compared and only the
    // ignored pairs can still refuse.
    if (settings != nullptr && objectA != nullptr && objectB != nullptr &&
        settings->GetIgnoreLayerCollision(objectA->GetLayer(), objectB->GetLayer()))
        return false;
    return !m_Scene.IsCollisionIgnored(a, b);
}
