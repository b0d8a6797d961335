#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/NonCopyable.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct AABB;
class GameObject;
class Transform;

// One wind zone as the wind service reads it. The zone component owns the record and links it into
// the service's list; the links are the service's business. Readers outside the service (particle
// forces) go through the accessors, which a zone component may answer itself.
struct WindSource
{
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    virtual ~WindSource() = default;
    // A source counts while it is linked into a service's list.
    virtual bool IsEnabled() const;
    // 1 << the layer of the zone's game object; every layer without a transform.
    virtual uint32_t GetLayerBits() const;
    virtual Matrix4x4f GetLocalToWorld() const;
    virtual Mode GetMode() const { return static_cast<Mode>(mode); }
    virtual float GetRadius() const { return radius; }
    virtual float GetMainStrength() const { return mainStrength; }
    virtual float GetPulseMagnitude() const { return pulseMagnitude; }
    virtual float GetPulseFrequency() const { return pulseFrequency; }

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
