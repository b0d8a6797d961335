#include "Runtime/Jobs/BuiltinModuleRegistration.h"
#include <gtest/gtest.h>

// The built-in module adds one empty dependency table and a load and unload that only flip its flag.
TEST(BuiltinModuleRegistrationTest, RegistersAnEmptyTableAndALoadedFlag)
{
    ModuleCallbackRegistry registry(kMemManager);
    RegisterBuiltinModule(registry);
    ASSERT_EQ(1u, registry.moduleTables.size());
    EXPECT_EQ(0u, registry.moduleTables[0]->count);
    EXPECT_EQ(0u, registry.moduleBindings.GetCount());
    EXPECT_FALSE(IsBuiltinModuleLoaded());
    registry.moduleLoad.Invoke();
    EXPECT_TRUE(IsBuiltinModuleLoaded());
    registry.moduleUnload.Invoke();
    EXPECT_FALSE(IsBuiltinModuleLoaded());
}
