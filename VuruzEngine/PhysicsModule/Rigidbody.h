#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Rigidbody: the pose of the engine's body; Move* set kinematic targets for the next
// physics step.
struct VuruzEngine_Rigidbody
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rigidbody);

VuruzEngine_Vector3 Rigidbody_get_position(VuruzEngine_Rigidbody* self);
void Rigidbody_set_position(VuruzEngine_Rigidbody* self, VuruzEngine_Vector3 value);
VuruzEngine_Quaternion Rigidbody_get_rotation(VuruzEngine_Rigidbody* self);
void Rigidbody_set_rotation(VuruzEngine_Rigidbody* self, VuruzEngine_Quaternion value);
void Rigidbody_MovePosition(VuruzEngine_Rigidbody* self, VuruzEngine_Vector3 position);
// A rotation that is not of unit length is refused by the engine with an error.
void Rigidbody_MoveRotation(VuruzEngine_Rigidbody* self, VuruzEngine_Quaternion rotation);
