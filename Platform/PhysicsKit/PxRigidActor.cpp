/*
 * Keeps a rigid actor's state between steps: pose, velocities, gathered forces, kinematic target
 * and sleep. Velocity setters write at once, while addForce and addTorque only add to sums that
 * takeAccumulated later converts for one time step and clears. Shapes belong to the actor from
 * attachShape until detachShape, and the scene, when there is one, is told of changes to them.
 */
#include "Platform/PhysicsKit/PxRigidActor.h"
#include <algorithm>
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace
{
// Twenty steps of 0.02 s below the sleep threshold before a body may sleep.
constexpr float kWakeCounterReset = 0.4f;
}

PxRigidActor::PxRigidActor(PxActorType type, const PxTransform& pose) : m_Type(type), m_Pose(pose) {}

// Deletes the shapes still attached; one taken off earlier with detachShape is left to its holder.
PxRigidActor::~PxRigidActor()
{
    for (PxShape* shape : m_Shapes)
    {
        shape->setActor(nullptr);
        delete shape;
    }
}

void PxRigidActor::release()
{
    // Leaving the scene comes first: removeActor finds this actor's pairs through its shapes,
    // which must still be alive and point here.
    if (m_Scene)
        m_Scene->removeActor(*this);
    delete this;
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool autowake)
{
    m_Pose = pose;
    if (m_Scene && !isDynamic())
        m_Scene->invalidateStaticQueries();
    if (autowake && isDynamic())
        wakeUp();
}

bool PxRigidActor::attachShape(PxShape& shape)
{
    // A shape has at most one actor, so attaching it again fails, even to this same actor, and
    // changes nothing.
    if (shape.getActor())
        return false;
    shape.setActor(this);
    m_Shapes.push_back(&shape);
    if (m_Scene)
        m_Scene->invalidateStaticQueries();
    return true;
}

void PxRigidActor::detachShape(PxShape& shape)
{
    auto at = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (at == m_Shapes.end())
        return;
    if (m_Scene)
    {
        // The scene is told before the shape loses its actor, because the lost-touch reports read
        // the actor from the shape.
        m_Scene->onShapeRemoved(shape);
        m_Scene->invalidateStaticQueries();
    }
    m_Shapes.erase(at);
    shape.setActor(nullptr);
}

uint32_t PxRigidActor::getShapes(PxShape** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    for (uint32_t i = start; i < m_Shapes.size() && written < size; ++i)
        buffer[written++] = m_Shapes[i];
    return written;
}

void PxRigidActor::setActorFlag(PxActorFlag flag, bool value)
{
    m_ActorFlags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~uint32_t(flag));
}

void PxRigidActor::setRigidBodyFlag(PxRigidBodyFlag flag, bool value)
{
    // Only a real change of state has side effects: leaving kinematic mode drops the target,
    // entering it zeroes the velocities. On a static actor isKinematic stays false, so just the
    // bit is stored.
    const bool wasKinematic = isKinematic();
    m_BodyFlags = value ? (m_BodyFlags | flag) : (m_BodyFlags & ~uint32_t(flag));
    if (wasKinematic && !isKinematic())
        m_HasTarget = false;
    if (!wasKinematic && isKinematic())
        m_LinearVelocity = m_AngularVelocity = PxVec3();
}

void PxRigidActor::setLinearVelocity(const PxVec3& v, bool autowake)
{
    m_LinearVelocity = v;
    if (autowake)
        wakeUp();
}

void PxRigidActor::setAngularVelocity(const PxVec3& w, bool autowake)
{
    m_AngularVelocity = w;
    if (autowake)
        wakeUp();
}

float PxRigidActor::getInvMass() const
{
    // Zero stands for a body that forces cannot move: static, kinematic, or with a mass not above
    // zero. A dynamic mass of 4 gives 0.25.
    return isDynamic() && !isKinematic() && m_Mass > 0 ? 1.0f / m_Mass : 0.0f;
}

void PxRigidActor::setSolverIterationCounts(uint32_t position, uint32_t velocity)
{
    // Both counts are held to 1 through 255: 0 becomes 1 and 300 becomes 255.
    m_PositionIterations = std::min<uint32_t>(std::max<uint32_t>(position, 1), 255);
    m_VelocityIterations = std::min<uint32_t>(std::max<uint32_t>(velocity, 1), 255);
}

void PxRigidActor::getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const
{
    position = m_PositionIterations;
    velocity = m_VelocityIterations;
}

void PxRigidActor::setKinematicTarget(const PxTransform& target)
{
    if (!isKinematic() || !m_Scene)
        return;
    m_Target = target;
    m_HasTarget = true;
    wakeUp();
}

bool PxRigidActor::getKinematicTarget(PxTransform& target) const
{
    if (!m_HasTarget)
        return false;
    target = m_Target;
    return true;
}

void PxRigidActor::wakeUp()
{
    if (!isDynamic())
        return;
    m_Sleeping = false;
    m_WakeCounter = kWakeCounterReset;
}

void PxRigidActor::putToSleep()
{
    if (isDynamic())
        setSleepingInternal(true);
}

void PxRigidActor::setSleepingInternal(bool sleeping)
{
    m_Sleeping = sleeping;
    if (sleeping)
    {
        // Falling asleep also drops velocities and gathered forces, so nothing from before the
        // sleep moves the body when it wakes.
        m_WakeCounter = 0;
        m_LinearVelocity = m_AngularVelocity = PxVec3();
        clearForce();
        clearTorque();
    }
    else
        m_WakeCounter = kWakeCounterReset;
}

void PxRigidActor::addForce(const PxVec3& force, PxForceMode mode, bool autowake)
{
    if (!isDynamic() || isKinematic())
        return;
    switch (mode)
    {
    // m_Impulse holds velocity changes and m_Force holds accelerations, so the modes that depend
    // on mass are divided by it here, using the mass at the time of the call. With mass 2, an
    // eIMPULSE of 6 adds 3 to m_Impulse and an eFORCE of 6 adds 3 to m_Force.
    case PxForceMode::eIMPULSE: m_Impulse += force * getInvMass(); break;
    case PxForceMode::eVELOCITY_CHANGE: m_Impulse += force; break;
    case PxForceMode::eACCELERATION: m_Force += force; break;
    default: m_Force += force * getInvMass(); break;
    }
    if (autowake)
        wakeUp();
}

void PxRigidActor::addTorque(const PxVec3& torque, PxForceMode mode, bool autowake)
{
    if (!isDynamic() || isKinematic())
        return;
    // Torques are kept in world space as they come; the step turns them into angular velocity.
    switch (mode)
    {
    case PxForceMode::eIMPULSE: m_AngularImpulse += torque; break;
    case PxForceMode::eVELOCITY_CHANGE: m_AngularImpulse += torque * m_Mass; break;
    case PxForceMode::eACCELERATION: m_Torque += torque * m_Mass; break;
    default: m_Torque += torque; break;
    }
    if (autowake)
        wakeUp();
}

void PxRigidActor::takeAccumulated(float dt, PxVec3& dv, PxVec3& angularImpulse)
{
    // An m_Force of 10 and an m_Impulse of 1 over a dt of 0.02 give a dv of 1.2.
    dv = m_Force * dt + m_Impulse;
    angularImpulse = m_Torque * dt + m_AngularImpulse;
    // Clearing the sums makes a force act for one step only; a lasting force has to be added again
    // before each step.
    clearForce();
    clearTorque();
}
}
