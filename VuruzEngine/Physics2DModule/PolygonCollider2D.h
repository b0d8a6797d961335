#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

// VuruzEngine.PolygonCollider2D: a collider made of closed point paths.
struct VuruzEngine_PolygonCollider2D
{
    VuruzEngine_Collider2D base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PolygonCollider2D);

// A negative index raises ArgumentOutOfRangeException before the engine is asked; anything else,
// a null or empty array included, is the engine's to judge.
void PolygonCollider2D_SetPath(VuruzEngine_PolygonCollider2D* self, int32_t index, ScriptingArray* points);
