#pragma once
#include <cstdint>
#include "Modules/Physics/PhysicsListLink.h"
#include "Platform/PhysicsKit/PxSimulationEvents.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace physx
{
class PxPhysics;
class PxScene;
class PxMaterial;
}
class Rigidbody;

// The engine's record around one kit scene: its configuration from the physics settings, the body
// lists the step walks, and the pose capture for interpolation.
class PhysicsScene
{
public:
    static constexpr int kDepthListCount = 64;

    PhysicsScene(MemLabelId label, int32_t handle);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Create(physx::PxPhysics& physics);
    void Release();
    bool IsEmpty() const;

    // Moves the body to the front of the list of its transform depth (deeper than 63 shares the last).
    void LinkBody(Rigidbody& body);
    // The capture job is scheduled into `fence`; nothing is scheduled without interpolating bodies.
    void CapturePreviousPoses(JobFence& fence);

    int32_t GetHandle() const { return m_Handle; }
    physx::PxScene* GetKitScene() const { return m_KitScene; }
    physx::PxMaterial* GetSceneMaterial() const { return m_SceneMaterial; }
    const dynamic_array<uint32_t>& GetBroadPhaseRegions() const { return m_BroadPhaseRegions; }
    PhysicsListLink& GetDepthList(int depth) { return m_DepthLists[depth]; }
    PhysicsListLink& GetInterpolationList() { return m_InterpolationList; }

    bool IsSimulating() const { return m_Simulating; }
    void SetSimulating(bool simulating) { m_Simulating = simulating; }
    double GetLastStepTime() const { return m_LastStepTime; }
    float GetLastStepDuration() const { return m_LastStepDuration; }
    void SetLastStep(double time, float duration)
    {
        m_LastStepTime = time;
        m_LastStepDuration = duration;
    }

private:
    MemLabelId m_Label;
    int32_t m_Handle;
    physx::PxScene* m_KitScene = nullptr;
    physx::PxMaterial* m_SceneMaterial = nullptr;
    dynamic_array<uint32_t> m_BroadPhaseRegions;
    PhysicsListLink m_DepthLists[kDepthListCount];
    PhysicsListLink m_InterpolationList;
    double m_LastStepTime = 0.0;
    float m_LastStepDuration = 0.0f;
    bool m_Simulating = false;
};

// Decides for every new shape pair whether and how the two interact; runs on the kit's threads and
// only reads the shapes' filter words and the manager's layer matrix.
uint32_t SimulationFilterShader(uint32_t attributes0, physx::PxFilterData filterData0, uint32_t attributes1,
                                physx::PxFilterData filterData1, uint32_t& pairFlags, const void* constantBlock,
                                uint32_t constantBlockSize);
