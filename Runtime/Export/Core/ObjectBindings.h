#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class Object;

// The engine side of VuruzEngine.Object's internal calls, after the receiver checks.
namespace VuruzEngineObjectBindings
{
// The live scene objects of the type; null with an error for a type that is not an engine object's.
ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr type);
// "null" for a null object, else "name (type)".
ScriptingStringPtr ToString(Object* object);
ScriptingStringPtr GetName(Object& object);
void SetName(Object& object, const core::string& name);
// The object of the id, loaded from its file when needed; null when there is none.
ScriptingObjectPtr FindObjectFromInstanceID(int32_t instanceID);
} // namespace VuruzEngineObjectBindings
