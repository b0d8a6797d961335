#pragma once
#include "Platform/PhysicsKit/PxSimulationEvents.h"

class PhysicsScene;

// The kit's reports of one scene, recorded into the scene while the step's results are fetched;
// scripts hear of them only afterwards, when the scene processes its reports.
class SimulationCallbackReceiver : public physx::PxSimulationEventCallback
{
public:
    explicit SimulationCallbackReceiver(PhysicsScene& scene) : m_Scene(scene) {}

    void onConstraintBreak(physx::PxConstraintInfo* constraints, uint32_t count) override;
    void onWake(physx::PxRigidActor** actors, uint32_t count) override;
    void onSleep(physx::PxRigidActor** actors, uint32_t count) override;
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs,
                   uint32_t count) override;
    void onTrigger(physx::PxTriggerPair* pairs, uint32_t count) override;
    void onAdvance(const physx::PxRigidActor* const* actors, const physx::PxTransform* poses, uint32_t count) override;

private:
    PhysicsScene& m_Scene;
};
