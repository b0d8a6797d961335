#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class MonitorReclaim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        ClearStackBelowCaller();
    }
};

struct Locked
{
    uint32_t weak;
    const ScriptingMonitor* monitor;
};

// The objects live only on a thread that has ended when this returns.
std::vector<Locked> LockAndDropObjects(int count)
{
    std::vector<Locked> locked;
    OnShortLivedThread([&] {
        for (int i = 0; i < count; ++i)
        {
            ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
            ScriptingMonitor::Enter(object);
            ScriptingMonitor::Exit(object);
            locked.push_back({scripting_gchandle_new_weakref(object, false), object->monitor});
        }
    });
    return locked;
}
} // namespace

TEST_F(MonitorReclaim, MonitorsOfCollectedObjectsAreFreedAndLiveOnesKept)
{
    ScriptingObject* kept = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    const uint32_t keptHandle = scripting_gchandle_new(kept, false);
    ScriptingMonitor::Enter(kept);
    const ScriptingMonitor* keptMonitor = kept->monitor;
    // A type object is never collected: its monitor stays.
    ScriptingObject* type = scripting_class_get_type_object(VO2ROD_CLASS(VuruzTests_Listener));
    ScriptingMonitor::Enter(type);
    ScriptingMonitor::Exit(type);

    const std::vector<Locked> dropped = LockAndDropObjects(64);
    CollectOnClearedStack();
    scripting_gc_wait_for_pending_finalizers();
    ScriptingMonitor::FreeReclaimed();

    // No monitor is made from here on, so no freed monitor's address is handed out again.
    for (const Locked& entry : dropped)
    {
        EXPECT_EQ(nullptr, scripting_gchandle_get_target(entry.weak));
        EXPECT_FALSE(ScriptingMonitor::IsAllocated(entry.monitor));
        scripting_gchandle_free(entry.weak);
    }

    // The held object's lock survived the collections, still owned at the same depth.
    EXPECT_TRUE(ScriptingMonitor::IsAllocated(keptMonitor));
    EXPECT_EQ(keptMonitor, kept->monitor);
    EXPECT_TRUE(ScriptingMonitor::IsEnteredByCurrentThread(kept));
    bool otherEntered = true;
    std::thread([&] {
        scripting_thread_attach(scripting_domain_get());
        otherEntered = ScriptingMonitor::IsEnteredByCurrentThread(kept);
    }).join();
    EXPECT_FALSE(otherEntered);
    ScriptingMonitor::Exit(kept);
    EXPECT_TRUE(ScriptingMonitor::IsAllocated(type->monitor));
    scripting_gchandle_free(keptHandle);
}
