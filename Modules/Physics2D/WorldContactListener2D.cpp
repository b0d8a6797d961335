/*
 * Each callback passes its arguments unchanged to the contact record's method of the same name;
 * nothing is filtered or stored here, so the record sees events in the world's order.
 */
#include "Modules/Physics2D/WorldContactListener2D.h"
#include "Modules/Physics2D/PhysicsContacts2D.h"

void WorldContactListener2D::BeginContact(p2Contact* contact)
{
    m_Contacts.BeginContact(contact);
}

void WorldContactListener2D::EndContact(p2Contact* contact)
{
    m_Contacts.EndContact(contact);
}

void WorldContactListener2D::PreSolve(p2Contact* contact, const p2Manifold* oldManifold)
{
    m_Contacts.PreSolve(contact, oldManifold);
}

void WorldContactListener2D::PostSolve(p2Contact* contact, const p2ContactImpulse* impulse)
{
    m_Contacts.PostSolve(contact, impulse);
}
