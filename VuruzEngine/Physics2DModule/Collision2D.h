#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.Collision2D: what a collision message tells its receiver. The engine writes the record
// after the header; the points are in one of the two arrays, the other is null.
struct VuruzEngine_Collision2D
{
    ScriptingObject header;
    int32_t m_Collider;
    int32_t m_OtherCollider;
    int32_t m_Rigidbody;
    int32_t m_OtherRigidbody;
    VuruzEngine_Vector2 m_RelativeVelocity;
    int32_t m_Enabled;
    int32_t m_ContactCount;
    ScriptingArray* m_ReusedContacts;
    ScriptingArray* m_LegacyContacts;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Collision2D);
