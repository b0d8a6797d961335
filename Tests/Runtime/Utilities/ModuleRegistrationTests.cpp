/*
 * Checks that initialising the module registry twice runs the two registration functions once.
 * Both must be set before InitializeModules, which calls them to fill the registry. The functions
 * count their calls in file-level variables, and the child process reports the combined result as
 * its exit code.
 */
#include "Runtime/Utilities/ModuleRegistration.h"
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
int s_Loads = 0;
int s_Registrations = 0;
ModuleCallbackRegistry* s_Announced = nullptr;

void LoadModule()
{
    ++s_Loads;
}
void UnloadModule()
{
    --s_Loads;
}
void AllRegistered(ModuleCallbackRegistry* registry)
{
    s_Announced = registry;
}

const ModuleTypeDependencyTable kEmptyTable = {nullptr, 0};

void RegisterBuiltinModule(ModuleCallbackRegistry& registry)
{
    ++s_Registrations;
    registry.allModulesRegistered.Register(&AllRegistered);
    // Passing null for the third callback adds nothing to moduleBindings, while the other list
    // passes one, hence the expected count of 1 there against 2 for moduleLoad.
    RegisterModule(registry, &kEmptyTable, nullptr, &LoadModule, &UnloadModule);
}

void RegisterModuleList(ModuleCallbackRegistry& registry)
{
    ++s_Registrations;
    RegisterModule(registry, &kEmptyTable, &LoadModule, &LoadModule, &UnloadModule);
}
} // namespace

// InitializeModules runs the process-wide static initialisers, hence the child process.
[[noreturn]] static void RunSecondInitializeRegistersNothing()
{
    SetBuiltinModuleRegistration(&RegisterBuiltinModule);
    SetModuleListRegistration(&RegisterModuleList);
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    InitializeModules(registry);
    InitializeModules(registry);
    registry.moduleLoad.Invoke();
    // Must be evaluated between load and unload, because unloading takes s_Loads back to zero.
    bool good = s_Registrations == 2 && registry.initialized && s_Announced == &registry &&
                registry.moduleTables.size() == 2 && registry.moduleLoad.GetCount() == 2 &&
                registry.moduleBindings.GetCount() == 1 && s_Loads == 2;
    registry.moduleUnload.Invoke();
    good = good && s_Loads == 0;
    // Leaves at once, without running exit handlers or static destructors in the child.
    _exit(good ? 0 : 1);
}

TEST(ModuleRegistrationDeathTest, SecondInitializeRegistersNothing)
{
    EXPECT_EXIT(RunSecondInitializeRegistersNothing(), ::testing::ExitedWithCode(0), "");
}
