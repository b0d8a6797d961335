#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct VuruzEngine_Rigidbody2D;

// VuruzEngine.Collider2D: the base of the engine's 2D collider components.
struct VuruzEngine_Collider2D
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Collider2D);

void Collider2D_set_isTrigger(VuruzEngine_Collider2D* self, bool value);
VuruzEngine_Vector2 Collider2D_get_offset(VuruzEngine_Collider2D* self);
void Collider2D_set_offset(VuruzEngine_Collider2D* self, VuruzEngine_Vector2 value);
// The body the collider moves with, or null.
VuruzEngine_Rigidbody2D* Collider2D_get_attachedRigidbody(VuruzEngine_Collider2D* self);
