/*
 * Gives a script's data object its native side by two routes. The constructor hands an object that
 * already exists to the engine, while creation by type passes only the type and returns the
 * engine's result.
 */
#include "VuruzEngine/CoreModule/ScriptableObject.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

void ScriptableObject_ctor(VuruzEngine_ScriptableObject* self)
{
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
    Binding::ScriptableObject_CreateScriptableObject::Call(reinterpret_cast<ScriptingObjectPtr>(self));
}

ScriptingObject* ScriptableObject_CreateInstance(ScriptingObject* type)
{
    return Binding::ScriptableObject_CreateScriptableObjectInstanceFromType::Call(type);
}

void DescribeScriptableObjectMembers(ClassBuilder& builder)
{
    VO2ROD_METHOD(".ctor", ScriptableObject_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Static, so the type object is the first native argument, with no self before it.
    VO2ROD_METHOD("CreateInstance", ScriptableObject_CreateInstance, "VuruzEngine.ScriptableObject", "System.Type",
                  kMethodAttrPublic | kMethodAttrStatic);
}
