/*
 * Runs the 2D physics scenes: it pushes transform edits into solver bodies, steps a world, writes
 * the resulting poses back, then checks joints for breaks and processes contacts. One manager,
 * held in s_Manager from module load to unload, owns the scenes in a map keyed by handle. The
 * fixed player-loop step simulates the default scene, and the frame step interpolates poses from
 * the records of the last simulation. Transform edits arrive through change-dispatch systems, so
 * outside edits are collected before physics writes transforms, and its own writes are discarded
 * afterwards.
 */
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include <cmath>
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/InterpolationPass2D.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/ParticleSystem/ParticleCollisionForces.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Null before Physics2DModuleLoad and after Physics2DModuleUnload, so the callbacks below test it
// before use.
PhysicsManager2D* s_Manager = nullptr;

// While the world is not playing nothing is simulated here, but transform edits are still pushed
// into the bodies so that the solver's poses do not go stale.
void Physics2DFixedUpdateStep()
{
    if (s_Manager == nullptr)
        return;
    if (IsWorldPlayingThisFrame())
        s_Manager->FixedUpdate();
    else
        s_Manager->SyncTransforms();
}

void Physics2DUpdateStep()
{
    if (s_Manager != nullptr && IsWorldPlayingThisFrame())
        s_Manager->Update();
}

void ResetEmptyWorldsCallback()
{
    if (s_Manager != nullptr)
        s_Manager->ResetEmptyWorlds();
}

void ReleaseScriptCollisionCacheCallback()
{
    if (s_Manager != nullptr)
        s_Manager->ReleaseScriptCollisionCache();
}

// Fills the first callback of the module registration, where this module has nothing to do.
void NoBindings() {}

