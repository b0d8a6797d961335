/*
 * Answers the engine's physics interface by passing calls on to the physics manager, the
 * colliders, the bodies and the mesh cooking functions. Box overlaps, collider geometry and the
 * gathering of colliders in a hierarchy have logic of their own here; most other methods are thin
 * forwards. Kit meshes cross the interface as untyped pointers, so the caller has to pick the
 * release method that matches the kind it created. The load and unload functions at the end create
 * and destroy the module and the raycaster, and the module pointer alone tells them whether the
 * module is loaded.
 */
#include "Modules/Physics/PhysicsModule.h"
#include <cmath>
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/CapsuleCollider.h"
#include "Modules/Physics/CastFilter.h"
#include "Modules/Physics/CollisionScriptObject.h"
#include "Modules/Physics/ContactRecord.h"
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/MeshCooking.h"
#include "Modules/Physics/PhysXRaycast.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/SphereCollider.h"
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Hands each shape that passes the pre-filter to the caller, then refuses it: the kit keeps nothing.
class PostFilteredUserCollector : public CastFilter
{
public:
    // Shapes are accepted as touches, not blocks, so one accepted shape does not stand in the way
    // of the others. The callback is held by reference and must outlive the query.
    PostFilteredUserCollector(int32_t layerMask, QueryTriggerInteraction interaction, OverlapHitCallback& callback)
        : CastFilter(physx::PxQueryHitType::eTOUCH, layerMask, interaction), m_Callback(callback)
    {
    }
    physx::PxQueryHitType postFilter(const physx::PxFilterData&, const physx::PxQueryHit& hit) override
    {
        // userData comes back as an untyped pointer and the cast is unchecked, so a kit shape
        // reached by this query must carry its Collider there. A hit without a shape still reaches
        // the callback, with a null collider.
        m_Callback.OnHit(hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr,
                         static_cast<const physx::PxOverlapHit&>(hit));
        return physx::PxQueryHitType::eNONE;
    }

private:
    OverlapHitCallback& m_Callback;
};

physx::PxVec3 ToKit(const Vector3f& v)
{
    return physx::PxVec3(v.x, v.y, v.z);
}

// The turn that takes the Y axis onto the capsule's axis.
Quaternionf CapsuleAxisTurn(int direction)
{
    // Sine and cosine of 45 degrees, the half angle of a quarter turn. Direction 0 turns by -90
    // degrees about Z, which takes (0, 1, 0) to (1, 0, 0); direction 2 turns by +90 degrees about
    // X, which takes it to (0, 0, 1). Any other value leaves the capsule along Y.
    const float half = std::sqrt(0.5f);
    if (direction == 0)
        return Quaternionf(0.0f, 0.0f, -half, half);
    if (direction == 2)
        return Quaternionf(half, 0.0f, 0.0f, half);
    return Quaternionf::identity();
}

// Signs are dropped so that mirrored scales count by their size: (1, -3, 2) gives 3.
float LargestAbs(const Vector3f& v)
{
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

// Set and cleared together with s_Raycast by the load and unload functions.
PhysicsModule* s_Module = nullptr;
PhysXRaycast* s_Raycast = nullptr;

// Fills the first callback slot for a module that has nothing to do at that stage.
void NoBindings() {}
} // namespace

// Results reach the caller through the callback while the kit runs the query. An unknown handle or
// a record without a kit scene returns false before the transform sync, and the callback is not
// called.
bool PhysicsModule::OverlapBox(int32_t scene, const Vector3f& center, const Vector3f& halfExtents,
                               const Quaternionf& orientation, int32_t layerMask, int32_t triggerInteraction,
                               OverlapHitCallback& callback)
{
    PhysicsManager& manager = GetPhysicsManager();
    const PhysicsScene* record = manager.GetPhysicsSceneFromHandle(scene);
    if (record == nullptr || record->GetKitScene() == nullptr)
        return false;
    manager.AutoSyncTransforms();
    PostFilteredUserCollector filter(layerMask, static_cast<QueryTriggerInteraction>(triggerInteraction), callback);
    // Both filter flags are needed: the pre-filter applies layer mask and trigger rule, and the
    // post-filter is where the collector reports a shape.
    const physx::PxQueryFilterData filterData(
        physx::PxFilterData(), physx::eSTATIC | physx::eDYNAMIC | physx::ePREFILTER | physx::ePOSTFILTER);
    // Room for one hit is enough, since the collector refuses what it has reported and nothing is
    // left to store.
    physx::PxOverlapHit hit;
    physx::PxOverlapBuffer buffer(&hit, 1);
    physx::PxBoxGeometry box;
    box.halfExtents = ToKit(halfExtents);
    const physx::PxTransform pose(ToKit(center),
                                  physx::PxQuat(orientation.x, orientation.y, orientation.z, orientation.w));
    return record->GetKitScene()->overlap(physx::PxGeometryHolder(box), pose, buffer, filterData, &filter);
}

