#include "Modules/Physics/PhysicsManager.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSceneRegistry.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Utilities/Format.h"

namespace
{
Vector3f ToVector(const physx::PxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const physx::PxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

int32_t ClampIterations(int32_t iterations)
{
    return std::min(std::max(iterations, PhysicsManager::kMinSolverIterations), PhysicsManager::kMaxSolverIterations);
}

Transform* TransformOf(const TransformAccess& access)
{
    return access.hierarchy->transforms[access.index];
}

// Bodies here have no parent bodies and colliders no compound shapes, so a new parent changes nothing
// the kit holds; the systems are kept so that interest bits stay where later code expects them.
void IgnoreParentChanges(const TransformAccess*, uint32_t) {}

bool CheckLayers(int layer1, int layer2)
{
    const int last = PhysicsManager::kLayerCount - 1;
    if (layer1 >= 0 && layer2 >= 0 && layer1 <= last && layer2 <= last)
        return true;
    ErrorString(FormatString("layer numbers must be between 0 and %d", last).c_str());
    return false;
}

void SetTransformToKitPose(Transform& transform, const physx::PxRigidActor& actor)
{
    const physx::PxTransform pose = actor.getGlobalPose();
    transform.SetPositionAndRotation(ToVector(pose.p), ToQuaternion(pose.q));
}

struct InterpolationEntry
{
    Rigidbody* body;
    uint32_t depth;
};
} // namespace

PhysicsManager::PhysicsManager() : m_Query(&m_NoCollisionQuery), m_PendingFences(kMemPhysics), m_Bodies(kMemPhysics)
{
    std::fill(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix), 0xffffffffu);
    std::fill(std::begin(m_ChangeSystems), std::end(m_ChangeSystems), -1);
}

PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::ResetSettings()
{
    m_Settings = Settings();
    std::fill(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix), 0xffffffffu);
}

// --- Scenes -------------------------------------------------------------------------------------

int32_t PhysicsManager::CreatePhysicsScene()
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    const int32_t handle = registry.m_NextHandle++;
    PhysicsScene* scene = VZ_NEW_ALIGNED(PhysicsScene, kMemPhysics, 8)(kMemPhysics, handle);
    if (PhysicsSDKContext& context = GetPhysicsSDKContext(); context.m_Physics != nullptr)
        scene->Create(*context.m_Physics);
    registry.m_Scenes.insert(handle, scene);
    return handle;
}

void PhysicsManager::DestroyPhysicsScene(int32_t handle)
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    auto found = registry.m_Scenes.find(handle);
    if (found == registry.m_Scenes.end())
        return;
    PhysicsScene* scene = found->value;
    registry.m_Scenes.erase(found);
    scene->Release();
    VZ_DELETE(scene, kMemPhysics);
}

bool PhysicsManager::IsDefaultPhysicsScene(int32_t handle) const
{
    return handle == GetPhysicsSceneRegistry().m_DefaultHandle;
}

int32_t PhysicsManager::GetDefaultPhysicsSceneHandle() const
{
    return GetPhysicsSceneRegistry().m_DefaultHandle;
}

PhysicsScene* PhysicsManager::GetPhysicsSceneFromHandle(int32_t handle) const
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    auto found = registry.m_Scenes.find(handle);
    return found != registry.m_Scenes.end() ? found->value : nullptr;
}

PhysicsScene* PhysicsManager::GetPhysicsSceneForGameObject(const GameObject&) const
{
    // Scenes with local physics are not loaded by this player: every object lives in the default scene.
    return GetDefaultPhysicsScenePtr();
}

void PhysicsManager::ResetEmptyScenes()
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    if (context.m_Physics == nullptr)
        return;
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    for (auto it = registry.m_Scenes.begin(); it != registry.m_Scenes.end(); ++it)
    {
        PhysicsScene& scene = *it->value;
        if (!scene.IsEmpty())
            continue;
        scene.Release();
        scene.Create(*context.m_Physics);
    }
}

PhysicsSceneHandle PhysicsManager::GetDefaultPhysicsScene() const
{
    return PhysicsSceneHandle{GetDefaultPhysicsSceneHandle()};
}

bool PhysicsManager::IsValidPhysicsScene(const PhysicsSceneHandle& scene) const
{
    return GetPhysicsSceneFromHandle(scene.m_Handle) != nullptr;
}

void PhysicsManager::SetPhysicsQuery(PhysicsQuery* query)
{
    m_Query = query != nullptr ? query : &m_NoCollisionQuery;
}

