/*
 * Declares one actor class for static, dynamic and kinematic bodies, with the flags and force
 * modes it takes. The type is fixed at construction and kinematic is a flag on top of it, so
 * isDynamic stays true for a kinematic actor. Callers use the public setters, which may wake the
 * actor or notify its scene; the kit-internal group writes pose and velocities without those
 * effects.
 */
#pragma once
// A rigid actor: static (never moves) or dynamic (simulated, or kinematic when flagged). Dynamic
// state setters that take autowake wake the actor; the scene owns the actor's shapes while attached.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxScene;
class PxShape;

enum class PxActorType : int32_t
{
    eRIGID_STATIC = 0,
    eRIGID_DYNAMIC = 1,
};

// Separate bits, since setActorFlag sets or clears one and leaves the others alone.
enum PxActorFlag : uint32_t
{
    eVISUALIZATION_ACTOR = 1,
    eDISABLE_GRAVITY = 2,
    eSEND_SLEEP_NOTIFIES = 4,
    eDISABLE_SIMULATION = 8,
};

// These values overlap those of PxActorFlag, so the two sets are kept in separate words with
// separate setters.
enum PxRigidBodyFlag : uint32_t
{
    eKINEMATIC = 1,
    eUSE_KINEMATIC_TARGET_FOR_SCENE_QUERIES = 2,
    eENABLE_CCD = 4,
    eENABLE_CCD_FRICTION = 8,
    eENABLE_SPECULATIVE_CCD = 16,
};

// eFORCE and eACCELERATION are multiplied by the time step when taken; eIMPULSE and
// eVELOCITY_CHANGE count once in full, whatever the step length.
enum class PxForceMode : int32_t
{
    eFORCE = 0,
    eIMPULSE = 1,
    eVELOCITY_CHANGE = 2,
    eACCELERATION = 3,
};

class PxRigidActor
{
public:
    PxRigidActor(PxActorType type, const PxTransform& pose);

    PxActorType getType() const { return m_Type; }
    bool isDynamic() const { return m_Type == PxActorType::eRIGID_DYNAMIC; }
    // The flag alone is not enough: a static actor with eKINEMATIC set still answers false.
    bool isKinematic() const { return isDynamic() && (m_BodyFlags & eKINEMATIC); }
    PxScene* getScene() const { return m_Scene; }
    // Removes the actor from its scene first; its shapes are released with it.
    void release();

    PxTransform getGlobalPose() const { return m_Pose; }
    // For a static actor autowake has no effect, but its scene's static queries are invalidated.
    void setGlobalPose(const PxTransform& pose, bool autowake = true);

    // False when the shape already has an actor. On success this actor deletes the shape along
    // with itself unless it is detached first.
    bool attachShape(PxShape& shape);
    void detachShape(PxShape& shape);
    uint32_t getNbShapes() const { return static_cast<uint32_t>(m_Shapes.size()); }
    // Returns the number written, which may be less than size; start allows reading in portions.
    uint32_t getShapes(PxShape** buffer, uint32_t size, uint32_t start = 0) const;

    uint32_t getActorFlags() const { return m_ActorFlags; }
    void setActorFlag(PxActorFlag flag, bool value);

    // Dynamic actors only from here on; static actors keep the defaults.
    uint32_t getRigidBodyFlags() const { return m_BodyFlags; }
    void setRigidBodyFlag(PxRigidBodyFlag flag, bool value);
    PxVec3 getLinearVelocity() const { return m_LinearVelocity; }
    void setLinearVelocity(const PxVec3& v, bool autowake = true);
    PxVec3 getAngularVelocity() const { return m_AngularVelocity; }
    void setAngularVelocity(const PxVec3& w, bool autowake = true);
    float getMass() const { return m_Mass; }
    // Leaves the inertia as it was; PxRigidBodyExt::setMassAndUpdateInertia changes both together.
    void setMass(float mass) { m_Mass = mass; }
    float getInvMass() const;
    PxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setMassSpaceInertiaTensor(const PxVec3& inertia) { m_Inertia = inertia; }
    PxTransform getCMassLocalPose() const { return m_CMassLocalPose; }
    void setCMassLocalPose(const PxTransform& pose) { m_CMassLocalPose = pose; }
    float getLinearDamping() const { return m_LinearDamping; }
    void setLinearDamping(float d) { m_LinearDamping = d; }
    float getAngularDamping() const { return m_AngularDamping; }
    void setAngularDamping(float d) { m_AngularDamping = d; }
    float getMaxAngularVelocity() const { return m_MaxAngularVelocity; }
    void setMaxAngularVelocity(float v) { m_MaxAngularVelocity = v; }
    float getMaxDepenetrationVelocity() const { return m_MaxDepenetrationVelocity; }
    void setMaxDepenetrationVelocity(float v) { m_MaxDepenetrationVelocity = v; }
    float getSleepThreshold() const { return m_SleepThreshold; }
    void setSleepThreshold(float t) { m_SleepThreshold = t; }
    void setSolverIterationCounts(uint32_t position, uint32_t velocity = 1);
    void getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const;
    // Kinematic actors in a scene only; the pose is reached during the next step.
    void setKinematicTarget(const PxTransform& target);
    // Returns false and leaves the argument untouched when no target is set.
    bool getKinematicTarget(PxTransform& target) const;

