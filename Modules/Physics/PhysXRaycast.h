#pragma once
#include "Runtime/BaseClasses/IRaycast.h"

// The raycast interface over the scene queries; it holds nothing. Its destructor withdraws the
// registration.
class PhysXRaycast : public IRaycast
{
public:
    ~PhysXRaycast() override;
    bool Raycast(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit& hit,
                 float distance) override;
    void RaycastAll(int32_t scene, const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                    dynamic_array<RaycastHit>& hits, float distance) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
};
