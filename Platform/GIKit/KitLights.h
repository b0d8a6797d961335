#pragma once
#include <cstdint>

namespace Geo
{
// The kit's 128-bit identifier of systems, probe sets, lights and environments.
struct GeoGuid
{
    uint64_t a = 0;
    uint64_t b = 0;

    bool operator==(const GeoGuid& other) const { return a == other.a && b == other.b; }
    bool operator!=(const GeoGuid& other) const { return !(*this == other); }
    bool operator<(const GeoGuid& other) const { return a != other.a ? a < other.a : b < other.b; }
};
} // namespace Geo

namespace Enlighten
{
enum LightKind : int32_t
{
    kLightKindSpot = 0,
    kLightKindPoint = 1,
    kLightKindDirectional = 2,
};

struct LightHeader
{
    int32_t m_Type;
    uint8_t m_Reserved = 0;
    uint64_t m_Reserved64 = 0;
};

// Positions and directions carry 1 as their fourth component; colours are linear RGBA.
struct DirectionalLight
{
    LightHeader m_Header{kLightKindDirectional};
    float m_Direction[4];
    float m_Colour[4];
    int32_t m_Tail = -1;
};

struct PointLight
{
    LightHeader m_Header{kLightKindPoint};
    float m_Position[4];
    float m_Colour[4];
    int32_t m_Reserved = 0;
    float m_Range;
    const float* m_FalloffTable;
};

struct Spotlight
{
    LightHeader m_Header{kLightKindSpot};
    float m_Position[4];
    float m_Direction[4];
    float m_Colour[4];
    int32_t m_Reserved = 0;
    float m_Range;
    float m_SpotAngle;
    float m_InnerSpotAngle;
    const float* m_FalloffTable;
};

// What a light update hands the worker: the light is copied out of m_Data when the command is queued.
struct LightUpdateInfo
{
    Geo::GeoGuid m_Guid;
    const void* m_Data;
    int32_t m_Zero = 0;
    int32_t m_One = 1;
    uint8_t m_Directional;
    uint8_t m_Enabled = 1;
};
} // namespace Enlighten
