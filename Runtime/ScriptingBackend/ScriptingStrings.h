#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// Managed strings to engine strings (UTF-16 to UTF-8). Null gives an empty string; texts of up to
// 499 units convert without a heap scratch block.
core::string ScriptingStringToCppString(ScriptingStringPtr string);
core::string ScriptingStringRefToCppString(const ScriptingStringPtr& string);
// A new managed string from the engine string's UTF-8 bytes and byte length.
ScriptingStringPtr CreateScriptingString(const core::string& text);
