#include "Modules/XR/XRInputTracking.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Modules/XR/Support/FakeXRInputSubsystem.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
std::vector<std::string> s_Delivered;
int s_ThrowOnCall = -1;

void InvokeTrackingEvent(int32_t eventType, int32_t nodeType, uint64_t uniqueId, bool tracked)
{
    s_Delivered.push_back(std::to_string(eventType) + " " + std::to_string(nodeType) + " " +
                          std::to_string(uniqueId) + (tracked ? " tracked" : " untracked"));
    // The call is recorded before this check, so a handler that throws still leaves its entry in
    // the list.
    if (static_cast<int>(s_Delivered.size()) == s_ThrowOnCall)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", "handler failed"));
}
VUZ_STAND_IN_METHOD("XR", "InputTracking", "InvokeTrackingEvent", InvokeTrackingEvent, "System.Void",
                    "System.Int32,System.Int32,System.UInt64,System.Boolean", kMethodAttrPublic | kMethodAttrStatic);

// Each part plus "Rotation" makes one feature usage. The order matters, as the headset test
// expects its nodes in the same order.
const char* const kPoseParts[] = {"LeftEye", "RightEye", "CenterEye", "Camera", "Device"};

// Devices go straight to the tracking object under test, so the engine's own listener stays out of it.
class XRInputTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        s_Delivered.clear();
        s_ThrowOnCall = -1;
        // The flag is static and one test switches it off, so without this line the tests after it
        // would receive no events.
        XRInputTracking::SetEventsEnabled(true);
    }
    // One test destroys the manager itself, so this can run with the manager already gone.
    void TearDown() override { DestroyTestMonoManager(); }

    std::vector<std::string> NodeNames() const
    {
        std::vector<std::string> names;
        for (const XRTrackingNode& node : m_Tracking.GetNodes())
            names.push_back(std::string(node.name.c_str()) + " " + std::to_string(node.nodeType));
        return names;
    }
    std::string Event(int32_t type, int32_t node, const FakeXRDevice& device, bool tracked)
    {
        return std::to_string(type) + " " + std::to_string(node) + " " + std::to_string(device.deviceId) +
               (tracked ? " tracked" : " untracked");
    }

    // Declared before the tracking object and so destroyed after it, which keeps the devices alive
    // for as long as tracking exists.
    FakeXRInputSubsystem m_Subsystem;
    XRInputTracking m_Tracking{kMemVR};
};

TEST_F(XRInputTrackingTest, AControllerWithADeviceRotationGetsOneNodeNamedAfterIt)
{
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 2);
    wand.AddFeature("DevicePosition", 4);
    wand.AddFeature("DeviceRotation", 4);
    FakeXRDevice& stub = m_Subsystem.Add(2, "Stub", 2);
    // A position alone is not enough for a node; this device is expected to add none.
    stub.AddFeature("DevicePosition", 4);
    m_Tracking.DeviceConnected(wand);
    m_Tracking.DeviceConnected(stub);
    EXPECT_EQ(std::vector<std::string>{"Wand 4"}, NodeNames());
    ASSERT_EQ(1u, m_Tracking.GetNodes().size());
    // Positions and rotations are feature indices in the order they were added, here 0 and 1. The
    // wand has no IsTracked feature, which shows as -1.
    EXPECT_EQ(0, m_Tracking.GetNodes()[0].position);
    EXPECT_EQ(1, m_Tracking.GetNodes()[0].rotation);
    EXPECT_EQ(-1, m_Tracking.GetNodes()[0].isTracked);
}

TEST_F(XRInputTrackingTest, AHeadsetWithEveryRotationGetsFiveLabelledNodes)
{
    FakeXRDevice& headset = m_Subsystem.Add(1, "HMD", 1);
    for (const char* part : kPoseParts)
        headset.AddFeature((std::string(part) + "Rotation").c_str(), 4);
    m_Tracking.DeviceConnected(headset);
    // CenterEye and Camera both end up as a "Center Eye" node of type 2, so that entry appears
    // twice on purpose.
    const std::vector<std::string> expected = {"HMD - Left Eye 0", "HMD - Right Eye 1", "HMD - Center Eye 2",
                                               "HMD - Center Eye 2", "HMD - Head 3"};
    EXPECT_EQ(expected, NodeNames());
    // No Update has run, so the five added events are still waiting in the queue.
    ASSERT_EQ(5u, m_Tracking.GetPendingEvents().size());
    EXPECT_EQ(kXRTrackingNodeAdded, m_Tracking.GetPendingEvents()[4].eventType);
}

