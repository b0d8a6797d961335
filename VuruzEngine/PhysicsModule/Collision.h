#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Collision: what a 3D collision message tells its receiver about the other side. The
// engine writes the record after the header; the points are in one of the two arrays, the other is null.
struct VuruzEngine_Collision
{
    ScriptingObject header;
    VuruzEngine_Vector3 m_Impulse;
    VuruzEngine_Vector3 m_RelativeVelocity;
    ScriptingObject* m_Rigidbody;
    ScriptingObject* m_Collider;
    int32_t m_ContactCount;
    ScriptingArray* m_ReusedContacts;
    ScriptingArray* m_LegacyContacts;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Collision);
