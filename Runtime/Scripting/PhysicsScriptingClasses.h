#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.PhysicsModule.dll, one member per row of
// PhysicsScriptingClasses.inc; a row that was not found holds null. Read it through
// GetPhysicsScriptingClasses() each time.
struct PhysicsScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/PhysicsScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
