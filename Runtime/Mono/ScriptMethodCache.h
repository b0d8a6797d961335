#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// Script methods found by name, cached per (class, name hash) so that SendMessage and coroutine
// starts by name search a class by reflection once. Misses are cached too. The cache empties when
// the managed-class caches are released. Main thread only: it is not locked.
ScriptingMethodPtr GetScriptMethodByName(ScriptingClassPtr klass, const char* name);

void CreateScriptMethodCache();
void DestroyScriptMethodCache();
void ClearScriptMethodCache();