// Tries the collider types in turn and describes the first match in world space. On false the
// output is not to be used: collider, mesh and rotation may already have been written.
bool PhysicsModule::GetColliderGeometry(const Collider* collider, ColliderGeometry& geometry)
{
    if (collider == nullptr)
        return false;
    Transform& transform = collider->GetTransform();
    geometry.collider = collider;
    geometry.mesh = nullptr;
    geometry.rotation = transform.GetRotation();
    if (const MeshCollider* mesh = dynamic_cast<const MeshCollider*>(collider))
    {
        // The collider refers to its mesh by instance ID, so the object may be gone or be of
        // another type; either way there is no geometry to report.
        Mesh* resolved = dynamic_cast<Mesh*>(InstanceIDToObject(mesh->GetMeshInstanceID()));
        if (resolved == nullptr)
            return false;
        const Matrix3x3f scale = transform.GetWorldScaleMatrix();
        geometry.kind = kColliderGeometryMesh;
        geometry.center = transform.GetPosition();
        // For meshes the size is a scale, not an extent: the diagonal of the world scale matrix,
        // to be applied to the mesh's own vertices.
        geometry.size = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
        geometry.mesh = resolved;
        return true;
    }
    if (const BoxCollider* box = dynamic_cast<const BoxCollider*>(collider))
    {
        geometry.kind = kColliderGeometryBox;
        geometry.center = transform.TransformPoint(box->GetCenter());
        // Doubled because the size is a full edge length: half extents of (1, 2, 3) are reported
        // as (2, 4, 6).
        geometry.size = const_cast<BoxCollider*>(box)->GetWorldHalfExtents(Vector3f(1.0f, 1.0f, 1.0f)) * 2.0f;
        return true;
    }
    if (const SphereCollider* sphere = dynamic_cast<const SphereCollider*>(collider))
    {
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 under
        // scale (1, -3, 2) gives 2 * 0.5 * 3 = 3.
        const float diameter = 2.0f * std::fabs(sphere->GetRadius()) * LargestAbs(transform.GetWorldScaleLossy());
        geometry.kind = kColliderGeometrySphere;
        geometry.center = transform.TransformPoint(sphere->GetCenter());
        geometry.size = Vector3f(diameter, diameter, diameter);
        return true;
    }
    if (const CapsuleCollider* capsule = dynamic_cast<const CapsuleCollider*>(collider))
    {
        const CapsuleWorldSize size = GetCapsuleWorldSize(*capsule, Vector3f(1.0f, 1.0f, 1.0f));
        geometry.kind = kColliderGeometryCapsule;
        geometry.center = GetCapsuleWorldCenter(*capsule);
        // The size below always puts the long side on Y, so the axis turn is applied first, in
        // local space, with the collider's rotation after it. Swapping the factors would turn
        // about the world axes instead.
        geometry.rotation = geometry.rotation * CapsuleAxisTurn(capsule->GetDirection());
        // The height is the cylinder plus a cap radius at both ends: radius 0.5 and cylinder 1
        // give (1, 2, 1).
        geometry.size = Vector3f(2.0f * size.radius, size.cylinder + 2.0f * size.radius, 2.0f * size.radius);
        return true;
    }
    return false;
}

// Appends to the array without clearing it. Inactive objects are governed by includeInactive,
// disabled colliders by the lowest bit of includeDisabled.
void PhysicsModule::GetCollidersInChildren(GameObject& gameObject, bool includeInactive, int32_t includeDisabled,
                                           dynamic_array<Collider*>& colliders)
{
    dynamic_array<Vuruz::Component*> transforms(kMemTempAlloc);
    gameObject.GetComponentsInChildrenOrSelf(includeInactive, Transform::GetStaticType(), transforms);
    for (Vuruz::Component* transform : transforms)
        for (Collider* collider : Collider::CollidersOf(transform->GetGameObject()))
            colliders.push_back(collider);
    // Only bit 0 counts, so 1 and 3 keep disabled colliders while 0 and 2 drop them.
    if (includeDisabled & 1)
        return;
    // The scan starts at index 0, so entries the caller already had in the array are filtered as
    // well.
    for (size_t i = 0; i < colliders.size();)
    {
        if (colliders[i]->IsEnabled())
        {
            ++i;
            continue;
        }
        // The last entry fills the gap, which avoids shifting but does not keep the order. The
        // index stays put because the moved entry is still untested: with B disabled, A B C
        // becomes A C and C is looked at next.
        colliders[i] = colliders.back();
        colliders.pop_back();
    }
}

// Sets the pose before the velocities, through the body's own setters; the getter below reads the
// same four values back.
void PhysicsModule::SetRigidbodyState(Rigidbody& body, const RigidbodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    return GetPhysicsManager().GetSettings().m_Gravity;
}

