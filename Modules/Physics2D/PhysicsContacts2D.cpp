/*
 * Turns the solver's contact callbacks into the enter, stay and exit messages sent to components.
 * BeginContact and EndContact gather the contacts between two colliders into one pair and move it
 * through its states, while PreSolve and PostSolve fill in geometry, velocities and impulses.
 * ProcessContacts reads the states, queues messages with copies of collision pairs, drops ended
 * pairs and passes the queue to SendMessages; ReadCollision2D unpacks a copy from its receiver's
 * side. A contact reaches its pair through m_report and its record through m_reportIndex, so code
 * that moves a record must update that index.
 */
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include <cstring>
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"

namespace
{
// The user data is a void pointer, so it must have been stored as a Collider2D. It may be null,
// which BeginContact checks for.
Collider2D* ColliderOf(p2Fixture* fixture)
{
    return static_cast<Collider2D*>(fixture->GetUserData());
}

Rigidbody2D* RigidbodyOf(p2Fixture* fixture)
{
    return static_cast<Rigidbody2D*>(fixture->GetBody()->m_userData);
}

int32_t IDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// A rigid body on its collider's own game object would hear the message twice.
int32_t SeparateRigidbodyID(int32_t rigidbodyID, int32_t colliderID)
{
    // If either object no longer resolves, the ID passes through unchanged. A result of 0
    // suppresses the second message, because ResolveComponent answers null for 0.
    Object* rigidbody = InstanceIDToObject(rigidbodyID);
    Object* collider = InstanceIDToObject(colliderID);
    if (rigidbody == nullptr || collider == nullptr)
        return rigidbodyID;
    return static_cast<Vuruz::Component*>(rigidbody)->GetGameObjectPtr() ==
                   static_cast<Vuruz::Component*>(collider)->GetGameObjectPtr()
               ? 0
               : rigidbodyID;
}

// Answers null for ID 0, for an object that is gone, for one that is not a component, and for a
// component without a game object, so callers need a single null check.
Vuruz::Component* ResolveComponent(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Component))
        return nullptr;
    Vuruz::Component* component = static_cast<Vuruz::Component*>(object);
    return component->GetGameObjectPtr() != nullptr ? component : nullptr;
}

void Send(int32_t receiverID, const EngineMessage& message, const MessageData& data)
{
    if (Vuruz::Component* receiver = ResolveComponent(receiverID))
        receiver->SendMessageAny(message, data);
}

// Velocity of a world point on a moving body: linear velocity plus the spin around the centre of
// mass. With linear velocity (3, 0), angular velocity 2 and a point 1 to the right of the centre,
// the result is (3, 2).
p2Vec2 PointVelocity(const p2Body& body, const p2Vec2& point)
{
    const p2Vec2 r = point - body.GetWorldCenter();
    return body.GetLinearVelocity() + p2Cross(body.GetAngularVelocity(), r);
}

// The contact's world manifold now; the record takes its normal, turned to the record's side, and its
// point count from it.
p2WorldManifold UpdateRecordGeometry(Contact2D& record, p2Contact* c, bool swapped)
{
    p2Fixture* fixtureA = c->GetFixtureA();
    p2Fixture* fixtureB = c->GetFixtureB();
    p2WorldManifold world;
    world.Initialize(c->GetManifold(), fixtureA->GetBody()->m_xf, fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->m_xf, fixtureB->GetShape()->m_radius);
    // The solver may call either collider A, so the sign follows the swap. The stored normal then
    // keeps one meaning relative to the pair's first collider, and ReadCollision2D only has to
    // flip it for the second.
    const float sign = swapped ? 1.0f : -1.0f;
    record.normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    record.pointCount = c->GetManifold()->pointCount;
    return world;
}
} // namespace

