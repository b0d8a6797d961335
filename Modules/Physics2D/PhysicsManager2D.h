#pragma once
#include <cstdint>
#include <unordered_map>
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/DynamicArray.h"

// The one owner of 2D physics at run time: the scenes, the player-loop steps and the simulation.
struct ParticleCollisionForce;

class PhysicsManager2D : public IPhysics2D
{
public:
    PhysicsManager2D();
    ~PhysicsManager2D() override;

    void FixedUpdate() override;
    void Update() override;
    void FindParticleCollisions(int32_t handle, const float dt[4], const dynamic_array<ParticleBlock2D>& blocks,
                                int particleCount, const ParticleCollisionSettings2D& settings,
                                dynamic_array<ParticleCollisionEvent2D>& events,
                                dynamic_array<ParticleForce2D>& forces) override;
    void TestParticlesInsideColliders(dynamic_array<ParticleInsideBlock2D>& blocks, Collider2D* const* colliders,
                                      int colliderCount) override;
    void ApplyParticleForces(const dynamic_array<ParticleForce2D>& forces) override;
    // The particle system's receiver of the pushes of systems that collide in 2D: bodies by instance ID.
    static void ApplyParticleCollisionForces(const ParticleCollisionForce* forces, size_t count);
    Vector2f GetRigidbodyVelocity(Rigidbody2D* rigidbody) override;
    bool IsRigidbodyKinematic(Rigidbody2D* rigidbody) override;
    void AutoSyncTransforms() override;
    void SetAutoSyncTransforms(bool value) override;
    bool GetAutoSyncTransforms() override;
    int32_t CreatePhysicsScene() override;
    void DestroyPhysicsScene(int32_t handle) override;
    bool IsDefaultPhysicsScene(int32_t handle) override { return handle == m_DefaultSceneHandle; }
    int32_t GetDefaultPhysicsSceneHandle() override { return m_DefaultSceneHandle; }
    int32_t GetPhysicsSceneHandleForGameObject(GameObject* gameObject) override;

    PhysicsScene2D* GetPhysicsScene(int32_t handle) const;
    PhysicsScene2D* GetPhysicsSceneForGameObject(GameObject* gameObject);
    PhysicsScene2D* GetDefaultPhysicsScene() const { return GetPhysicsScene(m_DefaultSceneHandle); }

    // One step of a scene; false (with a warning) for a negative step or a call from a callback.
    bool Simulate(PhysicsScene2D* scene, float step);
    // The interpolation pass of the default scene at a frame time (Update passes the clock's).
    void InterpolatePoses(double now);
    void SyncTransforms();
    void ClearTransformChanges();
    // Rigid bodies and colliders in the simulation ask for the changes of their transforms.
    void AddRigidbodyTransformInterest(Rigidbody2D& rigidbody);
    void RemoveRigidbodyTransformInterest(Rigidbody2D& rigidbody);
    void AddColliderTransformInterest(Collider2D& collider);
    void RemoveColliderTransformInterest(Collider2D& collider);
    void SetGravity(const Vector2f& gravity);
    // While the player is stopped, forgets the scene's contacts so that edits start from nothing.
    void ResetContactsWhenStopped(int32_t handle);
    void ResetEmptyWorlds();

    // The argument is a collision message's pair copy (ContactPair2D) with its receiver set.
    ScriptingObjectPtr BuildScriptCollision(const void* collision) override;
    // Drops the reused Collision2D and its points array before the managed domain goes.
    void ReleaseScriptCollisionCache();

    void Initialize();
    void Cleanup();
    bool IsInitialized() const { return m_DefaultSceneHandle != -1; }

private:
    void SetRigidbodySystemsInterested(Rigidbody2D& rigidbody, bool interested);
    void SetColliderSystemsInterested(Collider2D& collider, bool interested);

    MemLabelId m_Label;
    int32_t m_RigidbodyTransformChangeSystemHandle_T;
    int32_t m_RigidbodyTransformChangeSystemHandle_R;
    int32_t m_RigidbodyTransformChangeSystemHandle_S;
    int32_t m_RigidbodyTransformChangeSystemHandle_Anim;
    int32_t m_ColliderTransformChangeSystemHandle_TRS;
    int32_t m_RigidbodyTransformChangeParentHierarchy;
    int32_t m_ColliderTransformChangeParentHierarchy;
    // Game object instance ID to the number of its colliders that asked for transform changes.
    std::unordered_map<int32_t, int32_t> m_ColliderInterestCounts;
    std::unordered_map<int32_t, PhysicsScene2D*> m_Scenes;
    int32_t m_DefaultSceneHandle;
    int32_t m_NextSceneHandle;
    // With "m_ReuseCollisionCallbacks" every collision message hands out this one object and array.
    ScriptingGCHandle m_ScriptCollision;
    ScriptingGCHandle m_ScriptContacts;
};

// Null before the module loaded.
PhysicsManager2D* GetPhysicsManager2D();

// The module's load and unload (the static-module callbacks).
// Also names every 2D class, so that linking the module links (and registers) them all.
void Physics2DModuleLoad();
void Physics2DModuleUnload();
void InstallPhysics2DModuleCallbacks();
