#pragma once
#include "Platform/PhysicsKit/PxCallbacks.h"

// Runs kit tasks as engine jobs. The kit may use every worker and the thread that waits for the step.
class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override;
    uint32_t getWorkerCount() const override;
};
