#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace physx
{
struct PxOverlapHit;
}
class CapsuleCollider;
class Collider;
class GameObject;
class Mesh;
class MeshCollider;
class Rigidbody;

struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

enum ColliderGeometryKind : int32_t
{
    kColliderGeometryMesh = 0,
    kColliderGeometryBox = 1,
    kColliderGeometrySphere = 2,
    kColliderGeometryCapsule = 3,
};

// A collider's volume in world space; the mesh is set for the mesh kind only.
struct ColliderGeometry
{
    const Collider* collider;
    ColliderGeometryKind kind;
    Vector3f center;
    Quaternionf rotation;
    Vector3f size;
    Mesh* mesh;
};

// Told of every shape a box overlap finds.
class OverlapHitCallback
{
public:
    virtual void OnHit(Collider* collider, const physx::PxOverlapHit& hit) = 0;

protected:
    ~OverlapHitCallback() = default;
};

// What the rest of the engine reaches of 3D physics. Scene handles are the manager's; -1 is none.
// Main thread; never while a step runs. Never deleted through the interface.
class IPhysics
{
public:
    virtual bool OverlapBox(int32_t scene, const Vector3f& center, const Vector3f& halfExtents,
                            const Quaternionf& orientation, int32_t layerMask, int32_t triggerInteraction,
                            OverlapHitCallback& callback) = 0;
    virtual bool GetColliderGeometry(const Collider* collider, ColliderGeometry& geometry) = 0;
    // Unless bit 0 of includeDisabled is set, disabled colliders are left out (order not kept).
    virtual void GetCollidersInChildren(GameObject& gameObject, bool includeInactive, int32_t includeDisabled,
                                        dynamic_array<Collider*>& colliders) = 0;
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual bool GetRigidbodyIsKinematic(Rigidbody& body) = 0;
    virtual void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) = 0;
    // The managed Collision of a collision message's parameter.
    virtual ScriptingObjectPtr CreateCollisionScriptObject(const void* contactRecord) = 0;
    virtual int32_t GetColliderValue(const Collider& collider) = 0;
    virtual int32_t GetMeshColliderMesh(const MeshCollider& collider) = 0;
    // Kind 0 triangle mesh, 1 convex mesh; the kit object or null.
    virtual void* CookMesh(const Mesh& mesh, int32_t kind, uint32_t options, const Matrix4x4f& transform,
                           uint32_t transformFlags) = 0;
    virtual void CookMeshToBytes(const Mesh& mesh, int32_t kind, uint32_t options, dynamic_array<uint8_t>& bytes) = 0;
    virtual void Unused() = 0;
    virtual void ReleaseKitObject(void* kitObject) = 0;
    virtual void* CreateHeightField(const void* description) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    virtual void* CreateMeshFromCookedData(bool convex, const uint8_t* data, size_t size) = 0;
    virtual void DeleteAllocation(void* pointer) = 0;
    virtual void AutoSyncTransforms() = 0;
    virtual bool GetAutoSyncTransforms() = 0;
    virtual void SetAutoSyncTransforms(bool value) = 0;
    virtual int32_t CreatePhysicsScene() = 0;
    virtual void DestroyPhysicsScene(int32_t handle) = 0;
    virtual bool IsDefaultPhysicsScene(int32_t handle) = 0;
    virtual int32_t GetDefaultPhysicsSceneHandle() = 0;
    virtual int32_t GetPhysicsSceneHandleForGameObject(GameObject& gameObject) = 0;
};
