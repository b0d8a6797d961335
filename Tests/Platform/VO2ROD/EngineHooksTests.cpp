#include <gtest/gtest.h>
#include "Platform/VO2ROD/EngineHooks.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class EngineHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        vo2rod_install_engine_hooks();
    }
    void TearDown() override { SetScriptingRuntimeHooks(ScriptingRuntimeHooks()); }
};

__attribute__((noinline)) void AcquireWeakToFreshObject(ScriptingGCHandle& record)
{
    record.Acquire(scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener)), kGCHandleWeak);
}

bool ManagerPresent()
{
    return false;
}
} // namespace

TEST_F(EngineHooks, HandleRecordsOfTheObjectModelUseTheRuntime)
{
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    ASSERT_NE(nullptr, hooks.isScriptingManagerPresent);
    EXPECT_TRUE(hooks.isScriptingManagerPresent()) << "the runtime has started";

    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    ScriptingGCHandle strong;
    strong.AcquireStrong(object);
    ASSERT_NE(-1, strong.GetHandle());
    EXPECT_EQ(object, strong.Resolve());
    const uint32_t runtimeHandle = static_cast<uint32_t>(strong.GetHandle());
    EXPECT_EQ(object, scripting_gchandle_get_target(runtimeHandle));
    strong.Release();
    EXPECT_EQ(-1, strong.GetHandle());
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(runtimeHandle)) << "released in the runtime";

    ScriptingGCHandle weak;
    AcquireWeakToFreshObject(weak);
    ASSERT_NE(-1, weak.GetHandle());
    for (int round = 0; round < 3 && weak.Resolve() != nullptr; ++round)
        scripting_gc_collect();
    EXPECT_EQ(nullptr, weak.Resolve());
    weak.Release();

    ScriptingGCHandle none;
    none.Acquire(nullptr, kGCHandleStrong);
    EXPECT_EQ(-1, none.GetHandle());
    EXPECT_EQ(nullptr, none.Resolve());
}

TEST_F(EngineHooks, TheRuntimesNoHandleIsTheObjectModelsMinusOne)
{
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    EXPECT_EQ(-1, hooks.newHandle(nullptr, kGCHandleStrong));
    EXPECT_EQ(-1, hooks.newHandle(nullptr, kGCHandleWeak));
    // Values the runtime never hands out name nothing and free nothing.
    for (int64_t handle : {int64_t(-1), int64_t(0), int64_t(1) << 40})
    {
        EXPECT_EQ(nullptr, hooks.getHandleTarget(handle)) << handle;
        hooks.freeHandle(handle);
    }
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    const int64_t handle = hooks.newHandle(object, kGCHandleWeak);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(object, hooks.getHandleTarget(handle));
    hooks.freeHandle(handle);

    vo2rod_install_engine_hooks(&ManagerPresent);
    EXPECT_FALSE(GetScriptingRuntimeHooks().isScriptingManagerPresent());
}
