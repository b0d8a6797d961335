#pragma once
#include <cstdint>
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

struct LightScreenRect
{
    float x, y, width, height;
};

// One visible light of a culling pass; holds one reference to the light's data.
struct VisibleLightData
{
    SharedLightState* light;
    LightBakingOutput bakingOutput;
    int32_t shadowRecordIndex;
    bool shadowsVisible;
    bool onScreen;
    int32_t bakingClass;
    uint32_t cullingMask;
    bool reachesNearPlane;
    bool reachesFarPlane;
    Vector3f boundsCenter;
    Vector3f boundsExtent;
    LightScreenRect screenRect[2];
    bool stereo;
    bool lightFlag;
    LightCookieBinding cookieBinding;
    int32_t renderMode;
    int32_t lightType;
    Vector3f cullSphereCenter;
    float cullSphereRadius;
    Vector3f position;
    float range;
    float luminance;
    bool offScreen;
    float fade;
};

// The ordered visible lights: directional (main first), visible spot, visible point, then off-screen
// spot and off-screen point lights. Copies add a reference to every light; destruction drops them.
class VisibleLightSet
{
public:
    VisibleLightSet();
    VisibleLightSet(const VisibleLightSet& other);
    VisibleLightSet& operator=(const VisibleLightSet& other);
    ~VisibleLightSet();

    // Takes a reference to the record's light.
    void Append(const VisibleLightData& record);
    void Clear();
    uint64_t GetCount() const { return records.size(); }
    uint64_t GetFirstSpot() const { return directionalCount; }
    uint64_t GetFirstPoint() const { return directionalCount + spotCount; }
    uint64_t GetFirstOffScreenSpot() const { return directionalCount + spotCount + pointCount; }
    uint64_t GetFirstOffScreenPoint() const { return GetFirstOffScreenSpot() + offScreenSpotCount; }

    dynamic_array<VisibleLightData> records;
    bool hasMainLight;
    uint64_t directionalCount;
    uint64_t spotCount;
    uint64_t pointCount;
    uint64_t offScreenSpotCount;
    uint64_t offScreenPointCount;
    bool directionalShadows;
    bool directionalShadowmask;
    bool localShadowmask;
};