// The bound is inclusive. A NaN on either side makes the comparison false, so it counts as not
// near.
bool Near(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// Writes one rigid body's solver pose to its transform after a step.
void WriteBackPose(Rigidbody2D& rigidbody, int depth)
{
    if (!rigidbody.GetSimulated())
        return;
    Rigidbody2D* parent = rigidbody.GetParentRigidbody();
    // A sleeping body with no parent was not moved by the step and is skipped. One with a parent
    // rigid body, or a static one at a depth above 0, goes on even when asleep, because a
    // transform above it may have carried it along.
    if (parent == nullptr && !(rigidbody.GetBodyType() == kBodyStatic && depth > 0) && rigidbody.IsSleeping())
        return;
    p2Body* body = rigidbody.GetBody();
    Transform* transform = rigidbody.GetTransformPtr();
    if (body == nullptr || transform == nullptr)
        return;
    Rigidbody2DInterpolation& record = rigidbody.GetInterpolationRecord();
    Vector3f position;
    Quaternionf rotation;
    // This is the world pose as it stands now. Simulate walks the depth lists upwards from 0, so
    // it already contains what this pass wrote to transforms at lower depths.
    transform->GetPositionAndRotation(position, rotation);
    // Here the direction is reversed: a kinematic body under an awake parent takes its pose from
    // the transform, and the transform is left alone. Writing the solver pose instead would pull
    // the child back from where its parent has just carried it.
    if (rigidbody.GetBodyType() == kBodyKinematic && parent != nullptr && !parent->IsSleeping())
    {
        body->SetTransform(p2Vec2(position.x, position.y), PlanarAngle2D(rotation));
        body->Wake();
        record.target.position = position;
        record.target.rotation = rotation;
        record.current = record.target;
        return;
    }
    // The reset has to come before the pose is read again below. A NaN or infinity written to the
    // transform would also spread to the transforms under it.
    if (!std::isfinite(body->GetAngle()) || !std::isfinite(body->GetPosition().x) ||
        !std::isfinite(body->GetPosition().y))
        rigidbody.ResetInvalidPose();
    // The solver works in x and y only, so z is kept from the transform.
    const Vector3f newPosition(body->GetPosition().x, body->GetPosition().y, position.z);
    // Only the difference in planar angle is applied, which keeps any tilt out of the plane. With
    // the transform at 0.5 radians and the body at 0.7, the rotation is turned by 0.2 about z.
    const Quaternionf newRotation = TurnAboutZ2D(rotation, body->GetAngle() - PlanarAngle2D(rotation));
    transform->SetPositionAndRotation(newPosition, newRotation);
    // The previous pose in the record is not touched here, so interpolation still has its starting
    // point from before the step.
    record.target.position = newPosition;
    record.target.rotation = newRotation;
    record.current = record.target;
}

uint64_t SystemBit(int32_t system)
{
    // A handle of -1 means the system is not registered and gives an empty mask, while handle 3
    // gives 8. Masks can therefore be combined without testing each handle first.
    return system >= 0 ? uint64_t(1) << system : 0;
}

GameObject* GameObjectOf(const TransformAccess& access)
{
    const Transform* transform = access.hierarchy->transforms[access.index];
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

// The change bits of the four rigid-body systems.
struct RigidbodyChangeBits
{
    // Each field is 0 when its system is not registered, and the matching test in
    // PushTransformChange is then false.
    uint64_t position;
    uint64_t rotation;
    uint64_t scale;
    uint64_t animation;
};

// Pushes what a script, animation or the hierarchy did to one rigid body's transform into its body.
void PushTransformChange(Rigidbody2D& rigidbody, Transform& transform, uint64_t mask, const RigidbodyChangeBits& bits)
{
    p2Body* body = rigidbody.GetBody();
    // A body must not be moved while its world is locked in a step, so in that case both the body
    // and its record are left as they are.
    if (body == nullptr || body->GetWorld()->IsLocked())
        return;
    const bool moved = (mask & bits.position) != 0;
    const bool turned = (mask & bits.rotation) != 0;
    const bool scaled = (mask & bits.scale) != 0;
    // Animation keeps driving the pose: it does not end the interpolation of a moving body.
    const bool animationDriven = (mask & bits.animation) != 0 && body->GetType() != p2_staticBody;
    Rigidbody2DInterpolation& record = rigidbody.GetInterpolationRecord();
    // Starts out as moved and is withdrawn when the move is recognised as the interpolation's own
    // write. With current.x at 2.0, a transform x of 2.00005 is within 1e-4 and does not count,
    // while 2.001 is a real move. The y value has to agree as well, and the record's pose has to
    // be valid.
    bool positionChanged = moved;
    bool teleported = false;
    if (moved || turned)
    {
        Vector3f position;
        Quaternionf rotation;
        transform.GetPositionAndRotation(position, rotation);
        // The interpolation's own write comes back within this of the pose it wrote.
        if (moved && record.poseValid && rigidbody.GetInterpolation() == kInterpolate &&
            Near(position.x, record.current.position.x, 1e-4f) && Near(position.y, record.current.position.y, 1e-4f))
            positionChanged = false;
        // The record takes the transform's pose even when the move was recognised as the
        // interpolation's own. This must follow the comparison above, which needs the old value.
        record.current.position = position;
        record.current.rotation = rotation;
        // The half that did not change is taken from the body and not from the transform, because
        // the transform may be showing an interpolated pose that differs from the solver's.
        const p2Vec2 bodyPosition = moved ? p2Vec2(position.x, position.y) : body->GetPosition();
        const float angle = turned ? PlanarAngle2D(rotation) : body->GetAngle();
        if (turned || positionChanged)
        {
            body->SetTransform(bodyPosition, angle);
            rigidbody.RefreshColliders();
            rigidbody.UpdateConstraints(false);
            teleported = true;
        }
    }
    // The body already has its new pose at this point. Returning leaves the validity flag, the
    // previous and target poses, any move in progress and the attached joints untouched.
    if (animationDriven)
        return;
    if (teleported)
    {
        // Making all three poses equal stops the interpolation from sweeping the body from its old
        // place to the new one. Clearing poseValid makes the next move count as real, however
        // small it is.
        record.poseValid = false;
        record.previous = record.current;
        record.target = record.current;
    }
    if (moved)
        rigidbody.FinishMovePosition();
    if (turned)
        rigidbody.FinishMoveRotation();
    // A change of scale alone also gets here: it does not teleport the body, but the joints are
    // still recreated.
    if (positionChanged || turned || scaled)
        rigidbody.RecreateAttachedJoints();
}

void OnRigidbodyParentHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        GameObject* gameObject = GameObjectOf(accesses[i]);
        Rigidbody2D* rigidbody = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr;
        if (rigidbody == nullptr)
            continue;
        rigidbody->UpdateParentRigidbody(nullptr);
        rigidbody->ReinsertInScene();
        // With the flag cleared, the next position change is not mistaken for the interpolation's
        // own write, since the stored pose belongs to the old place in the hierarchy.
        rigidbody->GetInterpolationRecord().poseValid = false;
    }
}

void OnColliderParentHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        GameObject* gameObject = GameObjectOf(accesses[i]);
        if (gameObject == nullptr || !gameObject->IsActive())
            continue;
        // Every collider of the game object: one left on its old body would stay there when the
        // matrix to the new body happens to equal the old one.
        for (size_t c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Vuruz::Component& component = gameObject->GetComponentAtIndex(c);
            if (component.IsDerivedFrom(&TypeRecords::Collider2D) && static_cast<Collider2D&>(component).GetEnabled())
                static_cast<Collider2D&>(component).ReattachToRigidbody();
        }
    }
}
} // namespace

PhysicsManager2D* GetPhysicsManager2D()
{
    return s_Manager;
}

// A system handle of -1 means not registered: SystemBit turns it into an empty mask and the
// interest setters skip it. No scene exists until Initialize runs, and scene handles count up from
// 0.
PhysicsManager2D::PhysicsManager2D()
    : m_Label(kMemPhysics2D), m_RigidbodyTransformChangeSystemHandle_T(-1),
      m_RigidbodyTransformChangeSystemHandle_R(-1), m_RigidbodyTransformChangeSystemHandle_S(-1),
      m_RigidbodyTransformChangeSystemHandle_Anim(-1),
      m_ColliderTransformChangeSystemHandle_TRS(-1), m_RigidbodyTransformChangeParentHierarchy(-1),
      m_ColliderTransformChangeParentHierarchy(-1), m_DefaultSceneHandle(-1), m_NextSceneHandle(0)
{
}

PhysicsManager2D::~PhysicsManager2D()
{
    // Cleanup destroys the default scene only. Scenes created separately and not yet destroyed are
    // deleted here.
    for (auto& entry : m_Scenes)
        VZ_DELETE(entry.second, m_Label);
    m_Scenes.clear();
}

void PhysicsManager2D::Initialize()
{
    if (IsInitialized())
        return;
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate] = &Physics2DFixedUpdateStep;
    slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate] = &Physics2DUpdateStep;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterReplacedScenesUnloaded.Register(&ResetEmptyWorldsCallback);
    callbacks.beforeDomainUnload.Register(&ReleaseScriptCollisionCacheCallback);
    // Without a dispatcher the handles stay at -1 and SyncTransforms has nothing to collect.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        // Position, rotation, scale and animation each get their own system, so that the mask
        // collected with a transform tells PushTransformChange which of them happened.
        m_RigidbodyTransformChangeSystemHandle_T =
            dispatch->RegisterSystem("m_RigidbodyTransformChangeSystemHandle_T", kTransformChangeWorldT);
        m_RigidbodyTransformChangeSystemHandle_R =
            dispatch->RegisterSystem("m_RigidbodyTransformChangeSystemHandle_R", kTransformChangeWorldR);
        m_RigidbodyTransformChangeSystemHandle_S =
            dispatch->RegisterSystem("m_RigidbodyTransformChangeSystemHandle_S", kTransformChangeWorldS);
        m_RigidbodyTransformChangeSystemHandle_Anim =
            dispatch->RegisterSystem("m_RigidbodyTransformChangeSystemHandle_Anim", kTransformChangeAnimation);
        // One system is enough for colliders, because a move, a turn and a change of scale all
        // lead to the same NeedsRecreate test in SyncTransforms.
        m_ColliderTransformChangeSystemHandle_TRS =
            dispatch->RegisterSystem("m_ColliderTransformChangeSystemHandle_TRS",
                                     kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        m_RigidbodyTransformChangeParentHierarchy = dispatch->RegisterSystem(
            "m_RigidbodyTransformChangeParentHierarchy", kHierarchyChangeParent, &OnRigidbodyParentHierarchyChanged);
        m_ColliderTransformChangeParentHierarchy = dispatch->RegisterSystem(
            "m_ColliderTransformChangeParentHierarchy", kHierarchyChangeParent, &OnColliderParentHierarchyChanged);
    }
    // On a fresh manager this is the first scene created and gets handle 0, which is also what
    // GetPhysicsSceneHandleForGameObject falls back to.
    m_DefaultSceneHandle = CreatePhysicsScene();
}

