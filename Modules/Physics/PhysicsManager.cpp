/*
 * Drives the physics kit for the engine: it keeps the project's physics settings, owns the life of
 * scenes by handle, steps them and moves poses between transforms and kit actors. A step pushes
 * changed transforms into the kit, simulates, writes the new poses back and then clears the change
 * bits that this writing raised, so that kit poses are not taken for user edits. Interpolation
 * follows the same push, write and clear order between steps. Scenes, bodies and change system
 * indices live in the shared registry; settings, the layer matrix and pending collider messages
 * live in the manager. One field routine serves both reading and writing of the stored form.
 */
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsManagerStoredTypes.h"
#include "Modules/Physics/Collider.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSceneRegistry.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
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

// Applies the lower limit first and the upper limit second, so a value below the minimum becomes
// the minimum and one above the maximum becomes the maximum. Both iteration setters go through
// here, which also covers values read from stored data.
int32_t ClampIterations(int32_t iterations)
{
    return std::min(std::max(iterations, PhysicsManager::kMinSolverIterations), PhysicsManager::kMaxSolverIterations);
}

// Reads the slot that the access names in its hierarchy. The hierarchy pointer is used unchecked,
// so it must be valid; the slot itself may hold null, and both callers test for that.
Transform* TransformOf(const TransformAccess& access)
{
    return access.hierarchy->transforms[access.index];
}

// Colliders have no compound shapes, so a new parent changes nothing the kit holds; the system is
// kept so that interest bits stay where later code expects them.
void IgnoreParentChanges(const TransformAccess*, uint32_t) {}

// Callback of the rigidbody hierarchy system, run with transforms whose parent changed. A body
// that was moved under another object has to look up its parent body again, because WriteBack
// relies on that link for sleeping bodies. Entries without a transform, game object or body are
// passed over.
void FindNewParentBodies(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = TransformOf(accesses[i]);
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr)
            body->FindParentBody();
    }
}

// Guards the indexing and the shifts on the layer matrix. One bad number out of two is enough to
// log the error and refuse, and callers must leave the matrix alone when this returns false.
bool CheckLayers(int layer1, int layer2)
{
    const int last = PhysicsManager::kLayerCount - 1;
    if (layer1 >= 0 && layer2 >= 0 && layer1 <= last && layer2 <= last)
        return true;
    ErrorString(FormatString("layer numbers must be between 0 and %d", last).c_str());
    return false;
}

// Copies position and rotation in a single call. The write counts as a transform change like any
// other, so callers follow their loop with ClearWriteBackChanges.
void SetTransformToKitPose(Transform& transform, const physx::PxRigidActor& actor)
{
    const physx::PxTransform pose = actor.getGlobalPose();
    transform.SetPositionAndRotation(ToVector(pose.p), ToQuaternion(pose.q));
}

// Pairs a body with the depth of its transform for one interpolation pass. The depth is stored so
// that sorting compares plain numbers instead of asking the transform at each comparison.
struct InterpolationEntry
{
    Rigidbody* body;
    uint32_t depth;
};

// The initialiser does the work: it hands the factory, object size and class start and end
// functions to the type record during static initialisation. The bool exists to give that call a
// place to run, and the constructor mentions it so that it counts as used.
const bool s_PhysicsManagerHooksSet = SetNativeClassHooks(
    TypeRecords::PhysicsManager,
    NativeClassHooks{&NativeObjectFactory<PhysicsManager>, static_cast<int32_t>(sizeof(PhysicsManager)),
                     &PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass});

constexpr TransferMetaFlags kLayerMatrixMetaFlags = 0x1;
constexpr TransferMetaFlags kClothToggleMetaFlags = 0x800000;
} // namespace


// The query pointer starts at the manager's own kit query and moves elsewhere only through
// SetPhysicsQuery. Without a loaded kit the manager still comes up with default settings, but
// interpolation is not switched on here and no material is touched.
PhysicsManager::PhysicsManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Query(&m_KitQuery), m_PendingFences(kMemPhysics)
{
    (void)s_PhysicsManagerHooksSet;
    // A set bit means that two layers collide, so filling every row with ones makes all layer
    // pairs collide until settings say otherwise.
    std::fill(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix), 0xffffffffu);
    if (IsPhysicsKitLoaded())
    {
        m_InterpolationEnabled = true;
        ApplyDefaultMaterial();
    }
}

PhysicsManager::~PhysicsManager()
{
    m_PendingMessages.Unlink();
    while (!m_PendingMessages.IsEmpty())
        m_PendingMessages.m_Next->Unlink();
}

const Vuruz::Type* PhysicsManager::GetType() const
{
    return &TypeRecords::PhysicsManager;
}

const Vuruz::Type* PhysicsManager::GetStaticType()
{
    return &TypeRecords::PhysicsManager;
}

