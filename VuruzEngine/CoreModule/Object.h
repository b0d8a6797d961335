#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Object's own rules: identity and the null test, the instance id, and the checks
// around cloning, destroying and finding objects. The work is the engine's, reached through the
// binding wrappers. The members are named EngineObject_<member>: the class library's System.Object
// already has the Object_ names.

struct VuruzEngine_Object_StaticFields
{
    // Byte offset of the instance id inside a native object; -1 until fetched from the engine.
    int32_t OffsetOfInstanceIDInCPlusPlusObject;
};

// Sets the offset cache to "not fetched".
void EngineObject_cctor();

// Equal when both are null references, when one is null and the other's native object is gone, or
// when they are the same wrapper. Reads only m_CachedPtr.
bool EngineObject_CompareBaseObjects(VuruzEngine_Object* lhs, VuruzEngine_Object* rhs);
bool EngineObject_op_Equality(VuruzEngine_Object* x, VuruzEngine_Object* y);
bool EngineObject_op_Inequality(VuruzEngine_Object* x, VuruzEngine_Object* y);
// The truth test: false for a null reference and for a destroyed wrapper.
bool EngineObject_op_Implicit(VuruzEngine_Object* exists);
bool EngineObject_Equals(VuruzEngine_Object* self, ScriptingObject* other);
// The runtime's identity hash of the wrapper, not the instance id.
int32_t EngineObject_GetHashCode(VuruzEngine_Object* self);
bool EngineObject_IsNativeObjectAlive(VuruzEngine_Object* o);
intptr_t EngineObject_GetCachedPtr(VuruzEngine_Object* self);
// 0 once the native object is gone; otherwise read from the native object, with no internal call
// after the first.
int32_t EngineObject_GetInstanceID(VuruzEngine_Object* self);

ScriptingString* EngineObject_get_name(VuruzEngine_Object* self);
void EngineObject_set_name(VuruzEngine_Object* self, ScriptingString* value);
void EngineObject_set_hideFlags(VuruzEngine_Object* self, int32_t value);
ScriptingString* EngineObject_ToString(VuruzEngine_Object* self);

VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original);
VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Transform* parent,
                                             bool instantiateInWorldSpace);
VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Vector3 position,
                                             VuruzEngine_Quaternion rotation);
VuruzEngine_Object* EngineObject_Instantiate(VuruzEngine_Object* original, VuruzEngine_Vector3 position,
                                             VuruzEngine_Quaternion rotation, VuruzEngine_Transform* parent);
// Throws ArgumentException with the message when the object is a null reference.
void EngineObject_CheckNullArgument(ScriptingObject* arg, const char* message);

void EngineObject_Destroy(VuruzEngine_Object* obj, float t);
void EngineObject_Destroy(VuruzEngine_Object* obj);
void EngineObject_DestroyImmediate(VuruzEngine_Object* obj, bool allowDestroyingAssets);
void EngineObject_DestroyImmediate(VuruzEngine_Object* obj);
void EngineObject_DontDestroyOnLoad(VuruzEngine_Object* target);
ScriptingArray* EngineObject_FindObjectsOfType(ScriptingObject* type);
// The first live scene object of the type, or null.
VuruzEngine_Object* EngineObject_FindObjectOfType(ScriptingObject* type);
VuruzEngine_Object* EngineObject_FindObjectFromInstanceID(int32_t instanceID);

// The members above as VuruzEngine.Object's class record lists them.
void DescribeEngineObjectMembers(ClassBuilder& builder);
