#pragma once
#include "Runtime/BaseClasses/IPhysics.h"

// The process's 3D physics interface; it holds nothing of its own and forwards to the manager, the
// colliders, the bodies and cooking.
class PhysicsModule final : public IPhysics
{
public:
    // The mend of the plain kit form: layer mask and trigger rule apply before the callback too, so
    // it hears only of the shapes a ray with the same filter could hit.
    bool OverlapBox(int32_t scene, const Vector3f& center, const Vector3f& halfExtents, const Quaternionf& orientation,
                    int32_t layerMask, int32_t triggerInteraction, OverlapHitCallback& callback) override;
    bool GetColliderGeometry(const Collider* collider, ColliderGeometry& geometry) override;
    void GetCollidersInChildren(GameObject& gameObject, bool includeInactive, int32_t includeDisabled,
                                dynamic_array<Collider*>& colliders) override;
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    bool GetRigidbodyIsKinematic(Rigidbody& body) override;
    void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) override;
    ScriptingObjectPtr CreateCollisionScriptObject(const void* contactRecord) override;
    // The collider's own id: no caller reads it.
    int32_t GetColliderValue(const Collider& collider) override;
    int32_t GetMeshColliderMesh(const MeshCollider& collider) override;
    void* CookMesh(const Mesh& mesh, int32_t kind, uint32_t options, const Matrix4x4f& transform,
                   uint32_t transformFlags) override;
    void CookMeshToBytes(const Mesh& mesh, int32_t kind, uint32_t options, dynamic_array<uint8_t>& bytes) override;
    void Unused() override {}
    // Releases what CookMesh made of kind 0, the only kit object handed out untyped.
    void ReleaseKitObject(void* kitObject) override;
    // The kit has no height fields.
    void* CreateHeightField(const void* description) override;
    void ReleaseTriangleMesh(void* mesh) override;
    void ReleaseConvexMesh(void* mesh) override;
    void* CreateMeshFromCookedData(bool convex, const uint8_t* data, size_t size) override;
    void DeleteAllocation(void* pointer) override;
    void AutoSyncTransforms() override;
    bool GetAutoSyncTransforms() override;
    void SetAutoSyncTransforms(bool value) override;
    int32_t CreatePhysicsScene() override;
    void DestroyPhysicsScene(int32_t handle) override;
    bool IsDefaultPhysicsScene(int32_t handle) override;
    int32_t GetDefaultPhysicsSceneHandle() override;
    int32_t GetPhysicsSceneHandleForGameObject(GameObject& gameObject) override;
};

// Loading the module publishes the physics and raycast interfaces; unloading withdraws them.
void PhysicsModuleLoad();
void PhysicsModuleUnload();
void InstallPhysicsModuleCallbacks();
