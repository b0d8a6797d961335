#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Transform's members. Positions, rotations, scales and parent links live in the engine
// and are reached through its internal calls; Euler angles, direction vectors, relative rotation and
// the parent property's warning are worked out here.

VuruzEngine_Vector3 Transform_get_position(VuruzEngine_Transform* self);
void Transform_set_position(VuruzEngine_Transform* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Transform_get_localPosition(VuruzEngine_Transform* self);
void Transform_set_localPosition(VuruzEngine_Transform* self, VuruzEngine_Vector3 value);
VuruzEngine_Quaternion Transform_get_rotation(VuruzEngine_Transform* self);
void Transform_set_rotation(VuruzEngine_Transform* self, VuruzEngine_Quaternion value);
VuruzEngine_Quaternion Transform_get_localRotation(VuruzEngine_Transform* self);
void Transform_set_localRotation(VuruzEngine_Transform* self, VuruzEngine_Quaternion value);
VuruzEngine_Vector3 Transform_get_localScale(VuruzEngine_Transform* self);
void Transform_set_localScale(VuruzEngine_Transform* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Transform_get_lossyScale(VuruzEngine_Transform* self);
VuruzEngine_Matrix4x4 Transform_get_worldToLocalMatrix(VuruzEngine_Transform* self);
VuruzEngine_Matrix4x4 Transform_get_localToWorldMatrix(VuruzEngine_Transform* self);
void Transform_SetPositionAndRotation(VuruzEngine_Transform* self, VuruzEngine_Vector3 position,
                                      VuruzEngine_Quaternion rotation);
VuruzEngine_Vector3 Transform_TransformDirection(VuruzEngine_Transform* self, VuruzEngine_Vector3 direction);
VuruzEngine_Vector3 Transform_InverseTransformDirection(VuruzEngine_Transform* self, VuruzEngine_Vector3 direction);
VuruzEngine_Vector3 Transform_TransformPoint(VuruzEngine_Transform* self, VuruzEngine_Vector3 position);
VuruzEngine_Vector3 Transform_InverseTransformPoint(VuruzEngine_Transform* self, VuruzEngine_Vector3 position);

// Degrees, from and to the rotation.
VuruzEngine_Vector3 Transform_get_eulerAngles(VuruzEngine_Transform* self);
void Transform_set_eulerAngles(VuruzEngine_Transform* self, VuruzEngine_Vector3 value);
VuruzEngine_Vector3 Transform_get_localEulerAngles(VuruzEngine_Transform* self);
// The rotation applied to the world's up and forward axes.
VuruzEngine_Vector3 Transform_get_up(VuruzEngine_Transform* self);
VuruzEngine_Vector3 Transform_get_forward(VuruzEngine_Transform* self);
// Euler angles in degrees about the world axes (space 0) or the transform's own (any other space is
// taken as world, the default form takes its own).
void Transform_Rotate(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers, int32_t relativeTo);
void Transform_Rotate(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers);

// Null for a root.
VuruzEngine_Transform* Transform_get_parent(VuruzEngine_Transform* self);
// Keeps the world pose; a rect transform logs a warning first, as its layout is better kept local.
void Transform_set_parent(VuruzEngine_Transform* self, VuruzEngine_Transform* value);
VuruzEngine_Transform* Transform_get_parentQuiet(VuruzEngine_Transform* self);
void Transform_set_parentQuiet(VuruzEngine_Transform* self, VuruzEngine_Transform* value);
// A refused parent (the transform itself or one below it) leaves everything as it was.
void Transform_SetParent(VuruzEngine_Transform* self, VuruzEngine_Transform* parent);
void Transform_SetParent(VuruzEngine_Transform* self, VuruzEngine_Transform* parent, bool worldPositionStays);
int32_t Transform_get_childCount(VuruzEngine_Transform* self);
// Outside 0 to childCount - 1: VuruzException "Transform child out of bounds".
VuruzEngine_Transform* Transform_GetChild(VuruzEngine_Transform* self, int32_t index);
// The children in order into a Transform array, as many as it takes; answers the child count.
int32_t Transform_GetChildrenNonAlloc(VuruzEngine_Transform* self, ScriptingArray* results);
// Into an Int32 array, each child's child count times two, plus one when its object is active in the
// hierarchy, or -1 where that is not to be had; answers the child count as the above.
int32_t Transform_GetChildStatesNonAlloc(VuruzEngine_Transform* self, ScriptingArray* results);
void Transform_SetAsFirstSibling(VuruzEngine_Transform* self);
// True also for the transform itself; a null or destroyed parent raises ArgumentNullException.
bool Transform_IsChildOf(VuruzEngine_Transform* self, VuruzEngine_Transform* parent);
bool Transform_get_hasChanged(VuruzEngine_Transform* self);
void Transform_set_hasChanged(VuruzEngine_Transform* self, bool value);
