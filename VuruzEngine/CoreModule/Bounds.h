#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Bounds: an axis-aligned box by centre and half size, the engine's box layout.
struct VuruzEngine_Bounds
{
    VuruzEngine_Vector3 m_Center;
    VuruzEngine_Vector3 m_Extent;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bounds);

void Bounds_ctor(VuruzEngine_Bounds* self, VuruzEngine_Vector3 center, VuruzEngine_Vector3 size);
VuruzEngine_Vector3 Bounds_get_center(VuruzEngine_Bounds* self);
void Bounds_set_center(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Bounds_get_size(VuruzEngine_Bounds* self);
void Bounds_set_size(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Bounds_get_extents(VuruzEngine_Bounds* self);
void Bounds_set_extents(VuruzEngine_Bounds* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Bounds_get_min(VuruzEngine_Bounds* self);
VuruzEngine_Vector3 Bounds_get_max(VuruzEngine_Bounds* self);
void Bounds_SetMinMax(VuruzEngine_Bounds* self, VuruzEngine_Vector3 min, VuruzEngine_Vector3 max);
// Grows the box to take in the point; a point inside leaves it as it is, up to rounding.
void Bounds_Encapsulate(VuruzEngine_Bounds* self, VuruzEngine_Vector3 point);

// Tolerant, through the Vector3 ==, on centres and on extents.
bool Bounds_op_Equality(VuruzEngine_Bounds lhs, VuruzEngine_Bounds rhs);
bool Bounds_op_Inequality(VuruzEngine_Bounds lhs, VuruzEngine_Bounds rhs);
// Equals(object): only a boxed Bounds can be equal. Equals(Bounds) is exact and agrees with GetHashCode.
bool Bounds_Equals(VuruzEngine_Bounds* self, ScriptingObject* other);
bool Bounds_Equals(VuruzEngine_Bounds* self, VuruzEngine_Bounds other);
int32_t Bounds_GetHashCode(VuruzEngine_Bounds* self);
ScriptingString* Bounds_ToString(VuruzEngine_Bounds* self);
