/*
 * Owns one solver world with its contact listener, contact filter and ground body, and keeps the
 * lists of rigidbodies, colliders and breakable joints that belong to it. The constructor makes an
 * empty shell; CreateWorld() must run before Step(), and DestroyWorld() takes everything down
 * again. Rigidbodies are grouped by hierarchy depth so that parents can be handled before
 * children. Ignored collider pairs are stored as keys made of two instance IDs. Joint breaking
 * reads the reaction forces and then sends messages and destroys joints.
 */
#include "Modules/Physics2D/PhysicsScene2D.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/WorldContactFilter2D.h"
#include "Modules/Physics2D/WorldContactListener2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Packs both IDs into one key with the smaller in the upper half, so (a, b) and (b, a) match. The
// comparison is signed: IDs 7 and -3 put -3 on top and give 0xFFFFFFFD00000007 either way.
uint64_t PairKey(const Object& a, const Object& b)
{
    uint32_t low = static_cast<uint32_t>(a.GetInstanceID());
    uint32_t high = static_cast<uint32_t>(b.GetInstanceID());
    if (a.GetInstanceID() > b.GetInstanceID())
        std::swap(low, high);
    return (static_cast<uint64_t>(low) << 32) | high;
}
} // namespace

PhysicsScene2D::PhysicsScene2D(MemLabelId label, int32_t handle)
    : m_LastSimulationTime(0.0), m_LastStepDuration(0.0f), m_InSimulation(false), m_InterpolationListDirty(true),
      m_Label(label), m_Handle(handle), m_World(nullptr), m_GroundBody(nullptr), m_Contacts(nullptr),
      m_Filter(nullptr), m_Listener(nullptr), m_Interpolations(label), m_InterpolatedPoses(label),
      m_StepCount(0)
{
    // The list heads have to be set up before a node is inserted or the lists are walked.
    for (ListNode<Rigidbody2D>& list : m_Rigidbodies)
        list.InitializeAsHead();
    m_BreakableJoints.InitializeAsHead();
}

PhysicsScene2D::~PhysicsScene2D()
{
    // The nodes live inside the joints, which can outlive the scene, so they are unlinked before
    // the list head goes away.
    while (!m_BreakableJoints.IsEmptyList())
        m_BreakableJoints.GetNext()->RemoveFromList();
    DestroyWorld();
}

// A second call does nothing while a world exists. Without settings the world starts with zero
// gravity.
void PhysicsScene2D::CreateWorld()
{
    if (m_World != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const Vector2f gravity = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, 0.0f);
    m_World = VZ_NEW(p2World, m_Label)(p2Vec2(gravity.x, gravity.y));
    m_Contacts = VZ_NEW(PhysicsContacts2D, m_Label)(m_Label);
    m_Listener = VZ_NEW(WorldContactListener2D, m_Label)(*m_Contacts);
    m_World->SetContactListener(m_Listener);
    m_Filter = VZ_NEW(WorldContactFilter2D, m_Label)(*this);
    m_World->SetContactFilter(m_Filter);
    // The ground body is present for as long as the world is, and IsEmpty() counts on it being one
    // of the bodies.
    p2BodyDef ground;
    ground.type = p2_staticBody;
    ground.awake = false;
    m_GroundBody = m_World->CreateBody(&ground);
}

void PhysicsScene2D::DestroyWorld()
{
    if (m_World == nullptr)
        return;
    // The world's own teardown reports no more contacts.
    m_World->SetContactListener(nullptr);
    // The listener was built on a reference to the contacts, so it goes before them.
    VZ_DELETE(m_Listener, m_Label);
    m_Listener = nullptr;
    VZ_DELETE(m_Filter, m_Label);
    m_Filter = nullptr;
    m_World->SetContactFilter(nullptr);
    VZ_DELETE(m_Contacts, m_Label);
    m_Contacts = nullptr;
    m_World->DestroyBody(m_GroundBody);
    m_GroundBody = nullptr;
    VZ_DELETE(m_World, m_Label);
    m_World = nullptr;
    // A world created later for this scene starts with no ignored pairs.
    m_IgnoredPairs.clear();
}

bool PhysicsScene2D::IsEmpty() const
{
    if (m_World == nullptr)
        return true;
    // One body is the ground itself, so a second one means content. A ground body that carries a
    // fixture or a joint also makes the scene non-empty.
    if (m_World->GetBodyCount() > 1)
        return false;
    return m_GroundBody->GetFixtureList() == nullptr && m_GroundBody->m_jointList == nullptr;
}

// Needs a world. The contact bookkeeping advances before the solver runs, so contacts reported
// during the step fall under the new step.
void PhysicsScene2D::Step(int velocityIterations, int positionIterations, float step)
{
    ++m_StepCount;
    if (m_Contacts != nullptr)
        m_Contacts->IncrementStep();
    m_World->Step(step, velocityIterations, positionIterations);
}

bool PhysicsScene2D::IsCollisionIgnored(const Collider2D* a, const Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b || m_IgnoredPairs.empty())
        return false;
    return m_IgnoredPairs.count(PairKey(*a, *b)) != 0;
}

// Out-of-range depths still give a valid list: below 0 the first, and from kMaxDepth on the last,
// with an error logged.
ListNode<Rigidbody2D>& PhysicsScene2D::GetRigidbodyList(int depth)
{
    if (depth >= kMaxDepth)
    {
        ErrorString("Rigidbody2D hierarchy too deep to perform ordering.  Nested Rigidbody2D might not update in the "
                    "correct order.");
        return m_Rigidbodies[kMaxDepth - 1];
    }
    return m_Rigidbodies[depth < 0 ? 0 : depth];
}

