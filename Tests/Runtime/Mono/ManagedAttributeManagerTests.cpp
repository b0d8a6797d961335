/*
 * Checks that ManagedAttributeManager keeps its answers about script classes, and when it drops
 * them. The fixture starts the runtime, empties the caches, creates the manager and then a
 * MonoManager that includes the core module; tear-down undoes these steps in the opposite order.
 * The caching test swaps in a MonoManager without the core module, so an answer that still comes
 * back must be a cached one.
 */
#include <gtest/gtest.h>
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
class ManagedAttributeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // The caches are static, so answers left by an earlier test could otherwise be served
        // here.
        ManagedAttributeManager::ClearCaches();
        CreateManagedAttributeManager();
        ASSERT_NE(nullptr, CreateWithCoreModule());
    }
    void TearDown() override
    {
        DestroyTestMonoManager();
        DestroyManagedAttributeManager();
        ManagedAttributeManager::ClearCaches();
    }
    static MonoManager* CreateWithCoreModule()
    {
        return CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", "Bar.dll"}, {0, 2, 0});
    }
    static ScriptingClassPtr Class(const char* name)
    {
        // Asks the MonoManager in place at the time of the call; the caching test fetches its
        // classes anew for its last check, after the manager was replaced.
        return GetMonoManager().GetScriptingClass("Bar.dll", "MonoTests", name);
    }
};
} // namespace

TEST_F(ManagedAttributeManagerTest, ExistsBetweenCreateAndDestroy)
{
    EXPECT_NE(nullptr, GetManagedAttributeManager());
    DestroyManagedAttributeManager();
    EXPECT_EQ(nullptr, GetManagedAttributeManager());
    // Created again so that TearDown has a manager to destroy.
    CreateManagedAttributeManager();
    EXPECT_NE(nullptr, GetManagedAttributeManager());
}

TEST_F(ManagedAttributeManagerTest, AnswersComeFromManagedCodeOnceAndAreKeptUntilTheReset)
{
    ScriptingClassPtr single = Class("Single");
    ScriptingClassPtr child = Class("SingleChild");
    ScriptingClassPtr free = Class("Free");
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(single, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(child));
    // The class asked about counts too, not just its parents: Single is its own answer.
    EXPECT_EQ(single, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(single));
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(free));
    dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
    // Filled with a class that is not an answer, so an empty list afterwards shows that the call
    // cleared it.
    required.push_back(free);
    ManagedAttributeManager::GetRequiredComponents(child, required);
    EXPECT_TRUE(required.empty());
    EXPECT_EQ(0, ManagedAttributeManager::GetDefaultExecutionOrderFor(child));

    // Without the core module the managed side cannot answer any more: the cached answers stay,
    // also the empty and the null one.
    ASSERT_NE(nullptr, CreateTestMonoManager({"Bar.dll"}, {0}));
    EXPECT_EQ(single, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(child));
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(free));
    required.push_back(free);
    ManagedAttributeManager::GetRequiredComponents(child, required);
    EXPECT_TRUE(required.empty());

    // The reset of managed caches asks again, and now gets nothing.
    GetGlobalCallbacks().releaseManagedCaches.Invoke();
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(child));
    ASSERT_NE(nullptr, CreateWithCoreModule());
    // The core module is back, yet the null obtained without it is still served until
    // ClearCaches() runs.
    EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(child)) << "cached null";
    ManagedAttributeManager::ClearCaches();
    EXPECT_EQ(Class("Single"),
              ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(Class("SingleChild")));
}
