/*
 * Adapts the solver's callback interface to the contact record through one reference set at
 * construction.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

class PhysicsContacts2D;

// Hands the world's contact events to the scene's contact record.
class WorldContactListener2D : public p2ContactListener
{
public:
    explicit WorldContactListener2D(PhysicsContacts2D& contacts) : m_Contacts(contacts) {}
    void BeginContact(p2Contact* contact) override;
    void EndContact(p2Contact* contact) override;
    void PreSolve(p2Contact* contact, const p2Manifold* oldManifold) override;
    void PostSolve(p2Contact* contact, const p2ContactImpulse* impulse) override;

private:
    // Not owned: the record must outlive this listener.
    PhysicsContacts2D& m_Contacts;
};
