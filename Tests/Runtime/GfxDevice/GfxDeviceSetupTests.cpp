/*
 * Runs graphics device start-up and shutdown with stub factories and hooks, and checks which
 * threading mode, renderer and device come out. InitializeGfxDevice asks the SelectedAPI hook for
 * the API, settles the mode from boot options, core count and batch mode, and then reaches a
 * factory, directly or through the client. The stubs append to s_Events as they are called, so
 * comparing that list checks both what ran and in which order. Nearly everything touched here is
 * process-wide, so the fixture saves it in SetUp and puts it back in TearDown.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// ClearGfxOptions walks this list. An option that a new test sets has to be added here, or it
// stays in force for the tests that follow.
const char* const kGfxBootOptions[] = {"force-gfx-direct", "force-gfx-st", "force-gfx-mt", "gfx-disable-mt-rendering",
                                       "gfx-jobs-sync"};

// What start-up did, in order, across the factories and hooks below.
std::vector<std::string> s_Events;
// Answer of the SelectedAPI hook. A test has to set it before calling InitializeGfxDevice.
int32_t s_SelectedAPI = kShellAPIMetal;
GfxJobsSyncPoint s_DeviceDefaultSyncPoint = kGfxJobsSyncEndOfFrame;

// Recording device whose default sync point is read from s_DeviceDefaultSyncPoint at the time of
// the call, so a test can choose it without another device type.
class SyncPointDevice : public RecordingGfxDevice
{
public:
    explicit SyncPointDevice(GfxDeviceRenderer renderer) : RecordingGfxDevice(renderer) {}
    GfxJobsSyncPoint GetDefaultGfxJobsSyncPoint() override { return s_DeviceDefaultSyncPoint; }
};

GfxDevice* MakeMetal()
{
    s_Events.push_back("metal");
    return VZ_NEW(SyncPointDevice, kMemGfxDevice)(kGfxRendererMetal);
}

GfxDevice* MakeGLES(GfxDeviceRenderer renderer)
{
    // One factory serves several OpenGL ES renderers, so the number goes into the event:
    // kGfxRendererOpenGLES3x shows up as "gles 11".
    s_Events.push_back("gles " + std::to_string(renderer));
    return VZ_NEW(SyncPointDevice, kMemGfxDevice)(renderer);
}

// Stands in for the threaded client: the real device alone, so that the mode can be observed.
GfxDevice* MakeClient(GfxDeviceRenderer renderer, uint32_t)
{
    // Logged before the real device is made, which is why "client" stands ahead of "metal" in the
    // expected lists.
    s_Events.push_back("client");
    GfxDevice* real = CreateRealGfxDevice(renderer);
    // Without a back end the null is passed on and the real device stays unset, which the unknown
    // API test checks.
    if (real != nullptr)
        SetRealGfxDevice(real);
    return real;
}

void OnBeforeDevice()
{
    // The text depends on whether a device already exists, so a callback that comes too late
    // breaks the list comparison.
    s_Events.push_back(IsGfxDevice() ? "before-device with device" : "before-device");
}
void OnCapsFinal()
{
    // Both conditions are sampled during the callback: the device must be current and the
    // capabilities marked final by then, otherwise "caps early" is logged.
    s_Events.push_back(IsGfxDevice() && GetGraphicsCaps().isFinal ? "caps final" : "caps early");
}
int32_t SelectedAPI()
{
    return s_SelectedAPI;
}
void OnRendererGlobals()
{
    s_Events.push_back("renderer globals");
}
void OnDeviceStartList()
{
    s_Events.push_back("device start-up list");
}
void OnUploadPool()
{
    s_Events.push_back("upload pool");
}
void OnBackBuffer()
{
    s_Events.push_back("back buffer");
}
void OnGfxInited()
{
    s_Events.push_back("gfx inited");
}
void OnFrame(GfxDevice&, int32_t phase)
{
    s_Events.push_back("frame " + std::to_string(phase));
}

// Gives each test the same start: Metal selected, two cores, no batch mode, options off, fresh
// capabilities, and only the API hook filled. The members hold what was in force before, so a test
// can replace a factory or hook without restoring it, even if an assertion ends it early.
class GfxDeviceSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Events.clear();
        s_SelectedAPI = kShellAPIMetal;
        s_DeviceDefaultSyncPoint = kGfxJobsSyncEndOfFrame;
        m_BatchMode = IsBatchMode();
        SetBatchMode(false);
        // Two cores make threaded the default mode; with one core the request would be direct.
        SetProcessorCountOverride(2);
        ClearGfxOptions();
        ResetGraphicsCaps();
        m_MetalFactory = RegisterGfxDeviceMetalFactory(MakeMetal);
        m_GLESFactory = RegisterGfxDeviceGLESFactory(MakeGLES);
        m_ClientFactory = RegisterClientGfxDeviceFactory(MakeClient);
        GfxDeviceStartupHooks& hooks = GetGfxDeviceStartupHooks();
        // hooks refers to the live table, so it must be copied out before the next assignment
        // empties it.
        m_Hooks = hooks;
        hooks = GfxDeviceStartupHooks();
        hooks.getSelectedRenderingAPI = SelectedAPI;
        // Device start-up installs functions in these two player loop slots, so the earlier ones
        // are kept for TearDown.
        m_Steps[0] = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_EndGraphicsJobsAfterScriptUpdate];
        m_Steps[1] = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_EndGraphicsJobsAfterScriptLateUpdate];
        m_Mode = GetCurrentGfxThreadingMode();
        GetGlobalCallbacks().beforeGraphicsDeviceCreated.Register(OnBeforeDevice);
        GetGlobalCallbacks().afterGraphicsCapsInitialized.Register(OnCapsFinal);
    }

    void TearDown() override
    {
        GetGlobalCallbacks().beforeGraphicsDeviceCreated.Unregister(OnBeforeDevice);
        GetGlobalCallbacks().afterGraphicsCapsInitialized.Unregister(OnCapsFinal);
        // One test registers this callback, but it is removed here so that it also goes when an
        // assertion leaves that test early.
        GetGfxDeviceCallbacks().initialize.Unregister(OnDeviceStartList);
        // The device is destroyed while the slots, hooks and factories of the test are still in
        // place; they are swapped back afterwards.
        DestroyGfxDevice();
        GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_EndGraphicsJobsAfterScriptUpdate] = m_Steps[0];
        GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_EndGraphicsJobsAfterScriptLateUpdate] = m_Steps[1];
        GetGfxDeviceStartupHooks() = m_Hooks;
        // The program's real back ends stay registered for the tests that run after these.
        RegisterGfxDeviceMetalFactory(m_MetalFactory);
        RegisterGfxDeviceGLESFactory(m_GLESFactory);
        RegisterClientGfxDeviceFactory(m_ClientFactory);
        SetGfxThreadingMode(m_Mode);
        ClearGfxOptions();
        ResetGraphicsCaps();
        SetProcessorCountOverride(0);
        SetBatchMode(m_BatchMode);
    }

    static void ClearGfxOptions()
    {
        // The configuration has no removal: "off" reads as a flag switched off and as a sync word
        // that matches none.
        for (const char* option : kGfxBootOptions)
            GetBootConfig().Set(option, "off");
    }

    // The default null value makes a bare option. The force and disable options read that as
    // switched on, while gfx-jobs-sync treats it as not given.
    static void SetOption(const char* option, const char* value = nullptr) { GetBootConfig().Set(option, value); }

    bool m_BatchMode = false;
    GfxDeviceStartupHooks m_Hooks = {};
    PlayerLoopStepFunction m_Steps[2] = {};
    int32_t m_Mode = 0;
    GfxDeviceMetalFactory m_MetalFactory = nullptr;
    GfxDeviceGLESFactory m_GLESFactory = nullptr;
    ClientGfxDeviceFactory m_ClientFactory = nullptr;
};

TEST_F(GfxDeviceSetupTest, OrdinaryRunOnTwoCoresRendersMetalThreaded)
{
    EXPECT_EQ(kGfxThreadingModeThreaded, GetRequestedGfxThreadingMode());
    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxThreadingModeThreaded, GetCurrentGfxThreadingMode());
    EXPECT_EQ(device, &GetGfxDevice());
    EXPECT_EQ((std::vector<std::string>{"before-device", "client", "metal", "caps final"}), s_Events);
}

TEST_F(GfxDeviceSetupTest, RequestedModesFollowTheOptionsAndTheKindOfRun)
{
    struct Case
    {
        const char* name;
        int32_t cores;
        bool batchMode;
        std::vector<const char*> options;
        // Modes are plain numbers here: 0 direct, 1 client without a thread, 2 threaded. requested
        // is the answer before a renderer is considered, the two below are that answer after the
        // renderer had its say.
        int32_t requested;
        int32_t onMetal;
        int32_t onGLES3;
    };
    // One core gives 0 but one core in batch mode gives 1, so batch mode is decided ahead of the
    // core count. A force option overrides both: multi-threaded gives 2 even on one core in batch
    // mode.
    const Case cases[] = {
        {"one core", 1, false, {}, 0, 0, 0},
        {"multi-threaded rendering disabled", 4, false, {"gfx-disable-mt-rendering"}, 0, 0, 0},
        {"batch mode", 2, true, {}, 1, 1, 0},
        {"batch mode on one core", 1, true, {}, 1, 1, 0},
        {"forced multi-threaded", 1, true, {"force-gfx-mt"}, 2, 2, 0},
        {"forced single-threaded", 4, false, {"force-gfx-st"}, 1, 1, 0},
        {"forced direct wins over forced multi-threaded", 4, true, {"force-gfx-mt", "force-gfx-direct"}, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Options persist in the configuration, so those of the previous case must be switched off
        // first.
        ClearGfxOptions();
        SetProcessorCountOverride(c.cores);
        SetBatchMode(c.batchMode);
        for (const char* option : c.options)
            SetOption(option);
        EXPECT_EQ(c.requested, GetRequestedGfxThreadingMode());
        EXPECT_EQ(c.onMetal, GetGfxThreadingMode(GetRequestedGfxThreadingMode(), kGfxRendererMetal));
        EXPECT_EQ(c.onGLES3, GetGfxThreadingMode(GetRequestedGfxThreadingMode(), kGfxRendererOpenGLES3x));
    }
}

TEST_F(GfxDeviceSetupTest, AFlagGivenAsFalseIsOff)
{
    // The value counts, not just the presence of the key. If either option were taken as set, the
    // mode would be direct or the client without a thread.
    SetOption("force-gfx-direct", "false");
    SetOption("force-gfx-st", "0");
    EXPECT_EQ(kGfxThreadingModeThreaded, GetRequestedGfxThreadingMode());
}

TEST_F(GfxDeviceSetupTest, ModeMappingByRenderer)
{
    const int32_t renderers[] = {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererOpenGLESOther};
    for (int32_t requested = 0; requested <= 5; ++requested)
    {
        for (int32_t renderer : renderers)
            EXPECT_EQ(0, GetGfxThreadingMode(requested, renderer)) << requested << " on " << renderer;
        // Metal lowers 4 to 3 and passes the other requests through unchanged, 5 included.
        const int32_t expectedOnMetal = requested == 4 ? 3 : requested;
        EXPECT_EQ(expectedOnMetal, GetGfxThreadingMode(requested, kGfxRendererMetal)) << requested;
    }
    // Mode 4 survives only on the renderers that run it.
    EXPECT_EQ(4, GetGfxThreadingMode(4, 13));
    // Renderer 14 differs from 13 only in losing mode 4. The three renderers below drop even a
    // threaded request to direct.
    EXPECT_EQ(3, GetGfxThreadingMode(4, 14));
    EXPECT_EQ(0, GetGfxThreadingMode(2, 1));
    EXPECT_EQ(0, GetGfxThreadingMode(2, 24));
    EXPECT_EQ(0, GetGfxThreadingMode(2, 3));
}

TEST_F(GfxDeviceSetupTest, OpenGLESRunsDirectEvenWhenThreadingIsForced)
{
    SetOption("force-gfx-mt");
    s_SelectedAPI = kShellAPIOpenGLES3;
    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxThreadingModeDirect, GetCurrentGfxThreadingMode());
    EXPECT_EQ(kGfxRendererOpenGLES3x, device->GetRenderer());
    // Direct: the one device is both the current and the real device, driven by this thread.
    EXPECT_EQ(device, GetUncheckedRealGfxDevice());
    EXPECT_TRUE(IsRealGfxDeviceThread());
    // The forced request is mapped to direct before creation, so the client factory is not reached
    // and no "client" appears.
    EXPECT_EQ((std::vector<std::string>{"before-device", "gles 11", "caps final"}), s_Events);
}

TEST_F(GfxDeviceSetupTest, ShellAPICodesMapToRenderers)
{
    EXPECT_EQ(kGfxRendererOpenGLES20, GetRendererForShellGraphicsAPI(2));
    EXPECT_EQ(kGfxRendererOpenGLES3x, GetRendererForShellGraphicsAPI(3));
    EXPECT_EQ(kGfxRendererMetal, GetRendererForShellGraphicsAPI(4));
    // Codes without a renderer of their own, here 5 and 0, give renderer number 4. That is a
    // renderer, not the shell code 4 of the line above.
    EXPECT_EQ(4, GetRendererForShellGraphicsAPI(5));
    EXPECT_EQ(4, GetRendererForShellGraphicsAPI(0));
}

TEST_F(GfxDeviceSetupTest, UnknownAPIMakesNoDeviceAndRestoresTheMode)
{
    // Batch mode makes the request differ from the fixture's threaded default, so the mode check
    // below tells which one was kept.
    SetBatchMode(true);
    s_SelectedAPI = 5;
    // Renderer 4 may run with a client, which finds no back end for it; the requested mode comes back.
    EXPECT_EQ(nullptr, InitializeGfxDevice());
    EXPECT_EQ(kGfxThreadingModeNonThreadedClient, GetCurrentGfxThreadingMode());
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
    // Start-up stops once creation fails: the capabilities callback is not reached.
    EXPECT_EQ((std::vector<std::string>{"before-device", "client"}), s_Events);
}

// Nothing selected is not an unknown API: the engine gets the null device, driven directly.
TEST_F(GfxDeviceSetupTest, NoSelectedAPIRunsOnTheNullDeviceDirectly)
{
    s_SelectedAPI = kShellAPINone;
    GetGfxDeviceStartupHooks().notifyGfxInited = OnGfxInited;
    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kGfxRendererNone, device->GetRenderer());
    EXPECT_EQ(device, &GetGfxDevice());
    EXPECT_EQ(device, GetUncheckedRealGfxDevice());
    // The fixture asks for threaded, so direct here is a result of having no API. The event list
    // agrees: neither the client nor a back end factory ran, yet the later start-up steps did.
    EXPECT_EQ(kGfxThreadingModeDirect, GetCurrentGfxThreadingMode());
    EXPECT_EQ((std::vector<std::string>{"before-device", "caps final", "gfx inited"}), s_Events);
}

TEST_F(GfxDeviceSetupTest, MissingBackEndRestoresTheModeAndLeavesNoDevice)
{
    // Creation now fails for want of a back end. TearDown registers the saved factory again.
    RegisterGfxDeviceMetalFactory(nullptr);
    EXPECT_EQ(nullptr, CreateGfxDevice(kGfxRendererMetal, 0));
    // The first attempt ran in whatever mode was in force; this one starts from a known mode, so
    // the check afterwards has something to compare with.
    SetGfxThreadingMode(kGfxThreadingModeDirect);
    EXPECT_EQ(nullptr, CreateGfxDevice(kGfxRendererMetal, 0));
    EXPECT_EQ(kGfxThreadingModeDirect, GetCurrentGfxThreadingMode());
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
}

TEST_F(GfxDeviceSetupTest, JobsSyncPointWordsIgnoreCaseAndOthersKeepTheDeviceDefault)
{
    // No word in the table selects this point, so a fallback to the default cannot be mistaken for
    // a match.
    s_DeviceDefaultSyncPoint = kGfxJobsSyncWaitForPresent;
    struct Case
    {
        const char* value;
        GfxJobsSyncPoint expected;
    };
    // The whole word has to match: the shortened "after-script" and the word with a trailing blank
    // both end at the device default.
    const Case cases[] = {
        {"AFTER-SCRIPT-UPDATE", kGfxJobsSyncAfterScriptUpdate},
        {"end-of-frame", kGfxJobsSyncEndOfFrame},
        {"After-Script-Late-Update", kGfxJobsSyncAfterScriptLateUpdate},
        {"after-script", kGfxJobsSyncWaitForPresent},
        {"after-script-update ", kGfxJobsSyncWaitForPresent},
        {"", kGfxJobsSyncWaitForPresent},
    };
    // Passed straight to the function and not made current, so no start-up is needed.
    SyncPointDevice device(kGfxRendererMetal);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Starts each case away from the default, so a fallback must really be written by the call
        // and not be left over from the case before.
        device.SetGfxJobsSyncPoint(kGfxJobsSyncAfterScriptLateUpdate);
        SetOption("gfx-jobs-sync", c.value);
        InitGfxJobsSyncPoint(device);
        EXPECT_EQ(c.expected, device.GetGfxJobsSyncPoint());
    }
    // Without a value the key counts as absent.
    SetOption("gfx-jobs-sync");
    InitGfxJobsSyncPoint(device);
    EXPECT_EQ(kGfxJobsSyncWaitForPresent, device.GetGfxJobsSyncPoint());
}

TEST_F(GfxDeviceSetupTest, StartUpRunsTheLaterLayersInOrderAndInstallsTheJobsSteps)
{
    GfxDeviceStartupHooks& hooks = GetGfxDeviceStartupHooks();
    hooks.createRendererGlobals = OnRendererGlobals;
    hooks.createFencedUploadBufferPool = OnUploadPool;
    hooks.activateBackBuffer = OnBackBuffer;
    hooks.notifyGfxInited = OnGfxInited;
    // Renderer classes remake their device objects once the capabilities are final.
    GetGfxDeviceCallbacks().initialize.Register(OnDeviceStartList);
    // Set before start-up, and the "upload pool" event below shows that the request is still
    // honoured after the capabilities became final.
    GetGraphicsCapsForUpdate().useFencedUploadBufferPool = true;
    SetOption("gfx-jobs-sync", "after-script-update");
    // Direct mode keeps the client factory, and so its event, out of the list.
    SetOption("force-gfx-direct");

    GfxDevice* device = InitializeGfxDevice();
    ASSERT_NE(nullptr, device);
    // The later layers start only after the capabilities are final, and notifyGfxInited comes
    // last, when the back buffer has been activated.
    EXPECT_EQ((std::vector<std::string>{"before-device", "metal", "caps final", "device start-up list",
                                        "renderer globals", "upload pool", "back buffer", "gfx inited"}),
              s_Events);

    // The step after script update ends the graphics jobs of the frame; the late one is not this
    // device's sync point.
    s_Events.clear();
    // The frame callback is the witness: ending the graphics jobs calls it with phase 0 and then
    // 1, so an empty list means that a step did nothing.
    device->RegisterFrameCallback(OnFrame);
    // The slot holds a callable function even when the device syncs elsewhere, because the step
    // compares the sync point itself. It runs first, while the list is still empty.
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_EndGraphicsJobsAfterScriptLateUpdate]();
    EXPECT_TRUE(s_Events.empty());
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_EndGraphicsJobsAfterScriptUpdate]();
    EXPECT_EQ((std::vector<std::string>{"frame 0", "frame 1"}), s_Events);
}

TEST_F(GfxDeviceSetupTest, NoUploadPoolUnlessTheCapsAskForIt)
{
    // The hook is present but the capabilities were reset in SetUp, so the flag alone keeps the
    // pool from being made.
    GetGfxDeviceStartupHooks().createFencedUploadBufferPool = OnUploadPool;
    ASSERT_NE(nullptr, InitializeGfxDevice());
    for (const std::string& event : s_Events)
        EXPECT_NE("upload pool", event);
}

TEST_F(GfxDeviceSetupTest, DestroyClearsCurrentAndRealDevice)
{
    SetOption("force-gfx-direct");
    ASSERT_NE(nullptr, InitializeGfxDevice());
    ASSERT_TRUE(IsGfxDevice());
    // In direct mode one device is both current and real, so this single call has to clear both,
    // and the thread no longer counts as the device thread. TearDown calls it once more with
    // nothing left, so it must also accept having no device.
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
    EXPECT_FALSE(IsRealGfxDeviceThread());
}
} // namespace
