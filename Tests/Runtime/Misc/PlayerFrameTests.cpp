/*
 * Drives single player frame steps against fake device, camera, input and audio services and
 * checks which calls they make and in what order. The fakes and hooks append text to one shared
 * event list, while a few static flags decide what some of the fakes answer. The fixture installs
 * the fakes and registers the core steps before each test, then writes the saved tables back
 * afterwards. A test sets flags, runs steps through their slots and compares the list.
 * Table-driven fixture tests clear the list for each case, but the focus and delayed-call tests
 * carry other state from one case to the next.
 */
#include "Runtime/Misc/PlayerFrame.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Misc/PlayerPlatformQueries.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Input/TestTimeManager.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// What the fake subsystems were asked to do, in order.
std::vector<std::string> s_Events;
// Handed back as the device's render decision. In these tests 1 makes PresentAfterDraw present
// every time, and 0 leaves the choice to the engine.
int32_t s_PresentDecision = 1;
bool s_DeviceValid = true;
// Number of recovery attempts that will still succeed. At zero, deviceRecover reports failure and
// leaves s_DeviceValid alone.
int s_RecoveriesLeft = 0;
// Answers both XR queries, so a stereo test gets an XR system that exists and renders in stereo at
// once.
bool s_Stereo = false;
bool s_TouchSimulatesMouse = false;

void Event(const std::string& text)
{
    s_Events.push_back(text);
}

PlayerFrameServices FakeServices()
{
    // Value initialisation leaves the entries not assigned below empty. A step that comes to rely
    // on another service needs a fake here.
    PlayerFrameServices services = {};
    services.deviceCanRenderThisFrame = [] { return s_PresentDecision; };
    services.deviceResetFrameStats = [] { Event("reset stats"); };
    services.deviceIsValidState = [] { return s_DeviceValid; };
    services.deviceRecover = []
    {
        // A successful attempt uses up one recovery and makes the device valid, so later validity
        // checks pass. With one left, the first call returns true and a second one returns false.
        if (s_RecoveriesLeft == 0)
            return false;
        --s_RecoveriesLeft;
        s_DeviceValid = true;
        return true;
    };
    services.deviceIsThreaded = [] { return false; };
    services.deviceBeginFrame = [] { Event("begin frame"); };
    services.deviceEndFrame = [] { Event("end frame"); };
    services.devicePresentFrame = [](int32_t argument) { Event("present " + std::to_string(argument)); };
    services.deviceSetDisplaySurfaces = [](int32_t display) { Event("surfaces " + std::to_string(display)); };
    services.deviceSetStereoEye = [](int32_t eye) { Event("eye " + std::to_string(eye)); };
    services.renderCameras = [] { Event("cameras"); };
    services.renderBatchModeUpdate = [] { Event("batch update"); };
    services.displayCount = [] { return 3; };
    // Three displays with number 1 inactive: drawing must visit 0 and 2, which shows that it skips
    // a gap rather than stopping at it.
    services.isDisplayActive = [](int32_t display) { return display != 1; };
    services.xrExists = [] { return s_Stereo; };
    services.xrIsStereoRendering = [] { return s_Stereo; };
    services.clearJoystickAxes = [] { Event("clear joysticks"); };
    services.touchSimulatesMouse = [] { return s_TouchSimulatesMouse; };
    services.resetInputAxes = [] { Event("reset axes"); };
    services.hasBuildSettings = [] { return true; };
    services.setAudioPaused = [](bool paused) { Event(paused ? "audio paused" : "audio resumed"); };
    services.screenExists = [] { return true; };
    services.screenSetOrientationBit = [](int32_t bit, bool on)
    { Event("orientation " + std::to_string(bit) + (on ? " on" : " off")); };
    services.resetTouchesAndInputEvents = [] { Event("reset touches"); };
    return services;
}

void HookFrameComplete()
{
    Event("hook frame complete");
}
void HookPostPresent(int32_t argument)
{
    Event("hook post present " + std::to_string(argument));
}
void HookBeforeCameras(int32_t display)
{
    Event("hook before cameras " + std::to_string(display));
}
void HookAfterCameras(int32_t display)
{
    Event("hook after cameras " + std::to_string(display));
}
void RecordPause(bool paused)
{
    Event(paused ? "pause callback true" : "pause callback false");
}

