#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzView.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Platform/Device/DeviceFrameworks.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/GfxDevice/VuruzFrameStats.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

namespace
{
// Display surface steps that only count the presents; the tests register them for OpenGL ES.
struct CountingBackend : DisplaySurfaceBackend
{
    int presents = 0;
    VuruzDisplaySurfaceBase* InitRendering(DisplayConnection&) override { return new VuruzDisplaySurfaceBase(); }
    void FreeSurface(VuruzDisplaySurfaceBase* surface) override { delete surface; }
    bool MultisamplingSupported() const override { return false; }
    bool HasSystemSurface(const VuruzDisplaySurfaceBase*) const override { return true; }
    void CreateSystemSurface(VuruzDisplaySurfaceBase*) override {}
    void DestroySystemSurface(VuruzDisplaySurfaceBase*) override {}
    void CreateRenderingSurface(VuruzDisplaySurfaceBase*) override {}
    void DestroyRenderingSurface(VuruzDisplaySurfaceBase*) override {}
    void CreateSharedDepthbuffer(VuruzDisplaySurfaceBase*) override {}
    void DestroySharedDepthbuffer(VuruzDisplaySurfaceBase*) override {}
    void CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase*) override {}
    void DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase*) override {}
    void PreparePresent(VuruzDisplaySurfaceBase*) override {}
    void Present(VuruzDisplaySurfaceBase*) override { ++presents; }
};

class ShellRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        m_Settings = static_cast<BuildSettings*>(
            Produce(&TypeRecords::BuildSettings, &TypeRecords::BuildSettings, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, m_Settings);
        ResetShellState();
        GetDeviceFrameworks() = DeviceFrameworks();
        m_Controller = new VuruzAppController();
    }

    void TearDown() override
    {
        m_Controller->destroyDisplayLink();
        m_Controller->Release();
        ResetShellState();
        GetDeviceFrameworks() = DeviceFrameworks();
        SetShellCPUCountOverride(0);
        SetTargetFrameRateRaw(-1);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        DeleteObject(m_Settings);
        CleanupObjectUnit();
        RunLoop::GetMain().Reset();
        DisplayLink::ResetForTests();
        Screen::ResetForTests();
    }

    void SetAPIs(const std::vector<int32_t>& renderers)
    {
        m_Settings->m_GraphicsAPIs.clear();
        for (int32_t renderer : renderers)
            m_Settings->m_GraphicsAPIs.push_back(renderer);
    }

    BuildSettings* m_Settings = nullptr;
    VuruzAppController* m_Controller = nullptr;
};
} // namespace

TEST_F(ShellRenderingTest, EngineListBecomesShellCodes)
{
    struct Case
    {
        std::vector<int32_t> renderers;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{16, 11}, {4, 3}},
        {{8, 11, 16}, {2, 3, 4}},
        // Unknown codes count toward the three: the fourth entry is never looked at.
        {{1, 2, 3, 16}, {2}},
        {{1, 16, 5, 8}, {4}},
        {{}, {2}},
    };
    for (const Case& c : cases)
    {
        SetAPIs(c.renderers);
        int32_t apis[3] = {};
        const int32_t count = iPhonePlayerRenderingAPIs(3, apis);
        EXPECT_EQ(c.expected, std::vector<int32_t>(apis, apis + count));
    }
}

// The first API whose framework answers is taken; Metal's bundle stays unloaded when it was absent.
TEST_F(ShellRenderingTest, SelectionTakesTheFirstAPIThatStarts)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> renderers;
        bool metal;
        bool openGLES;
        int32_t expected;
    };
    const Case cases[] = {
        {"Metal absent, then GLES 3", {16, 11}, false, true, VuruzAppController::kAPIOpenGLES3},
        {"Metal present", {16, 11}, true, true, VuruzAppController::kAPIMetal},
        {"nothing but unknown codes", {1, 2, 3, 16}, true, true, VuruzAppController::kAPIOpenGLES2},
        {"empty list", {}, true, true, VuruzAppController::kAPIOpenGLES2},
        {"no framework at all", {16, 11}, false, false, VuruzAppController::kAPINone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetShellState();
        SetAPIs(c.renderers);
        GetDeviceFrameworks().metal = c.metal;
        GetDeviceFrameworks().openGLES = c.openGLES;
        m_Controller->selectRenderingAPI();
        const ShellState& state = GetShellState();
        EXPECT_EQ(c.expected, state.selectedAPI);
        EXPECT_EQ(c.expected == VuruzAppController::kAPIMetal, state.metalBundleLoaded);
        EXPECT_EQ(c.expected == VuruzAppController::kAPIMetal, state.metalDevice != nullptr);
        const bool gles = c.expected == VuruzAppController::kAPIOpenGLES2 || c.expected == VuruzAppController::kAPIOpenGLES3;
        EXPECT_EQ(gles, state.eaglContext != nullptr);
    }
}

