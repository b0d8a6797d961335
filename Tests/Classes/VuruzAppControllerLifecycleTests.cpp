#include <gtest/gtest.h>
#include <cstdlib>
#include "Classes/VuruzAppController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/RunLoop.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// The life-cycle rules of the controller once the engine is up, with the engine's pause, focus and
// settings state but no scene: the frames themselves are the player program tests'.
namespace
{
int s_LowMemoryCalls = 0;

void CountLowMemory()
{
    ++s_LowMemoryCalls;
}

class ShellLifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VURUZ_LIBRARY_PATH", (m_Folder / "Library").c_str(), 1);
        RunStaticInitializers();
        InstallPlayerSubsystems();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        m_Settings = static_cast<PlayerSettings*>(
            Produce(&TypeRecords::PlayerSettings, &TypeRecords::PlayerSettings, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->ResetFields();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
        // Focus changes need the build settings.
        m_Build =
            Produce(&TypeRecords::BuildSettings, &TypeRecords::BuildSettings, 0, kMemManager, kCreateObjectDefault);
        ASSERT_NE(nullptr, m_Build);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, m_Build);
        ResetShellState();
        InstallShellServices();
        m_Controller = new VuruzAppController();
        m_Application = Application::CreateForTests(m_Controller);
        SetPlayerPauseRaw(kPlayerRunning);
        SetPlayerHasFocusRaw(true);
    }

    void TearDown() override
    {
        Application::DestroyForTests();
        SetShellServiceFunctions(ShellServiceFunctions{});
        ResetShellState();
        SetPlayerPauseRaw(kPlayerRunning);
        SetPlayerHasFocusRaw(true);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        DeleteObject(m_Settings);
        DeleteObject(m_Build);
        CleanupObjectUnit();
        RunLoop::GetMain().Reset();
        unsetenv("VURUZ_LIBRARY_PATH");
    }

    TemporaryFolder m_Folder;
    PlayerSettings* m_Settings = nullptr;
    Object* m_Build = nullptr;
    VuruzAppController* m_Controller = nullptr;
    Application* m_Application = nullptr;
};
TEST_F(ShellLifecycleTest, HomeButtonAndGestureChangesReachEveryControllerMadeSoFar)
{
    ViewController* portrait = m_Controller->createRootViewControllerForOrientation(1);
    ViewController* landscape = m_Controller->createRootViewControllerForOrientation(3);
    m_Settings->hideHomeButton = true;
    m_Settings->deferSystemGesturesMode = 4 | 8;
    m_Controller->notifyHideHomeButtonChange();
    for (const ViewController* controller : {portrait, landscape})
    {
        EXPECT_TRUE(controller->IsHomeIndicatorAutoHiddenApplied());
        EXPECT_EQ(1, controller->GetHomeIndicatorUpdateCount());
        EXPECT_EQ(0, controller->GetScreenEdgesUpdateCount());
    }
    m_Controller->notifyDeferSystemGesturesChange();
    for (const ViewController* controller : {portrait, landscape})
    {
        EXPECT_EQ(12u, controller->GetAppliedScreenEdgesDeferringSystemGestures());
        EXPECT_EQ(1, controller->GetHomeIndicatorUpdateCount());
        EXPECT_EQ(1, controller->GetScreenEdgesUpdateCount());
    }
    EXPECT_EQ(nullptr, m_Controller->viewControllerForOrientation(0));

    // Before OS 11 the system has neither question.
    Device::GetCurrent().SetSystemVersion("10.3.3");
    m_Settings->hideHomeButton = false;
    m_Settings->deferSystemGesturesMode = 0;
    m_Controller->notifyHideHomeButtonChange();
    m_Controller->notifyDeferSystemGesturesChange();
    EXPECT_TRUE(portrait->IsHomeIndicatorAutoHiddenApplied());
    EXPECT_EQ(12u, landscape->GetAppliedScreenEdgesDeferringSystemGestures());
    EXPECT_EQ(1, landscape->GetHomeIndicatorUpdateCount());
    Device::ResetForTests();
}
} // namespace