TEST_F(XRInputTrackingTest, ANodeWithoutTrackingStatusIsAcquiredOnTheFirstPassAndOnlyThen)
{
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 3);
    wand.AddFeature("DeviceRotation", 4);
    m_Tracking.DeviceConnected(wand);
    m_Tracking.Update(kXRInputUpdateEarly);
    m_Tracking.Update(kXRInputUpdateBeforeRender);
    // The first pass sends the added event, still untracked, and then the acquired one. The second
    // pass adds nothing to the list, though it does raise the update count to 2.
    EXPECT_EQ((std::vector<std::string>{Event(0, 5, wand, false), Event(2, 5, wand, true)}), s_Delivered);
    EXPECT_EQ(2u, m_Tracking.GetUpdateCount());
}

TEST_F(XRInputTrackingTest, IsTrackedDrivesAcquiredAndLostAndDisconnectingLosesBeforeRemoving)
{
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 2);
    wand.AddFeature("DeviceRotation", 4);
    const int32_t isTracked = wand.AddFeature("IsTracked", 1);
    FakeXRDevice& idle = m_Subsystem.Add(2, "Idle", 2);
    idle.AddFeature("DeviceRotation", 4);
    idle.AddFeature("IsTracked", 1);
    m_Tracking.DeviceConnected(wand);
    m_Tracking.DeviceConnected(idle);
    // Both IsTracked buttons are still unset, so this pass sends two added events and acquires
    // nothing.
    m_Tracking.Update(kXRInputUpdateEarly);
    wand.SetButton(isTracked, true);
    m_Tracking.Update(kXRInputUpdateEarly);
    // The wand is tracked at this point, so its disconnection yields lost (3) and then removed
    // (1), both still marked tracked. The idle device was never acquired and yields only the
    // removed event.
    m_Tracking.DeviceDisconnected(wand);
    m_Tracking.DeviceDisconnected(idle);
    m_Tracking.Update(kXRInputUpdateEarly);
    const std::vector<std::string> expected = {Event(0, 4, wand, false), Event(0, 4, idle, false),
                                               Event(2, 4, wand, true),  Event(3, 4, wand, true),
                                               Event(1, 4, wand, true),  Event(1, 4, idle, false)};
    EXPECT_EQ(expected, s_Delivered);
    EXPECT_TRUE(m_Tracking.GetNodes().empty());
}

TEST_F(XRInputTrackingTest, NothingGoesOutBeforeTheFirstSceneLoad)
{
    XRInputTracking::SetEventsEnabled(false);
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 2);
    wand.AddFeature("DeviceRotation", 4);
    m_Tracking.DeviceConnected(wand);
    // With events off, Update returns without counting the pass or acquiring the node, and the
    // added event is kept for later.
    m_Tracking.Update(kXRInputUpdateEarly);
    EXPECT_TRUE(s_Delivered.empty());
    EXPECT_EQ(0u, m_Tracking.GetUpdateCount());
    EXPECT_FALSE(m_Tracking.GetNodes()[0].tracked);

    // This callback is what switches events on; the next Update then delivers the held added event
    // followed by the acquired one.
    GetGlobalCallbacks().afterSceneLoadCompleted.Invoke();
    m_Tracking.Update(kXRInputUpdateEarly);
    EXPECT_EQ((std::vector<std::string>{Event(0, 4, wand, false), Event(2, 4, wand, true)}), s_Delivered);
}

TEST_F(XRInputTrackingTest, AThrowingHandlerIsLoggedAndTheNextEventStillGoesOut)
{
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 2);
    wand.AddFeature("DeviceRotation", 4);
    m_Tracking.DeviceConnected(wand);
    // Fails the added event, the first of the two that this pass delivers.
    s_ThrowOnCall = 1;
    TestLogRecorder log;
    m_Tracking.Update(kXRInputUpdateEarly);
    EXPECT_EQ((std::vector<std::string>{Event(0, 4, wand, false), Event(2, 4, wand, true)}), s_Delivered);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("handler failed"));
    // The failed event is not kept for another try.
    EXPECT_TRUE(m_Tracking.GetPendingEvents().empty());
}

TEST_F(XRInputTrackingTest, EventsAreDroppedWithoutTheManagedRuntime)
{
    FakeXRDevice& wand = m_Subsystem.Add(1, "Wand", 2);
    wand.AddFeature("DeviceRotation", 4);
    m_Tracking.DeviceConnected(wand);
    DestroyTestMonoManager();
    m_Tracking.Update(kXRInputUpdateEarly);
    EXPECT_TRUE(m_Tracking.GetPendingEvents().empty());
    EXPECT_TRUE(s_Delivered.empty());
}
} // namespace
