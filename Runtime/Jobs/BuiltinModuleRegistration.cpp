/*
 * Registers a module without type dependencies, whose load and unload callbacks set and clear the
 * flag that IsBuiltinModuleLoaded returns.
 */
#include "Runtime/Jobs/BuiltinModuleRegistration.h"

namespace
{
const ModuleTypeDependencyTable kNoDependencies = {nullptr, 0};
bool s_Loaded = false;

void LoadBuiltinModule()
{
    s_Loaded = true;
}

void UnloadBuiltinModule()
{
    s_Loaded = false;
}
} // namespace

void RegisterBuiltinModule(ModuleCallbackRegistry& registry)
{
    RegisterModule(registry, &kNoDependencies, nullptr, &LoadBuiltinModule, &UnloadBuiltinModule);
}

bool IsBuiltinModuleLoaded()
{
    return s_Loaded;
}