TEST_F(ShellLifecycleTest, ResigningWhileAlreadyPausedNeitherPausesAgainNorResumes)
{
    GetShellState().engineReady = true;
    SetPlayerPauseRaw(kPlayerPausedByApplication);
    m_Controller->WillResignActive(*m_Application);
    EXPECT_TRUE(GetShellState().inactive);
    EXPECT_FALSE(GetPlayerHasFocus());
    m_Controller->DidBecomeActive(*m_Application);
    EXPECT_EQ(kPlayerPausedByApplication, GetPlayerPause());
    EXPECT_TRUE(GetPlayerHasFocus());
    EXPECT_FALSE(GetShellState().inactive);
}

namespace
{
int s_MovieActive = 0;
int s_MovieResumes = 0;
} // namespace

TEST_F(ShellLifecycleTest, BecomingActiveAfterAPausedResignResumesOnlyAnActiveFullScreenMovie)
{
    s_MovieActive = 0;
    s_MovieResumes = 0;
    SetFullScreenMovieQueries([] { return s_MovieActive; }, [] { ++s_MovieResumes; });
    GetShellState().engineReady = true;
    SetPlayerPauseRaw(kPlayerPausedByApplication);
    m_Controller->WillResignActive(*m_Application);
    m_Controller->DidBecomeActive(*m_Application);
    EXPECT_EQ(0, s_MovieResumes);
    s_MovieActive = 1;
    m_Controller->WillResignActive(*m_Application);
    m_Controller->DidBecomeActive(*m_Application);
    EXPECT_EQ(1, s_MovieResumes);
    EXPECT_EQ(kPlayerPausedByApplication, GetPlayerPause());
    SetFullScreenMovieQueries(nullptr, nullptr);
}

TEST_F(ShellLifecycleTest, NegativeBackgroundBehaviourKeepsThePlayerRunningButTakesTheFocus)
{
    GetShellState().engineReady = true;
    m_Settings->iosAppInBackgroundBehavior = -1;
    m_Controller->WillResignActive(*m_Application);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_FALSE(GetPlayerHasFocus());
    EXPECT_TRUE(GetShellState().inactive);
}

TEST_F(ShellLifecycleTest, OnlyTheFirstBecomeActiveSchedulesTheStart)
{
    RunLoop& loop = RunLoop::GetMain();
    const size_t before = loop.GetTimerCount();
    m_Controller->DidBecomeActive(*m_Application);
    m_Controller->WillResignActive(*m_Application);
    m_Controller->DidBecomeActive(*m_Application);
    EXPECT_EQ(before + 1, loop.GetTimerCount());
    EXPECT_TRUE(GetShellState().startScheduled);
    EXPECT_FALSE(GetShellState().engineReady);
}

TEST_F(ShellLifecycleTest, QuitWithAHandlerRunsItAndKeepsTheProcess)
{
    int handled = 0;
    m_Controller->setQuitHandler([&handled] { ++handled; });
    ShellQuit();
    EXPECT_EQ(1, handled);
    EXPECT_TRUE(GetShellState().inactive);
}

TEST_F(ShellLifecycleTest, QuitWithoutAHandlerExitsWithStatusZero)
{
    // The exit runs the static destructors: in a fork they would meet the web queue an earlier case
    // of the program started, without its threads, and wait for them for ever. A fresh child has none.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShellQuit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShellLifecycleTest, MemoryWarningBeforeTheEngineIsReadyStillReachesTheEngine)
{
    s_LowMemoryCalls = 0;
    GetGlobalCallbacks().lowMemory.Register(&CountLowMemory);
    m_Controller->DidReceiveMemoryWarning(*m_Application);
    GetGlobalCallbacks().lowMemory.Unregister(&CountLowMemory);
    EXPECT_EQ(1, s_LowMemoryCalls);
}
