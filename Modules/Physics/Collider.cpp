/*
 * Ties a game object's collider to a kit shape and keeps the two in step. Create is the central
 * path: it releases the old shape, asks the subclass for geometry, then attaches the new shape to
 * the game object's body or to a static actor of its own. Changes that affect geometry or flags go
 * through it again, while filter bits and plain moves are edited in place. A shared list of live
 * colliders backs the lookups by game object, ID and pointer.
 */
#include "Modules/Physics/Collider.h"
#include <algorithm>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// All live colliders; the body finds those of its game object here.
dynamic_array<Collider*>& LiveColliders()
{
    // Allocated once and never deleted, so a collider destroyed during static destruction can
    // still take itself off the list.
    static dynamic_array<Collider*>* s_Colliders = new dynamic_array<Collider*>(kMemPhysics);
    return *s_Colliders;
}

// Returns the first material the kit knows, or null when it has none, in which case Create makes
// no shape.
physx::PxMaterial* DefaultKitMaterial(physx::PxPhysics& physics)
{
    physx::PxMaterial* first = nullptr;
    return physics.getMaterials(&first, 1) == 1 ? first : nullptr;
}

// Mode 1 gives 0x4, modes 2 and 3 give 0x4 | 0x8 = 0xC, and other values give no bits.
uint32_t ContinuousBits(int mode)
{
    if (mode == 1)
        return Collider::kContinuousBit;
    if (mode == 2 || mode == 3)
        return Collider::kContinuousBit | Collider::kContinuousDynamicBit;
    return 0;
}
} // namespace

Collider::Collider(GameObject& gameObject) : m_GameObject(&gameObject), m_IgnoreList(kMemPhysics)
{
    static int32_t s_NextInstanceID = 1;
    m_InstanceID = s_NextInstanceID++;
    LiveColliders().push_back(this);
}

Collider::~Collider()
{
    // The shape goes first, because its user data points at this collider and the body's mass
    // still counts it.
    ReleaseShape();
    dynamic_array<Collider*>& live = LiveColliders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Other colliders may hold this address in their ignore lists. Left there, it would dangle,
    // and a new collider at the same address would inherit the ignored pair. Removing it keeps the
    // remaining order, so the lists stay sorted.
    for (Collider* other : live)
        other->m_IgnoreList.erase(std::remove(other->m_IgnoreList.begin(), other->m_IgnoreList.end(), this),
                                  other->m_IgnoreList.end());
}

dynamic_array<Collider*> Collider::CollidersOf(const GameObject& gameObject)
{
    dynamic_array<Collider*> found(kMemTempAlloc);
    for (Collider* collider : LiveColliders())
        if (collider->m_GameObject == &gameObject)
            found.push_back(collider);
    return found;
}

Collider* Collider::FindByInstanceID(int32_t instanceID)
{
    // IDs start at 1, so 0 can stand for no collider.
    if (instanceID == 0)
        return nullptr;
    for (Collider* collider : LiveColliders())
        if (collider->m_InstanceID == instanceID)
            return collider;
    return nullptr;
}

// Compares addresses without reading through the pointer, so it can be asked about a collider that
// is already destroyed.
bool Collider::IsLive(const Collider* collider)
{
    const dynamic_array<Collider*>& live = LiveColliders();
    return collider != nullptr && std::find(live.begin(), live.end(), collider) != live.end();
}