// The renames let data stored under older field names land in today's fields. Two old velocity
// iteration names lead to the same field, one of them differing from the current name only by the
// missing "Default".
void PhysicsManager::InitializeClass()
{
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    RegisterFieldRename("PhysicsManager", "m_SolverIterationCount", "m_DefaultSolverIterations");
    RegisterFieldRename("PhysicsManager", "m_SolverVelocityIterationCount", "m_DefaultSolverVelocityIterations");
    RegisterFieldRename("PhysicsManager", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations");
    RegisterFieldRename("PhysicsManager", "m_RaycastsHitTriggers", "m_QueriesHitTriggers");
    InitializePhysicsKit();
}

void PhysicsManager::CleanupClass()
{
    CleanupPhysicsKit();
}

// Takes waiting messages off the list without reporting them, before the base class does its own
// cleanup. Each pass unlinks the first element, so the loop ends when the head links to itself
// again.
void PhysicsManager::MainThreadCleanup()
{
    while (!m_PendingMessages.IsEmpty())
        m_PendingMessages.m_Next->Unlink();
    GlobalGameManager::MainThreadCleanup();
}

// Returns the stored values to their initialisers, with no material reference and all layers
// colliding. Only the manager's copy changes; gravity and bounce threshold reach existing kit
// scenes through AwakeFromLoad.
void PhysicsManager::ResetSettings()
{
    m_Settings = Settings();
    m_DefaultMaterial = 0;
    std::fill(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix), 0xffffffffu);
}

void PhysicsManager::ResetFields()
{
    if (!IsPhysicsKitLoaded())
        return;
    ResetSettings();
    ApplyDefaultMaterial();
}

// Brings kit scenes that already exist in line with settings that have just been loaded. Registry
// entries without a kit scene are skipped, as they have nothing to receive the values.
void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (!IsPhysicsKitLoaded())
        return;
    const Vector3f& g = m_Settings.m_Gravity;
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    for (auto it = registry.m_Scenes.begin(); it != registry.m_Scenes.end(); ++it)
        if (physx::PxScene* kitScene = it->value->GetKitScene())
        {
            kitScene->setGravity(physx::PxVec3(g.x, g.y, g.z));
            kitScene->setBounceThresholdVelocity(m_Settings.m_BounceThreshold);
        }
    // The kit's material is shared by the whole process, so only the manager registered in the
    // context may set it. Another instance, such as the fallback made by GetPhysicsManager, leaves
    // it alone here.
    if (GetManagerFromContext(ManagerContext::kPhysicsManager) == this)
        ApplyDefaultMaterial();
}

// Asks the kit for at most one material and changes that one in place, so shapes that already use
// it pick up the values. It does nothing when there is no kit object or no material yet.
void PhysicsManager::ApplyDefaultMaterial()
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    physx::PxMaterial* first = nullptr;
    if (context.m_Physics == nullptr || context.m_Physics->getMaterials(&first, 1) == 0 || first == nullptr)
        return;
    // No physic material class is loaded by this player, so a stored reference never resolves.
    first->setDynamicFriction(0.6f);
    first->setStaticFriction(0.6f);
    first->setRestitution(0.0f);
}

// --- Scenes -------------------------------------------------------------------------------------

int32_t PhysicsManager::CreatePhysicsScene()
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    // The counter moves on with each creation and is not turned back on destruction, so a handle
    // kept after its scene is gone does not come to mean a newer scene.
    const int32_t handle = registry.m_NextHandle++;
    // The scene object is made and registered even when the kit is absent. Such a scene has a
    // valid handle but no kit scene, and stepping it ends quietly in SimulateChecked.
    PhysicsScene* scene = VZ_NEW_ALIGNED(PhysicsScene, kMemPhysics, 8)(kMemPhysics, handle);
    if (PhysicsSDKContext& context = GetPhysicsSDKContext(); context.m_Physics != nullptr)
        scene->Create(*context.m_Physics);
    registry.m_Scenes.insert(handle, scene);
    return handle;
}

// Removes the scene from the registry before tearing it down, so a look-up made during Release no
// longer finds it. An unknown handle, including one destroyed before, is ignored.
void PhysicsManager::DestroyPhysicsScene(int32_t handle)
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    auto found = registry.m_Scenes.find(handle);
    if (found == registry.m_Scenes.end())
        return;
    // The pointer is copied out first because erasing the entry invalidates the iterator that
    // leads to it.
    PhysicsScene* scene = found->value;
    registry.m_Scenes.erase(found);
    // The cached default pointer must go together with the scene, since look-ups by the default
    // handle try it before the map. The default handle itself is left unchanged.
    if (registry.m_DefaultScene == scene)
        registry.m_DefaultScene = nullptr;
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

