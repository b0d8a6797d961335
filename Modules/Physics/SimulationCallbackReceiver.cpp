/*
 * Copies the kit's contact and trigger callbacks into the scene's own records. Each contact pair
 * that still has both shapes becomes one ContactRecord, holding the bodies, the colliders, a
 * relative velocity and, when the kit supplies points, the points and summed impulse. Trigger
 * pairs become TriggerReports, and pairs with a removed shape are resolved through the scene's
 * stored pairs instead of the shapes. The user data of kit actors and shapes is the way back to
 * Rigidbody and Collider, so removal flags are tested before it is read.
 */
#include "Modules/Physics/SimulationCallbackReceiver.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace
{
Vector3f ToVector(const physx::PxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// A static, kinematic or null actor counts as standing still, so a kinematic body adds nothing to
// a contact's relative velocity even while it is being moved.
Vector3f MovingVelocity(const physx::PxRigidActor* actor)
{
    return actor != nullptr && actor->isDynamic() && !actor->isKinematic() ? ToVector(actor->getLinearVelocity())
                                                                          : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

// No joints in this build: nothing can break.
void SimulationCallbackReceiver::onConstraintBreak(physx::PxConstraintInfo*, uint32_t) {}
// Waking, sleeping and pose advances leave no record in the scene.
void SimulationCallbackReceiver::onWake(physx::PxRigidActor**, uint32_t) {}
void SimulationCallbackReceiver::onSleep(physx::PxRigidActor**, uint32_t) {}
void SimulationCallbackReceiver::onAdvance(const physx::PxRigidActor* const*, const physx::PxTransform*, uint32_t) {}

void SimulationCallbackReceiver::onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs,
                                           uint32_t count)
{
    // With either actor removed, its user data can no longer be relied on, so the whole report is
    // dropped, not just single pairs.
    if ((header.flags & (physx::eREMOVED_ACTOR_0 | physx::eREMOVED_ACTOR_1)) != 0 || count == 0)
        return;
    for (uint32_t p = 0; p < count; ++p)
    {
        const physx::PxContactPair& pair = pairs[p];
        if ((pair.flags & (physx::eREMOVED_SHAPE_0 | physx::eREMOVED_SHAPE_1)) != 0)
            continue;
        // The record is appended before the contact count is looked at, so a pair without points,
        // such as one that has just separated, still reports its events.
        ContactRecord& record = m_Scene.AppendContactRecord();
        record.m_Events = pair.events;
        // Only a dynamic actor's user data is read as a Rigidbody; against static geometry the
        // body stays null and the collider alone identifies that side.
        record.m_BodyA = static_cast<Rigidbody*>(header.actors[0]->isDynamic() ? header.actors[0]->userData : nullptr);
        record.m_BodyB = static_cast<Rigidbody*>(header.actors[1]->isDynamic() ? header.actors[1]->userData : nullptr);
        record.m_ColliderA = static_cast<Collider*>(pair.shapes[0]->userData);
        record.m_ColliderB = static_cast<Collider*>(pair.shapes[1]->userData);
        // Velocity of the first actor as seen from the second: (3,0,0) against (-1,0,0) gives
        // (4,0,0), and against a static actor (3,0,0).
        record.m_RelativeVelocity = MovingVelocity(header.actors[0]) - MovingVelocity(header.actors[1]);
        const bool impulses = (pair.flags & physx::eINTERNAL_HAS_IMPULSES) != 0;
        if (pair.contactCount == 0)
            continue;
        dynamic_array<physx::PxContactPairPoint> points(pair.contactCount, kMemTempAlloc);
        // The buffer has room for contactCount points, but only the number actually extracted is
        // read back.
        const uint32_t got = pair.extractContacts(points.data(), pair.contactCount);
        record.m_Points.reserve(got);
        for (uint32_t i = 0; i < got; ++i)
        {
            const physx::PxContactPairPoint& point = points[i];
            record.m_Points.push_back(ContactPointNode{record.m_ColliderA, record.m_ColliderB,
                                                       ToVector(point.position), ToVector(point.normal),
                                                       point.separation});
            // Point impulses count only when the pair is flagged as carrying them; (0,2,0) and
            // (0,3,0) then add (0,5,0) to the record.
            if (impulses)
                record.m_Impulse += ToVector(point.impulse);
        }
    }
}

void SimulationCallbackReceiver::onTrigger(physx::PxTriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxTriggerPair& pair = pairs[i];
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        if ((pair.flags & (physx::eREMOVED_SHAPE_TRIGGER | physx::eREMOVED_SHAPE_OTHER)) != 0)
        {
            // A removed shape's collider may be gone: only a pair the scene still knows names it.
            if (!m_Scene.ForgetTriggerPair(pair.triggerShape, pair.otherShape, trigger, other))
                continue;
        }
        else
        {
            // Both shapes still exist here, so their user data can be read directly.
            trigger = static_cast<Collider*>(pair.triggerShape->userData);
            other = static_cast<Collider*>(pair.otherShape->userData);
        }
        m_Scene.AppendTriggerReport(TriggerReport{pair.status, trigger, other});
    }
}