TEST_F(ShellRenderingTest, FrameRateRuleAndInputDraining)
{
    struct Case
    {
        int32_t playerTarget;
        int32_t requested;
        int32_t cores;
        int64_t expectedRate;
        bool expectedDrain;
    };
    const Case cases[] = {
        {-1, -1, 2, 30, false},
        {60, -1, 2, 60, true},
        {-1, 60, 2, 60, true},
        {-1, 120, 2, 60, true},
        {-1, 45, 2, 45, false},
        {-1, 60, 1, 60, false},
        {-1, 0, 2, 30, false},
    };
    m_Controller->createDisplayLink();
    DisplayLink* link = m_Controller->vuruzDisplayLink();
    ASSERT_NE(nullptr, link);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.requested) + " on " + std::to_string(c.cores) + " cores");
        SetTargetFrameRateRaw(c.playerTarget);
        SetShellCPUCountOverride(c.cores);
        m_Controller->callbackFramerateChange(c.requested);
        EXPECT_EQ(c.expectedRate, link->GetPreferredFramesPerSecond());
        EXPECT_EQ(c.expectedDrain, m_Controller->drainsInput());

        // Draining handles the input that is ready, without waiting.
        bool handled = false;
        RunLoop::GetMain().PostInputEvent([&handled] { handled = true; });
        m_Controller->processTouchEvents();
        EXPECT_EQ(c.expectedDrain, handled);
        RunLoop::GetMain().Reset();
    }
}

// The display link keeps to the chosen rate on the run loop: one simulated second gives that many
// frames, and while the application is inactive none of them runs a frame.
TEST_F(ShellRenderingTest, DisplayLinkFramesFollowTheRateAndSkipWhileInactive)
{
    VirtualRunLoopClock clock;
    RunLoop& loop = RunLoop::GetMain();
    loop.SetClock(&clock);
    SetTargetFrameRateRaw(30);
    int64_t fired = 0;
    DisplayLink::SetFireObserver([&fired](DisplayLink&) { ++fired; });
    GetShellState().inactive = true;
    m_Controller->createDisplayLink();
    const double end = clock.Now() + 1.0;
    while (clock.Now() < end - 1e-9)
        loop.RunOnce(RunLoop::kDefaultMode, end);
    EXPECT_NEAR(30, fired, 1);
    loop.SetClock(nullptr);
}

TEST_F(ShellRenderingTest, AnOpenGLESFrameReachesTheMainDisplayUnlessSkippedOrInactive)
{
    CountingBackend backend;
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES2, &backend);
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES3, &backend);
    InstallShellServices();
    struct Case
    {
        int32_t api;
        bool skipPresent;
        bool inactive;
        int expectedPresents;
    };
    const Case cases[] = {
        {VuruzAppController::kAPIOpenGLES3, false, false, 1}, {VuruzAppController::kAPIOpenGLES2, false, false, 1},
        {VuruzAppController::kAPIOpenGLES3, true, false, 0},  {VuruzAppController::kAPIOpenGLES3, false, true, 0},
        {VuruzAppController::kAPIMetal, false, false, 0},     {VuruzAppController::kAPINone, false, false, 0},
    };
    const VuruzFrameStats stats = {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.api << " " << c.skipPresent << " " << c.inactive);
        ResetShellState();
        ShellState& state = GetShellState();
        state.selectedAPI = c.api;
        state.skipPresent = c.skipPresent;
        state.inactive = c.inactive;
        DisplayManager::Instance()->mainDisplay()->initRendering();
        backend.presents = 0;
        m_Controller->callbackPresent(stats);
        EXPECT_EQ(c.expectedPresents, backend.presents);
    }
    ResetShellState();
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES2, nullptr);
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES3, nullptr);
}

// The controller's main display answers the game view's surface checks, and the render delegate hears
// of the rebuild around it and of every resolved frame.
TEST_F(ShellRenderingTest, TheGameViewRebuildsTheMainDisplayOnceAndTheDelegateHearsOfItAndOfResolvedFrames)
{
    struct Delegate : RenderPluginDelegate
    {
        std::vector<std::string> calls;
        uint32_t GetAnsweredHooks() const override
        {
            return kHookBeforeMainDisplaySurfaceRecreate | kHookAfterMainDisplaySurfaceRecreate | kHookFrameResolved;
        }
        void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams*) override { calls.push_back("before"); }
        void onAfterMainDisplaySurfaceRecreate() override { calls.push_back("after"); }
        void onFrameResolved() override { calls.push_back("resolved"); }
    };
    CountingBackend backend;
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES3, &backend);
    InstallShellServices();
    ShellState& state = GetShellState();
    state.selectedAPI = VuruzAppController::kAPIOpenGLES3;
    state.renderingInitialised = true;
    Delegate* delegate = new Delegate();
    m_Controller->setRenderDelegate(delegate);
    Window* window = new Window(CGRectMake(0, 0, 20, 10));
    VuruzView* view = new VuruzView(CGRectMake(0, 0, 20, 10), 2.0);
    AttachShellMainDisplay(window, view);

    view->RecreateRenderingSurface();
    const VuruzDisplaySurfaceBase* surface = DisplayManager::Instance()->mainDisplay()->surface();
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(1, surface->allowScreenshot);
    EXPECT_EQ((std::vector<std::string>{"before", "after"}), delegate->calls);
    // Nothing changed since: the surface is up to date.
    view->RecreateRenderingSurfaceIfNeeded();
    NotifyDisplayFrameResolved();
    EXPECT_EQ((std::vector<std::string>{"before", "after", "resolved"}), delegate->calls);

    ResetShellState();
    m_Controller->setRenderDelegate(nullptr);
    delegate->Release();
    view->Release();
    window->Release();
    RegisterDisplaySurfaceBackend(VuruzAppController::kAPIOpenGLES3, nullptr);
}
