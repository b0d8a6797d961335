#pragma once
#include "Runtime/Utilities/ModuleRegistration.h"

// The built-in first module, registered before the generated module list. It sits with the job
// system, requires no types, and its load and unload only note whether it is loaded.
void RegisterBuiltinModule(ModuleCallbackRegistry& registry);
bool IsBuiltinModuleLoaded();
