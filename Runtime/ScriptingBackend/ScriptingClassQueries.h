#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// True when the class is the base itself or one of its subclasses; false when either is null.
bool ScriptingClassIsOrDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base);
