#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct VuruzEngine_Collider2D;
struct VuruzEngine_Rigidbody2D;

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

VuruzEngine_Vector2 RaycastHit2D_get_point(VuruzEngine_RaycastHit2D* self);
VuruzEngine_Vector2 RaycastHit2D_get_normal(VuruzEngine_RaycastHit2D* self);
float RaycastHit2D_get_distance(VuruzEngine_RaycastHit2D* self);
// The objects of the hit are looked up by instance id on every call; the hit caches nothing, so a
// collider destroyed since the query answers null.
// The object of the collider id when it is a Collider2D, otherwise null.
VuruzEngine_Collider2D* RaycastHit2D_get_collider(VuruzEngine_RaycastHit2D* self);
// The live collider's attached body, or null.
VuruzEngine_Rigidbody2D* RaycastHit2D_get_rigidbody(VuruzEngine_RaycastHit2D* self);
// The body's transform, else the collider's own (a collider without a body), else null.
ScriptingObject* RaycastHit2D_get_transform(VuruzEngine_RaycastHit2D* self);