// Files the body under its number of parent transforms, whether or not those have bodies: a child
// of a root's child has depth 2. Calling it again after the hierarchy changed moves the body to
// its new list.
void PhysicsScene2D::AddRigidbody(Rigidbody2D& rigidbody)
{
    int depth = 0;
    if (Transform* transform = rigidbody.GetTransformPtr())
        for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
            ++depth;
    // All deeper bodies share the last list, where a parent is no longer sure to come before its
    // child.
    if (depth >= kMaxDepth)
        depth = kMaxDepth - 1;
    ListNode<Rigidbody2D>& node = rigidbody.GetSceneNode();
    if (node.IsInList())
        node.RemoveFromList();
    // Inserting before the head of a circular list appends at its end, so bodies of equal depth
    // keep the order they were added in.
    ListNode<Rigidbody2D>::InsertBefore(m_Rigidbodies[depth], node);
    m_InterpolationListDirty = true;
}

void PhysicsScene2D::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    ListNode<Rigidbody2D>& node = rigidbody.GetSceneNode();
    if (node.IsInList())
        node.RemoveFromList();
    Rigidbody2DInterpolation& record = rigidbody.GetInterpolationRecord();
    if (record.index >= 0)
    {
        // The slot is set to null and not erased, because erasing would shift the indices that
        // other bodies' records hold. An index of -1 marks a record without a slot.
        if (static_cast<size_t>(record.index) < m_Interpolations.size())
            m_Interpolations[record.index] = nullptr;
        record.index = -1;
    }
    m_InterpolationListDirty = true;
}

void PhysicsScene2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore)
{
    if (&a == &b)
        return;
    // Both directions use the same key, so the order of the colliders does not matter. Adding a
    // pair twice or removing an unknown one changes nothing.
    const uint64_t key = PairKey(a, b);
    if (ignore)
        m_IgnoredPairs.insert(key);
    else
        m_IgnoredPairs.erase(key);
}

// The collider may be in either half of a key, so every pair is checked. The keys hold plain IDs
// and would otherwise stay after the collider is gone.
void PhysicsScene2D::RemoveIgnoredCollisions(const Collider2D& collider)
{
    const uint32_t id = static_cast<uint32_t>(collider.GetInstanceID());
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
    {
        if (static_cast<uint32_t>(*it >> 32) == id || static_cast<uint32_t>(*it) == id)
            it = m_IgnoredPairs.erase(it);
        else
            ++it;
    }
}

void PhysicsScene2D::AddCollider(Collider2D& collider)
{
    // A linear search keeps each collider in the array once.
    if (std::find(m_Colliders.begin(), m_Colliders.end(), &collider) == m_Colliders.end())
        m_Colliders.push_back(&collider);
}

// Fills the gap with the last entry, so order is not kept: removing B from A, B, C, D leaves A, D,
// C. An unknown collider is ignored.
void PhysicsScene2D::RemoveCollider(Collider2D& collider)
{
    auto found = std::find(m_Colliders.begin(), m_Colliders.end(), &collider);
    if (found == m_Colliders.end())
        return;
    *found = m_Colliders.back();
    m_Colliders.pop_back();
}

void PhysicsScene2D::AddJoint(Joint2D& joint)
{
    if (!joint.GetSceneNode().IsInList())
        ListNode<Joint2D>::InsertBefore(m_BreakableJoints, joint.GetSceneNode());
}

void PhysicsScene2D::RemoveJoint(Joint2D& joint)
{
    joint.GetSceneNode().RemoveFromList();
}

// Works in two passes. The first only collects the IDs of overloaded joints, because messages and
// destruction in the second can change the list while it is being walked.
void PhysicsScene2D::CheckJointBreaks(float step)
{
    std::vector<int32_t> breaking;
    for (ListNode<Joint2D>* node = m_BreakableJoints.GetNext(); node != &m_BreakableJoints; node = node->GetNext())
    {
        const Joint2D& joint = *node->GetData();
        // An infinite limit means unbreakable and skips the reaction force. The limit itself still
        // holds: with a break force of 10, a force of (6, 8) has length 10 and does not break the
        // joint, while (6, 9) does.
        const bool byForce = joint.m_BreakForce != INFINITY && [&]
        {
            const Vector2f force = joint.GetReactionForce(step);
            return std::sqrt(force.x * force.x + force.y * force.y) > joint.m_BreakForce;
        }();
        const bool byTorque =
            joint.m_BreakTorque != INFINITY && std::fabs(joint.GetReactionTorque(step)) > joint.m_BreakTorque;
        if (byForce || byTorque)
            breaking.push_back(joint.GetInstanceID());
    }
    for (int32_t id : breaking)
    {
        Object* object = InstanceIDToObject(id);
        // An earlier joint's message may have destroyed this one or taken it off its game object.
        if (object == nullptr || static_cast<Joint2D*>(object)->GetGameObjectPtr() == nullptr)
            continue;
        Joint2D& joint = *static_cast<Joint2D*>(object);
        {
            // Adds to the flags already set and restores them at the end of the block, so a
            // handler cannot destroy the joint immediately while the message still points to it.
            ScopedGlobalFlagsRestore restore(
                SetDisallowedCallbacks(GetDisallowedCallbacks() | kDisallowImmediateDestruction));
            joint.GetGameObject().SendMessageAny(
                EngineMessages::OnJointBreak2D,
                MessageData::FromPointer(EngineMessages::OnJointBreak2D.GetParameterType(), &joint));
        }
        // Looked up again, as script code has run since and the old pointer may no longer be
        // valid.
        Object* still = InstanceIDToObject(id);
        if (still != nullptr && static_cast<Joint2D*>(still)->GetGameObjectPtr() != nullptr)
            DestroyObjectChecked(still, false);
    }
}