// The default handle is answered from the cached pointer without searching the map. Other handles,
// and the default one while no pointer is cached, go through the map; an unknown handle gives
// null.
PhysicsScene* PhysicsManager::GetPhysicsSceneFromHandle(int32_t handle) const
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    if (handle == registry.m_DefaultHandle && registry.m_DefaultScene != nullptr)
        return registry.m_DefaultScene;
    auto found = registry.m_Scenes.find(handle);
    return found != registry.m_Scenes.end() ? found->value : nullptr;
}

PhysicsScene* PhysicsManager::GetPhysicsSceneForGameObject(const GameObject&) const
{
    // Scenes with local physics are not loaded by this player: every object lives in the default scene.
    return GetDefaultPhysicsScenePtr();
}

// Rebuilds the kit side of each scene that holds nothing, while scenes with content are left as
// they are. The scene object and its handle stay the same, so holders of either need no update,
// but a kit scene pointer taken earlier must not be used afterwards.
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

// Null restores the manager's own kit query, so the pointer is not null after this call. The
// manager does not take ownership: a query passed in has to outlive its use here.
void PhysicsManager::SetPhysicsQuery(PhysicsQuery* query)
{
    m_Query = query != nullptr ? query : &m_KitQuery;
}

// --- Stepping -----------------------------------------------------------------------------------

namespace
{
// Refusals are rare; kept out of line so that the common path of the step stays short.
__attribute__((noinline, cold)) void RefuseStep(const char* text)
{
    WarningString(text);
}
} // namespace

// Entry point for one step. When the quick test fails for whatever reason, nothing is decided
// here; SimulateChecked repeats the checks and does the refusing. The two must agree: a new
// condition that needs work or a warning has to be added to the quick test too, or an empty
// default scene would return before reaching it.
void PhysicsManager::Simulate(int32_t handle, float step)
{
    // The default scene without bodies and with nothing to report: its checks pass and there is
    // nothing to step. Kept free of calls, so it needs no frame.
    // The scene's fields are read first: they end the longest chain of loads, and the other checks
    // go while those are on their way. Laid out so that the empty step takes no branch but its return.
    const PhysicsSceneRegistry* registry = g_PhysicsSceneRegistry;
    if (__builtin_expect(registry != nullptr && handle == registry->m_DefaultHandle, 1))
    {
        const PhysicsScene* scene = registry->m_DefaultScene;
        if (__builtin_expect(scene != nullptr, 1))
        {
            // The kit scene is there whenever the kit is loaded, the only case worth a fast path.
            const physx::PxScene* kitScene = scene->GetKitScene();
            // A missing kit scene counts as having no bodies, which matches SimulateChecked, where
            // both cases end without a step.
            const bool noBodies = __builtin_expect(kitScene != nullptr, 1) ? kitScene->getNbActors() == 0 : true;
            if (__builtin_expect(noBodies && !scene->IsSimulating() && step > 0.0f && m_PendingMessages.IsEmpty(), 1))
                return;
        }
    }
    SimulateChecked(handle, step);
}

// Checks run in a fixed order: handle, step length, running simulation, and only then messages and
// body count. A refused call therefore leaves pending messages in the list, while an accepted call
// reports them even when the scene turns out to be empty.
__attribute__((noinline)) void PhysicsManager::SimulateChecked(int32_t handle, float step)
{
    const PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    PhysicsScene* scene = handle == registry.m_DefaultHandle && registry.m_DefaultScene != nullptr
                              ? registry.m_DefaultScene
                              : GetPhysicsSceneFromHandle(handle);
    if (scene == nullptr)
        return RefuseStep("Physics.Simulate(...) was called with an invalid scene handle therefore the simulation "
                          "was not run.");
    // Written as a negated comparison so that NaN is refused along with zero and negative values,
    // since each comparison with NaN is false.
    if (!(step > 0.0f))
        return RefuseStep("Physics.Simulate(...) was called with a negative time. This is not supported therefore "
                          "the simulation was not run.");
    if (scene->IsSimulating())
        return RefuseStep("Physics.Simulate(...) was called from a physics callback. This is not supported as it "
                          "can cause many side effects therefore the simulation was not run.");
    if (!m_PendingMessages.IsEmpty())
        ReportPendingMessages();
    // Kit scenes exist only while the kit is loaded. Bodies count whether awake or not; only a scene
    // with none is skipped, and before the transform sync: other scenes sync at their own step.
    const physx::PxScene* kitScene = scene->GetKitScene();
    if (kitScene == nullptr || kitScene->getNbActors() == 0)
        return;
    StepScene(*scene, step);
}

