#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The first component of the class on the same game object as the component, or null; a missing
// component raises the null reference. Scripts take their own parts with it at start.
ScriptingObject* SiblingComponent(void* component, ScriptingClass* klass);
