#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/NonCopyable.h"
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider2D;
class GameObject;
class Rigidbody2D;
struct ParticleBlock2D;
struct ParticleInsideBlock2D;
struct ParticleCollisionSettings2D;
struct ParticleCollisionEvent2D;
struct ParticleForce2D;

// What other subsystems reach of 2D physics.
class IPhysics2D : public NonCopyable
{
public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    // The particle system's collisions: dt holds four timing values, the first the time over which the
    // particles moved; particleCount tells real entries from fillers.
    virtual void FindParticleCollisions(int32_t handle, const float dt[4], const dynamic_array<ParticleBlock2D>& blocks,
                                        int particleCount, const ParticleCollisionSettings2D& settings,
                                        dynamic_array<ParticleCollisionEvent2D>& events,
                                        dynamic_array<ParticleForce2D>& forces) = 0;
    virtual void TestParticlesInsideColliders(dynamic_array<ParticleInsideBlock2D>& blocks,
                                              Collider2D* const* colliders, int colliderCount) = 0;
    virtual void ApplyParticleForces(const dynamic_array<ParticleForce2D>& forces) = 0;
    virtual Vector2f GetRigidbodyVelocity(Rigidbody2D* rigidbody) = 0;
    virtual bool IsRigidbodyKinematic(Rigidbody2D* rigidbody) = 0;
    virtual void AutoSyncTransforms() = 0;
    virtual void SetAutoSyncTransforms(bool value) = 0;
    virtual bool GetAutoSyncTransforms() = 0;
    virtual int32_t CreatePhysicsScene() = 0;
    virtual void DestroyPhysicsScene(int32_t handle) = 0;
    virtual bool IsDefaultPhysicsScene(int32_t handle) = 0;
    virtual int32_t GetDefaultPhysicsSceneHandle() = 0;
    virtual int32_t GetPhysicsSceneHandleForGameObject(GameObject* gameObject) = 0;
    // The managed Collision2D a script's collision method receives for the message's argument.
    virtual ScriptingObjectPtr BuildScriptCollision(const void* collision) = 0;
};
