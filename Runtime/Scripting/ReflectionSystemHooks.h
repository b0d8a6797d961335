#pragma once
#include "Platform/VO2ROD/ManagedObjects.h"

// The engine's side of the managed scriptable runtime reflection system: the built-in system is made
// and installed when scripting starts, and the settings' current instance is cached (through a strong
// handle) for the once-per-frame tick. Main thread only; without a scripting manager they do nothing.

// Makes the managed built-in reflection system and installs it as the active one; a managed exception
// of either step is logged, and the setter still runs with what the factory returned.
void CreateBuiltinReflectionSystem();
// Caches the settings' current instance.
void RefreshReflectionSystemInstance();
// The cached instance, refreshed first when it was marked dirty.
ScriptingObjectPtr GetReflectionSystemInstance();
// The next GetReflectionSystemInstance fetches the instance again.
void DirtyReflectionSystemInstance();
// The managed tick's answer; false without an instance or after a (logged) managed exception.
bool TickRealtimeProbes(ScriptingObjectPtr instance);

// Registers the creation on the engine's graphics start-up and first-scene events and the refresh on
// the scripting manager's load; Remove unregisters them and drops the cached instance.
void InstallReflectionSystemHooks();
void RemoveReflectionSystemHooks();
