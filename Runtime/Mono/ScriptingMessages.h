#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameObject;

// The managed API's message sending by name: every script of a game object whose class (or an
// ancestor) has a method of that name gets it called with the argument (null for none).
namespace Scripting
{
// False for a game object that is not active in the hierarchy; true when some script received it.
bool SendScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object itself, then depth first every game object below it that still exists.
bool BroadcastScriptingMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
} // namespace Scripting
