/*
 * Checks that the scripting runtime starts, stops and starts again, and that a failed start says
 * so through its return value. The tests share one process-wide runtime, so each calls
 * EnsureScriptingTestRuntime itself and does not rely on another test having run first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
std::string MakeFolder(bool withMetadataFolder)
{
    std::string folder = NewTemporaryFolder("vuruz-startup");
    // An empty name means that no folder was made; without the check the directory would be
    // created at the root of the file system.
    if (withMetadataFolder && !folder.empty())
        mkdir((folder + "/Metadata").c_str(), 0755);
    return folder;
}
} // namespace

TEST(ScriptingRuntimeStartup, StartUpGivesTheRootDomainAndHooksEngineHandlesToTheManager)
{
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_NE(nullptr, scripting_domain_get());
    EXPECT_TRUE(scripting_thread_is_attached());
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    ASSERT_NE(nullptr, hooks.newHandle);
    ASSERT_NE(nullptr, hooks.isScriptingManagerPresent);
    // An earlier test may have left a manager behind, so it is removed before its absence is
    // checked.
    DestroyTestMonoManager();
    EXPECT_FALSE(hooks.isScriptingManagerPresent());
    ASSERT_NE(nullptr, CreateDefaultTestMonoManager());
    EXPECT_TRUE(hooks.isScriptingManagerPresent());
    DestroyTestMonoManager();
}

TEST(ScriptingRuntimeStartup, AStoppedRuntimeIsNotInitialisedUntilItStartsAgain)
{
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    StopScriptingRuntime();
    EXPECT_FALSE(vo2rod_is_initialized());
    const char* const argv[] = {"player"};
    const std::string good = GetScriptingTestDataFolder();
    ASSERT_TRUE(StartScriptingRuntime(good.c_str(), good.c_str(), 1, argv));
    EXPECT_TRUE(vo2rod_is_initialized());
    // The same classes and domain as before, and objects are made as before.
    EXPECT_NE(nullptr, scripting_domain_get());
    EXPECT_NE(nullptr, scripting_string_new("again"));
}

// The shell treats false as fatal, so a runtime that cannot start must say so.
TEST(ScriptingRuntimeStartup, StartUpReturnsFalseWhenTheRuntimeCannotStart)
{
    const char* const argv[] = {"player"};
    // The Metadata directory exists but is empty, and the error text must say that something could
    // not be opened. The second folder does not exist at all, and there just the result is
    // checked.
    const std::string noMetadata = MakeFolder(true);
    EXPECT_FALSE(StartScriptingRuntime(noMetadata.c_str(), noMetadata.c_str(), 1, argv));
    EXPECT_NE(std::string::npos, vo2rod_get_startup_error().find("cannot open")) << vo2rod_get_startup_error();
    const std::string noFolder = "/nonexistent/vuruz/Managed";
    EXPECT_FALSE(StartScriptingRuntime(noFolder.c_str(), noFolder.c_str(), 1, argv));
    // A good folder still starts it afterwards.
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    const std::string good = GetScriptingTestDataFolder();
    EXPECT_TRUE(StartScriptingRuntime(good.c_str(), good.c_str(), 1, argv));
}
