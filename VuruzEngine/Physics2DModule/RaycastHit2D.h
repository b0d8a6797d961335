#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.RaycastHit2D: the engine's 36-byte hit record as it lies in memory, so hit lists cross as
// one block copy.
struct VuruzEngine_RaycastHit2D
{
    VuruzEngine_Vector2 m_Centroid;
    VuruzEngine_Vector2 m_Point;
    VuruzEngine_Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    int32_t m_Collider;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RaycastHit2D);
