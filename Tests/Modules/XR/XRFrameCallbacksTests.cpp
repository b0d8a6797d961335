/*
 * Runs the XR steps of a player frame by hand and checks which callback arrays they invoke and in
 * what order. Test callbacks append names to a shared list, and the one for the synced array also
 * adds the graphics device calls made so far, which proves that the fence came first. SetUp must
 * install the device and register the loop steps before RunFrame can call them. The callback
 * arrays are global, so a test that registers something has to unregister it again.
 */
#include "Modules/XR/XRFrameCallbacks.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
std::vector<std::string> s_Order;
// The callbacks are plain functions and cannot reach the fixture, so the current device is shared
// through this pointer.
RecordingGfxDevice* s_Device = nullptr;

// What the device had been asked by the time a callback ran.
std::string DeviceCalls()
{
    std::string text;
    for (const std::string& name : s_Device->GetCallNames())
        text += name + " ";
    return text;
}

class XRFrameCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Order.clear();
        s_Device = &m_Device;
        SetGfxDevice(&m_Device);
        // The result is dropped: the call is made for its effect, ahead of the step registration.
        GetXRFrameCallbacks();
        RegisterPlayerLoopStepCallbacks();
        // One test turns rendering off, and this flag would otherwise carry over to the next test.
        SetShouldRenderThisFrame(true);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and is about to be destroyed, so neither global
        // pointer may keep its address.
        SetGfxDevice(nullptr);
        s_Device = nullptr;
    }

    // One frame through the loop slots and the core steps that call the hooks.
    void RunFrame()
    {
        const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
        loop.steps[kPlayerLoopSystem_Initialization_XREarlyUpdate]();
        loop.steps[kPlayerLoopSystem_EarlyUpdate_XRUpdate]();
        loop.steps[kPlayerLoopSystem_FixedUpdate_XRFixedUpdate]();
        loop.steps[kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameStarted]();
        loop.steps[kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameComplete]();
        loop.steps[kPlayerLoopSystem_PostLateUpdate_PlayerSendFramePostPresent]();
    }

    RecordingGfxDevice m_Device;
};

// A registered callback carries no data of its own, so the index of its name is fixed as a
// template argument: Mark<4> records "started".
template <int N> void Mark()
{
    static const char* const kNames[] = {"earlyFirst", "early",    "update",      "fixed",
                                         "started",    "complete", "postPresent", "synced"};
    s_Order.push_back(kNames[N]);
    // The synced callback adds two entries, its name and then the device calls up to that moment.
    if (N == 7)
        s_Order.push_back(DeviceCalls());
}

void MarkPause(bool paused)
{
    s_Order.push_back(paused ? "paused" : "running");
}

TEST_F(XRFrameCallbacksTest, WithNoProviderEveryHookRunsAndNoFenceIsTaken)
{
    // The core steps reach XR through these three hooks, so they must be set even when nobody has
    // registered a callback.
    ASSERT_NE(nullptr, GetPlayerFrameHooks().xrFrameStarted);
    ASSERT_NE(nullptr, GetPlayerFrameHooks().xrFrameComplete);
    ASSERT_NE(nullptr, GetPlayerFrameHooks().xrFramePostPresent);
    RunFrame();
    EXPECT_EQ(0u, m_Device.CountCalls("InsertCPUFence"));
    EXPECT_EQ(0u, m_Device.CountCalls("WaitOnCPUFence"));
}

TEST_F(XRFrameCallbacksTest, HooksRunTheirArraysInFrameOrderAndTheSyncedArrayAfterTheFence)
{
    XRFrameCallbacks& callbacks = GetXRFrameCallbacks();
    // Registered out of frame order, to show the hooks and not registration decide.
    const std::pair<CallbackArray<>*, CallbackArray<>::Callback> marks[] = {
        {&callbacks.frameStarted, &Mark<4>},     {&callbacks.frameStartedSynced, &Mark<7>},
        {&callbacks.framePostPresent, &Mark<6>}, {&callbacks.frameComplete, &Mark<5>},
        {&callbacks.fixedUpdate, &Mark<3>},      {&callbacks.update, &Mark<2>},
        {&callbacks.earlyUpdate, &Mark<1>},      {&callbacks.earlyUpdateFirst, &Mark<0>}};
    for (const auto& mark : marks)
        mark.first->Register(mark.second);
    RunFrame();
    // The frame-started step runs the synced array before the plain one. By then the device has
    // seen exactly one fence inserted and waited on.
    const std::vector<std::string> expected = {"earlyFirst", "early",    "update",
                                               "fixed",      "synced",   "InsertCPUFence WaitOnCPUFence ",
                                               "started",    "complete", "postPresent"};
    EXPECT_EQ(expected, s_Order);

    s_Order.clear();
    // In a frame that is not rendered, the complete and post-present callbacks are left out, while
    // the synced array and its fence still run.
    SetShouldRenderThisFrame(false);
    RunFrame();
    // The device's record is not cleared between frames, so the text holds the fence calls of
    // both.
    const std::vector<std::string> notRendered = {
        "earlyFirst", "early",  "update",
        "fixed",      "synced", "InsertCPUFence WaitOnCPUFence InsertCPUFence WaitOnCPUFence ",
        "started"};
    EXPECT_EQ(notRendered, s_Order);

    for (const auto& mark : marks)
        mark.first->Unregister(mark.second);
}

TEST_F(XRFrameCallbacksTest, PauseChangesReachThePauseArrayWithTheFlag)
{
    XRFrameCallbacks& callbacks = GetXRFrameCallbacks();
    callbacks.pauseChanged.Register(&MarkPause);
    // The test raises the player's own pause event, so it covers the forwarding into the XR array
    // as well.
    GetGlobalCallbacks().playerPauseChanged.Invoke(true);
    GetGlobalCallbacks().playerPauseChanged.Invoke(false);
    callbacks.pauseChanged.Unregister(&MarkPause);
    EXPECT_EQ((std::vector<std::string>{"paused", "running"}), s_Order);
}

TEST_F(XRFrameCallbacksTest, The129thRegistrationIsRefusedAndTheArrayKeepsItsEntries)
{
    CallbackArray<>& array = GetXRFrameCallbacks().frameComplete;
    // The global array may already hold entries, so filling starts from the current count and the
    // end is compared with it.
    const uint32_t before = array.GetCount();
    std::vector<uintptr_t> fillers;
    // Distinct function values that are never called: the array is not invoked here.
    for (uint32_t i = before; i < CallbackArrayBase::kMaxCallback; ++i)
    {
        // Each value differs by 16, such as 0x1000 and 0x1010 from an empty array, so no two
        // registrations are the same.
        fillers.push_back(0x1000 + i * 16);
        array.Register(reinterpret_cast<CallbackArray<>::Callback>(fillers.back()));
    }
    // Created after the filling, so the single entry it holds can only come from the refused
    // registration.
    TestLogRecorder log;
    array.Register(&Mark<5>);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Callback registration failed. Increase kMaxCallback.", log.Entries()[0].message);
    EXPECT_FALSE(array.IsRegistered(&Mark<5>));
    EXPECT_EQ(static_cast<uint32_t>(CallbackArrayBase::kMaxCallback), array.GetCount());
    // Must run before any frame does, since invoking the array would jump to these made-up
    // addresses.
    for (uintptr_t filler : fillers)
        array.Unregister(reinterpret_cast<CallbackArray<>::Callback>(filler));
    EXPECT_EQ(before, array.GetCount());
}
} // namespace