// The smaller ID goes in the high half, so both argument orders give one key: (5, -2) and (-2, 5)
// both yield 0xFFFFFFFE00000005. Going through uint32_t stops a negative low ID from
// sign-extending over the high half.
uint64_t ColliderPairKey2D(int32_t a, int32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

PhysicsContacts2D::PhysicsContacts2D(MemLabelId label)
    : m_Label(label), m_Pool(label), m_StepCount(0), m_Dispatching(false)
{
}

PhysicsContacts2D::~PhysicsContacts2D()
{
    for (ContactPair2D* pair : m_Pairs)
        m_Pool.Free(pair);
}

// The index maps a pair key to a position in m_Pairs, so it is valid only while each move within
// that array also updates the index.
ContactPair2D* PhysicsContacts2D::FindPair(const Collider2D& a, const Collider2D& b) const
{
    auto found = m_Index.find(ColliderPairKey2D(a.GetInstanceID(), b.GetInstanceID()));
    return found != m_Index.end() ? m_Pairs[found->second] : nullptr;
}

// Call only after FindPair has returned null: a second pair under the same key would take over the
// index entry of the first. Everything but the key starts at zero, and the caller fills in the
// rest.
ContactPair2D* PhysicsContacts2D::CreatePair(Collider2D& a, Collider2D& b)
{
    ContactPair2D* pair = m_Pool.Allocate();
    std::memset(static_cast<void*>(pair), 0, sizeof(ContactPair2D));
    pair->key = ColliderPairKey2D(a.GetInstanceID(), b.GetInstanceID());
    m_Index[pair->key] = static_cast<uint32_t>(m_Pairs.size());
    m_Pairs.push_back(pair);
    return pair;
}

// Removes in constant time by moving the last pair into the gap, so positions are not stable. A
// loop that destroys the pair at i must look at i again before advancing.
void PhysicsContacts2D::DestroyPairAt(size_t index)
{
    ContactPair2D* pair = m_Pairs[index];
    // Solver contacts still linked to the pair forget it.
    for (int i = 0; i < pair->contactCount; ++i)
        if (p2Contact* contact = pair->contacts[i].contact)
        {
            contact->m_report = nullptr;
            contact->m_reportIndex = -1;
        }
    m_Index.erase(pair->key);
    // When the pair is itself the last one, this step must be skipped, or writing the index would
    // put the key just erased back in.
    if (index + 1 != m_Pairs.size())
    {
        m_Pairs[index] = m_Pairs.back();
        m_Index[m_Pairs[index]->key] = static_cast<uint32_t>(index);
    }
    m_Pairs.pop_back();
    m_Pool.Free(pair);
}

// Attaches a contact to its colliders' pair, creating the pair on first touch. Trigger pairs only
// count references; collision pairs also keep a record per contact, up to kMaxContacts.
void PhysicsContacts2D::BeginContact(p2Contact* c)
{
    // Must run before the enabled bit is read below, so that a contact the user disabled also
    // enters its pair and record as disabled.
    if ((c->m_flags & p2Contact::e_userDisabledFlag) != 0)
        c->m_flags &= ~p2Contact::e_enabledFlag;
    Collider2D* colliderA = ColliderOf(c->GetFixtureA());
    Collider2D* colliderB = ColliderOf(c->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    // The collider with the lower ID becomes the pair's first side, matching the order in the key.
    // If A has ID 9 and B has ID 4, swapped is true and B's collider, fixture and child index come
    // first.
    const bool swapped = colliderA->GetInstanceID() > colliderB->GetInstanceID();
    Collider2D* collider = swapped ? colliderB : colliderA;
    Collider2D* other = swapped ? colliderA : colliderB;
    p2Fixture* fixture = swapped ? c->GetFixtureB() : c->GetFixtureA();
    p2Fixture* otherFixture = swapped ? c->GetFixtureA() : c->GetFixtureB();
    const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    const bool bit = c->IsEnabled();
    const auto addRecord = [&](ContactPair2D& pair)
    {
        Contact2D& record = pair.contacts[pair.contactCount];
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        record.enabled = bit;
        record.contact = c;
        record.fixture = fixture;
        record.otherFixture = otherFixture;
        record.childIndex = swapped ? c->GetChildIndexB() : c->GetChildIndexA();
        record.otherChildIndex = swapped ? c->GetChildIndexA() : c->GetChildIndexB();
        c->m_reportIndex = pair.contactCount;
        ++pair.contactCount;
    };
    ContactPair2D* pair = FindPair(*collider, *other);
    if (pair != nullptr)
    {
        if (trigger)
        {
            pair->trigger = true;
            ++pair->referenceCount;
        }
        else
        {
            if (pair->contactCount >= ContactPair2D::kMaxContacts)
            {
                // The pair is full. The mark -2 makes PreSolve, PostSolve and EndContact pass over
                // this contact; it was not added to referenceCount, so its end must not be
                // subtracted either.
                c->m_reportIndex = -2;
                return;
            }
            pair->trigger = false;
            ++pair->referenceCount;
            addRecord(*pair);
        }
        c->m_report = pair;
        // While the collider's shapes are being rebuilt, the pair's enabled state wins over the
        // new contact's, so a collision disabled earlier stays disabled on the replacement
        // contact.
        if (pair->rebuild)
        {
            if (pair->enabled)
            {
                c->m_flags |= p2Contact::e_enabledFlag;
                c->m_flags &= ~p2Contact::e_userDisabledFlag;
            }
            else
            {
                c->m_flags |= p2Contact::e_userDisabledFlag;
                c->m_flags &= ~p2Contact::e_enabledFlag;
            }
        }
        else
        {
            pair->enabled = bit;
            // Touching again before the next ProcessContacts cancels the pending exit. A known
            // pair goes on as staying, and one whose enter is still unreported goes back to
            // entered.
            if (pair->state == kContactExited)
                pair->state = kContactStaying;
            else if (pair->state == kContactEnteredAndExited)
                pair->state = kContactEntered;
        }
        return;
    }
    pair = CreatePair(*collider, *other);
    pair->enabled = bit;
    pair->swapped = swapped;
    pair->trigger = trigger;
    pair->collider = collider;
    pair->otherCollider = other;
    pair->rigidbody = RigidbodyOf(fixture);
    pair->otherRigidbody = RigidbodyOf(otherFixture);
    pair->colliderID = IDOf(collider);
    pair->otherColliderID = IDOf(other);
    pair->rigidbodyID = IDOf(pair->rigidbody);
    pair->otherRigidbodyID = IDOf(pair->otherRigidbody);
    pair->state = kContactEntered;
    pair->referenceCount = 1;
    c->m_report = pair;
    if (!trigger)
        addRecord(*pair);
}

// Detaches a contact from its pair. The pair itself stays until ProcessContacts, which still has
// to report the exit.
void PhysicsContacts2D::EndContact(p2Contact* c)
{
    // The disable applies to this touch only, so both flags are reset before the contact can begin
    // again. This happens even for contacts without a pair.
    c->m_flags |= p2Contact::e_enabledFlag;
    c->m_flags &= ~p2Contact::e_userDisabledFlag;
    ContactPair2D* pair = static_cast<ContactPair2D*>(c->m_report);
    if (c->m_reportIndex == -2 || pair == nullptr)
    {
        c->m_reportIndex = -1;
        return;
    }
    --pair->referenceCount;
    const int index = c->m_reportIndex;
    if (!pair->trigger && index >= 0 && index < pair->contactCount)
    {
        // The enter message has not been built yet, so the record keeps its points and impulses
        // and loses only its contact pointer. CompactPair removes it after the message copy has
        // been made.
        if (pair->state == kContactEntered || pair->state == kContactEnteredAndExited)
            pair->contacts[index].contact = nullptr;
        else
        {
            const int last = pair->contactCount - 1;
            if (index != last)
            {
                // The last record fills the gap, and its contact must learn the new position, or
                // its later callbacks would write into the wrong record.
                pair->contacts[index] = pair->contacts[last];
                if (p2Contact* moved = pair->contacts[index].contact)
                    moved->m_reportIndex = index;
            }
            --pair->contactCount;
        }
    }
    c->m_reportIndex = -1;
    c->m_report = nullptr;
    // Only the last contact to leave ends the pair. During a rebuild the count may drop to zero
    // without a state change, because replacement contacts may still arrive; ProcessContacts
    // settles it.
    if (pair->referenceCount <= 0 && !pair->rebuild)
    {
        if (pair->state == kContactStaying)
            pair->state = kContactExited;
        else if (pair->state == kContactEntered)
            pair->state = kContactEnteredAndExited;
    }
}

// Refreshes the pair's enabled state and, where the contact has a record, its geometry before the
// solver acts on it. Trigger contacts have no record and stop at the index check.
void PhysicsContacts2D::PreSolve(p2Contact* c, const p2Manifold*)
{
    ContactPair2D* pair = static_cast<ContactPair2D*>(c->m_report);
    if (c->m_reportIndex == -2 || pair == nullptr)
        return;
    pair->enabled = c->IsEnabled();
    if (c->m_reportIndex < 0 || c->m_reportIndex >= pair->contactCount)
        return;
    Contact2D& record = pair->contacts[c->m_reportIndex];
    const p2WorldManifold world = UpdateRecordGeometry(record, c, pair->swapped);
    // A contact may be presolved more than once under the same step count. Points and separations
    // follow each call, but the approach velocity and the zeroed impulses belong to the first,
    // before solving has altered the velocities.
    const bool newStep = record.stepStamp != m_StepCount;
    const p2Body& body = *record.fixture->GetBody();
    const p2Body& otherBody = *record.otherFixture->GetBody();
    for (int i = 0; i < record.pointCount && i < 2; ++i)
    {
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.separations[i] = world.separations[i];
        if (newStep)
        {
            const p2Vec2 relative = PointVelocity(otherBody, world.points[i]) - PointVelocity(body, world.points[i]);
            record.relativeVelocities[i] = Vector2f(relative.x, relative.y);
            record.normalImpulses[i] = 0.0f;
            record.tangentImpulses[i] = 0.0f;
        }
    }
    record.stepStamp = m_StepCount;
}

// Adds to the impulses rather than replacing them, so several solves in one step sum up: 3
// followed by 1 is reported as 4. PreSolve sets them to zero when a new step starts.
void PhysicsContacts2D::PostSolve(p2Contact* c, const p2ContactImpulse* impulse)
{
    ContactPair2D* pair = static_cast<ContactPair2D*>(c->m_report);
    if (c->m_reportIndex < 0 || pair == nullptr || c->m_reportIndex >= pair->contactCount)
        return;
    Contact2D& record = pair->contacts[c->m_reportIndex];
    UpdateRecordGeometry(record, c, pair->swapped);
    for (int i = 0; i < impulse->count && i < 2; ++i)
    {
        record.normalImpulses[i] += impulse->normalImpulses[i];
        record.tangentImpulses[i] += impulse->tangentImpulses[i];
    }
}

// To be called before a collider's shapes are recreated. Forcing the pairs to staying keeps the
// ending and beginning of their contacts from showing up as an exit and an enter.
void PhysicsContacts2D::MarkPairsForRebuild(const Collider2D& collider)
{
    for (ContactPair2D* pair : m_Pairs)
        if (pair->collider == &collider || pair->otherCollider == &collider)
        {
            pair->state = kContactStaying;
            pair->rebuild = true;
        }
}

// DestroyPairAt moves the last pair into position i, so i advances only when nothing was removed.
void PhysicsContacts2D::DestroyPairsOfCollider(const Collider2D& collider)
{
    for (size_t i = 0; i < m_Pairs.size();)
    {
        if (m_Pairs[i]->collider == &collider || m_Pairs[i]->otherCollider == &collider)
            DestroyPairAt(i);
        else
            ++i;
    }
}

// Removes the records whose contact ended before their enter was reported. A record moved into the
// gap is tested in turn, since it may be empty as well.
void PhysicsContacts2D::CompactPair(ContactPair2D& pair)
{
    for (int i = 0; i < pair.contactCount;)
    {
        if (pair.contacts[i].contact != nullptr)
        {
            ++i;
            continue;
        }
        const int last = pair.contactCount - 1;
        if (i != last)
        {
            pair.contacts[i] = pair.contacts[last];
            if (p2Contact* moved = pair.contacts[i].contact)
                moved->m_reportIndex = i;
        }
        --pair.contactCount;
    }
}

// Walks the pairs once, or only those touching filter if it is given, queues their messages and
// advances their states. With sendMessages false, states still advance and ended pairs are still
// removed.
void PhysicsContacts2D::ProcessContacts(const Collider2D* filter, bool sendMessages)
{
    if (m_Pairs.empty())
        return;
    ContactPairPool2D copies(kMemTempAlloc);
    std::vector<TriggerMessage2D> triggers;
    std::vector<CollisionMessage2D> collisions;
    // A callback may lead back here while messages are going out. The nested call then updates the
    // pairs but queues nothing.
    const bool build = sendMessages && !m_Dispatching;
    const auto copyOf = [&](const ContactPair2D& pair)
    {
        ContactPair2D* copy = copies.Allocate();
        std::memcpy(static_cast<void*>(copy), &pair, sizeof(ContactPair2D));
        return copy;
    };
    for (size_t i = 0; i < m_Pairs.size();)
    {
        ContactPair2D& pair = *m_Pairs[i];
        if (filter != nullptr && pair.collider != filter && pair.otherCollider != filter)
        {
            ++i;
            continue;
        }
        // The rebuild is settled here: if no replacement contact arrived, the colliders really
        // parted and the pair becomes an exit.
        if (pair.rebuild)
        {
            pair.rebuild = false;
            if (pair.referenceCount == 0)
                pair.state = kContactExited;
        }
        // A missing body counts as asleep. Stay messages stop once neither side has an awake body,
        // while enter and exit are reported regardless.
        const bool awake = (pair.rigidbody != nullptr && !pair.rigidbody->IsSleeping()) ||
                           (pair.otherRigidbody != nullptr && !pair.otherRigidbody->IsSleeping());
        const bool report = build && (pair.state != kContactStaying || awake);
        const int32_t rigidbodyID = SeparateRigidbodyID(pair.rigidbodyID, pair.colliderID);
        const int32_t otherRigidbodyID = SeparateRigidbodyID(pair.otherRigidbodyID, pair.otherColliderID);
        const bool entering = pair.state == kContactEntered || pair.state == kContactEnteredAndExited;
        if (report)
        {
            if (pair.trigger)
            {
                const EngineMessage* message = entering ? &EngineMessages::OnTriggerEnter2D
                                               : pair.state == kContactExited ? &EngineMessages::OnTriggerExit2D
                                                                              : &EngineMessages::OnTriggerStay2D;
                triggers.push_back(
                    TriggerMessage2D{message, pair.colliderID, pair.otherColliderID, rigidbodyID, otherRigidbodyID});
            }
            else
            {
                const EngineMessage* message = entering ? &EngineMessages::OnCollisionEnter2D
                                               : pair.state == kContactExited ? &EngineMessages::OnCollisionExit2D
                                                                              : &EngineMessages::OnCollisionStay2D;
                // The message gets its own copy because the live pair may be compacted or
                // destroyed before it is sent. The suppressed body IDs go only into the copy, so
                // the live pair keeps the real ones.
                ContactPair2D* copy = copyOf(pair);
                copy->rigidbodyID = rigidbodyID;
                copy->otherRigidbodyID = otherRigidbodyID;
                collisions.push_back(CollisionMessage2D{message, copy});
            }
        }
        // Must follow the copy above. If two contacts began and one ended since the last pass, the
        // counts are 1 and 2: the enter message still shows both records, while the live pair
        // keeps one.
        if (pair.referenceCount != pair.contactCount)
            CompactPair(pair);
        if (pair.state == kContactEntered || pair.state == kContactStaying)
        {
            pair.state = kContactStaying;
            ++i;
            continue;
        }
        // The pair began and ended between two passes, so it gets both messages. The enter was
        // queued a moment ago in this same iteration, which is why the last queue element is the
        // one to copy.
        if (pair.state == kContactEnteredAndExited && report)
        {
            if (pair.trigger)
            {
                TriggerMessage2D exit = triggers.back();
                exit.message = &EngineMessages::OnTriggerExit2D;
                triggers.push_back(exit);
            }
            else
            {
                // The first copy is made to look like a plain enter, and the exit copy carries no
                // contacts.
                collisions.back().pair->state = kContactEntered;
                ContactPair2D* exit = copyOf(*collisions.back().pair);
                exit->contactCount = 0;
                exit->state = kContactExited;
                exit->referenceCount = 0;
                collisions.push_back(CollisionMessage2D{&EngineMessages::OnCollisionExit2D, exit});
            }
        }
        DestroyPairAt(i);
    }
    // Sending waits until the loop is done, since callbacks may add or remove pairs and would
    // disturb the walk. The copies live in a local pool and are gone when this method returns.
    if (build)
        SendMessages(triggers, collisions);
}

void PhysicsContacts2D::SendMessages(std::vector<TriggerMessage2D>& triggers,
                                     std::vector<CollisionMessage2D>& collisions)
{
    if ((triggers.empty() && collisions.empty()) || m_Dispatching)
        return;
    m_Dispatching = true;
    // Callbacks run with immediate destruction disallowed; the previous flags come back when this
    // scope ends.
    ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kDisallowImmediateDestruction));
    for (const TriggerMessage2D& trigger : triggers)
    {
        // Each receiver and argument is looked up again: a callback may have destroyed it.
        const auto argument = [](int32_t colliderID)
        { return MessageData::FromPointer(&TypeRecords::Collider2D, ResolveComponent(colliderID)); };
        if (ResolveComponent(trigger.otherColliderID) != nullptr)
        {
            Send(trigger.colliderID, *trigger.message, argument(trigger.otherColliderID));
            Send(trigger.rigidbodyID, *trigger.message, argument(trigger.otherColliderID));
        }
        if (ResolveComponent(trigger.colliderID) != nullptr)
        {
            Send(trigger.otherColliderID, *trigger.message, argument(trigger.colliderID));
            Send(trigger.otherRigidbodyID, *trigger.message, argument(trigger.colliderID));
        }
    }
    for (const CollisionMessage2D& collision : collisions)
    {
        ContactPair2D& copy = *collision.pair;
        const MessageData data = MessageData::FromPointer(collision.message->GetParameterType(), &copy);
        // All four sends share one copy. The receiver must be set before each side's sends,
        // because ReadCollision2D uses it to choose the point of view.
        copy.receiver = copy.collider;
        Send(copy.colliderID, *collision.message, data);
        Send(copy.rigidbodyID, *collision.message, data);
        copy.receiver = copy.otherCollider;
        Send(copy.otherColliderID, *collision.message, data);
        Send(copy.otherRigidbodyID, *collision.message, data);
    }
    m_Dispatching = false;
}

