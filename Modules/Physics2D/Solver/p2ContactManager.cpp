/*
 * Creates, files and destroys the contacts of a world and runs the narrow phase over them.
 * FindNewContacts has the broad phase report pairs to AddPair, which tests them and files each new
 * contact in the world list, in the lists of both bodies and in one of two arrays. Collide later
 * drops contacts that fail a renewed filter test or whose fat boxes have parted, and updates those
 * with an active body. Destroy undoes every link that AddContact makes, so the two must change
 * together.
 */
#include "Modules/Physics2D/Solver/p2ContactManager.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

// The allocator starts out null and has to be set before the first contact is created.
p2ContactManager::p2ContactManager()
    : m_contactList(nullptr), m_contactFilter(&p2_defaultFilter), m_contactListener(&p2_defaultListener),
      m_allocator(nullptr), m_contacts(kMemPhysics2D), m_bulletContacts(kMemPhysics2D), m_sensorContactCount(0)
{
    m_contacts.reserve(1024);
    m_bulletContacts.reserve(1024);
}

void p2ContactManager::AddPair(void* proxyUserDataA, void* proxyUserDataB)
{
    const p2FixtureProxy* proxyA = static_cast<const p2FixtureProxy*>(proxyUserDataA);
    const p2FixtureProxy* proxyB = static_cast<const p2FixtureProxy*>(proxyUserDataB);
    if (ShouldCreateContact(proxyA, proxyB))
        CreateContact(proxyA, proxyB);
}

bool p2ContactManager::ContactExists(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB)
{
    const p2Fixture* fixtureA = proxyA->fixture;
    const p2Fixture* fixtureB = proxyB->fixture;
    int indexA = proxyA->childIndex;
    int indexB = proxyB->childIndex;
    const p2Body* bodyA = fixtureA->GetBody();
    // Each contact is linked into the lists of both its bodies, so searching one of them is
    // enough.
    for (const p2ContactEdge* edge = fixtureB->GetBody()->m_contactList; edge; edge = edge->next)
    {
        if (edge->other != bodyA)
            continue;
        const p2Contact* c = edge->contact;
        // Child indices are part of the match, because two children of one chain can each have a
        // contact with the same fixture.
        if (c->m_fixtureA == fixtureA && c->m_fixtureB == fixtureB && c->m_indexA == indexA && c->m_indexB == indexB)
            return true;
        // Creation may have swapped the fixtures, so the reversed pair counts as the same contact.
        if (c->m_fixtureA == fixtureB && c->m_fixtureB == fixtureA && c->m_indexA == indexB && c->m_indexB == indexA)
            return true;
    }
    return false;
}

bool p2ContactManager::ShouldCreateContact(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB) const
{
    p2Fixture* fixtureA = proxyA->fixture;
    p2Fixture* fixtureB = proxyB->fixture;
    const p2Body* bodyA = fixtureA->GetBody();
    const p2Body* bodyB = fixtureB->GetBody();
    // Two fixtures of one body do not collide. The user's filter comes last and is asked only
    // about pairs that passed the other tests.
    if (bodyA == bodyB)
        return false;
    if (ContactExists(proxyA, proxyB))
        return false;
    if (!bodyB->ShouldCollide(bodyA))
        return false;
    if (m_contactFilter != nullptr && !m_contactFilter->ShouldCollide(fixtureA, fixtureB))
        return false;
    return true;
}

void p2ContactManager::CreateContact(const p2FixtureProxy* proxyA, const p2FixtureProxy* proxyB)
{
    p2Contact* contact =
        p2Contact::Create(proxyA->fixture, proxyA->childIndex, proxyB->fixture, proxyB->childIndex, m_allocator);
    // No contact class is registered for this pair of shape kinds.
    if (contact == nullptr)
        return;
    AddContact(contact);
}

void p2ContactManager::AddContact(p2Contact* contact)
{
    // Read from the contact and not from the proxies, as the order may have been swapped; m_nodeA
    // must go into the list of m_fixtureA's body.
    p2Fixture* fixtureA = contact->m_fixtureA;
    p2Fixture* fixtureB = contact->m_fixtureB;
    p2Body* bodyA = fixtureA->GetBody();
    p2Body* bodyB = fixtureB->GetBody();
    bool sensorA = fixtureA->IsSensor();
    bool sensorB = fixtureB->IsSensor();

    // One bullet body is enough. The flag chooses the array here and again in Destroy, so it must
    // not change while the contact is filed.
    if (!sensorA && !sensorB && ((bodyA->m_flags | bodyB->m_flags) & p2Body::e_bulletFlag))
        contact->m_flags |= p2Contact::e_bulletContactFlag;
    if (sensorA || sensorB)
        ++m_sensorContactCount;

    dynamic_array<p2Contact*>& array = (contact->m_flags & p2Contact::e_bulletContactFlag) ? m_bulletContacts : m_contacts;
    // The slot is remembered so that Destroy can remove the contact without searching the array.
    contact->m_arrayIndex = static_cast<int>(array.size());
    array.push_back(contact);

    contact->m_prev = nullptr;
    contact->m_next = m_contactList;
    if (m_contactList != nullptr)
        m_contactList->m_prev = contact;
    m_contactList = contact;

    // Node A goes to the head of body A's list and names body B as the other body; node B below is
    // the mirror image.
    contact->m_nodeA.contact = contact;
    contact->m_nodeA.other = bodyB;
    contact->m_nodeA.prev = nullptr;
    contact->m_nodeA.next = bodyA->m_contactList;
    if (bodyA->m_contactList != nullptr)
        bodyA->m_contactList->prev = &contact->m_nodeA;
    bodyA->m_contactList = &contact->m_nodeA;

    contact->m_nodeB.contact = contact;
    contact->m_nodeB.other = bodyA;
    contact->m_nodeB.prev = nullptr;
    contact->m_nodeB.next = bodyB->m_contactList;
    if (bodyB->m_contactList != nullptr)
        bodyB->m_contactList->prev = &contact->m_nodeB;
    bodyB->m_contactList = &contact->m_nodeB;

    // A sensor on a moving body must not keep sleepers awake; one on a static body may.
    bool wake = (!sensorA && !sensorB) || (sensorA && bodyA->m_type == p2_staticBody) ||
                (sensorB && bodyB->m_type == p2_staticBody);
    if (!wake)
        return;
    // A body created asleep is not woken by gaining a contact.
    if ((bodyA->m_flags & p2Body::e_createdAsleepFlag) == 0)
        bodyA->Wake();
    if ((bodyB->m_flags & p2Body::e_createdAsleepFlag) == 0)
        bodyB->Wake();
}

