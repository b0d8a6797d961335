#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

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
};
