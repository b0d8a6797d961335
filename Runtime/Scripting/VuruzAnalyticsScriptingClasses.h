#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.VuruzAnalyticsModule.dll, one member per row of
// VuruzAnalyticsScriptingClasses.inc; a row that was not found holds null. Read it through
// GetVuruzAnalyticsScriptingClasses() each time.
struct VuruzAnalyticsScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