// Runs one full step; the caller has made sure that the kit scene exists and that no simulation is
// under way. The order of the phases matters: transforms go in before the kit runs, previous poses
// are taken before it moves anything, and reports go out once transforms hold the new poses.
void PhysicsManager::StepScene(PhysicsScene& sceneRef, float step)
{
    PhysicsScene* scene = &sceneRef;
    physx::PxScene& kitScene = *scene->GetKitScene();
    // Runs whatever the auto sync setting says, so that moves made since the last step take part
    // in this one. Jobs still pending are finished next, before the kit starts changing its state.
    SyncTransforms();
    CompletePendingJobs();

    JobFence captured;
    // Keeps the poses from before the step, which InterpolatePoses later blends from. The work may
    // run as a job, so its fence is waited on below, before simulate can change the actors.
    scene->CapturePreviousPoses(captured);
    scene->SetSimulating(true);
    const TimeManager* time = GetTimeManagerPtr();
    // InterpolatePoses measures its elapsed time from this moment and divides by this step length.
    // Without a time manager the start counts as 0.
    scene->SetLastStep(time != nullptr ? time->GetFixedTime().m_CurFrameTime : 0.0, step);
    SyncFence(captured);

    // The task lives in the registry and is shared by all scenes, so it has to be armed anew for
    // each step, before it is handed to the kit.
    CompletionTask& completion = GetPhysicsSceneRegistry().m_CompletionTask;
    completion.Arm(*kitScene.getTaskManager());
    kitScene.simulate(step, &completion, nullptr, 0, true);
    // Gives up this thread's own hold on the task. While that reference is kept the task cannot
    // run, so the wait below would not end.
    completion.removeReference();
    // The kit's tasks may be queued behind this thread's own work: help instead of sleeping.
    while (!completion.IsDone())
        if (!ExecuteOneJobIfAny())
            CpuYield();
    // Ends the step on the kit's side. Until this returns the scene still counts as simulating
    // there, and the new poses are not ready to be read.
    kitScene.fetchResults(true);

    WriteBack(*scene);
    ClearWriteBackChanges();
    // Reports are handed out while the simulating flag is still set. That is what makes a Simulate
    // call from a callback end in a refusal instead of a nested step; clearing the flag earlier
    // would let it through.
    scene->ProcessReports();
    scene->SetSimulating(false);
}

// Carries the kit's results into the transforms. Lists are walked from depth 0 upwards, because
// setting a transform also moves its children: a nested body has to be written after its parent,
// or the parent's write would shift it away from its own pose.
void PhysicsManager::WriteBack(PhysicsScene& scene)
{
    for (int depth = 0; depth < PhysicsScene::kDepthListCount; ++depth)
    {
        PhysicsListLink& list = scene.GetDepthList(depth);
        for (PhysicsListLink* link = list.m_Next; link != &list; link = link->m_Next)
        {
            Rigidbody& body = *link->OwnerAs<Rigidbody>();
            physx::PxRigidActor* actor = body.GetActor();
            // Sleeping bodies are the common case of a settled scene: no component look-up for them,
            // unless a parent body moves them.
            if (actor == nullptr)
                continue;
            if (actor->isSleeping())
            {
                if (!body.HasParentBody())
                    continue;
                const Rigidbody* parent = body.GetParentBody();
                // A sleeping child needs a write only if its parent body is awake, as the parent's
                // new pose drags the child's transform along. With the parent missing, without an
                // actor or asleep, the child's transform is already where it belongs.
                if (parent == nullptr || parent->GetActor() == nullptr || parent->GetActor()->isSleeping())
                    continue;
            }
            Transform* transform = body.GetTransformPtr();
            if (transform == nullptr)
                continue;
            // A target taken from the transform leaves the transform as the truth.
            if (actor->isKinematic() && body.GetKinematicTargetFromTransform())
            {
                body.TransformChanged(true);
                continue;
            }
            // Constraints are applied before the pose is read, so the transform receives the
            // actor's pose as it stands after them.
            if (body.GetConstraints() != 0)
                body.ApplyConstraints();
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
    for (Rigidbody* body : GetPhysicsSceneRegistry().m_Bodies)
        if (body->GetActor() == nullptr)
            body->ApplyKinematicTargets();
}

// Pushes transform changes into the actors. Collecting the changes also clears their bits, so each
// change is handed over once, and a second call without new edits returns early. Changes of
// transforms without a body or actor are dropped in the same way.
void PhysicsManager::SyncTransforms()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch == nullptr)
        return;
    const PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    const uint64_t move = registry.ChangeSystemBit(kBodyMove);
    const uint64_t turn = registry.ChangeSystemBit(kBodyTurn);
    // Animation changes are collected, and so cleared, together with moves and turns, but on their
    // own they do not alter the actor's pose.
    const uint64_t bodySystems = move | turn | registry.ChangeSystemBit(kBodyAnimation);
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
        // Starts from the actor's present pose and replaces only the part that changed. If just
        // the move bit is set, the position comes from the transform and the rotation stays
        // exactly the kit's, with no round trip through the transform.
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

// Sync for callers that need fresh actor poses only if the project asks for it. StepScene and the
// interpolation methods call SyncTransforms directly and do not depend on this setting.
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

// Must come after SyncTransforms and the pose writes, since whatever is pending at this point is
// discarded: a user edit not pushed by then would be lost to the kit. Animation changes are not
// part of the set and stay pending for the next sync.
void PhysicsManager::ClearWriteBackChanges()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    const PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    const uint64_t systems = registry.ChangeSystemBit(kColliderScale) | registry.ChangeSystemBit(kColliderMoveTurn) |
                             registry.ChangeSystemBit(kBodyMove) | registry.ChangeSystemBit(kBodyTurn);
    if (dispatch == nullptr || systems == 0)
        return;
    // Collecting clears the bits; the poses came from the kit and need not go back.
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    dynamic_array<uint64_t> masks(kMemTempAlloc);
    dispatch->GetChangedTransformsAndMasks(systems, changed, masks);
}

