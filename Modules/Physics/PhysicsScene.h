#pragma once
#include <cstdint>
#include <vector>
#include "Modules/Physics/ContactRecord.h"
#include "Modules/Physics/PhysicsListLink.h"
#include "Modules/Physics/TriggerPairSet.h"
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
class SimulationCallbackReceiver;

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

    // --- Reports (main thread) -----------------------------------------------------------------
    // Filled by the receiver while the step's results are fetched.
    ContactRecord& AppendContactRecord();
    void AppendTriggerReport(const TriggerReport& report) { m_TriggerReports.push_back(report); }
    // A pair with a removed shape: its live node in either set is flagged and its colliders given;
    // false when neither set knew it.
    bool ForgetTriggerPair(const physx::PxShape* trigger, const physx::PxShape* other, Collider*& triggerCollider,
                           Collider*& otherCollider);
    // The step's reports become script messages: triggers, trigger stays, then collisions.
    void ProcessReports();
    // The body's objects started handling "OnTriggerStay": its quiet pairs start getting it.
    void UpgradeTriggerPairsToStay(const Rigidbody& body);
    // The body goes inactive: its pairs go without an exit message.
    void DropTriggerPairsOfBody(const Rigidbody& body);
    SimulationCallbackReceiver* GetReceiver() const { return m_Receiver; }
    size_t GetTriggerPairCount() const;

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

    SimulationCallbackReceiver* m_Receiver = nullptr;
    std::vector<ContactRecord> m_ContactRecords;
    std::vector<TriggerReport> m_TriggerReports;
    // Pairs whose objects handle "OnTriggerStay", and the others.
    TriggerPairSet m_StaySet;
    TriggerPairSet m_QuietSet;
};

// Decides for every new shape pair whether and how the two interact; runs on the kit's threads and
// only reads the shapes' filter words and the manager's layer matrix.
uint32_t SimulationFilterShader(uint32_t attributes0, physx::PxFilterData filterData0, uint32_t attributes1,
                                physx::PxFilterData filterData1, uint32_t& pairFlags, const void* constantBlock,
                                uint32_t constantBlockSize);