void PhysicsManager2D::Cleanup()
{
    if (!IsInitialized())
        return;
    ReleaseScriptCollisionCache();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterReplacedScenesUnloaded.Unregister(&ResetEmptyWorldsCallback);
    callbacks.beforeDomainUnload.Unregister(&ReleaseScriptCollisionCacheCallback);
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    // The slot is cleared only while it still holds this module's function, so a step that
    // something else has installed since is left in place.
    if (slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate] == &Physics2DFixedUpdateStep)
        slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate] = nullptr;
    if (slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate] == &Physics2DUpdateStep)
        slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate] = nullptr;
    // The scene goes first: its rigid bodies turn their transform interest off while the systems exist.
    DestroyPhysicsScene(m_DefaultSceneHandle);
    m_DefaultSceneHandle = -1;
    // Pointers to the members let one loop both unregister each system and set its handle back to
    // -1.
    int32_t* const changeSystems[] = {
        &m_RigidbodyTransformChangeSystemHandle_T, &m_RigidbodyTransformChangeSystemHandle_R,
        &m_RigidbodyTransformChangeSystemHandle_S, &m_RigidbodyTransformChangeSystemHandle_Anim,
        &m_ColliderTransformChangeSystemHandle_TRS};
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    for (int32_t* system : changeSystems)
    {
        if (dispatch != nullptr)
            dispatch->UnregisterSystem(*system);
        *system = -1;
    }
    int32_t* const hierarchySystems[] = {&m_RigidbodyTransformChangeParentHierarchy,
                                         &m_ColliderTransformChangeParentHierarchy};
    TransformHierarchyChangeDispatch* hierarchyDispatch = GetTransformHierarchyChangeDispatch();
    for (int32_t* system : hierarchySystems)
    {
        if (hierarchyDispatch != nullptr)
            hierarchyDispatch->UnregisterSystem(*system);
        *system = -1;
    }
    // The counts describe interest in systems that are now gone. If they were kept, the first
    // collider added after another Initialize would not count as the first and would never ask for
    // changes.
    m_ColliderInterestCounts.clear();
}

int32_t PhysicsManager2D::CreatePhysicsScene()
{
    // Handles count up and are not given out again, so a stale handle finds no scene instead of
    // someone else's.
    const int32_t handle = m_NextSceneHandle++;
    PhysicsScene2D* scene = VZ_NEW(PhysicsScene2D, m_Label)(m_Label, handle);
    scene->CreateWorld();
    m_Scenes[handle] = scene;
    return handle;
}

void PhysicsManager2D::DestroyPhysicsScene(int32_t handle)
{
    auto found = m_Scenes.find(handle);
    if (found == m_Scenes.end())
        return;
    PhysicsScene2D* scene = found->second;
    // The scene leaves the map first, so a lookup by this handle during the deactivations below
    // already returns null.
    m_Scenes.erase(found);
    // Rigid bodies of the scene keep their pointers: their bodies go with the world.
    for (int depth = 0; depth < PhysicsScene2D::kMaxDepth; ++depth)
    {
        ListNode<Rigidbody2D>& list = scene->GetRigidbodyList(depth);
        // The loop takes the head of the list each time and ends when the list is empty. It
        // therefore relies on Deactivate unlinking the body, and an ordinary walk would lose its
        // place as nodes go.
        while (!list.IsEmptyList())
            list.GetNext()->GetData()->Deactivate(kDeactivateMadeInactive);
    }
    VZ_DELETE(scene, m_Label);
}

PhysicsScene2D* PhysicsManager2D::GetPhysicsScene(int32_t handle) const
{
    auto found = m_Scenes.find(handle);
    return found != m_Scenes.end() ? found->second : nullptr;
}

int32_t PhysicsManager2D::GetPhysicsSceneHandleForGameObject(GameObject* gameObject)
{
    // The scene manager, above this module, tells which physics scene its scene has.
    const TransformSceneHooks& hooks = GetTransformSceneHooks();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    RuntimeScene* scene = transform != nullptr ? transform->GetRootScene() : nullptr;
    // Gives 0 when there is no game object, no transform, no root scene or no installed hook.
    return scene != nullptr && hooks.physics2DSceneHandle != nullptr ? hooks.physics2DSceneHandle(*scene) : 0;
}

