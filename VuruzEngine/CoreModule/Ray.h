#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Ray: an origin and a unit direction, the engine's ray layout.
struct VuruzEngine_Ray
{
    VuruzEngine_Vector3 m_Origin;
    VuruzEngine_Vector3 m_Direction;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Ray);

// The direction is stored normalised, so a tiny direction becomes zero.
void Ray_ctor(VuruzEngine_Ray* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction);
VuruzEngine_Vector3 Ray_get_origin(VuruzEngine_Ray* self);
VuruzEngine_Vector3 Ray_get_direction(VuruzEngine_Ray* self);
VuruzEngine_Vector3 Ray_GetPoint(VuruzEngine_Ray* self, float distance);
ScriptingString* Ray_ToString(VuruzEngine_Ray* self);
