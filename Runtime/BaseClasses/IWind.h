#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/NonCopyable.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct AABB;
class GameObject;
class Transform;

// One wind zone as the wind service reads it. The zone component owns the record and links it into
// the service's list; the links are the service's business.
struct WindSource
{
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    Transform* transform = nullptr;
    int32_t mode = kDirectional;
    float radius = 0.0f;
    float mainStrength = 0.0f;
    float turbulence = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;

    WindSource* next = nullptr;
    WindSource* previous = nullptr;
};

// What particles, trees and terrain ask of wind. Callers fall back to no wind only when no service
// is registered.
class IWind : public NonCopyable
{
public:
    virtual ~IWind() = default;
    // Summed force (x, y, z) and turbulence (w) on the box.
    virtual Vector4f ComputeWindForce(const AABB& bounds) = 0;
    // Summed direction × strength of the sources of that mode.
    virtual Vector3f ComputeWindDirection(const AABB& bounds, int32_t mode) = 0;
    // The first source, or null; follow WindSource::next.
    virtual WindSource* GetWindSources() = 0;
    // The source on that game object, or null.
    virtual WindSource* GetWindSourceData(GameObject& gameObject) = 0;
};