bool PhysicsModule::GetRigidbodyIsKinematic(Rigidbody& body)
{
    return body.GetIsKinematic();
}

void PhysicsModule::SetCapsuleColliderHeight(CapsuleCollider& collider, float height)
{
    SetCapsuleHeight(collider, height);
}

// The pointer must be null or point to a ContactRecord, as the cast cannot check it. The leading
// :: picks the free function; without it the name would resolve to this method.
ScriptingObjectPtr PhysicsModule::CreateCollisionScriptObject(const void* contactRecord)
{
    return contactRecord != nullptr ? ::CreateCollisionScriptObject(*static_cast<const ContactRecord*>(contactRecord))
                                    : nullptr;
}

int32_t PhysicsModule::GetColliderValue(const Collider& collider)
{
    return collider.GetInstanceID();
}

int32_t PhysicsModule::GetMeshColliderMesh(const MeshCollider& collider)
{
    return collider.GetMeshInstanceID();
}

// Only kind 1 switches the flag on; other values cook the same way as kind 0.
void* PhysicsModule::CookMesh(const Mesh& mesh, int32_t kind, uint32_t options, const Matrix4x4f& transform,
                              uint32_t transformFlags)
{
    return ::CookMesh(mesh, kind == 1, options, transform, transformFlags);
}

// The options argument is left unnamed because it has no effect on the bytes.
void PhysicsModule::CookMeshToBytes(const Mesh& mesh, int32_t kind, uint32_t, dynamic_array<uint8_t>& bytes)
{
    ::CookMeshToBytes(mesh, kind == 1, bytes);
}

void PhysicsModule::ReleaseKitObject(void* kitObject)
{
    if (kitObject != nullptr)
        ReleaseKitMesh(kitObject, false);
}

void* PhysicsModule::CreateHeightField(const void*)
{
    return nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(void* mesh)
{
    if (mesh != nullptr)
        ReleaseKitMesh(mesh, false);
}

// Passes true where the other two release methods pass false; the pointer itself does not tell the
// kinds apart.
void PhysicsModule::ReleaseConvexMesh(void* mesh)
{
    if (mesh != nullptr)
        ReleaseKitMesh(mesh, true);
}

void* PhysicsModule::CreateMeshFromCookedData(bool convex, const uint8_t* data, size_t size)
{
    return ::CreateMeshFromCookedData(data, size, convex);
}

// Frees raw memory without running a destructor, so it suits only blocks from the matching
// operator new. Null is allowed.
void PhysicsModule::DeleteAllocation(void* pointer)
{
    ::operator delete(pointer);
}

void PhysicsModule::AutoSyncTransforms()
{
    GetPhysicsManager().AutoSyncTransforms();
}

bool PhysicsModule::GetAutoSyncTransforms()
{
    return GetPhysicsManager().GetSettings().m_AutoSyncTransforms;
}

void PhysicsModule::SetAutoSyncTransforms(bool value)
{
    GetPhysicsManager().SetAutoSyncTransforms(value);
}

int32_t PhysicsModule::CreatePhysicsScene()
{
    return GetPhysicsManager().CreatePhysicsScene();
}

void PhysicsModule::DestroyPhysicsScene(int32_t handle)
{
    GetPhysicsManager().DestroyPhysicsScene(handle);
}

bool PhysicsModule::IsDefaultPhysicsScene(int32_t handle)
{
    return GetPhysicsManager().IsDefaultPhysicsScene(handle);
}

int32_t PhysicsModule::GetDefaultPhysicsSceneHandle()
{
    return GetPhysicsManager().GetDefaultPhysicsSceneHandle();
}

// An object without a scene record gets the default scene's handle.
int32_t PhysicsModule::GetPhysicsSceneHandleForGameObject(GameObject& gameObject)
{
    const PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneForGameObject(gameObject);
    return scene != nullptr ? scene->GetHandle() : GetDefaultPhysicsSceneHandle();
}

void PhysicsModuleLoad()
{
    // A second load is a no-op, so the published pointers stay valid.
    if (s_Module != nullptr)
        return;
    s_Module = VZ_NEW_ALIGNED(PhysicsModule, kMemPhysics, 16)();
    SetIPhysics(s_Module);
    s_Raycast = new PhysXRaycast();
    SetIRaycast(s_Raycast);
}

void PhysicsModuleUnload()
{
    if (s_Module == nullptr)
        return;
    // The raycaster came from plain new and the module from the kMemPhysics label; each has to be
    // released the way it was allocated.
    delete s_Raycast;
    s_Raycast = nullptr;
    VZ_DELETE(s_Module, kMemPhysics);
    s_Module = nullptr;
    SetIPhysics(nullptr);
}

// Only registers the callbacks; the module is created when the load callback runs.
void InstallPhysicsModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Physics,
                             StaticModuleCallbacks{&NoBindings, &PhysicsModuleLoad, &PhysicsModuleUnload});
}
