#pragma once
#include "Runtime/Scripting/ScriptingClassTables.h"

// The handles native code takes from VuruzEngine.GameCenterModule.dll, one member per row of
// GameCenterScriptingClasses.inc; a row that was not found holds null. Read it through
// GetGameCenterScriptingClasses() each time.
struct GameCenterScriptingClasses
{
#define SCRIPTING_CLASS(member, kind, namespaze, klass) ScriptingClassPtr member;
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) ScriptingMethodPtr member;
#include "Runtime/Scripting/GameCenterScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
};
