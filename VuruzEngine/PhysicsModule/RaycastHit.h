#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

struct VuruzEngine_Collider;

// VuruzEngine.RaycastHit: the engine's hit record as it lies in memory, so hit lists cross as one
// block copy.
struct VuruzEngine_RaycastHit
{
    VuruzEngine_Vector3 m_Point;
    VuruzEngine_Vector3 m_Normal;
    uint32_t m_FaceID;
    float m_Distance;
    VuruzEngine_Vector2 m_UV;
    int32_t m_Collider;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RaycastHit);

VuruzEngine_Vector3 RaycastHit_get_point(VuruzEngine_RaycastHit* self);
VuruzEngine_Vector3 RaycastHit_get_normal(VuruzEngine_RaycastHit* self);
float RaycastHit_get_distance(VuruzEngine_RaycastHit* self);
// The object of the collider id when it is a Collider, otherwise null; looked up on every call.
VuruzEngine_Collider* RaycastHit_get_collider(VuruzEngine_RaycastHit* self);