// Shows bodies between or beyond steps by writing only their transforms; the actors keep the
// simulated poses. Only the default scene takes part.
void PhysicsManager::InterpolatePoses(double currentTime)
{
    PhysicsScene* scene = GetDefaultPhysicsScenePtr();
    if (scene == nullptr || !m_InterpolationEnabled)
        return;
    PhysicsListLink& list = scene->GetInterpolationList();
    const size_t count = list.Count();
    if (count == 0)
        return;
    // Pushes user edits to the actors before the loop overwrites these transforms. The clearing at
    // the end would otherwise throw such edits away.
    SyncTransforms();

    // With a last step at 2.00 lasting 0.02 and a current time of 2.005, elapsed is 0.005 and t is
    // 0.25. Only t is held between 0 and 1, so blending stops at the newest pose; extrapolation
    // uses elapsed as it is. Without a step length t becomes 1, which shows the newest pose.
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
    // Shallower transforms are written first, for the same reason as in WriteBack: moving a parent
    // moves its children. Bodies of equal depth keep their list order. A missing transform was
    // given depth 0 and is skipped in the loop.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InterpolationEntry& a, const InterpolationEntry& b) { return a.depth < b.depth; });

    for (const InterpolationEntry& entry : entries)
    {
        Rigidbody& body = *entry.body;
        physx::PxRigidActor* actor = body.GetActor();
        Transform* transform = body.GetTransformPtr();
        const RigidbodyInterpolationNode& node = body.GetInterpolationNode();
        // A sleeping body keeps the transform it has, as its pose no longer changes and there is
        // nothing to blend.
        if (node.m_Skip || actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        const Vector3f p = ToVector(pose.p);
        const Quaternionf q = ToQuaternion(pose.q);
        if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Carries the body on from its newest pose at its present velocity. At 3 units per
            // second and an elapsed time of 0.01 the shown position lies 0.03 units ahead.
            const Vector3f position = p + ToVector(actor->getLinearVelocity()) * static_cast<float>(elapsed);
            Quaternionf rotation = q;
            const Vector3f w = ToVector(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            // Below this speed the turn would not be visible, and dividing by it to get the axis
            // could blow up, so the rotation stays the kit's.
            if (speed > 1e-5f)
            {
                // A quaternion holds half the angle. At 2 radians per second and 0.01 seconds the
                // body turns by 0.02 radians, so half is 0.01; its sine scales the unit axis and
                // its cosine becomes w.
                const float half = speed * static_cast<float>(elapsed) * 0.5f;
                const Vector3f axis = w / speed * std::sin(half);
                Quaternionf turn(axis.x, axis.y, axis.z, std::cos(half));
                const float length = std::sqrt(Dot(turn, turn));
                // Brings the turn back to unit length after rounding, and falls back to no turn if
                // the length is too small to divide by.
                turn = length < 1e-5f ? Quaternionf::identity() : turn / length;
                // The turn stands on the left because the angular velocity is given in world axes;
                // the other order would turn about the body's own axes.
                rotation = turn * q;
            }
            transform->SetPositionAndRotation(position, rotation);
        }
        else if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            // Blends from the pose captured before the last step to the pose after it. With a
            // previous x of 1, a current x of 3 and t at 0.25, the shown x is 1 * 0.75 + 3 * 0.25
            // = 1.5.
            const float tf = static_cast<float>(t);
            const Vector3f position = node.m_PreviousPosition * (1.0f - tf) + p * tf;
            transform->SetPositionAndRotation(position, Slerp(node.m_PreviousRotation, q, tf));
        }
    }
    ClearWriteBackChanges();
}

// Undoes what InterpolatePoses showed by putting the simulated poses back into the transforms of
// awake bodies. User edits are pushed to the actors first, so they come back as part of the actor
// pose instead of being overwritten.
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
    // A cleared bit means ignored. For layers 8 and 3 this tests bit 3 of row 8; the other
    // direction is not looked at, because SetIgnoreLayerCollision keeps both alike. Layers out of
    // range also give false, after an error was logged.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