// --- Stepping -----------------------------------------------------------------------------------

void PhysicsManager::Simulate(int32_t handle, float step)
{
    PhysicsScene* scene = GetPhysicsSceneFromHandle(handle);
    if (scene == nullptr)
    {
        WarningString("Physics.Simulate(...) was called with an invalid scene handle therefore the simulation was "
                      "not run.");
        return;
    }
    if (!(step > 0.0f))
    {
        WarningString("Physics.Simulate(...) was called with a negative time. This is not supported therefore the "
                      "simulation was not run.");
        return;
    }
    if (scene->IsSimulating())
    {
        WarningString("Physics.Simulate(...) was called from a physics callback. This is not supported as it can "
                      "cause many side effects therefore the simulation was not run.");
        return;
    }
    if (!IsPhysicsKitLoaded() || scene->GetKitScene() == nullptr)
        return;
    SyncTransforms();
    CompletePendingJobs();

    physx::PxScene& kitScene = *scene->GetKitScene();
    physx::PxSimulationStatistics statistics;
    kitScene.getSimulationStatistics(statistics);
    // Bodies count whether awake or not; only a scene with none is skipped.
    if (statistics.nbStaticBodies == 0 && statistics.nbDynamicBodies == 0)
        return;

    JobFence captured;
    scene->CapturePreviousPoses(captured);
    scene->SetSimulating(true);
    const TimeManager* time = GetTimeManagerPtr();
    scene->SetLastStep(time != nullptr ? time->GetFixedTime().m_CurFrameTime : 0.0, step);
    SyncFence(captured);

    CompletionTask& completion = GetPhysicsSceneRegistry().m_CompletionTask;
    completion.Arm(*kitScene.getTaskManager());
    kitScene.simulate(step, &completion, nullptr, 0, true);
    completion.removeReference();
    // The kit's tasks may be queued behind this thread's own work: help instead of sleeping.
    while (!completion.IsDone())
        if (!ExecuteOneJobIfAny())
            CpuYield();
    kitScene.fetchResults(true);

    WriteBack(*scene);
    ClearWriteBackChanges();
    scene->SetSimulating(false);
}

void PhysicsManager::WriteBack(PhysicsScene& scene)
{
    for (int depth = 0; depth < PhysicsScene::kDepthListCount; ++depth)
    {
        PhysicsListLink& list = scene.GetDepthList(depth);
        for (PhysicsListLink* link = list.m_Next; link != &list; link = link->m_Next)
        {
            Rigidbody& body = *link->OwnerAs<Rigidbody>();
            physx::PxRigidActor* actor = body.GetActor();
            Transform* transform = body.GetTransformPtr();
            if (actor != nullptr && transform != nullptr && !actor->isSleeping())
                SetTransformToKitPose(*transform, *actor);
        }
    }
}

void PhysicsManager::FixedUpdate()
{
    if (m_Settings.m_AutoSimulation)
        Simulate(GetDefaultPhysicsSceneHandle(), GetTimeManager().GetFixedTimestep());
}

void PhysicsManager::Simulate()
{
    for (Rigidbody* body : m_Bodies)
        if (body->GetActor() == nullptr)
            body->ApplyKinematicTargets();
}

uint64_t PhysicsManager::ChangeSystemBit(ChangeSystem system) const
{
    return m_ChangeSystems[system] >= 0 ? uint64_t(1) << m_ChangeSystems[system] : 0;
}

void PhysicsManager::SyncTransforms()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch == nullptr)
        return;
    const uint64_t move = ChangeSystemBit(kBodyMove);
    const uint64_t turn = ChangeSystemBit(kBodyTurn);
    const uint64_t bodySystems = move | turn | ChangeSystemBit(kBodyAnimation);
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    dynamic_array<uint64_t> masks(kMemTempAlloc);
    if (bodySystems == 0 || dispatch->GetChangedTransformsAndMasks(bodySystems, changed, masks) == 0)
        return;
    for (size_t i = 0; i < changed.size(); ++i)
    {
        Transform* transform = TransformOf(changed[i]);
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        if (body == nullptr || body->GetActor() == nullptr || (masks[i] & (move | turn)) == 0)
            continue;
        physx::PxTransform pose = body->GetActor()->getGlobalPose();
        if (masks[i] & move)
        {
            const Vector3f p = transform->GetPosition();
            pose.p = physx::PxVec3(p.x, p.y, p.z);
        }
        if (masks[i] & turn)
        {
            const Quaternionf q = transform->GetRotation();
            pose.q = physx::PxQuat(q.x, q.y, q.z, q.w);
        }
        body->GetActor()->setGlobalPose(pose);
    }
}

