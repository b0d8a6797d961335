// The scene's reports of one step turned into script messages, and the trigger pairs that make
// "OnTriggerStay" possible.
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/Rigidbody.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"

namespace
{
// A trigger report's status is compared with these for equality, while a contact record's events
// are tested as bits, so one record can carry several.
constexpr uint32_t kTouchFound = 4;
constexpr uint32_t kTouchPersists = 8;
constexpr uint32_t kTouchLost = 16;

// Only the low five bits of the ID choose the bit: ID 35 gives 35 & 31 = 3, so the mask is 8.
uint32_t MaskBit(const EngineMessage& message)
{
    return 1u << (message.GetMessageID() & 31);
}

GameObject* GameObjectOf(const Rigidbody* body)
{
    return body != nullptr ? body->GetGameObjectPtr() : nullptr;
}

void Send(GameObject* gameObject, const EngineMessage& message, const void* parameter)
{
    if (gameObject != nullptr)
        gameObject->SendMessageAny(message, MessageData::FromPointer(message.GetParameterType(), parameter));
}

// Both sides hear of the pair, and so do the bodies' objects when colliders sit on children.
void FanOutTrigger(const EngineMessage& message, Collider& trigger, Collider& other)
{
    // Say a collider on a child of body B touches a trigger that has no body. The trigger's object
    // and B's object are told; the child's own object is told as well only if its collider is
    // itself a trigger.
    Rigidbody* triggerBody = trigger.GetAttachedRigidbody();
    Rigidbody* otherBody = other.GetAttachedRigidbody();
    GameObject& triggerObject = trigger.GetGameObject();
    GameObject& otherObject = other.GetGameObject();
    Send(&triggerObject, message, &other);
    GameObject* otherBodyObject = GameObjectOf(otherBody);
    Send(otherBodyObject != nullptr ? otherBodyObject : &otherObject, message, &trigger);
    if (otherBodyObject != nullptr && otherBodyObject != &otherObject && other.IsTrigger())
        Send(&otherObject, message, &trigger);
    GameObject* triggerBodyObject = GameObjectOf(triggerBody);
    if (triggerBodyObject != nullptr && triggerBodyObject != &triggerObject)
        Send(triggerBodyObject, message, &other);
}

// Liveness is tested before the pointer is used, since a stored collider may be gone by now. A
// live collider without a shape counts as absent.
bool Present(const Collider* collider)
{
    return Collider::IsLive(collider) && collider->GetShape() != nullptr;
}

bool WantsStay(Collider& trigger, Collider& other)
{
    const uint32_t bit = MaskBit(EngineMessages::OnTriggerStay);
    GameObject* objects[] = {&trigger.GetGameObject(), &other.GetGameObject(), GameObjectOf(other.GetAttachedRigidbody()),
                             GameObjectOf(trigger.GetAttachedRigidbody())};
    for (GameObject* gameObject : objects)
        if (gameObject != nullptr && (gameObject->GetMessageMask() & bit) != 0)
            return true;
    return false;
}

// Side A for perspective 0, side B for 1: the body's object, else the collider's.
GameObject* CollisionReceiver(Collider* collider)
{
    if (!Present(collider))
        return nullptr;
    GameObject* bodyObject = GameObjectOf(collider->GetAttachedRigidbody());
    return bodyObject != nullptr ? bodyObject : &collider->GetGameObject();
}

// One record serves both sides, told apart by m_Perspective, which must be set before each send.
// B's receiver is looked up after A's handlers have run, so if they removed B nothing is sent to
// it.
void SendCollision(const EngineMessage& message, ContactRecord& record)
{
    record.m_Perspective = 0;
    Send(CollisionReceiver(record.m_ColliderA), message, &record);
    record.m_Perspective = 1;
    Send(CollisionReceiver(record.m_ColliderB), message, &record);
}
} // namespace

// The reference holds only until the next append, which may move the vector's storage.
ContactRecord& PhysicsScene::AppendContactRecord()
{
    m_ContactRecords.emplace_back(m_Label);
    return m_ContactRecords.back();
}

// The key is ordered, trigger first. The two output pointers are written only when a set knew the
// pair, so after false they hold whatever the caller put there.
bool PhysicsScene::ForgetTriggerPair(const physx::PxShape* trigger, const physx::PxShape* other,
                                     Collider*& triggerCollider, Collider*& otherCollider)
{
    const TriggerPairSet::Key key(trigger, other);
    bool known = false;
    for (TriggerPairSet* set : {&m_StaySet, &m_QuietSet})
        if (const TriggerPairSet::Node* node = set->Remove(key))
        {
            triggerCollider = node->m_Trigger;
            otherCollider = node->m_Other;
            known = true;
        }
    return known;
}