Transform& Collider::GetTransform() const
{
    return *m_GameObject->QueryComponent<Transform>();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before Create, which makes no shape while m_Enabled is false.
    m_Enabled = enabled;
    if (enabled)
        Create();
    else
        ReleaseShape();
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The trigger flag is chosen when the shape is created, so a change needs a new shape.
    RecreateIfActive(nullptr);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    physx::PxRigidActor* actor = m_Shape != nullptr ? m_Shape->getActor() : nullptr;
    // An actor other than the collider's own static one belongs to a body, whose Rigidbody is in
    // the user data.
    return actor != nullptr && actor != m_StaticActor ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

void Collider::ReleaseShape()
{
    GetPhysicsManager().CompletePendingJobs();
    // Looked up before the shape goes, since GetAttachedRigidbody finds the body through the
    // shape. The mass is updated at the end, once the shape no longer counts.
    Rigidbody* body = GetAttachedRigidbody();
    if (m_Shape != nullptr)
    {
        if (physx::PxRigidActor* actor = m_Shape->getActor())
            actor->detachShape(*m_Shape);
        m_Shape->release();
        m_Shape = nullptr;
    }
    if (m_StaticActor != nullptr)
        m_StaticActor->release();
    m_StaticActor = nullptr;
    if (body != nullptr)
        body->UpdateMassDistribution();
}

// A body passed as leaveOut is treated as absent, so the shape lands on a static actor instead.
void Collider::RecreateIfActive(const Rigidbody* leaveOut)
{
    if (m_Enabled && m_GameObject->IsActive())
        Create(leaveOut);
}

void Collider::Create(const Rigidbody* leaveOut)
{
    // Comes before the checks, so a collider that is disabled, inactive or without geometry ends
    // up with no shape instead of an outdated one.
    ReleaseShape();
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    Transform* transform = m_GameObject->QueryComponent<Transform>();
    if (context.m_Physics == nullptr || transform == nullptr || !m_Enabled || !m_GameObject->IsActive())
        return;
    physx::PxMaterial* material = DefaultKitMaterial(*context.m_Physics);
    physx::PxGeometryHolder geometry;
    if (material == nullptr || !MakeGeometry(geometry))
        return;

    // A body counts only when it has an actor and is in a scene; otherwise the shape falls back to
    // a static actor.
    Rigidbody* body = m_GameObject->QueryComponent<Rigidbody>();
    if (body == leaveOut || (body != nullptr && (body->GetActor() == nullptr || !body->IsInScene())))
        body = nullptr;
    // A shape is either a trigger or a simulated one, never both, but scene queries see it in both
    // cases.
    const uint32_t flags = physx::eVISUALIZATION | physx::eSCENE_QUERY_SHAPE |
                           (m_IsTrigger ? physx::eTRIGGER_SHAPE : physx::eSIMULATION_SHAPE);
    // The true argument makes the shape exclusive to one actor, which lets its geometry and filter
    // data be changed while attached.
    m_Shape = context.m_Physics->createShape(geometry, *material, true, flags);
    m_Shape->userData = this;
    m_Shape->setContactOffset(GetPhysicsManager().GetSettings().m_DefaultContactOffset);
    // The actor's pose has no scale, so the centre is scaled here: centre (0, 1, 0) at scale (2,
    // 3, 2) sits at (0, 3, 0).
    const Vector3f scale = transform->GetWorldScaleLossy();
    const Vector3f center = GetCenter();
    const Quaternionf turn = GetShapeRotation();
    m_Shape->setLocalPose(physx::PxTransform(physx::PxVec3(center.x * scale.x, center.y * scale.y, center.z * scale.z),
                                             physx::PxQuat(turn.x, turn.y, turn.z, turn.w)));

    // The address is split over words 1 and 3: 0x00007f1234567890 gives 0x34567890 and 0x00007f12.
    // CastFilter joins them again, so both places must agree on the layout.
    const uintptr_t address = reinterpret_cast<uintptr_t>(this);
    const uint32_t layer = m_GameObject->GetLayer() & 0xff;
    const uint32_t reports = body != nullptr ? Rigidbody::ContactReportBits(body->GetGameObject().GetMessageMask()) : 0;
    uint32_t word2 = 0;
    if (body != nullptr)
        word2 = ContinuousBits(body->GetCollisionDetectionMode()) |
                (body->GetDetectCollisions() ? 0 : kCollisionsDisabledBit);
    m_Shape->setSimulationFilterData(physx::PxFilterData(layer | reports, static_cast<uint32_t>(address & 0xffffffffu), word2,
                                                         static_cast<uint32_t>(uint64_t(address) >> 32)));
    // Queries get just the layer, cut to 0..31, the range CastFilter tests against its mask.
    m_Shape->setQueryFilterData(physx::PxFilterData(layer & 0x1f, 0, 0, 0));

    if (body != nullptr)
    {
        body->GetActor()->attachShape(*m_Shape);
        body->UpdateMassDistribution();
        return;
    }
    PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneForGameObject(*m_GameObject);
    // Without a scene there is nowhere to put a static actor, so the new shape is given back and
    // m_Shape returns to null.
    if (scene == nullptr || scene->GetKitScene() == nullptr)
    {
        m_Shape->release();
        m_Shape = nullptr;
        return;
    }
    const Vector3f p = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    m_StaticActor = context.m_Physics->createRigidStatic(
        physx::PxTransform(physx::PxVec3(p.x, p.y, p.z), physx::PxQuat(q.x, q.y, q.z, q.w)));
    m_StaticActor->attachShape(*m_Shape);
    scene->GetKitScene()->addActor(*m_StaticActor);
}

// A new parent can change the world scale, which is built into the geometry and the local pose, so
// the shape is made again.
bool Collider::ParentChanged()
{
    RecreateIfActive(nullptr);
    return true;
}

void Collider::TransformChanged(bool movedOrTurned, bool scaled)
{
    // Scale is part of the geometry, so moving the actor would not be enough; the new shape also
    // picks up the current pose.
    if (scaled)
    {
        RecreateIfActive(nullptr);
        return;
    }
    // Only a collider with its own static actor is moved here; one on a body rides on that body's
    // actor.
    if (movedOrTurned && m_StaticActor != nullptr)
    {
        const Transform& transform = GetTransform();
        const Vector3f p = const_cast<Transform&>(transform).GetPosition();
        const Quaternionf q = const_cast<Transform&>(transform).GetRotation();
        m_StaticActor->setGlobalPose(
            physx::PxTransform(physx::PxVec3(p.x, p.y, p.z), physx::PxQuat(q.x, q.y, q.z, q.w)));
    }
}

void Collider::SetCollisionsDisabled(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    // Word 2 also holds the continuous bits, so it is read, changed in one bit and written back.
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    data.word2 = disabled ? data.word2 | kCollisionsDisabledBit : data.word2 & ~kCollisionsDisabledBit;
    m_Shape->setSimulationFilterData(data);
}

void Collider::SetContinuousMode(int mode)
{
    if (m_Shape == nullptr)
        return;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Clears both mode bits before setting the new ones: 0x14 with mode 2 becomes 0x10, then 0x1C,
    // leaving the disabled bit as it was.
    data.word2 = (data.word2 & ~(kContinuousBit | kContinuousDynamicBit)) | ContinuousBits(mode);
    m_Shape->setSimulationFilterData(data);
}

// The binary search needs the list sorted by address, which IgnoreCollision maintains.
bool Collider::IsIgnoring(const Collider& other) const
{
    return std::binary_search(m_IgnoreList.begin(), m_IgnoreList.end(), &other);
}

void Collider::IgnoreCollision(Collider& other, bool ignore)
{
    // Both lists are updated so the answer is the same from either side. Inserting at the lower
    // bound keeps them sorted, and the presence test makes a repeated call do nothing.
    for (auto [self, peer] : {std::pair<Collider*, Collider*>{this, &other}, {&other, this}})
    {
        dynamic_array<const Collider*>& list = self->m_IgnoreList;
        auto at = std::lower_bound(list.begin(), list.end(), peer);
        const bool present = at != list.end() && *at == peer;
        if (ignore && !present)
            list.insert(at, peer);
        else if (!ignore && present)
            list.erase(at);
    }
}

void Collider::UpdateAttachedBodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}
