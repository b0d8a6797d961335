#pragma once
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/ModuleRegistration.h"

// The generated module list (StaticModuleList.inc). Each module's registration appends its
// type-dependency table and its bindings, load and unload callbacks to the module registry.
enum StaticModule
{
#define STATIC_MODULE(function, name, table) kStaticModule_##function,
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE
    kStaticModuleCount
};

// The callbacks a module's own unit supplies; null where the module is not built yet.
struct StaticModuleCallbacks
{
    CallbackArray<>::Callback bindings;
    CallbackArray<>::Callback load;
    CallbackArray<>::Callback unload;
};

// Call before InitializeModules runs the list.
void SetStaticModuleCallbacks(StaticModule module, const StaticModuleCallbacks& callbacks);
const char* GetStaticModuleName(StaticModule module);
const ModuleTypeDependencyTable& GetStaticModuleTypeDependencies(StaticModule module);

#define STATIC_MODULE(function, name, table) void function(ModuleCallbackRegistry& registry);
#include "Runtime/BaseClasses/StaticModuleList.inc"
#undef STATIC_MODULE

// Runs the module list in order; the start-up installs it with SetModuleListRegistration.
void RegisterStaticModules(ModuleCallbackRegistry& registry);