size_t PhysicsScene::GetTriggerPairCount() const
{
    size_t count = 0;
    for (const TriggerPairSet* set : {&m_StaySet, &m_QuietSet})
        for (const auto& entry : set->GetNodes())
            count += entry.second.m_Removed ? 0 : 1;
    return count;
}

// The order matters: lost pairs leave the sets before stays are sent, and a pair found in this
// step that wants stays can get its enter and first stay in the same call. Reports with an absent
// collider are skipped without a message. Removed nodes are only flagged during the walk and leave
// the sets in the purge at the end.
void PhysicsScene::ProcessReports()
{
    {
        // Flags already set are kept by the OR. The added bit holds off immediate destruction
        // while handlers run, as the loops below go on using references to colliders and objects.
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kDisallowImmediateDestruction));

        // Reports are taken first: a handler may step another scene or add to these.
        std::vector<TriggerReport> triggers;
        triggers.swap(m_TriggerReports);
        for (const TriggerReport& report : triggers)
        {
            if (!Present(report.m_Trigger) || !Present(report.m_Other))
                continue;
            Collider& trigger = *report.m_Trigger;
            Collider& other = *report.m_Other;
            const TriggerPairSet::Key key(trigger.GetShape(), other.GetShape());
            if (report.m_Status == kTouchLost)
            {
                m_StaySet.Remove(key);
                m_QuietSet.Remove(key);
                FanOutTrigger(EngineMessages::OnTriggerExit, trigger, other);
            }
            else if (report.m_Status == kTouchFound)
            {
                (WantsStay(trigger, other) ? m_StaySet : m_QuietSet).Put(key, &trigger, &other);
                FanOutTrigger(EngineMessages::OnTriggerEnter, trigger, other);
            }
        }

        for (auto& entry : m_StaySet.GetNodes())
        {
            TriggerPairSet::Node& node = entry.second;
            if (node.m_Removed)
                continue;
            // A collider may have got a new shape since the pair was stored. The key still names
            // the old one, so the pair is dropped instead of getting a stay.
            if (Present(node.m_Trigger) && Present(node.m_Other) && node.m_Trigger->GetShape() == entry.first.first &&
                node.m_Other->GetShape() == entry.first.second)
                FanOutTrigger(EngineMessages::OnTriggerStay, *node.m_Trigger, *node.m_Other);
            else
                m_StaySet.Remove(entry.first);
        }

        std::vector<ContactRecord> records;
        records.swap(m_ContactRecords);
        for (ContactRecord& record : records)
        {
            // A record with events 20, which is 4 + 16, sends an enter and then an exit.
            if (record.m_Events & kTouchFound)
                SendCollision(EngineMessages::OnCollisionEnter, record);
            if (record.m_Events & kTouchLost)
                SendCollision(EngineMessages::OnCollisionExit, record);
            if (record.m_Events & kTouchPersists)
                SendCollision(EngineMessages::OnCollisionStay, record);
        }
    }
    m_StaySet.Purge();
    m_QuietSet.Purge();
}

// Matching pairs are put into the stay set, while the quiet set stays unchanged during the walk
// over it. No message goes out here; the stay walk in ProcessReports sends it.
void PhysicsScene::UpgradeTriggerPairsToStay(const Rigidbody& body)
{
    for (auto& entry : m_QuietSet.GetNodes())
    {
        const TriggerPairSet::Node& node = entry.second;
        if (node.m_Removed || !Present(node.m_Trigger) || !Present(node.m_Other))
            continue;
        if (node.m_Trigger->GetAttachedRigidbody() == &body || node.m_Other->GetAttachedRigidbody() == &body)
            m_StaySet.Put(entry.first, node.m_Trigger, node.m_Other);
    }
}

// The body's colliders are found through its actor's shapes, so this must run while the actor
// still exists; without one it does nothing.
void PhysicsScene::DropTriggerPairsOfBody(const Rigidbody& body)
{
    const physx::PxRigidActor* actor = body.GetActor();
    if (actor == nullptr)
        return;
    for (const physx::PxShape* shape : actor->shapes())
    {
        const Collider* collider = static_cast<const Collider*>(shape->userData);
        for (TriggerPairSet* set : {&m_QuietSet, &m_StaySet})
            for (const TriggerPairSet::Key& key : set->TakeKeysOf(collider))
                set->RemoveOrMark(key);
    }
}
