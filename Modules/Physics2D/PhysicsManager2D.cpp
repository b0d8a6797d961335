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
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
PhysicsManager2D* s_Manager = nullptr;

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

void NoBindings()
{
}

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
    if (parent == nullptr && !(rigidbody.GetBodyType() == kBodyStatic && depth > 0) && rigidbody.IsSleeping())
        return;
    p2Body* body = rigidbody.GetBody();
    Transform* transform = rigidbody.GetTransformPtr();
    if (body == nullptr || transform == nullptr)
        return;
    Rigidbody2DInterpolation& record = rigidbody.GetInterpolationRecord();
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    if (rigidbody.GetBodyType() == kBodyKinematic && parent != nullptr && !parent->IsSleeping())
    {
        body->SetTransform(p2Vec2(position.x, position.y), PlanarAngle2D(rotation));
        body->Wake();
        record.target.position = position;
        record.target.rotation = rotation;
        record.current = record.target;
        return;
    }
    if (!std::isfinite(body->GetAngle()) || !std::isfinite(body->GetPosition().x) ||
        !std::isfinite(body->GetPosition().y))
        rigidbody.ResetInvalidPose();
    const Vector3f newPosition(body->GetPosition().x, body->GetPosition().y, position.z);
    const Quaternionf newRotation = TurnAboutZ2D(rotation, body->GetAngle() - PlanarAngle2D(rotation));
    transform->SetPositionAndRotation(newPosition, newRotation);
    record.target.position = newPosition;
    record.target.rotation = newRotation;
    record.current = record.target;
}
} // namespace

PhysicsManager2D* GetPhysicsManager2D()
{
    return s_Manager;
}

PhysicsManager2D::PhysicsManager2D() : m_Label(kMemPhysics2D), m_DefaultSceneHandle(-1), m_NextSceneHandle(0)
{
}

PhysicsManager2D::~PhysicsManager2D()
{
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
    m_DefaultSceneHandle = CreatePhysicsScene();
}

void PhysicsManager2D::Cleanup()
{
    if (!IsInitialized())
        return;
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    if (slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate] == &Physics2DFixedUpdateStep)
        slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate] = nullptr;
    if (slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate] == &Physics2DUpdateStep)
        slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate] = nullptr;
    DestroyPhysicsScene(m_DefaultSceneHandle);
    m_DefaultSceneHandle = -1;
}

int32_t PhysicsManager2D::CreatePhysicsScene()
{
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
    m_Scenes.erase(found);
    // Rigid bodies of the scene keep their pointers: their bodies go with the world.
    for (int depth = 0; depth < PhysicsScene2D::kMaxDepth; ++depth)
    {
        ListNode<Rigidbody2D>& list = scene->GetRigidbodyList(depth);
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

int32_t PhysicsManager2D::GetPhysicsSceneHandleForGameObject(GameObject*)
{
    // Scenes loaded with local physics are not made by this build's scene manager: every object is
    // in the default scene.
    return m_DefaultSceneHandle < 0 ? 0 : m_DefaultSceneHandle;
}

PhysicsScene2D* PhysicsManager2D::GetPhysicsSceneForGameObject(GameObject* gameObject)
{
    return GetPhysicsScene(GetPhysicsSceneHandleForGameObject(gameObject));
}

void PhysicsManager2D::FixedUpdate()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings != nullptr && !settings->m_AutoSimulation)
        return;
    TimeManager* time = GetTimeManagerPtr();
    Simulate(GetDefaultPhysicsScene(), time != nullptr ? time->GetFixedTimestep() : 0.02f);
}

void PhysicsManager2D::Update()
{
    const TimeManager* time = GetTimeManagerPtr();
    PhysicsScene2D* scene = GetDefaultPhysicsScene();
    if (scene != nullptr)
        InterpolatePoses(time != nullptr ? time->GetCurTime() : scene->m_LastSimulationTime);
}

void PhysicsManager2D::InterpolatePoses(double now)
{
    PhysicsScene2D* scene = GetDefaultPhysicsScene();
    if (scene == nullptr || scene->IsEmpty() || scene->m_LastStepDuration < 1.1920929e-7f ||
        scene->GetInterpolationList().empty())
        return;
    SyncTransforms();
    const float elapsed = static_cast<float>(now - scene->m_LastSimulationTime);
    float t = elapsed / scene->m_LastStepDuration;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    InterpolationPass2D pass(scene->GetInterpolationList());
    pass.Interpolate(t, elapsed);
    for (Rigidbody2DInterpolation* record : scene->GetInterpolationList())
    {
        if (record == nullptr || !record->poseValid)
            continue;
        Rigidbody2D& rigidbody = *record->owner;
        if (!rigidbody.GetSimulated() || rigidbody.GetInterpolation() == kInterpolateNone || rigidbody.IsSleeping())
            continue;
        if (Transform* transform = rigidbody.GetTransformPtr())
            transform->SetPositionAndRotation(record->current.position, record->current.rotation);
    }
    ClearTransformChanges();
}

void PhysicsManager2D::AutoSyncTransforms()
{
    if (GetAutoSyncTransforms())
        SyncTransforms();
}

