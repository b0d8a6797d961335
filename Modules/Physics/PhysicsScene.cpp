/*
 * Wraps one kit scene: builds it from the manager's settings, captures body poses for
 * interpolation in jobs, decides which shape pairs interact, and takes it all down again. Create
 * makes the kit scene, the receiver and the scene material, and Release has to run before
 * destruction because the destructor frees none of them. Bodies hang in linked lists headed by the
 * scene, by transform depth and for interpolation, and the capture job walks the interpolation
 * list. The filter function is given to the kit at creation and works from the shapes' attributes
 * and filter words and from the manager.
 */
#include "Modules/Physics/PhysicsScene.h"
#include <algorithm>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Modules/Physics/SimulationCallbackReceiver.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr uint32_t kCollisionsDisabled = 0x10;
constexpr uint32_t kBothMarked = 0x20;
constexpr uint32_t kContinuousMask = 0x3ff3;

// The collider's address is split over two 32-bit words, the low half in word1 and the high half
// in word3. With word1 0x1000 and word3 0x7f the result is 0x7f00001000.
const void* ColliderOf(const physx::PxFilterData& data)
{
    const uintptr_t address = static_cast<uintptr_t>(data.word1) | (static_cast<uintptr_t>(data.word3) << 32);
    return reinterpret_cast<const void*>(address);
}

struct PoseCaptureJob
{
    PhysicsListLink* list;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int count;
};

// Handles one block of the list. Links have no index, so each block walks from the head: with
// startIndex 256 it steps over 256 links, then handles rangeSize bodies. The list must not change
// until the fence is done.
void CapturePoseRange(void* userData, unsigned index)
{
    const PoseCaptureJob& job = *static_cast<PoseCaptureJob*>(userData);
    const BlockRange& range = job.ranges[index];
    PhysicsListLink* link = job.list->m_Next;
    for (size_t i = 0; i < range.startIndex; ++i)
        link = link->m_Next;
    for (size_t i = 0; i < range.rangeSize; ++i, link = link->m_Next)
    {
        Rigidbody& body = *link->OwnerAs<Rigidbody>();
        RigidbodyInterpolationNode& node = body.GetInterpolationNode();
        // Cleared for each body in the block, also for those the next test passes over.
        node.m_Skip = false;
        if (body.GetInterpolation() != Rigidbody::kInterpolate || body.GetActor() == nullptr)
            continue;
        const physx::PxTransform pose = body.GetActor()->getGlobalPose();
        node.m_PreviousPosition = Vector3f(pose.p.x, pose.p.y, pose.p.z);
        node.m_PreviousRotation = Quaternionf(pose.q.x, pose.q.y, pose.q.z, pose.q.w);
    }
}

void FreePoseCaptureJob(void* userData)
{
    VZ_FREE(kMemTempJobAlloc, userData);
}
} // namespace

PhysicsScene::PhysicsScene(MemLabelId label, int32_t handle)
    : m_Label(label), m_Handle(handle), m_BroadPhaseRegions(label)
{
}

PhysicsScene::~PhysicsScene() = default;

// If createScene fails, m_KitScene stays null and no receiver, region or material is made; IsEmpty
// and Release both accept that state.
void PhysicsScene::Create(physx::PxPhysics& physics)
{
    const PhysicsManager& manager = GetPhysicsManager();
    const PhysicsManager::Settings& settings = manager.GetSettings();

    physx::PxSceneDesc desc(physics.getTolerancesScale());
    desc.gravity = physx::PxVec3(settings.m_Gravity.x, settings.m_Gravity.y, settings.m_Gravity.z);
    desc.filterShader = &SimulationFilterShader;
    desc.cpuDispatcher = &GetPhysicsSDKContext().m_Dispatcher;
    desc.broadPhaseType = settings.m_BroadphaseType == 1 ? physx::PxBroadPhaseType::eMBP : physx::PxBroadPhaseType::eSAP;
    // Manifolds are kept whatever the contacts generation says; the legacy generation is not offered.
    uint32_t flags = physx::eENABLE_PCM | physx::eEXCLUDE_KINEMATICS_FROM_ACTIVE_ACTORS | physx::eSCENE_ENABLE_CCD;
    if (settings.m_EnableAdaptiveForce)
        flags |= physx::eADAPTIVE_FORCE;
    if (settings.m_ContactPairsMode & 1)
        flags |= physx::eENABLE_KINEMATIC_PAIRS;
    if (settings.m_ContactPairsMode & 2)
        flags |= physx::eENABLE_KINEMATIC_STATIC_PAIRS;
    if (settings.m_EnableEnhancedDeterminism)
        flags |= physx::eENABLE_ENHANCED_DETERMINISM;
    desc.flags = flags;
    m_KitScene = physics.createScene(desc);
    if (m_KitScene == nullptr)
        return;
    m_Receiver = VZ_NEW(SimulationCallbackReceiver, m_Label)(*this);
    m_KitScene->setSimulationEventCallback(m_Receiver);

    if (desc.broadPhaseType == physx::PxBroadPhaseType::eMBP && settings.m_WorldSubdivisions > 0)
    {
        const uint32_t subdivisions = static_cast<uint32_t>(settings.m_WorldSubdivisions);
        const Vector3f& c = settings.m_WorldBoundsCenter;
        const Vector3f& e = settings.m_WorldBoundsExtent;
        const physx::PxBounds3 bounds =
            physx::PxBounds3::centerExtents(physx::PxVec3(c.x, c.y, c.z), physx::PxVec3(e.x, e.y, e.z));
        // The bounds are cut into a grid, so the buffer holds subdivisions squared: 8 gives room
        // for 64 regions. Only as many as the kit reports are added.
        dynamic_array<physx::PxBounds3> regions(static_cast<size_t>(subdivisions) * subdivisions, kMemTempAlloc);
        const uint32_t count =
            physx::PxBroadPhaseExt::createRegionsFromWorldBounds(regions.data(), bounds, subdivisions, 1);
        for (uint32_t i = 0; i < count; ++i)
        {
            physx::PxBroadPhaseRegion region;
            region.bounds = regions[i];
            m_BroadPhaseRegions.push_back(m_KitScene->addBroadPhaseRegion(region, false));
        }
    }
    m_KitScene->setFrictionType(static_cast<physx::PxFrictionType>(settings.m_FrictionType));
    m_KitScene->setBounceThresholdVelocity(settings.m_BounceThreshold);
    m_SceneMaterial = physics.createMaterial(1.0f, 1.0f, 0.01f);
}