// The user data is the text to record, so a queued call shows up in the event list under the name
// it was queued with.
int RecordDelayedCall(Object*, void* userData)
{
    Event(static_cast<const char*>(userData));
    return 0;
}

class PlayerFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tables are global, so they are copied before they are overwritten, and TearDown
        // writes the copies back.
        m_SavedCallbacks = GetPlayerLoopCallbacks();
        m_SavedServices = GetPlayerFrameServices();
        GetPlayerLoopCallbacks() = PlayerLoopCallbacks();
        GetPlayerFrameServices() = FakeServices();
        // Registration works on a freshly constructed table, so bindings left by another test do
        // not carry over into this one.
        RegisterPlayerLoopStepCallbacks();
        PlayerFrameHooks& hooks = GetPlayerFrameHooks();
        hooks.xrFrameComplete = &HookFrameComplete;
        hooks.xrFramePostPresent = &HookPostPresent;
        hooks.beforeDisplayCameras = &HookBeforeCameras;
        hooks.afterDisplayCameras = &HookAfterCameras;
        s_Events.clear();
        s_PresentDecision = 1;
        s_DeviceValid = true;
        s_RecoveriesLeft = 0;
        s_Stereo = false;
        s_TouchSimulatesMouse = false;
        SetShouldRenderThisFrame(true);
        // Nothing is pending at the start, so a pending flag seen later comes from the steps or
        // from the test itself.
        SetPresentPending(false);
        SetFirstPresent(true);
        SetPlayerPauseRaw(kPlayerRunning);
        SetPlayerHasFocusRaw(true);
        SetWorldPlayingThisFrame(true);
        GetGlobalCallbacks().playerPauseChanged.Register(&RecordPause);

        // The engine restart comes before the delayed call manager is produced. That manager is
        // then entered in the manager context by hand, where code without a pointer to it can find
        // it.
        m_Time = RestartTestEngineWithTimeManager();
        m_DelayedCalls = static_cast<DelayedCallManager*>(Produce(
            &TypeRecords::DelayedCallManager, &TypeRecords::DelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_DelayedCalls);
    }
    void TearDown() override
    {
        // Without this, the callback registered by SetUp would stay in the global list after the
        // test.
        GetGlobalCallbacks().playerPauseChanged.Unregister(&RecordPause);
        SetBatchMode(false);
        SetShouldRenderThisFrame(true);
        SetPresentPending(true);
        SetFirstPresent(true);
        SetPlayerPauseRaw(kPlayerRunning);
        SetPlayerHasFocusRaw(true);
        SetWorldPlayingThisFrame(false);
        GetPlayerFrameServices() = m_SavedServices;
        GetPlayerLoopCallbacks() = m_SavedCallbacks;
        // The managers made in SetUp are deleted in reverse order of creation, both before
        // CleanupObjectUnit runs.
        DeleteObject(m_DelayedCalls);
        DeleteObject(m_Time);
        CleanupObjectUnit();
    }

    static void Run(PlayerLoopSystemIndex system)
    {
        PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[system];
        // The fatal assertion returns from Run only. An unbound slot fails the test without a call
        // through null, and the test body carries on with its next line.
        ASSERT_NE(nullptr, step) << GetPlayerLoopSystemName(system);
        step();
    }

    // The managed focus call looks its class up; without assemblies the misses are logged here.
    TestLogRecorder m_Quiet;
    PlayerLoopCallbacks m_SavedCallbacks;
    PlayerFrameServices m_SavedServices;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};
} // namespace

