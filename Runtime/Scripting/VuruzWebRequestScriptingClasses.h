#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.VuruzWebRequestModule.dll, one member per row of
// VuruzWebRequestScriptingClasses.inc; a row that was not found holds null. Read it through
// GetVuruzWebRequestScriptingClasses() each time.
struct VuruzWebRequestScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