PhysicsScene2D* PhysicsManager2D::GetPhysicsSceneForGameObject(GameObject* gameObject)
{
    return GetPhysicsScene(GetPhysicsSceneHandleForGameObject(gameObject));
}

void PhysicsManager2D::FixedUpdate()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // With automatic simulation off, this step neither simulates nor synchronises transforms. A
    // missing settings object counts as on.
    if (settings != nullptr && !settings->m_AutoSimulation)
        return;
    TimeManager* time = GetTimeManagerPtr();
    Simulate(GetDefaultPhysicsScene(), time != nullptr ? time->GetFixedTimestep() : 0.02f);
}

void PhysicsManager2D::Update()
{
    const TimeManager* time = GetTimeManagerPtr();
    PhysicsScene2D* scene = GetDefaultPhysicsScene();
    // Without a time manager the last simulation time is passed as the current time, so the
    // elapsed time is 0 and the pass runs with t at 0.
    if (scene != nullptr)
        InterpolatePoses(time != nullptr ? time->GetCurTime() : scene->m_LastSimulationTime);
}

void PhysicsManager2D::InterpolatePoses(double now)
{
    // The test on the step duration protects the division below; a simulation with a step of 0
    // leaves such a duration behind.
    PhysicsScene2D* scene = GetDefaultPhysicsScene();
    if (scene == nullptr || scene->IsEmpty() || scene->m_LastStepDuration < 1.1920929e-7f ||
        scene->GetInterpolationList().empty())
        return;
    // Pending outside edits have to reach the bodies before the pass writes transforms. Otherwise
    // the pass could overwrite them, and ClearTransformChanges would then drop the record of them.
    SyncTransforms();
    const float elapsed = static_cast<float>(now - scene->m_LastSimulationTime);
    // With the last step at 1.00 s and a duration of 0.02 s, a time of 1.015 s gives t = 0.75. At
    // 1.05 s the ratio is 2.5 and is clamped to 1, while elapsed is handed on unclamped as 0.05.
    float t = elapsed / scene->m_LastStepDuration;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    InterpolationPass2D pass(scene->GetInterpolationList(), &scene->GetInterpolatedPoses());
    pass.Interpolate(t, elapsed);
    pass.WriteTransforms();
    ClearTransformChanges();
}

void PhysicsManager2D::AutoSyncTransforms()
{
    if (GetAutoSyncTransforms())
        SyncTransforms();
}

void PhysicsManager2D::SetAutoSyncTransforms(bool value)
{
    // The flag lives in the settings object. Without one, setting it has no effect and the getter
    // returns false.
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        settings->SetAutoSyncTransforms(value);
}

bool PhysicsManager2D::GetAutoSyncTransforms()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->m_AutoSyncTransforms;
}