// Writes both directions to keep the matrix symmetric. Ignoring layers 2 and 5 clears bit 5 in row
// 2 and bit 2 in row 5. For a layer paired with itself the same bit is written twice, which
// changes nothing.
void PhysicsManager::SetIgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!CheckLayers(layer1, layer2))
        return;
    const auto apply = [ignore](uint32_t& row, int bit) { row = ignore ? row & ~(1u << bit) : row | (1u << bit); };
    apply(m_LayerCollisionMatrix[layer1], layer2);
    apply(m_LayerCollisionMatrix[layer2], layer1);
}

// Replaces the whole matrix. Rows that the input lacks become all ones, so a shorter stored matrix
// leaves its missing layers colliding, and surplus rows are ignored. With a count of 0 the pointer
// is not read and may be null.
void PhysicsManager::SetLayerCollisionMatrix(const uint32_t* rows, size_t rowCount)
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCollisionMatrix[i] = static_cast<size_t>(i) < rowCount ? rows[i] : 0xffffffffu;
}

// Both pointers must really point to Collider objects, as they are cast without a check. A null on
// either side counts as not ignored.
bool PhysicsManager::GetIgnoreCollision(const void* collider1, const void* collider2) const
{
    if (collider1 == nullptr || collider2 == nullptr)
        return false;
    return static_cast<const Collider*>(collider1)->IsIgnoring(*static_cast<const Collider*>(collider2));
}

// --- Settings with rules ------------------------------------------------------------------------

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (!IsPhysicsKitLoaded())
        return;
    // The negated test refuses NaN as well as zero and negative offsets. The old value stays in
    // place then, also when the bad offset came from stored data.
    if (!(offset > 0.0f))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_Settings.m_DefaultContactOffset = offset;
}

void PhysicsManager::SetClothInterCollisionDistance(float value)
{
    // No cloth module registers the hook in this build, so only the value is kept.
    if (IsPhysicsKitLoaded() && value != m_Settings.m_ClothInterCollisionDistance)
        m_Settings.m_ClothInterCollisionDistance = value;
}

void PhysicsManager::SetClothInterCollisionStiffness(float value)
{
    if (IsPhysicsKitLoaded() && value != m_Settings.m_ClothInterCollisionStiffness)
        m_Settings.m_ClothInterCollisionStiffness = value;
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
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    int32_t* systems = registry.m_ChangeSystems;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        systems[kColliderScale] = dispatch->RegisterSystem("gColliderChangeHandle_S", kTransformChangeWorldS);
        systems[kColliderMoveTurn] =
            dispatch->RegisterSystem("gColliderChangeHandle_TR", kTransformChangeWorldT | kTransformChangeWorldR);
        systems[kBodyMove] = dispatch->RegisterSystem("gBodyChangeHandleT", kTransformChangeWorldT);
        systems[kBodyTurn] = dispatch->RegisterSystem("gBodyChangeHandleR", kTransformChangeWorldR);
        systems[kBodyAnimation] = dispatch->RegisterSystem("gBodyPhysisAnimationHandle", kTransformChangeAnimation);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        registry.m_ColliderHierarchySystem =
            dispatch->RegisterSystem("gColliderHierarchyChangeHandle", kHierarchyChangeParent, &IgnoreParentChanges);
        registry.m_RigidbodyHierarchySystem =
            dispatch->RegisterSystem("gRigidbodyHierarchyChangeHandle", kHierarchyChangeParent, &FindNewParentBodies);
    }
}

// Gives back the systems that were registered and sets each index to -1, even when a dispatcher is
// already gone. A repeated call finds only -1 and unregisters nothing.
void PhysicsManager::UnregisterChangeSystems()
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        for (int32_t& system : registry.m_ChangeSystems)
            if (system >= 0)
                dispatch->UnregisterSystem(system);
    std::fill(std::begin(registry.m_ChangeSystems), std::end(registry.m_ChangeSystems), -1);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        if (registry.m_ColliderHierarchySystem >= 0)
            dispatch->UnregisterSystem(registry.m_ColliderHierarchySystem);
        if (registry.m_RigidbodyHierarchySystem >= 0)
            dispatch->UnregisterSystem(registry.m_RigidbodyHierarchySystem);
    }
    registry.m_ColliderHierarchySystem = registry.m_RigidbodyHierarchySystem = -1;
}

