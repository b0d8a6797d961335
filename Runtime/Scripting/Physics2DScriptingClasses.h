#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.Physics2DModule.dll, one member per row of
// Physics2DScriptingClasses.inc; a row that was not found holds null. Read it through
// GetPhysics2DScriptingClasses() each time.
struct Physics2DScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/Physics2DScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
