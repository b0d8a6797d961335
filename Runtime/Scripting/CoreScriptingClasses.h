#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.CoreModule.dll, one member per row of
// CoreScriptingClasses.inc; a row that was not found holds null. Read it through
// GetCoreScriptingClasses() each time.
struct CoreScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/CoreScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