// The callback is taken off the kit scene and the scene released before the receiver is deleted,
// so the kit is never left with a dangling receiver. Pointers are nulled on the way, so a second
// call finds nothing to release.
void PhysicsScene::Release()
{
    if (m_SceneMaterial != nullptr)
        m_SceneMaterial->release();
    m_SceneMaterial = nullptr;
    m_BroadPhaseRegions.clear();
    if (m_KitScene != nullptr)
    {
        m_KitScene->setSimulationEventCallback(nullptr);
        m_KitScene->release();
    }
    m_KitScene = nullptr;
    if (m_Receiver != nullptr)
        VZ_DELETE(m_Receiver, m_Label);
    m_Receiver = nullptr;
    m_ContactRecords.clear();
    m_TriggerReports.clear();
    m_StaySet = TriggerPairSet();
    m_QuietSet = TriggerPairSet();
    // The nodes belong to their bodies; only the links go.
    while (!m_InterpolationList.IsEmpty())
        m_InterpolationList.m_Next->Unlink();
    for (PhysicsListLink& list : m_DepthLists)
        while (!list.IsEmpty())
            list.m_Next->Unlink();
}

bool PhysicsScene::IsEmpty() const
{
    return m_KitScene == nullptr || m_KitScene->getNbActors() == 0;
}

// A body without a game object or transform counts as depth 0. For depth 70 the index is min(70,
// 63) = 63.
void PhysicsScene::LinkBody(Rigidbody& body)
{
    Transform* transform = body.GetGameObjectPtr() != nullptr ? body.GetTransformPtr() : nullptr;
    const uint32_t depth = transform != nullptr ? transform->GetDepth() : 0;
    m_DepthLists[std::min<uint32_t>(depth, kDepthListCount - 1)].PushFront(body.GetDepthLink());
}

// The job data is allocated because the jobs outlive this call, and one block of it serves all
// ranges. FreePoseCaptureJob is handed over to free it, so it must not be freed here.
void PhysicsScene::CapturePreviousPoses(JobFence& fence)
{
    const size_t count = m_InterpolationList.Count();
    if (count == 0)
        return;
    PoseCaptureJob* job = static_cast<PoseCaptureJob*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(PoseCaptureJob), alignof(PoseCaptureJob)));
    job->list = &m_InterpolationList;
    job->count = ConfigureBlockRanges(job->ranges, static_cast<int32_t>(count), 256);
    ScheduleJobForEach(fence, &CapturePoseRange, job, job->count, &FreePoseCaptureJob);
}

// Suppressed pairs return before pairFlags is written. That happens for ignored layers, an ignored
// collider pair, the 0x10 bit on either side, or the 0x20 bit on both.
uint32_t SimulationFilterShader(uint32_t attributes0, physx::PxFilterData filterData0, uint32_t attributes1,
                                physx::PxFilterData filterData1, uint32_t& pairFlags, const void*, uint32_t)
{
    const PhysicsManager& manager = GetPhysicsManager();
    if (manager.GetIgnoreLayerCollision(filterData0.word0 & 0xff, filterData1.word0 & 0xff) ||
        manager.GetIgnoreCollision(ColliderOf(filterData0), ColliderOf(filterData1)) ||
        (filterData0.word2 & kCollisionsDisabled) || (filterData1.word2 & kCollisionsDisabled) ||
        ((filterData0.word2 & kBothMarked) && (filterData1.word2 & kBothMarked)))
        return physx::eSUPPRESS;

    const bool trigger = physx::PxFilterObjectIsTrigger(attributes0) || physx::PxFilterObjectIsTrigger(attributes1);
    pairFlags = trigger ? physx::eTRIGGER_DEFAULT : physx::eCONTACT_DEFAULT;
    // The low byte of word0 is the layer; the bits above it are extra pair flags, which either
    // shape can add. A word0 of 0x0403 is layer 3 plus flag 0x4.
    pairFlags |= (filterData0.word0 | filterData1.word0) >> 8;
    // One shape's bits, shifted down by two, must meet the other's bits; testing both ways makes
    // the order of the shapes irrelevant. With word2 0x4 on one and 0x1 on the other, 0x4 >> 2 is
    // 1 and 1 & 1 is 1, so the pair gets continuous detection.
    const uint32_t continuous =
        (((filterData0.word2 >> 2) & filterData1.word2) | ((filterData1.word2 >> 2) & filterData0.word2)) &
        kContinuousMask;
    if (continuous != 0)
        pairFlags |= physx::eSOLVE_CONTACT | physx::eDETECT_CCD_CONTACT;
    return physx::eFILTER_DEFAULT;
}