void p2ContactManager::FindNewContacts()
{
    m_broadPhase.UpdatePairs(this);
}

void p2ContactManager::DestroyAllContacts()
{
    m_broadPhase.ClearMoveBuffer();
    // Destroy moves the list head on to the next contact, which is what ends this loop.
    while (m_contactList != nullptr)
        Destroy(m_contactList);
}

void p2ContactManager::Destroy(p2Contact* contact)
{
    p2Fixture* fixtureA = contact->m_fixtureA;
    p2Fixture* fixtureB = contact->m_fixtureB;
    p2Body* bodyA = fixtureA->GetBody();
    p2Body* bodyB = fixtureB->GetBody();

    // Sent while the contact is still linked everywhere, so the listener can read its fixtures and
    // bodies.
    if (m_contactListener != nullptr && contact->IsTouching())
        m_contactListener->EndContact(contact);
    if (fixtureA->m_isSensor || fixtureB->m_isSensor)
        --m_sensorContactCount;

    if (contact->m_prev != nullptr)
        contact->m_prev->m_next = contact->m_next;
    if (contact->m_next != nullptr)
        contact->m_next->m_prev = contact->m_prev;
    if (contact == m_contactList)
        m_contactList = contact->m_next;

    dynamic_array<p2Contact*>& array = (contact->m_flags & p2Contact::e_bulletContactFlag) ? m_bulletContacts : m_contacts;
    int index = contact->m_arrayIndex;
    // Fills the hole with the last contact, so removal is quick but the array's order changes.
    // With five contacts and index 1, contact 4 moves to slot 1 and four remain. If the contact is
    // itself the last, it is written over itself and then popped.
    p2Contact* last = array.back();
    array[index] = last;
    last->m_arrayIndex = index;
    array.pop_back();

    if (contact->m_nodeA.prev != nullptr)
        contact->m_nodeA.prev->next = contact->m_nodeA.next;
    if (contact->m_nodeA.next != nullptr)
        contact->m_nodeA.next->prev = contact->m_nodeA.prev;
    if (&contact->m_nodeA == bodyA->m_contactList)
        bodyA->m_contactList = contact->m_nodeA.next;

    if (contact->m_nodeB.prev != nullptr)
        contact->m_nodeB.prev->next = contact->m_nodeB.next;
    if (contact->m_nodeB.next != nullptr)
        contact->m_nodeB.next->prev = contact->m_nodeB.prev;
    if (&contact->m_nodeB == bodyB->m_contactList)
        bodyB->m_contactList = contact->m_nodeB.next;

    // Must come last, since all the unlinking above reads the contact. It may also wake the two
    // bodies.
    p2Contact::Destroy(contact, m_allocator);
}

// The pointer must be to the storage of the array that holds these contacts, since Destroy refills
// the freed slot there and the loop counts on finding the moved contact in it.
void p2ContactManager::Collide(p2Contact** contacts, int count)
{
    for (int i = 0; i < count; ++i)
    {
        p2Contact* contact = contacts[i];
        p2Fixture* fixtureA = contact->m_fixtureA;
        p2Fixture* fixtureB = contact->m_fixtureB;
        p2Body* bodyA = fixtureA->GetBody();
        p2Body* bodyB = fixtureB->GetBody();

        // Set when the pair has to be filtered again. It is looked at before the sleep test, so
        // sleeping pairs are filtered too, and it is cleared on passing so that the filter is
        // asked once per request.
        if (contact->m_flags & p2Contact::e_filterFlag)
        {
            if (!bodyB->ShouldCollide(bodyA) ||
                (m_contactFilter != nullptr && !m_contactFilter->ShouldCollide(fixtureA, fixtureB)))
            {
                // The array's last contact now sits in slot i and is looked at next.
                Destroy(contact);
                --count;
                --i;
                continue;
            }
            contact->m_flags &= ~p2Contact::e_filterFlag;
        }

        bool activeA = bodyA->IsAwake() && bodyA->m_type != p2_staticBody;
        bool activeB = bodyB->IsAwake() && bodyB->m_type != p2_staticBody;
        // With no awake, movable body on either side the manifold is kept as it stands, impulses
        // included.
        if (!activeA && !activeB)
            continue;

        // Each child of a fixture has its own proxy. The contact lives as long as the two fat
        // boxes overlap, even while the shapes themselves do not touch.
        int proxyIdA = fixtureA->m_proxies[contact->m_indexA].proxyId;
        int proxyIdB = fixtureB->m_proxies[contact->m_indexB].proxyId;
        if (!m_broadPhase.TestOverlap(proxyIdA, proxyIdB))
        {
            Destroy(contact);
            --count;
            --i;
            continue;
        }

        contact->Update(m_contactListener);
    }
}