// The first ID in the report is the collider that was hit, the second the receiver's own. For a
// pair 4 and 9 read by 9, colliderID is 4 and otherColliderID is 9. Receivers are only compared by
// address, not dereferenced.
void ReadCollision2D(const ContactPair2D& pair, CollisionReport2D& report)
{
    const bool flip = pair.receiver == pair.otherCollider;
    // Normals and relative velocities are stored for the pair's first collider, so the second one
    // sees them negated. Separations and impulses are passed on unchanged.
    const float sign = flip ? -1.0f : 1.0f;
    report.colliderID = flip ? pair.colliderID : pair.otherColliderID;
    report.otherColliderID = flip ? pair.otherColliderID : pair.colliderID;
    report.rigidbodyID = flip ? pair.rigidbodyID : pair.otherRigidbodyID;
    report.otherRigidbodyID = flip ? pair.otherRigidbodyID : pair.rigidbodyID;
    report.enabled = pair.enabled;
    report.relativeVelocity = Vector2f(0.0f, 0.0f);
    report.points.clear();
    // Records whose contact has already ended are read too, as their stored values are still valid
    // and the contact pointer is not used.
    for (int i = 0; i < pair.contactCount; ++i)
    {
        const Contact2D& record = pair.contacts[i];
        for (int p = 0; p < record.pointCount && p < 2; ++p)
        {
            CollisionPoint2D point;
            point.point = record.points[p];
            point.normal = Vector2f(record.normal.x * sign, record.normal.y * sign);
            point.relativeVelocity =
                Vector2f(record.relativeVelocities[p].x * sign, record.relativeVelocities[p].y * sign);
            point.separation = record.separations[p];
            point.normalImpulse = record.normalImpulses[p];
            point.tangentImpulse = record.tangentImpulses[p];
            report.points.push_back(point);
        }
    }
    // The overall velocity is that of the first point of the first record. It stays zero when
    // there is none, as in the exit copy of a pair that came and went between passes.
    if (pair.contactCount > 0 && pair.contacts[0].pointCount > 0)
        report.relativeVelocity = Vector2f(pair.contacts[0].relativeVelocities[0].x * sign,
                                           pair.contacts[0].relativeVelocities[0].y * sign);
}
