#pragma once
#include <cstddef>
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace Vuruz
{
class Type;
}

// Pairs of {type, type it requires}; read by the start-up's type-dependency registration.
struct ModuleTypeDependency
{
    const Vuruz::Type* type;
    const Vuruz::Type* requiredType;
};

struct ModuleTypeDependencyTable
{
    const ModuleTypeDependency* pairs;
    size_t count;
};

class ModuleCallbackRegistry;
typedef void (*ModuleRegistrationFunction)(ModuleCallbackRegistry& registry);

// How every engine module announces itself: load and unload callbacks and its dependency table.
class ModuleCallbackRegistry
{
public:
    explicit ModuleCallbackRegistry(MemLabelId label);

    CallbackArray<> moduleLoad;
    // Filled by every module but never invoked in this build.
    CallbackArray<> moduleBindings;
    CallbackArray<> moduleUnload;
    CallbackArray<ModuleCallbackRegistry*> allModulesRegistered;
    dynamic_array<const ModuleTypeDependencyTable*> moduleTables;
    bool initialized;
};

// Created on first use; destroyed by RunStaticCleanup.
ModuleCallbackRegistry& GetModuleCallbackRegistry();

// The steps each module's registration function takes.
void RegisterModule(ModuleCallbackRegistry& registry, const ModuleTypeDependencyTable* table,
                    CallbackArray<>::Callback bindings, CallbackArray<>::Callback load,
                    CallbackArray<>::Callback unload);

// Seams filled at start-up: the built-in first module (it sits with the job system) and the
// generated list of the other modules.
void SetBuiltinModuleRegistration(ModuleRegistrationFunction function);
void SetModuleListRegistration(ModuleRegistrationFunction function);

// Registers every module once, runs the static initialisers they added, then announces completion.
void InitializeModules(ModuleCallbackRegistry& registry);
