#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ReflectionSystemHooks.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// The settings' stand-ins: the system installed last, and the instances handed out.
std::vector<ScriptingObjectPtr> s_Installed;
int32_t s_InstanceFetches = 0;
bool s_FetchThrows = false;

void SetSystem(ScriptingObjectPtr system)
{
    s_Installed.push_back(system);
}

ScriptingObjectPtr GetInstance()
{
    ++s_InstanceFetches;
    if (s_FetchThrows)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", "no settings"));
    return scripting_object_new(GetCoreScriptingClasses().scriptableRuntimeReflectionSystemWrapper);
}

const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
VUZ_STAND_IN_METHOD("Core", "ScriptableRuntimeReflectionSystemSettings",
                    "set_Internal_ScriptableRuntimeReflectionSystemSettings_system", SetSystem, "System.Void",
                    "System.Object", kStatic);
VUZ_STAND_IN_METHOD("Core", "ScriptableRuntimeReflectionSystemSettings",
                    "get_Internal_ScriptableRuntimeReflectionSystemSettings_instance", GetInstance, "System.Object", "",
                    kStatic);

class ReflectionSystemHooks : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        s_Installed.clear();
        s_InstanceFetches = 0;
        s_FetchThrows = false;
    }
    void TearDown() override
    {
        RemoveReflectionSystemHooks();
        if (GetScriptingManagerHooks() != nullptr)
            DestroyTestMonoManager();
    }
    void StartScripting()
    {
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        m_StandIns.reset(new CoreStandInsInPlace());
    }
    std::unique_ptr<CoreStandInsInPlace> m_StandIns;
};

TEST_F(ReflectionSystemHooks, WithoutAScriptingManagerNothingIsCalled)
{
    CreateBuiltinReflectionSystem();
    RefreshReflectionSystemInstance();
    EXPECT_EQ(nullptr, GetReflectionSystemInstance());
    EXPECT_FALSE(TickRealtimeProbes(nullptr));
    EXPECT_TRUE(s_Installed.empty());
    EXPECT_EQ(0, s_InstanceFetches);
}

TEST_F(ReflectionSystemHooks, TheBuiltinSystemIsMadeAndInstalledAndTheInstanceIsCachedUntilDirty)
{
    StartScripting();
    CreateBuiltinReflectionSystem();
    ASSERT_EQ(1u, s_Installed.size());
    EXPECT_NE(nullptr, s_Installed[0]);

    ScriptingObjectPtr instance = GetReflectionSystemInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(instance, GetReflectionSystemInstance());
    EXPECT_EQ(1, s_InstanceFetches);
    DirtyReflectionSystemInstance();
    ScriptingObjectPtr fresh = GetReflectionSystemInstance();
    EXPECT_EQ(2, s_InstanceFetches);
    EXPECT_NE(instance, fresh);
    // The wrapper's tick stand-in answers true.
    EXPECT_TRUE(TickRealtimeProbes(fresh));
}

TEST_F(ReflectionSystemHooks, AThrowingFetchIsLoggedAndLeavesNoInstance)
{
    StartScripting();
    s_FetchThrows = true;
    TestLogRecorder log;
    RefreshReflectionSystemInstance();
    EXPECT_EQ(nullptr, GetReflectionSystemInstance());
    EXPECT_EQ(1, s_InstanceFetches);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("no settings"));
}

TEST_F(ReflectionSystemHooks, InstalledHooksRunOnTheirEngineEventsUntilRemoved)
{
    StartScripting();
    InstallReflectionSystemHooks();
    GetGlobalCallbacks().afterInitializeEngineGraphics.Invoke();
    GetGlobalCallbacks().beforeFirstSceneLoad.Invoke();
    EXPECT_EQ(2u, s_Installed.size());
    GetGlobalCallbacks().afterScriptingManagerLoaded.Invoke();
    EXPECT_EQ(1, s_InstanceFetches);
    EXPECT_NE(nullptr, GetReflectionSystemInstance());
    EXPECT_EQ(1, s_InstanceFetches);
    RemoveReflectionSystemHooks();
    GetGlobalCallbacks().afterInitializeEngineGraphics.Invoke();
    GetGlobalCallbacks().afterScriptingManagerLoaded.Invoke();
    EXPECT_EQ(2u, s_Installed.size());
    EXPECT_EQ(1, s_InstanceFetches);
}
} // namespace
