#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_Calls;

template <StaticModule Module> void Load()
{
    s_Calls.push_back(std::string("load ") + GetStaticModuleName(Module));
}

template <StaticModule Module> void Unload()
{
    s_Calls.push_back(std::string("unload ") + GetStaticModuleName(Module));
}

template <StaticModule Module> void Install()
{
    SetStaticModuleCallbacks(Module, StaticModuleCallbacks{nullptr, &Load<Module>, &Unload<Module>});
}
} // namespace

// A second start-up registers nothing again: the modules whose units filled their callbacks load
// once, in the list's order whatever the order they were filled in, and the clean-up unloads them in
// the order of the registry's unload callbacks. The other modules are passed over. InitializeModules
// runs the process-wide static initialisers, hence the child.
[[noreturn]] static void RunModuleListTwiceThenCleanUp()
{
    Install<kStaticModule_RegisterModule_Physics2D>();
    Install<kStaticModule_RegisterModule_Animation>();
    Install<kStaticModule_RegisterModule_Audio>();
    SetModuleListRegistration(&RegisterStaticModules);
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    InitializeModules(registry);
    InitializeModules(registry);
    registry.moduleLoad.Invoke();
    InitializeModules(registry);
    registry.moduleUnload.Invoke();

    const std::vector<std::string> expected = {"load Animation",   "load Audio",   "load Physics2D",
                                               "unload Animation", "unload Audio", "unload Physics2D"};
    for (const std::string& call : s_Calls)
        std::fprintf(stderr, "%s\n", call.c_str());
    // Every module's table is listed, also where nothing else was filled in.
    const bool good = s_Calls == expected && registry.moduleTables.size() == size_t(kStaticModuleCount) &&
                      registry.moduleBindings.GetCount() == 0;
    _exit(good ? 0 : 1);
}

TEST(StaticModuleRegistrationDeathTest, FilledModulesLoadOnceInListOrderAndTheRestArePassedOver)
{
    EXPECT_EXIT(RunModuleListTwiceThenCleanUp(), ::testing::ExitedWithCode(0), "");
}