bool PhysicsManager2D::Simulate(PhysicsScene2D* scene, float step)
{
    // Having nothing to simulate counts as success. This test comes first, so an empty scene
    // returns true even for a negative step. False is kept for the two refused calls below.
    if (scene == nullptr || scene->IsEmpty())
        return true;
    if (step < 0.0f)
    {
        WarningString("2D Physics Simulate(...) was called with a negative time.  This is not supported therefore the "
                      "simulation was not run.");
        return false;
    }
    if (scene->m_InSimulation)
    {
        WarningString("2D Physics Simulate(...) was called from a physics callback.  This is not supported as it can "
                      "cause many side effects therefore the simulation was not run.");
        return false;
    }
    // The flag stays set until the contacts have been processed at the end, so a Simulate call on
    // this scene from a contact message is refused as well.
    scene->m_InSimulation = true;
    // Edits made since the last synchronisation must reach the bodies before the step. Otherwise
    // WriteBackPose would overwrite them with solver poses computed without them.
    SyncTransforms();
    const TimeManager* time = GetTimeManagerPtr();
    // InterpolatePoses measures its elapsed time from this moment and divides it by the duration
    // stored next, so the two have to be set together.
    scene->m_LastSimulationTime = time != nullptr ? time->GetFixedTime().m_CurFrameTime : 0.0;
    scene->m_LastStepDuration = step;
    dynamic_array<Rigidbody2DInterpolation*>& interpolations = scene->GetInterpolationList();
    // The previous poses are taken on workers while the world steps; the step touches no record.
    InterpolationPass2D preparation(interpolations);
    preparation.SchedulePrepare();
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    scene->Step(settings != nullptr ? settings->m_VelocityIterations : 8,
                settings != nullptr ? settings->m_PositionIterations : 3, step);
    // The workers use the interpolation list and its records, so they must be finished before the
    // list is cleared or WriteBackPose changes a record.
    preparation.Wait();
    const bool rebuild = scene->m_InterpolationListDirty;
    if (rebuild)
    {
        interpolations.clear_dealloc();
        const int bodies = scene->GetWorld()->GetBodyCount();
        interpolations.reserve(bodies > 1 ? static_cast<size_t>(bodies - 1) : 0);
    }
    // Lower depths go first, so that a body further down reads a transform that already includes
    // the new poses above it.
    for (int depth = 0; depth < PhysicsScene2D::kMaxDepth; ++depth)
    {
        ListNode<Rigidbody2D>& list = scene->GetRigidbodyList(depth);
        for (ListNode<Rigidbody2D>* node = list.GetNext(); node != &list; node = node->GetNext())
        {
            Rigidbody2D& rigidbody = *node->GetData();
            WriteBackPose(rigidbody, depth);
            rigidbody.FinishMovePosition();
            rigidbody.FinishMoveRotation();
            if (rebuild && rigidbody.GetInterpolation() != kInterpolateNone)
            {
                // The index is taken before the push and so equals the record's place in the list:
                // with three records already in it, the next one gets index 3.
                rigidbody.GetInterpolationRecord().index = static_cast<int32_t>(interpolations.size());
                interpolations.push_back(&rigidbody.GetInterpolationRecord());
            }
        }
    }
    scene->m_InterpolationListDirty = false;
    // This discards the changes caused by the writes above. It comes before the joint and contact
    // handling so that edits made by message receivers stay pending for the next synchronisation.
    ClearTransformChanges();
    scene->CheckJointBreaks(step);
    // Contact pairs are advanced outside play mode too; only the sending of messages depends on
    // it. By now the transforms hold the poses of this step, so receivers see them.
    if (PhysicsContacts2D* contacts = scene->GetContacts())
        contacts->ProcessContacts(nullptr, IsPlaying());
    scene->m_InSimulation = false;
    return true;
}

void PhysicsManager2D::SyncTransforms()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch == nullptr)
        return;
    const RigidbodyChangeBits bits{SystemBit(m_RigidbodyTransformChangeSystemHandle_T),
                                   SystemBit(m_RigidbodyTransformChangeSystemHandle_R),
                                   SystemBit(m_RigidbodyTransformChangeSystemHandle_S),
                                   SystemBit(m_RigidbodyTransformChangeSystemHandle_Anim)};
    // Collecting for the four systems together lets a transform that both moved and turned be
    // handled in one PushTransformChange call, with its combined mask.
    const uint64_t rigidbodySystems = bits.position | bits.rotation | bits.scale | bits.animation;
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    dynamic_array<uint64_t> masks(kMemTempAlloc);
    if (rigidbodySystems != 0 && dispatch->GetChangedTransformsAndMasks(rigidbodySystems, changed, masks) != 0)
    {
        for (size_t i = 0; i < changed.size(); ++i)
        {
            Transform* transform = changed[i].hierarchy->transforms[changed[i].index];
            GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
            Rigidbody2D* rigidbody = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr;
            if (rigidbody != nullptr)
                PushTransformChange(*rigidbody, *transform, masks[i], bits);
        }
    }
    // Colliders whose transform moved relative to their body are rebuilt.
    const uint64_t colliderSystem = SystemBit(m_ColliderTransformChangeSystemHandle_TRS);
    // Bodies were brought up to date first, so a collider that moved along with its body is
    // compared with the body's new pose and not rebuilt needlessly. The two arrays are reused for
    // this second collection.
    if (colliderSystem == 0 || dispatch->GetChangedTransformsAndMasks(colliderSystem, changed, masks) == 0)
        return;
    for (const TransformAccess& access : changed)
    {
        GameObject* gameObject = GameObjectOf(access);
        if (gameObject == nullptr)
            continue;
        // Several colliders can share one transform, so the whole component list is tested instead
        // of stopping at the first match.
        for (size_t c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Vuruz::Component& component = gameObject->GetComponentAtIndex(c);
            if (!component.IsDerivedFrom(&TypeRecords::Collider2D))
                continue;
            Collider2D& collider = static_cast<Collider2D&>(component);
            if (collider.NeedsRecreate())
                collider.Recreate(nullptr);
        }
    }
}

