#pragma once
#include <cstdint>
#include "Runtime/Math/Vector2.h"

// The native form of the managed ContactFilter2D: read in place from managed memory, so the layout
// (28 bytes, padding included) is shared with it.
struct ContactFilter
{
    bool m_UseTriggers;
    bool m_UseLayerMask;
    bool m_UseDepth;
    bool m_UseOutsideDepth;
    bool m_UseNormalAngle;
    bool m_UseOutsideNormalAngle;
    uint8_t m_Padding[2];
    int32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    float m_MinNormalAngle;
    float m_MaxNormalAngle;

    // Infinite depths and out-of-range angles made usable, each range ordered.
    void Normalize();
    static ContactFilter Everything();
};
static_assert(sizeof(ContactFilter) == 28, "shared with the managed ContactFilter2D");

// One query hit; the managed RaycastHit2D has this layout, so arrays are copied as raw memory.
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    int32_t collider;
};
static_assert(sizeof(RaycastHit2D) == 36, "shared with the managed RaycastHit2D");