void PhysicsManager::AutoSyncTransforms()
{
    if (m_Settings.m_AutoSyncTransforms)
        SyncTransforms();
}

void PhysicsManager::CompletePendingJobs()
{
    for (JobFence& fence : m_PendingFences)
        SyncFence(fence);
    m_PendingFences.clear();
}

void PhysicsManager::ClearWriteBackChanges()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    const uint64_t systems = ChangeSystemBit(kColliderScale) | ChangeSystemBit(kColliderMoveTurn) |
                             ChangeSystemBit(kBodyMove) | ChangeSystemBit(kBodyTurn);
    if (dispatch == nullptr || systems == 0)
        return;
    // Collecting clears the bits; the poses came from the kit and need not go back.
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    dynamic_array<uint64_t> masks(kMemTempAlloc);
    dispatch->GetChangedTransformsAndMasks(systems, changed, masks);
}

void PhysicsManager::InterpolatePoses(double currentTime)
{
    PhysicsScene* scene = GetDefaultPhysicsScenePtr();
    if (scene == nullptr || !m_InterpolationEnabled)
        return;
    PhysicsListLink& list = scene->GetInterpolationList();
    const size_t count = list.Count();
    if (count == 0)
        return;
    SyncTransforms();

    const double elapsed = currentTime - scene->GetLastStepTime();
    double t = scene->GetLastStepDuration() > 0.0f ? elapsed / scene->GetLastStepDuration() : 1.0;
    t = t < 0.0 ? 0.0 : std::min(t, 1.0);

    dynamic_array<InterpolationEntry> entries(kMemTempAlloc);
    entries.reserve(count);
    for (PhysicsListLink* link = list.m_Next; link != &list; link = link->m_Next)
    {
        Rigidbody* body = link->OwnerAs<Rigidbody>();
        Transform* transform = body->GetTransformPtr();
        entries.push_back({body, transform != nullptr ? transform->GetDepth() : 0u});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InterpolationEntry& a, const InterpolationEntry& b) { return a.depth < b.depth; });

    for (const InterpolationEntry& entry : entries)
    {
        Rigidbody& body = *entry.body;
        physx::PxRigidActor* actor = body.GetActor();
        Transform* transform = body.GetTransformPtr();
        const RigidbodyInterpolationNode& node = body.GetInterpolationNode();
        if (node.m_Skip || actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        const Vector3f p = ToVector(pose.p);
        const Quaternionf q = ToQuaternion(pose.q);
        if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            const Vector3f position = p + ToVector(actor->getLinearVelocity()) * static_cast<float>(elapsed);
            Quaternionf rotation = q;
            const Vector3f w = ToVector(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            if (speed > 1e-5f)
            {
                const float half = speed * static_cast<float>(elapsed) * 0.5f;
                const Vector3f axis = w / speed * std::sin(half);
                Quaternionf turn(axis.x, axis.y, axis.z, std::cos(half));
                const float length = std::sqrt(Dot(turn, turn));
                turn = length < 1e-5f ? Quaternionf::identity() : turn / length;
                rotation = turn * q;
            }
            transform->SetPositionAndRotation(position, rotation);
        }
        else if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            const float tf = static_cast<float>(t);
            const Vector3f position = node.m_PreviousPosition * (1.0f - tf) + p * tf;
            transform->SetPositionAndRotation(position, Slerp(node.m_PreviousRotation, q, tf));
        }
    }
    ClearWriteBackChanges();
}

void PhysicsManager::ResetInterpolatedPoses()
{
    PhysicsScene* scene = GetDefaultPhysicsScenePtr();
    if (scene == nullptr)
        return;
    PhysicsListLink& list = scene->GetInterpolationList();
    if (list.IsEmpty())
        return;
    SyncTransforms();
    for (PhysicsListLink* link = list.m_Next; link != &list; link = link->m_Next)
    {
        Rigidbody& body = *link->OwnerAs<Rigidbody>();
        Transform* transform = body.GetTransformPtr();
        if (body.GetActor() != nullptr && transform != nullptr && !body.GetActor()->isSleeping())
            SetTransformToKitPose(*transform, *body.GetActor());
    }
    ClearWriteBackChanges();
}

// --- Layers and pairs ---------------------------------------------------------------------------

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!CheckLayers(layer1, layer2))
        return false;
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

