#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.IMGUIModule.dll, one member per row of
// IMGUIScriptingClasses.inc; a row that was not found holds null. Read it through
// GetIMGUIScriptingClasses() each time.
struct IMGUIScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/IMGUIScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
