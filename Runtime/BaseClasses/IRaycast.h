#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider;
class GameObject;
struct Ray;
struct RaycastHit;

// Rays into a 3D physics scene for code that does not link physics (the camera's mouse ray,
// renderer jobs). Safe on job threads while the caller holds the automatic transform sync off.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    virtual bool Raycast(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                         RaycastHit& hit, float distance) = 0;
    // Appends every hit, in the kit's order.
    virtual void RaycastAll(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                            dynamic_array<RaycastHit>& hits, float distance) = 0;
    // The hit collider's body's game object, else its own; null when the collider is gone.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) = 0;

    // The particle system's world queries, with the records of the 2D interface. The physics module
    // has no particle queries yet, so these find nothing and push nothing until it has.
    // Sweeps each real entry (index below particleCount) as a sphere from start to end.
    virtual void FindParticleCollisions(int32_t scene, const float dt[4], const dynamic_array<ParticleBlock2D>& blocks,
                                        int particleCount, const ParticleCollisionSettings2D& settings,
                                        dynamic_array<ParticleCollisionEvent2D>& events,
                                        dynamic_array<ParticleForce3D>& forces)
    {
        (void)scene, (void)dt, (void)blocks, (void)particleCount, (void)settings, (void)events, (void)forces;
    }
    virtual void TestParticleOverlaps(dynamic_array<ParticleInsideBlock2D>& blocks, Collider* const* colliders,
                                      int colliderCount)
    {
        (void)blocks, (void)colliders, (void)colliderCount;
    }
    virtual void ApplyParticleCollisionForces(const dynamic_array<ParticleForce3D>& forces) { (void)forces; }
};