// Switches change tracking for one body's transform on or off. Without this interest
// SyncTransforms does not hear of the body's moves, and FindNewParentBodies does not hear of its
// new parent.
void PhysicsManager::SetRigidbodyTransformInterest(Rigidbody& body, bool interested)
{
    Transform* transform = body.GetTransformPtr();
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    const PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        for (PhysicsChangeSystem system : {kBodyMove, kBodyTurn, kBodyAnimation})
        {
            const int32_t index = registry.m_ChangeSystems[system];
            // Systems without a valid index are skipped, and the interest is set only where it
            // differs from what the dispatcher already holds.
            if (index >= 0 && dispatch->GetSystemInterested(*access.hierarchy, access.index, index) != interested)
                dispatch->SetSystemInterested(*access.hierarchy, access.index, index, interested);
        }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (registry.m_RigidbodyHierarchySystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, registry.m_RigidbodyHierarchySystem,
                                          interested);
}

// Adding a body twice leaves a single entry, so one RemoveBody is enough to take it out. The
// search is linear in the number of bodies.
void PhysicsManager::AddBody(Rigidbody& body)
{
    dynamic_array<Rigidbody*>& bodies = GetPhysicsSceneRegistry().m_Bodies;
    if (std::find(bodies.begin(), bodies.end(), &body) == bodies.end())
        bodies.push_back(&body);
}

// A body that is not in the list is ignored. The list holds plain pointers, so a body has to be
// removed before it is destroyed.
void PhysicsManager::RemoveBody(Rigidbody& body)
{
    dynamic_array<Rigidbody*>& bodies = GetPhysicsSceneRegistry().m_Bodies;
    Rigidbody** found = std::find(bodies.begin(), bodies.end(), &body);
    if (found != bodies.end())
        bodies.erase(found);
}

// --- Collider messages --------------------------------------------------------------------------

void PhysicsManager::ReportPendingMessages()
{
    while (!m_PendingMessages.IsEmpty())
    {
        PendingMessage& message = *m_PendingMessages.m_Next->OwnerAs<PendingMessage>();
        message.m_Link.Unlink();
        const std::string text = std::string(message.m_Text) + " " + message.m_Path;
        PostLogRecordOnce(text.c_str(), message.m_Warning ? kLogModeScriptingWarning : kLogModeError, message.m_InstanceID);
    }
}

// --- Stored form --------------------------------------------------------------------------------

namespace
{

// Setters that take a stored value apply it only when the field was in the data.
template <class TransferFunction> bool FieldWasRead(const TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        return transfer.DidReadLastField();
    else
        return true;
}
} // namespace