void PhysicsManager2D::AddRigidbodyTransformInterest(Rigidbody2D& rigidbody)
{
    SetRigidbodySystemsInterested(rigidbody, true);
}

void PhysicsManager2D::RemoveRigidbodyTransformInterest(Rigidbody2D& rigidbody)
{
    SetRigidbodySystemsInterested(rigidbody, false);
}

void PhysicsManager2D::SetRigidbodySystemsInterested(Rigidbody2D& rigidbody, bool interested)
{
    Transform* transform = rigidbody.GetTransformPtr();
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        const int32_t systems[] = {m_RigidbodyTransformChangeSystemHandle_T, m_RigidbodyTransformChangeSystemHandle_R,
                                   m_RigidbodyTransformChangeSystemHandle_S,
                                   m_RigidbodyTransformChangeSystemHandle_Anim};
        // Systems that failed to register or were never registered are skipped one by one, and the
        // others still get the request.
        for (int32_t system : systems)
            if (system >= 0)
                dispatch->SetSystemInterested(*access.hierarchy, access.index, system, interested);
    }
    TransformHierarchyChangeDispatch* hierarchyDispatch = GetTransformHierarchyChangeDispatch();
    if (hierarchyDispatch != nullptr && m_RigidbodyTransformChangeParentHierarchy >= 0)
        hierarchyDispatch->SetSystemInterested(*access.hierarchy, access.index,
                                               m_RigidbodyTransformChangeParentHierarchy, interested);
}

void PhysicsManager2D::AddColliderTransformInterest(Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    // A collider without a game object is counted under 0. SetColliderSystemsInterested then finds
    // no transform and does nothing.
    const int32_t id = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    // Colliders of one game object share its transform: the first asks, the last leaving stops.
    if (++m_ColliderInterestCounts[id] == 1)
        SetColliderSystemsInterested(collider, true);
}

void PhysicsManager2D::RemoveColliderTransformInterest(Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    const int32_t id = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    auto found = m_ColliderInterestCounts.find(id);
    // Two colliders bring the count to 2. The first removal leaves 1 and returns, and the second
    // reaches 0, drops the entry and turns the interest off. An ID that is not in the map returns
    // before the decrement, so the count cannot go below 0.
    if (found == m_ColliderInterestCounts.end() || --found->second > 0)
        return;
    m_ColliderInterestCounts.erase(found);
    SetColliderSystemsInterested(collider, false);
}

void PhysicsManager2D::SetColliderSystemsInterested(Collider2D& collider, bool interested)
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch != nullptr && m_ColliderTransformChangeSystemHandle_TRS >= 0)
        dispatch->SetSystemInterested(*access.hierarchy, access.index, m_ColliderTransformChangeSystemHandle_TRS,
                                      interested);
    TransformHierarchyChangeDispatch* hierarchyDispatch = GetTransformHierarchyChangeDispatch();
    if (hierarchyDispatch != nullptr && m_ColliderTransformChangeParentHierarchy >= 0)
        hierarchyDispatch->SetSystemInterested(*access.hierarchy, access.index,
                                               m_ColliderTransformChangeParentHierarchy, interested);
}

void PhysicsManager2D::ResetContactsWhenStopped(int32_t handle)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Contacts are dropped only outside play mode and with automatic simulation on; a missing
    // settings object also ends the call here.
    if (IsPlaying() || settings == nullptr || !settings->m_AutoSimulation)
        return;
    PhysicsScene2D* scene = GetPhysicsScene(handle);
    // The contact list must not be taken apart while the world is stepping through it.
    if (scene == nullptr || scene->GetWorld() == nullptr || scene->GetWorld()->IsLocked())
        return;
    scene->GetWorld()->m_contactManager.DestroyAllContacts();
}

