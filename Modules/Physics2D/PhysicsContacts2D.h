#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "Modules/Physics2D/ContactPair2D.h"
#include "Modules/Physics2D/ContactPairPool2D.h"
#include "Modules/Physics2D/Public/PhysicsScripting2D.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/EngineMessage.h"

class p2Contact;
struct p2ContactImpulse;
struct p2Manifold;

// One pending trigger message; the receivers are named by instance ID and resolved at delivery.
struct TriggerMessage2D
{
    const EngineMessage* message;
    int32_t colliderID;
    int32_t otherColliderID;
    int32_t rigidbodyID;
    int32_t otherRigidbodyID;
};

// One pending collision message with its own copy of the pair.
struct CollisionMessage2D
{
    const EngineMessage* message;
    ContactPair2D* pair;
};

// The record of touching collider pairs that the solver's listener fills during a step, and the
// turning of it into script messages after the step.
class PhysicsContacts2D
{
public:
    explicit PhysicsContacts2D(MemLabelId label);
    virtual ~PhysicsContacts2D();
    PhysicsContacts2D(const PhysicsContacts2D&) = delete;
    PhysicsContacts2D& operator=(const PhysicsContacts2D&) = delete;

    void BeginContact(p2Contact* contact);
    void EndContact(p2Contact* contact);
    void PreSolve(p2Contact* contact, const p2Manifold* oldManifold);
    void PostSolve(p2Contact* contact, const p2ContactImpulse* impulse);

    // Reports and advances every pair (only those of `filter` when given).
    void ProcessContacts(const Collider2D* filter, bool sendMessages);
    void MarkPairsForRebuild(const Collider2D& collider);
    void DestroyPairsOfCollider(const Collider2D& collider);

    ContactPair2D* FindPair(const Collider2D& a, const Collider2D& b) const;
    size_t GetPairCount() const { return m_Pairs.size(); }
    ContactPair2D* GetPair(size_t index) const { return m_Pairs[index]; }
    void IncrementStep() { ++m_StepCount; }
    bool IsDispatching() const { return m_Dispatching; }

private:
    ContactPair2D* CreatePair(Collider2D& a, Collider2D& b);
    void DestroyPairAt(size_t index);
    void CompactPair(ContactPair2D& pair);
    void SendMessages(std::vector<TriggerMessage2D>& triggers, std::vector<CollisionMessage2D>& collisions);

    MemLabelId m_Label;
    std::unordered_map<uint64_t, uint32_t> m_Index;
    std::vector<ContactPair2D*> m_Pairs;
    ContactPairPool2D m_Pool;
    int32_t m_StepCount;
    bool m_Dispatching;
};

// A collision message's pair turned towards its receiver: "collider" is the other side.
struct CollisionReport2D
{
    int32_t colliderID;
    int32_t otherColliderID;
    int32_t rigidbodyID;
    int32_t otherRigidbodyID;
    Vector2f relativeVelocity;
    bool enabled;
    std::vector<CollisionPoint2D> points;
};
void ReadCollision2D(const ContactPair2D& pair, CollisionReport2D& report);

// Pair key: the two instance IDs, lower first.
uint64_t ColliderPairKey2D(int32_t a, int32_t b);
