/*
 * Gathers the modules' callbacks and dependency tables in one lazily created registry and drives
 * their registration at start-up. Both registration functions have to be set before
 * InitializeModules runs: a null one is skipped silently, and later calls return early.
 */
#include "Runtime/Utilities/ModuleRegistration.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
LazyStatic<ModuleCallbackRegistry> s_ModuleCallbackRegistry(kMemManager);
ModuleRegistrationFunction s_BuiltinModuleRegistration = nullptr;
ModuleRegistrationFunction s_ModuleListRegistration = nullptr;
} // namespace

ModuleCallbackRegistry::ModuleCallbackRegistry(MemLabelId) : moduleTables(kMemDynamicArray), initialized(false) {}

ModuleCallbackRegistry& GetModuleCallbackRegistry()
{
    return s_ModuleCallbackRegistry.Get();
}

void RegisterModule(ModuleCallbackRegistry& registry, const ModuleTypeDependencyTable* table,
                    CallbackArray<>::Callback bindings, CallbackArray<>::Callback load,
                    CallbackArray<>::Callback unload)
{
    // Only the pointer is kept, so the table must outlive the registry.
    registry.moduleTables.push_back(table);
    if (bindings != nullptr)
        registry.moduleBindings.Register(bindings);
    if (load != nullptr)
        registry.moduleLoad.Register(load);
    if (unload != nullptr)
        registry.moduleUnload.Register(unload);
}

void SetBuiltinModuleRegistration(ModuleRegistrationFunction function)
{
    s_BuiltinModuleRegistration = function;
}

void SetModuleListRegistration(ModuleRegistrationFunction function)
{
    s_ModuleListRegistration = function;
}

void InitializeModules(ModuleCallbackRegistry& registry)
{
    // Engine clean-up calls this again; modules must not register twice.
    if (registry.initialized)
        return;
    // Goes first so that the built-in module's callbacks are registered ahead of the others.
    if (s_BuiltinModuleRegistration != nullptr)
        s_BuiltinModuleRegistration(registry);
    if (s_ModuleListRegistration != nullptr)
        s_ModuleListRegistration(registry);
    // Comes before the announcement so that its listeners find the static objects already created.
    RunStaticInitializers();
    registry.allModulesRegistered.Invoke(&registry);
    // Set last, so it still reads false in everything called above; those functions must not call
    // InitializeModules themselves.
    registry.initialized = true;
}
