#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Plane: the points p with Dot(normal, p) + distance = 0; the engine's plane layout.
struct VuruzEngine_Plane
{
    VuruzEngine_Vector3 m_Normal;
    float m_Distance;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Plane);

// Through the point, with the normal normalised (a tiny normal becomes zero).
void Plane_ctor(VuruzEngine_Plane* self, VuruzEngine_Vector3 inNormal, VuruzEngine_Vector3 inPoint);
VuruzEngine_Vector3 Plane_get_normal(VuruzEngine_Plane* self);
float Plane_get_distance(VuruzEngine_Plane* self);
// True when the ray meets the plane ahead of its origin. A parallel ray writes 0; a plane behind the
// ray still gets its negative distance written, with the result false.
bool Plane_Raycast(VuruzEngine_Plane* self, VuruzEngine_Ray ray, float& enter);
ScriptingString* Plane_ToString(VuruzEngine_Plane* self);
