#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.ContactPoint: one point of a 3D collision as the receiving side sees it.
struct VuruzEngine_ContactPoint
{
    VuruzEngine_Vector3 m_Point;
    VuruzEngine_Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID;
    int32_t m_OtherColliderInstanceID;
    float m_Separation;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ContactPoint);