    bool isSleeping() const { return m_Sleeping; }
    void wakeUp();
    void putToSleep();
    // Static and kinematic actors ignore the call and are not woken by it, even with autowake.
    void addForce(const PxVec3& force, PxForceMode mode = PxForceMode::eFORCE, bool autowake = true);
    void addTorque(const PxVec3& torque, PxForceMode mode = PxForceMode::eFORCE, bool autowake = true);
    void clearForce() { m_Force = m_Impulse = PxVec3(); }
    void clearTorque() { m_Torque = m_AngularImpulse = PxVec3(); }

    void* userData = nullptr;

    // Kit-internal: scene membership and the step's access to the state.
    void setScene(PxScene* scene) { m_Scene = scene; }
    const std::vector<PxShape*>& shapes() const { return m_Shapes; }
    // Unlike setGlobalPose, this neither wakes the actor nor invalidates the scene's static
    // queries.
    void setPoseInternal(const PxTransform& pose) { m_Pose = pose; }
    // Does not go through wakeUp, so writing velocities here leaves the sleep state and the wake
    // counter alone.
    void setVelocitiesInternal(const PxVec3& v, const PxVec3& w) { m_LinearVelocity = v, m_AngularVelocity = w; }
    void setSleepingInternal(bool sleeping);
    // A writable reference, so the caller changes the counter in place.
    float& wakeCounter() { return m_WakeCounter; }
    bool hasKinematicTarget() const { return m_HasTarget; }
    void clearKinematicTarget() { m_HasTarget = false; }
    // Forces gathered since the last step, as velocity changes over dt; clears them.
    void takeAccumulated(float dt, PxVec3& dv, PxVec3& dw);

private:
    // Private, so actors must live on the heap and end through release, which takes them out of
    // their scene first.
    ~PxRigidActor();
    PxActorType m_Type;
    PxTransform m_Pose;
    std::vector<PxShape*> m_Shapes;
    // Not owned; null outside a scene. The scene sets it in addActor and clears it on removal or
    // in its own destructor.
    PxScene* m_Scene = nullptr;
    uint32_t m_ActorFlags = eVISUALIZATION_ACTOR;
    uint32_t m_BodyFlags = 0;
    PxVec3 m_LinearVelocity, m_AngularVelocity;
    float m_Mass = 1;
    PxVec3 m_Inertia{1, 1, 1};
    PxTransform m_CMassLocalPose;
    float m_LinearDamping = 0;
    float m_AngularDamping = 0.05f;
    float m_MaxAngularVelocity = 7;
    float m_MaxDepenetrationVelocity = 1e32f;
    float m_SleepThreshold = 0.005f;
    uint32_t m_PositionIterations = 4, m_VelocityIterations = 1;
    PxTransform m_Target;
    // m_Target has meaning only while this is true.
    bool m_HasTarget = false;
    bool m_Sleeping = false;
    // The same value as kWakeCounterReset in the .cpp file; the two have to change together.
    float m_WakeCounter = 0.4f;
    // The first two are multiplied by dt when taken, the last two are added whole. The linear sums
    // no longer contain the mass, while the angular ones are not yet divided by any inertia.
    PxVec3 m_Force, m_Torque, m_Impulse, m_AngularImpulse;
};
}