void PhysicsManager::SetIgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!CheckLayers(layer1, layer2))
        return;
    const auto apply = [ignore](uint32_t& row, int bit) { row = ignore ? row & ~(1u << bit) : row | (1u << bit); };
    apply(m_LayerCollisionMatrix[layer1], layer2);
    apply(m_LayerCollisionMatrix[layer2], layer1);
}

void PhysicsManager::SetLayerCollisionMatrix(const uint32_t* rows, size_t rowCount)
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCollisionMatrix[i] = static_cast<size_t>(i) < rowCount ? rows[i] : 0xffffffffu;
}

bool PhysicsManager::GetIgnoreCollision(const void* collider1, const void* collider2) const
{
    // No collider keeps an ignore list in this build.
    (void)collider1;
    (void)collider2;
    return false;
}

// --- Settings with rules ------------------------------------------------------------------------

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (!IsPhysicsKitLoaded())
        return;
    if (!(offset > 0.0f))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_Settings.m_DefaultContactOffset = offset;
}

void PhysicsManager::SetDefaultSolverIterations(int32_t iterations)
{
    m_Settings.m_DefaultSolverIterations = ClampIterations(iterations);
}

void PhysicsManager::SetDefaultSolverVelocityIterations(int32_t iterations)
{
    m_Settings.m_DefaultSolverVelocityIterations = ClampIterations(iterations);
}

// --- Transform interest -------------------------------------------------------------------------

void PhysicsManager::RegisterChangeSystems()
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        m_ChangeSystems[kColliderScale] = dispatch->RegisterSystem("gColliderChangeHandle_S", kTransformChangeWorldS);
        m_ChangeSystems[kColliderMoveTurn] = dispatch->RegisterSystem(
            "gColliderChangeHandle_TR", kTransformChangeWorldT | kTransformChangeWorldR);
        m_ChangeSystems[kBodyMove] = dispatch->RegisterSystem("gBodyChangeHandleT", kTransformChangeWorldT);
        m_ChangeSystems[kBodyTurn] = dispatch->RegisterSystem("gBodyChangeHandleR", kTransformChangeWorldR);
        m_ChangeSystems[kBodyAnimation] =
            dispatch->RegisterSystem("gBodyPhysisAnimationHandle", kTransformChangeAnimation);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        m_ColliderHierarchySystem =
            dispatch->RegisterSystem("gColliderHierarchyChangeHandle", kHierarchyChangeParent, &IgnoreParentChanges);
        m_RigidbodyHierarchySystem =
            dispatch->RegisterSystem("gRigidbodyHierarchyChangeHandle", kHierarchyChangeParent, &IgnoreParentChanges);
    }
}

void PhysicsManager::UnregisterChangeSystems()
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        for (int32_t& system : m_ChangeSystems)
            if (system >= 0)
                dispatch->UnregisterSystem(system);
    std::fill(std::begin(m_ChangeSystems), std::end(m_ChangeSystems), -1);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        if (m_ColliderHierarchySystem >= 0)
            dispatch->UnregisterSystem(m_ColliderHierarchySystem);
        if (m_RigidbodyHierarchySystem >= 0)
            dispatch->UnregisterSystem(m_RigidbodyHierarchySystem);
    }
    m_ColliderHierarchySystem = m_RigidbodyHierarchySystem = -1;
}

void PhysicsManager::SetRigidbodyTransformInterest(Rigidbody& body, bool interested)
{
    Transform* transform = body.GetTransformPtr();
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        for (ChangeSystem system : {kBodyMove, kBodyTurn, kBodyAnimation})
            if (m_ChangeSystems[system] >= 0 &&
                dispatch->GetSystemInterested(*access.hierarchy, access.index, m_ChangeSystems[system]) != interested)
                dispatch->SetSystemInterested(*access.hierarchy, access.index, m_ChangeSystems[system], interested);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (m_RigidbodyHierarchySystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, m_RigidbodyHierarchySystem, interested);
}

void PhysicsManager::AddBody(Rigidbody& body)
{
    if (std::find(m_Bodies.begin(), m_Bodies.end(), &body) == m_Bodies.end())
        m_Bodies.push_back(&body);
}

void PhysicsManager::RemoveBody(Rigidbody& body)
{
    Rigidbody** found = std::find(m_Bodies.begin(), m_Bodies.end(), &body);
    if (found != m_Bodies.end())
        m_Bodies.erase(found);
}

PhysicsManager& GetPhysicsManager()
{
    static PhysicsManager* s_Manager = new PhysicsManager();
    return *s_Manager;
}