// Runs the same five late steps for each mix of the render and batch flags. The drawing step and
// the batch step both run every time, and each decides for itself whether to act, so batch mode
// gives one batch update with no drawing and no present.
TEST_F(PlayerFrameTest, RenderingStepsRunOnlyWhenTheFrameIsRendered)
{
    struct Case
    {
        const char* name;
        bool render;
        bool batch;
        std::vector<std::string> events;
    };
    const std::vector<std::string> drawn = {
        "cameras",    "begin frame",           "surfaces 0",           "hook before cameras 0", "hook after cameras 0",
        "surfaces 2", "hook before cameras 2", "hook after cameras 2",
    };
    std::vector<std::string> rendered = drawn;
    for (const char* later : {"present -1", "hook frame complete", "hook post present 0"})
        rendered.push_back(later);
    const Case cases[] = {
        {"rendered", true, false, rendered},
        {"not rendered", false, false, {}},
        {"batch mode", true, true, {"batch update", "hook frame complete", "hook post present 0"}},
        {"batch mode, not rendered", false, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Events.clear();
        SetShouldRenderThisFrame(c.render);
        SetBatchMode(c.batch);
        // Each case starts with nothing pending, so the check at the end of the loop concerns only
        // its own draw and present.
        SetPresentPending(false);
        for (PlayerLoopSystemIndex system :
             {kPlayerLoopSystem_PostLateUpdate_FinishFrameRendering, kPlayerLoopSystem_PostLateUpdate_BatchModeUpdate,
              kPlayerLoopSystem_PostLateUpdate_PresentAfterDraw,
              kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameComplete,
              kPlayerLoopSystem_PostLateUpdate_PlayerSendFramePostPresent})
            Run(system);
        EXPECT_EQ(c.events, s_Events);
        // Drawing leaves a present pending; presenting clears it again.
        EXPECT_FALSE(IsPresentPending());
    }
}

// With decision 1, both PresentAfterDraw runs present and ProfilerEndFrame resets the statistics.
// With decision 0, a pending frame is presented before the update, the reset moves to
// ResetFrameStatsAfterPresent, and the first-present flag brings a single present after drawing.
// The early present does not use up that flag: in the second case the two PresentAfterDraw runs
// still give one "present -1".
TEST_F(PlayerFrameTest, TheEngineDecidesThePresentWhenTheDeviceLeavesItOpen)
{
    struct Case
    {
        const char* name;
        int32_t decision;
        bool pending;
        std::vector<std::string> beforeUpdate; // PresentBeforeUpdate, ResetFrameStatsAfterPresent
        std::vector<std::string> afterDraw;    // PresentAfterDraw twice, then ProfilerEndFrame
    };
    const Case cases[] = {
        {"device presents", 1, true, {}, {"present -1", "present -1", "reset stats"}},
        {"engine presents", 0, true, {"present -1", "reset stats"}, {"present -1"}},
        {"engine, nothing pending", 0, false, {"reset stats"}, {"present -1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_PresentDecision = c.decision;
        // Raised again for each case, because PresentAfterDraw in an earlier case can have used
        // the flag up.
        SetFirstPresent(true);
        SetPresentPending(c.pending);
        s_Events.clear();
        Run(kPlayerLoopSystem_EarlyUpdate_PresentBeforeUpdate);
        Run(kPlayerLoopSystem_EarlyUpdate_ResetFrameStatsAfterPresent);
        EXPECT_EQ(c.beforeUpdate, s_Events);
        s_Events.clear();
        // Left to the engine, only the first frame is presented after drawing.
        Run(kPlayerLoopSystem_PostLateUpdate_PresentAfterDraw);
        Run(kPlayerLoopSystem_PostLateUpdate_PresentAfterDraw);
        Run(kPlayerLoopSystem_PostLateUpdate_ProfilerEndFrame);
        EXPECT_EQ(c.afterDraw, s_Events);
    }
}

TEST_F(PlayerFrameTest, ALostDeviceSkipsTheFrameUnlessItRecovers)
{
    TestLogRecorder log;
    // With no recoveries left the device stays lost, so the render call draws nothing, leaves no
    // present pending and logs one message.
    s_DeviceValid = false;
    PlayerRenderFrame(true);
    EXPECT_TRUE(s_Events.empty());
    EXPECT_FALSE(IsPresentPending());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Skipped rendering frame because GfxDevice is in invalid state (device lost)", log.Entries()[0].message);
    // Masking with both bits checks that the log bit is set and the error bit is not, while other
    // mode bits are ignored.
    EXPECT_EQ(kLogModeLog, log.Entries()[0].mode & (kLogModeLog | kLogModeError));

    // A device that recovers draws; with stereo the overlays are drawn once per eye.
    s_RecoveriesLeft = 1;
    s_Stereo = true;
    PlayerRenderFrame(false);
    // For each display the first overlay pass runs before any eye switch. Then eye 1 is selected,
    // the after-cameras hook runs again and eye 0 is put back. The before-cameras hook runs once
    // per display in stereo too.
    const std::vector<std::string> expected = {
        "cameras",
        "begin frame",
        "surfaces 0",
        "hook before cameras 0",
        "hook after cameras 0",
        "eye 1",
        "hook after cameras 0",
        "eye 0",
        "surfaces 2",
        "hook before cameras 2",
        "hook after cameras 2",
        "eye 1",
        "hook after cameras 2",
        "eye 0",
    };
    EXPECT_EQ(expected, s_Events);
    EXPECT_TRUE(IsPresentPending());
    // The count is still one, so the recovered frame added no message.
    EXPECT_EQ(1u, log.Entries().size());
}

// The order of the two passes matters. While not playing, only the dynamic call runs and the fixed
// call stays queued. While playing, the input step clears the joysticks and the fixed call runs.
// The dynamic call already ran in the first pass and does not repeat, so the second list has no
// entry for it.
TEST_F(PlayerFrameTest, WithoutPlayTheFixedScriptStepsAndTheJoystickResetRest)
{
    m_DelayedCalls->CallDelayed(&RecordDelayedCall, 0, const_cast<char*>("fixed"), nullptr, FixedPass, 0.0f, 0.0f);
    m_DelayedCalls->CallDelayed(&RecordDelayedCall, 0, const_cast<char*>("dynamic"), nullptr, DynamicPass, 0.0f, 0.0f);
    for (bool playing : {false, true})
    {
        SCOPED_TRACE(playing ? "playing" : "not playing");
        s_Events.clear();
        SetWorldPlayingThisFrame(playing);
        Run(kPlayerLoopSystem_EarlyUpdate_UpdateInputManager);
        Run(kPlayerLoopSystem_FixedUpdate_ScriptRunDelayedFixedFrameRate);
        Run(kPlayerLoopSystem_Update_ScriptRunDelayedDynamicFrameRate);
        const std::vector<std::string> expected =
            playing ? std::vector<std::string>{"clear joysticks", "fixed"} : std::vector<std::string>{"dynamic"};
        EXPECT_EQ(expected, s_Events);
    }
}

TEST_F(PlayerFrameTest, InputAxesResetWhenTouchStartsSimulatingTheMouseDuringTheFrame)
{
    // Only a change from off to on between the two steps resets the axes. Starting with it on, or
    // ending with it off, leaves them alone.
    const bool cases[][3] = {
        // at CheckTexFieldInput, at ResetInputAxis, reset expected
        {false, true, true},
        {true, true, false},
        {false, false, false},
        {true, false, false},
    };
    for (const auto& c : cases)
    {
        s_Events.clear();
        s_TouchSimulatesMouse = c[0];
        Run(kPlayerLoopSystem_PreUpdate_CheckTexFieldInput);
        s_TouchSimulatesMouse = c[1];
        Run(kPlayerLoopSystem_PostLateUpdate_ResetInputAxis);
        // Any recorded event counts as a reset, since the list was cleared at the start of the
        // case.
        EXPECT_EQ(c[2], !s_Events.empty()) << c[0] << c[1];
    }
}

TEST_F(PlayerFrameTest, PauseChangesFollowTheStateRules)
{
    struct Case
    {
        const char* name;
        int32_t from, to;
        bool notify;
        int32_t result;
        std::vector<std::string> events;
    };
    // State 0 is running, 1 a plain pause and 2 a pause by the application. A plain pause does not
    // reach the pause callback even with notify set, and it cannot replace a pause by the
    // application, so going from 2 to 1 stays at 2 with no events. A resume switches orientation
    // bit 1 on twice, and the list must hold both calls.
    const Case cases[] = {
        {"pause by the application", 0, 2, true, 2, {"audio paused", "orientation 1 off", "pause callback true"}},
        {"resume", 2, 0, true, 0, {"audio resumed", "orientation 1 on", "orientation 1 on", "pause callback false"}},
        {"plain pause notifies nobody", 0, 1, true, 1, {"audio paused", "orientation 1 off"}},
        {"resume without notify", 1, 0, false, 0, {"audio resumed", "orientation 1 on", "orientation 1 on"}},
        {"pause while paused by the application", 2, 1, true, 2, {}},
        {"unchanged", 1, 1, true, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start state is written directly and the list is cleared afterwards, so only the
        // effects of the SetPlayerPause call are compared.
        SetPlayerPauseRaw(c.from);
        s_Events.clear();
        SetPlayerPause(c.to, c.notify);
        EXPECT_EQ(c.result, GetPlayerPause());
        EXPECT_EQ(c.events, s_Events);
    }

    // Without build settings nothing changes.
    GetPlayerFrameServices().hasBuildSettings = nullptr;
    // The service entry is now null, not a fake that answers false, so SetPlayerPause has to cope
    // with an unbound service. TearDown restores the table.
    SetPlayerPauseRaw(kPlayerRunning);
    s_Events.clear();
    SetPlayerPause(kPlayerPausedByApplication, true);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_TRUE(s_Events.empty());
}

TEST_F(PlayerFrameTest, FocusChangesAreSentOnlyWhenTheFocusChangesOrAreForced)
{
    struct Case
    {
        const char* name;
        bool focused, force;
        std::vector<std::string> events;
    };
    // The cases form one sequence with no reset between them, starting from the focus that SetUp
    // gave. Orientation bit 4 is sent on every call, but touches are reset only when focus goes
    // from true to false or when the call is forced while focus is lost. Regaining focus does not
    // reset them.
    const Case cases[] = {
        {"unchanged", true, false, {"orientation 4 on"}},
        {"lost", false, false, {"orientation 4 off", "reset touches"}},
        {"lost again", false, false, {"orientation 4 off"}},
        {"forced while lost", false, true, {"orientation 4 off", "reset touches"}},
        {"regained", true, false, {"orientation 4 on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Events.clear();
        SetPlayerFocus(c.focused, c.force);
        EXPECT_EQ(c.focused, GetPlayerHasFocus());
        EXPECT_EQ(c.events, s_Events);
    }
}

namespace
{
class RecordingCallback : public EndOfFrameCallback
{
public:
    explicit RecordingCallback(const char* name) : m_Name(name) {}
    void OnEndOfFrame() override { Event(m_Name); }

private:
    // Kept as a bare pointer, so the text must outlive the object, as the string literals in the
    // test do.
    const char* m_Name;
};
} // namespace

// The callback named later is queued between the other two, yet second still runs in the first
// trigger, right after first. The second trigger runs later alone and the third finds nothing, so
// a callback runs once for each time it is queued.
TEST_F(PlayerFrameTest, EndOfFrameCallbacksQueuedForTheNextFrameWaitOneTrigger)
{
    RecordingCallback first("first"), second("second"), later("later");
    QueueEndOfFrameCallback(&first, false);
    QueueEndOfFrameCallback(&later, true);
    QueueEndOfFrameCallback(&second, false);
    Run(kPlayerLoopSystem_PostLateUpdate_TriggerEndOfFrameCallbacks);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), s_Events);
    s_Events.clear();
    TriggerEndOfFrameCallbacks();
    EXPECT_EQ((std::vector<std::string>{"later"}), s_Events);
    s_Events.clear();
    TriggerEndOfFrameCallbacks();
    EXPECT_TRUE(s_Events.empty());
}

TEST(PlayerPlatformQueries, AnswerForTheIPhonePlayer)
{
    EXPECT_EQ(8, GetRuntimePlatform());
    EXPECT_EQ(0, GetOperatingSystemFamily());
    EXPECT_STREQ("iPhonePlayer", PlayerPlatformName());
    // Indices 0 and 41 still have a code, while -1 and 42, one step outside them, give an empty
    // string. EXPECT_STREQ would tell that apart from null.
    const std::pair<int32_t, const char*> languages[] = {
        {0, "af"}, {10, "en"}, {26, "no"}, {40, "zh-hans"}, {41, "zh-hant"}, {42, ""}, {-1, ""},
    };
    for (const auto& language : languages)
        EXPECT_STREQ(language.second, GetSystemLanguageName(language.first)) << language.first;
}

namespace
{
// A delayed call receives only an object and its user data, so the test leaves the manager here
// for ScheduleLaterCalls to queue on while a pass is running.
DelayedCallManager* s_SchedulingManager = nullptr;
// Run in the Update-phase pass: one call for later this frame, one for the next frame.
int ScheduleLaterCalls(Object*, void*)
{
    Event("update");
    s_SchedulingManager->CallDelayed(&RecordDelayedCall, 0, const_cast<char*>("late"), nullptr, DynamicPass, 0.0f,
                                     0.0f);
    // NotThisFrame holds this call back until the time manager has moved to another frame, even
    // though a later DynamicPass step still runs in this one.
    s_SchedulingManager->CallDelayed(&RecordDelayedCall, 0, const_cast<char*>("next"), nullptr,
                                     DynamicPass | NotThisFrame, 0.0f, 0.0f);
    return 0;
}
} // namespace

TEST_F(PlayerFrameTest, EachDelayedCallStepRunsOnlyTheCallsOfItsPass)
{
    struct Case
    {
        uint32_t mode;
        PlayerLoopSystemIndex step;
        bool rendered;
        bool runs;
    };
    // The two end-of-frame rows for PlayerSendFrameComplete show that this step runs its calls
    // only in a rendered frame. The rows that mix a pass with the step of another check that such
    // a call is left alone.
    const Case cases[] = {
        {StartupPass, kPlayerLoopSystem_EarlyUpdate_ScriptRunDelayedStartupFrame, true, true},
        {EndOfFramePass, kPlayerLoopSystem_EarlyUpdate_ScriptRunDelayedStartupFrame, true, false},
        {EndOfFramePass, kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameComplete, true, true},
        {EndOfFramePass, kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameComplete, false, false},
        {StartupPass, kPlayerLoopSystem_PostLateUpdate_PlayerSendFrameComplete, true, false},
        {DynamicPass, kPlayerLoopSystem_PostLateUpdate_ScriptRunDelayedDynamicFrameRate, true, true},
        {AfterSceneLoad, kPlayerLoopSystem_PostLateUpdate_ScriptRunDelayedDynamicFrameRate, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetPlayerLoopSystemName(c.step));
        s_Events.clear();
        // A call whose pass does not match stays queued. Without this, the end-of-frame call left
        // over from the second row would run in the third.
        m_DelayedCalls->ClearAll();
        SetShouldRenderThisFrame(c.rendered);
        m_DelayedCalls->CallDelayed(&RecordDelayedCall, 0, const_cast<char*>("call"), nullptr, c.mode, 0.0f, 0.0f);
        Run(c.step);
        // The list is searched, not compared whole, because PlayerSendFrameComplete also records
        // its hook.
        EXPECT_EQ(c.runs, std::find(s_Events.begin(), s_Events.end(), "call") != s_Events.end()) << c.mode;
    }
}

TEST_F(PlayerFrameTest, ACallMadeInTheUpdatePassRunsInTheLatePassUnlessItWaitsForTheNextFrame)
{
    s_SchedulingManager = m_DelayedCalls;
    m_DelayedCalls->CallDelayed(&ScheduleLaterCalls, 0, nullptr, nullptr, DynamicPass, 0.0f, 0.0f);
    Run(kPlayerLoopSystem_Update_ScriptRunDelayedDynamicFrameRate);
    Run(kPlayerLoopSystem_PostLateUpdate_ScriptRunDelayedDynamicFrameRate);
    EXPECT_EQ((std::vector<std::string>{"update", "late"}), s_Events);
    // The held call is due only once the time manager has moved to a new frame. The list is not
    // cleared, so the last expectation also shows that the first two calls did not run again.
    m_Time->Update();
    Run(kPlayerLoopSystem_Update_ScriptRunDelayedDynamicFrameRate);
    EXPECT_EQ((std::vector<std::string>{"update", "late", "next"}), s_Events);
}
