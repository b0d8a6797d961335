#pragma once
#include <atomic>
#include "Platform/PhysicsKit/PxTask.h"

// Signalled by the kit when a step has ended; the stepping thread waits for its done flag.
class CompletionTask : public physx::PxLightCpuTask
{
public:
    // Reference count 1, done flag clear.
    void Arm(physx::PxTaskManager& manager);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

    void run() override;
    const char* getName() const override;

private:
    std::atomic<bool> m_Done{false};
};
