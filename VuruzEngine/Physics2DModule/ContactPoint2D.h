#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.ContactPoint2D: one point of a 2D collision, laid out as the engine fills it.
struct VuruzEngine_ContactPoint2D
{
    VuruzEngine_Vector2 m_Point;
    VuruzEngine_Vector2 m_Normal;
    VuruzEngine_Vector2 m_RelativeVelocity;
    float m_Separation;
    float m_NormalImpulse;
    float m_TangentImpulse;
    int32_t m_Collider;
    int32_t m_OtherCollider;
    int32_t m_Rigidbody;
    int32_t m_OtherRigidbody;
    int32_t m_Enabled;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ContactPoint2D);
