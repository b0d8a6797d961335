/*
 * Plain records for three kinds of light, each opening with a LightHeader that its default
 * initialiser stamps with the matching kind.
 */
#pragma once
#include <cstdint>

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
    // Must stay the first member: the records brace-initialise the header with the kind alone.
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
    // A borrowed pointer: the record never frees it, so the table must outlive the light's use.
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
} // namespace Enlighten