void PhysicsManager2D::ClearTransformChanges()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    // This also drops outside edits that have not been collected yet, which is why Simulate and
    // InterpolatePoses call SyncTransforms before they write transforms.
    const uint64_t systems =
        SystemBit(m_RigidbodyTransformChangeSystemHandle_T) | SystemBit(m_RigidbodyTransformChangeSystemHandle_R) |
        SystemBit(m_RigidbodyTransformChangeSystemHandle_S) | SystemBit(m_RigidbodyTransformChangeSystemHandle_Anim) |
        SystemBit(m_ColliderTransformChangeSystemHandle_TRS);
    // A collection clears what it reports; what it reports is the physics' own write.
    if (dispatch != nullptr && systems != 0)
        dispatch->AnyTransformChanged(systems);
}

void PhysicsManager2D::SetGravity(const Vector2f& gravity)
{
    const bool pulls = gravity.x != 0.0f || gravity.y != 0.0f;
    for (auto& entry : m_Scenes)
    {
        p2World* world = entry.second->GetWorld();
        if (world == nullptr)
            continue;
        world->SetGravity(p2Vec2(gravity.x, gravity.y));
        // Zero gravity gives a resting body no new reason to move, so sleeping bodies are left
        // asleep.
        if (!pulls)
            continue;
        for (p2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        {
            // Static and kinematic bodies, and those with a gravity scale of 0, do not react to
            // gravity and need no waking. The others would stay asleep and ignore the new value.
            if (body->GetType() == p2_dynamicBody && body->m_gravityScale != 0.0f)
                body->SetAwake(true);
        }
    }
}

void PhysicsManager2D::ResetEmptyWorlds()
{
    for (auto& entry : m_Scenes)
    {
        if (!entry.second->IsEmpty())
            continue;
        // The scene object and its handle stay the same, so holders of either are not affected;
        // only the world inside is replaced. Pointers to the old world are invalid after this.
        entry.second->DestroyWorld();
        entry.second->CreateWorld();
    }
}

// Each class unit sets its factory hooks from a static initialiser, which runs only when the unit is
// linked: the module's entry point names every class so that linking the module links them all, also
// into programs that only produce them by type (scene loading, tests, benchmarks).
namespace
{
const Vuruz::Type* const* Physics2DModuleClasses()
{
    // The null entry at the end marks the end of the array.
    static const Vuruz::Type* const classes[] = {
        Physics2DSettings::GetStaticType(), PhysicsMaterial2D::GetStaticType(), Rigidbody2D::GetStaticType(),
        CircleCollider2D::GetStaticType(),  BoxCollider2D::GetStaticType(),     CapsuleCollider2D::GetStaticType(),
        PolygonCollider2D::GetStaticType(), HingeJoint2D::GetStaticType(),      nullptr};
    return classes;
}
} // namespace

void Physics2DModuleLoad()
{
    // The pointer is volatile so that storing to it counts as a visible effect. Without that, an
    // optimiser could drop the unused array and with it the references that make the linker keep
    // the class units.
    static const Vuruz::Type* const* volatile s_Classes = Physics2DModuleClasses();
    (void)s_Classes;
    // Loading again keeps the existing manager and its scenes.
    if (s_Manager != nullptr)
        return;
    s_Manager = VZ_NEW_ALIGNED(PhysicsManager2D, kMemPhysics2D, 8)();
    SetIPhysics2D(s_Manager);
    SetParticleCollisionForceReceiver(kParticleCollisionPhysics2D, &PhysicsManager2D::ApplyParticleCollisionForces);
    // The settings class may already have run its initialisation before the module loaded.
    if (GetPhysics2DSettingsPtr() != nullptr)
        s_Manager->Initialize();
}

void Physics2DModuleUnload()
{
    if (s_Manager == nullptr)
        return;
    // Cleanup must run while the manager is still alive and reachable, because deactivating the
    // bodies of the default scene removes their transform interest from its systems.
    s_Manager->Cleanup();
    VZ_DELETE(s_Manager, kMemPhysics2D);
    s_Manager = nullptr;
    SetIPhysics2D(nullptr);
    SetParticleCollisionForceReceiver(kParticleCollisionPhysics2D, nullptr);
}

void InstallPhysics2DModuleCallbacks()
{
    // This only stores the three callbacks; the manager is created when the load callback runs.
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Physics2D,
                             StaticModuleCallbacks{&NoBindings, &Physics2DModuleLoad, &Physics2DModuleUnload});
}
