#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.Rigidbody2D: the members of the engine's 2D body that scripts use. Rotations are in
// degrees.
struct VuruzEngine_Rigidbody2D
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rigidbody2D);
VO2ROD_MANAGED_TYPE(VuruzEngine_Rigidbody2D*, "VuruzEngine.Rigidbody2D", VuruzEngine_Rigidbody2D);

VuruzEngine_Vector2 Rigidbody2D_get_position(VuruzEngine_Rigidbody2D* self);
void Rigidbody2D_set_position(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 value);
float Rigidbody2D_get_rotation(VuruzEngine_Rigidbody2D* self);
void Rigidbody2D_set_rotation(VuruzEngine_Rigidbody2D* self, float value);
void Rigidbody2D_MovePosition(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 position);
void Rigidbody2D_MoveRotation(VuruzEngine_Rigidbody2D* self, float angle);
void Rigidbody2D_set_velocity(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 value);
void Rigidbody2D_set_gravityScale(VuruzEngine_Rigidbody2D* self, float value);
void Rigidbody2D_set_bodyType(VuruzEngine_Rigidbody2D* self, int32_t value);
// Kinematic when true, dynamic when false. The one member that tests its receiver itself: a null
// one raises NullReferenceException before the engine is asked.
void Rigidbody2D_set_isKinematic(VuruzEngine_Rigidbody2D* self, bool value);
void Rigidbody2D_set_freezeRotation(VuruzEngine_Rigidbody2D* self, bool value);
void Rigidbody2D_set_simulated(VuruzEngine_Rigidbody2D* self, bool value);
// ForceMode2D.Force.
void Rigidbody2D_AddForce(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 force);
void Rigidbody2D_AddForce(VuruzEngine_Rigidbody2D* self, VuruzEngine_Vector2 force, int32_t mode);
