#pragma once
#include <cstdint>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// One ray hit. The managed VuruzEngine.RaycastHit has exactly this layout: hit lists cross to
// managed code as one block copy.
struct RaycastHit
{
    Vector3f m_Point;
    Vector3f m_Normal;
    uint32_t m_FaceID;
    float m_Distance;
    Vector2f m_UV;
    // Instance ID of the collider that was hit.
    int32_t m_Collider;
};
static_assert(sizeof(RaycastHit) == 44, "RaycastHit is packed without padding");
