#pragma once
#include "Modules/Physics2D/Solver/p2BroadPhase.h"
#include "Runtime/Utilities/DynamicArray.h"

class p2Contact;
class p2ContactFilter;
class p2ContactListener;
class p2BlockAllocator;
struct p2FixtureProxy;

// Keeps the broad phase and every contact of a world. Contacts sit in the world list and in one of two
// arrays: bullet contacts, the only ones the continuous solve looks at, apart from the rest.
class p2ContactManager
{
public:
    p2ContactManager();

    // Pair-update callback with the two fixture proxies.
    void AddPair(void* proxyUserDataA, void* proxyUserDataB);
    // The pair tests of AddPair; they only read, so pair-search jobs call them on workers.
    bool ShouldCreateContact(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB) const;
    static bool ContactExists(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB);
    void CreateContact(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB);
    void AddContact(p2Contact* contact);
    void FindNewContacts();
    void DestroyAllContacts();
    void Destroy(p2Contact* contact);
    // One narrow-phase pass over the first count contacts of one array.
    void Collide(p2Contact** contacts, int count);

    int GetContactCount() const { return static_cast<int>(m_contacts.size() + m_bulletContacts.size()); }

    p2BroadPhase m_broadPhase;
    p2Contact* m_contactList;
    p2ContactFilter* m_contactFilter;
    p2ContactListener* m_contactListener;
    p2BlockAllocator* m_allocator;
    dynamic_array<p2Contact*> m_contacts;
    dynamic_array<p2Contact*> m_bulletContacts;
    // Contacts with a sensor fixture. A fixture's sensor flag is fixed when it is created.
    int m_sensorContactCount;
};