// The order of the calls, including Align, is the binary layout, and reading and writing share it.
// Moving, adding or dropping one call shifts everything behind it for the plain binary reader,
// which has no names to go by.
template <class TransferFunction> void PhysicsManager::TransferFields(TransferFunction& transfer)
{
    constexpr bool kReading = IsReadingTransfer<TransferFunction>::value;
    const bool kitLoaded = IsPhysicsKitLoaded();
    Settings& s = m_Settings;
    GlobalGameManager::TransferFields(transfer);
    transfer.Transfer(s.m_Gravity, "m_Gravity");
    StoredPhysicMaterialReference material{&m_DefaultMaterial};
    transfer.Transfer(material, "m_DefaultMaterial");
    transfer.Transfer(s.m_BounceThreshold, "m_BounceThreshold");

    // Values that go through a rule are read into copies and applied afterwards.
    float sleepThreshold = s.m_SleepThreshold;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    if (kReading && FieldWasRead(transfer) && kitLoaded)
        s.m_SleepThreshold = sleepThreshold;
    float contactOffset = s.m_DefaultContactOffset;
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    if (kReading && FieldWasRead(transfer))
        SetDefaultContactOffset(contactOffset);
    int32_t iterations = s.m_DefaultSolverIterations;
    transfer.Transfer(iterations, "m_DefaultSolverIterations");
    // The iteration setters do not look at the kit themselves, so the test stands here; the
    // contact offset and cloth setters make it on their own.
    if (kReading && FieldWasRead(transfer) && kitLoaded)
        SetDefaultSolverIterations(iterations);
    int32_t velocityIterations = s.m_DefaultSolverVelocityIterations;
    transfer.Transfer(velocityIterations, "m_DefaultSolverVelocityIterations");
    if (kReading && FieldWasRead(transfer) && kitLoaded)
        SetDefaultSolverVelocityIterations(velocityIterations);
    bool backfaces = s.m_QueriesHitBackfaces;
    transfer.Transfer(backfaces, "m_QueriesHitBackfaces");
    if (kReading && FieldWasRead(transfer))
        s.m_QueriesHitBackfaces = backfaces;
    transfer.Transfer(s.m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(s.m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Align();
    float clothDistance = s.m_ClothInterCollisionDistance;
    transfer.Transfer(clothDistance, "m_ClothInterCollisionDistance");
    if (kReading && FieldWasRead(transfer))
        SetClothInterCollisionDistance(clothDistance);
    float clothStiffness = s.m_ClothInterCollisionStiffness;
    transfer.Transfer(clothStiffness, "m_ClothInterCollisionStiffness");
    if (kReading && FieldWasRead(transfer))
        SetClothInterCollisionStiffness(clothStiffness);
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Before version 4 the choice was a flag for persistent contact manifolds.
        if (transfer.IsVersionAtMost(3))
        {
            bool enablePCM = false;
            transfer.Transfer(enablePCM, "m_EnablePCM");
            s.m_ContactsGeneration = enablePCM ? 1 : 0;
        }
        else
            transfer.Transfer(s.m_ContactsGeneration, "m_ContactsGeneration");
    }
    else
        transfer.Transfer(s.m_ContactsGeneration, "m_ContactsGeneration");
    transfer.Align();

    // The fixed matrix travels as a counted array. When writing it is filled from the matrix
    // first; when reading it starts empty and takes the stored length, which
    // SetLayerCollisionMatrix then fits to the number of layers.
    dynamic_array<uint32_t> rows(kMemTempAlloc);
    if constexpr (!kReading)
        rows.assign(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix));
    transfer.Transfer(rows, "m_LayerCollisionMatrix", kLayerMatrixMetaFlags);
    if constexpr (kReading)
        if (FieldWasRead(transfer))
            SetLayerCollisionMatrix(rows.data(), rows.size());
    transfer.Align();
    transfer.Transfer(s.m_AutoSimulation, "m_AutoSimulation");
    transfer.Transfer(s.m_AutoSyncTransforms, "m_AutoSyncTransforms");
    transfer.Transfer(s.m_ReuseCollisionCallbacks, "m_ReuseCollisionCallbacks");
    transfer.Transfer(s.m_ClothInterCollisionSettingsToggle, "m_ClothInterCollisionSettingsToggle",
                      kClothToggleMetaFlags);
    transfer.Align();
    transfer.Transfer(s.m_ContactPairsMode, "m_ContactPairsMode");
    transfer.Transfer(s.m_BroadphaseType, "m_BroadphaseType");
    // Centre and extent are stored as one nested value but kept as two fields. Both are copied
    // back afterwards; when writing this puts the same values back.
    StoredWorldBounds bounds{s.m_WorldBoundsCenter, s.m_WorldBoundsExtent};
    transfer.Transfer(bounds, "m_WorldBounds");
    s.m_WorldBoundsCenter = bounds.m_Center;
    s.m_WorldBoundsExtent = bounds.m_Extent;
    transfer.Transfer(s.m_WorldSubdivisions, "m_WorldSubdivisions");
    transfer.Transfer(s.m_FrictionType, "m_FrictionType");
    transfer.Transfer(s.m_EnableEnhancedDeterminism, "m_EnableEnhancedDeterminism");
    transfer.Transfer(s.m_EnableUnifiedHeightmaps, "m_EnableUnifiedHeightmaps");
}

void PhysicsManager::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void PhysicsManager::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

// Visits only the material reference, as the remaining settings are plain values that remapping
// does not concern. A new object reference among the fields has to be added here too, or it would
// keep its old target.
void PhysicsManager::Transfer(PPtrRemapTransfer& transfer)
{
    StoredPhysicMaterialReference material{&m_DefaultMaterial};
    transfer.Transfer(material, "m_DefaultMaterial");
}

void PhysicsManager::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// Reads data whose layout may differ from today's, matching fields by name and version. If the
// root cannot be opened the settings stay untouched.
void PhysicsManager::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    // Queries of older projects always pushed transform changes first.
    if (transfer.IsVersionAtMost(7))
        m_Settings.m_AutoSyncTransforms = true;
    // Runs after the default for older data was set, so a stored auto sync value still wins; the
    // default holds only where the field is lacking.
    TransferFields(transfer);
    transfer.EndTransfer();
}

// The template body is visible only in this source file, so the forms used elsewhere have to be
// instantiated here. The remap transfer is absent because its Transfer does not go through
// TransferFields.
template void PhysicsManager::TransferFields(BinaryStreamWriteTransfer&);
template void PhysicsManager::TransferFields(BinaryStreamReadTransfer&);
template void PhysicsManager::TransferFields(TypeTreeGenerateTransfer&);
template void PhysicsManager::TransferFields(ConvertingReadTransfer&);

// Gives null until a manager is registered in the context. The cast is unchecked and relies on
// that slot holding this type.
PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerFromContext(ManagerContext::kPhysicsManager));
}

// Lets callers use a reference at any time. While no manager is registered they get a stand-by
// instance with default settings, built once on the first such call and kept for the life of the
// process. Changes made to it do not carry over to a manager loaded later, so the reference should
// be fetched anew rather than stored.
PhysicsManager& GetPhysicsManager()
{
    if (PhysicsManager* loaded = GetPhysicsManagerPtr())
        return *loaded;
    static PhysicsManager* s_Unloaded = new PhysicsManager(kMemPhysics, kCreateObjectDefault);
    return *s_Unloaded;
}