void PhysicsManager2D::SetAutoSyncTransforms(bool value)
{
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
    scene->m_InSimulation = true;
    SyncTransforms();
    const TimeManager* time = GetTimeManagerPtr();
    scene->m_LastSimulationTime = time != nullptr ? time->GetFixedTime().m_CurFrameTime : 0.0;
    scene->m_LastStepDuration = step;
    dynamic_array<Rigidbody2DInterpolation*>& interpolations = scene->GetInterpolationList();
    // The previous poses are taken on workers while the world steps; the step touches no record.
    InterpolationPass2D preparation(interpolations);
    preparation.SchedulePrepare();
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    scene->Step(settings != nullptr ? settings->m_VelocityIterations : 8,
                settings != nullptr ? settings->m_PositionIterations : 3, step);
    preparation.Wait();
    const bool rebuild = scene->m_InterpolationListDirty;
    if (rebuild)
    {
        interpolations.clear_dealloc();
        const int bodies = scene->GetWorld()->GetBodyCount();
        interpolations.reserve(bodies > 1 ? static_cast<size_t>(bodies - 1) : 0);
    }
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
                rigidbody.GetInterpolationRecord().index = static_cast<int32_t>(interpolations.size());
                interpolations.push_back(&rigidbody.GetInterpolationRecord());
            }
        }
    }
    scene->m_InterpolationListDirty = false;
    ClearTransformChanges();
    scene->CheckJointBreaks(step);
    if (PhysicsContacts2D* contacts = scene->GetContacts())
        contacts->ProcessContacts(nullptr, IsPlaying());
    scene->m_InSimulation = false;
    return true;
}

void PhysicsManager2D::SyncTransforms()
{
    // Each rigid body's transform is compared with the pose last written to or read from it.
    for (auto& entry : m_Scenes)
    {
        PhysicsScene2D& scene = *entry.second;
        if (scene.GetWorld() == nullptr || scene.GetWorld()->IsLocked())
            continue;
        for (int depth = 0; depth < PhysicsScene2D::kMaxDepth; ++depth)
        {
            ListNode<Rigidbody2D>& list = scene.GetRigidbodyList(depth);
            for (ListNode<Rigidbody2D>* node = list.GetNext(); node != &list; node = node->GetNext())
            {
                Rigidbody2D& rigidbody = *node->GetData();
                p2Body* body = rigidbody.GetBody();
                Transform* transform = rigidbody.GetTransformPtr();
                if (body == nullptr || transform == nullptr)
                    continue;
                Rigidbody2DInterpolation& record = rigidbody.GetInterpolationRecord();
                Vector3f position;
                Quaternionf rotation;
                transform->GetPositionAndRotation(position, rotation);
                const float tolerance =
                    record.poseValid && rigidbody.GetInterpolation() == kInterpolate ? 1e-4f : 1e-6f;
                const bool moved = !Near(position.x, record.current.position.x, tolerance) ||
                                   !Near(position.y, record.current.position.y, tolerance);
                const bool turned = !Near(rotation.x, record.current.rotation.x, 1e-6f) ||
                                    !Near(rotation.y, record.current.rotation.y, 1e-6f) ||
                                    !Near(rotation.z, record.current.rotation.z, 1e-6f) ||
                                    !Near(rotation.w, record.current.rotation.w, 1e-6f);
                if (!moved && !turned)
                    continue;
                record.current.position = position;
                record.current.rotation = rotation;
                const p2Vec2 bodyPosition = moved ? p2Vec2(position.x, position.y) : body->GetPosition();
                const float angle = turned ? PlanarAngle2D(rotation) : body->GetAngle();
                body->SetTransform(bodyPosition, angle);
                rigidbody.UpdateConstraints(false);
                record.poseValid = false;
                record.previous = record.current;
                record.target = record.current;
                if (moved)
                    rigidbody.FinishMovePosition();
                if (turned)
                    rigidbody.FinishMoveRotation();
                rigidbody.RecreateAttachedJoints();
            }
        }
        // Colliders whose transform moved relative to their body are rebuilt; a copy, since a
        // rebuild may move a collider between lists.
        const std::vector<Collider2D*> colliders = scene.GetColliders();
        for (Collider2D* collider : colliders)
            if (collider->NeedsRecreate())
                collider->Recreate(nullptr);
    }
}

void PhysicsManager2D::ResetContactsWhenStopped(int32_t handle)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (IsPlaying() || settings == nullptr || !settings->m_AutoSimulation)
        return;
    PhysicsScene2D* scene = GetPhysicsScene(handle);
    if (scene == nullptr || scene->GetWorld() == nullptr || scene->GetWorld()->IsLocked())
        return;
    scene->GetWorld()->m_contactManager.DestroyAllContacts();
}

void PhysicsManager2D::ClearTransformChanges()
{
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
        if (!pulls)
            continue;
        for (p2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        {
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
    static const Vuruz::Type* const classes[] = {
        Physics2DSettings::GetStaticType(), PhysicsMaterial2D::GetStaticType(), Rigidbody2D::GetStaticType(),
        CircleCollider2D::GetStaticType(),  BoxCollider2D::GetStaticType(),     CapsuleCollider2D::GetStaticType(),
        PolygonCollider2D::GetStaticType(), HingeJoint2D::GetStaticType(),      nullptr};
    return classes;
}
} // namespace

void Physics2DModuleLoad()
{
    static const Vuruz::Type* const* volatile s_Classes = Physics2DModuleClasses();
    (void)s_Classes;
    if (s_Manager != nullptr)
        return;
    s_Manager = VZ_NEW_ALIGNED(PhysicsManager2D, kMemPhysics2D, 8)();
    SetIPhysics2D(s_Manager);
    // The settings class may already have run its initialisation before the module loaded.
    if (GetPhysics2DSettingsPtr() != nullptr)
        s_Manager->Initialize();
}

void Physics2DModuleUnload()
{
    if (s_Manager == nullptr)
        return;
    s_Manager->Cleanup();
    VZ_DELETE(s_Manager, kMemPhysics2D);
    s_Manager = nullptr;
    SetIPhysics2D(nullptr);
}

void InstallPhysics2DModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Physics2D,
                             StaticModuleCallbacks{&NoBindings, &Physics2DModuleLoad, &Physics2DModuleUnload});
}
