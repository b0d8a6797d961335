/*
 * Runs individual player loop steps against the managers that the player's subsystems bind, and
 * checks the effect on each manager. The fixture restarts a test engine, installs the subsystems
 * and creates the render buffer and screen managers through the start-up services, as no full
 * player start-up takes place. A test then sets up some state, calls a step by its slot and looks
 * at what changed. Slots, services and hooks are shared by all the tests, so the teardown
 * withdraws them again.
 */
#include <gtest/gtest.h>
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ColorGamut.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTargetFrameSteps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

// What the player's subsystems bind for render targets, run through the player loop's own steps.
namespace
{
class PlayerLoopStepsTest : public ::testing::Test
{
protected:
    // The order matters: the engine must run before the subsystems are installed, and the
    // installation fills the start-up services through which the two managers are then created.
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kMessages);
        // Every format renders, so temporary textures validate without a device.
        for (uint32_t& usage : GetGraphicsCapsForUpdate().formatUsage)
            usage |= 1u << GraphicsCaps::kFormatUsageRender;
        InstallPlayerSubsystems();
        RegisterPlayerLoopStepCallbacks();
        const PlayerStartupServices& startup = GetPlayerStartupServices();
        ASSERT_NE(nullptr, startup.createRenderBufferManager);
        ASSERT_NE(nullptr, startup.createScreenManager);
        startup.createRenderBufferManager();
        startup.createScreenManager();
    }

    // Runs after a failed assertion too, so a test that stops halfway still leaves clean globals.
    // The managers and hooks go first, while the type and object systems they depend on are still
    // up; the object unit goes last.
    void TearDown() override
    {
        const PlayerStartupServices& startup = GetPlayerStartupServices();
        CustomRenderTextureManager::Destroy();
        startup.destroyRenderBufferManager();
        startup.releaseScreenManager();
        RemoveRenderTargetFrameSteps();
        RemoveRenderTargetCameraHooks();
        DirectorManager::RemovePlayerLoopSteps();
        DestroyDirectorManager();
        SetMainScreenDisplayGamutQuery(nullptr);
        Screen::ResetForTests();
        // One test sets these two to let a step render; they are reset here because that test may
        // return early.
        GetPlayerFrameServices().deviceIsValidState = nullptr;
        SetShouldRenderThisFrame(false);
        ResetGraphicsCaps();
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }

    // Looks the slot up on every call, so it runs whatever is bound at that moment. An empty slot
    // fails the test instead of being called; that assertion leaves only this helper, and the test
    // body goes on.
    static void RunStep(int32_t system)
    {
        PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[system];
        ASSERT_NE(nullptr, step) << system;
        step();
    }
};
} // namespace

TEST_F(PlayerLoopStepsTest, ResolutionStepAppliesARequestToTheShellScreen)
{
    // The cast also checks that the start-up service created the iPhone screen manager and not
    // another kind.
    ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    ASSERT_NE(nullptr, screen);
    screen->RequestResolution(640, 480, 1, 60);
    // A request is only noted; the size must not change before the resolution step runs.
    EXPECT_NE(640, screen->GetWidth());
    RunStep(kPlayerLoopSystem_PostLateUpdate_UpdateResolution);
    EXPECT_EQ(640, screen->GetWidth());
    EXPECT_EQ(480, screen->GetHeight());
}

TEST_F(PlayerLoopStepsTest, CleanupStepCollectsTemporaryTexturesAfterFifteenFrames)
{
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(32, 32, 0, 0, 0, 0, 1, 0);
    ASSERT_NE(nullptr, texture);
    // The ID is kept because the texture will be destroyed, after which its pointer must not be
    // used; looking up the ID then gives null.
    const int32_t id = texture->GetInstanceID();
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    // A released texture stays in the pool for reuse. Fifteen runs of the step leave it alive and
    // the sixteenth destroys it.
    for (int32_t frame = 1; frame <= 15; ++frame)
        RunStep(kPlayerLoopSystem_EarlyUpdate_PlayerCleanupCachedData);
    EXPECT_NE(nullptr, InstanceIDToObject(id));
    RunStep(kPlayerLoopSystem_EarlyUpdate_PlayerCleanupCachedData);
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
}

TEST_F(PlayerLoopStepsTest, ReadbackAndCustomTextureStepsReachTheirManagers)
{
    // No manager state is checked here; the step only has to be bound and to run.
    RunStep(kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager);
    CustomRenderTextureManager::Create();
    // The step waits for a renderable frame on a working device.
    GetPlayerFrameServices().deviceIsValidState = [] { return true; };
    SetShouldRenderThisFrame(true);
    ASSERT_NE(nullptr, GetCustomRenderTextureManager());
    // The value is -1 until the first update, so any other value afterwards shows that the step
    // reached the manager.
    EXPECT_EQ(-1, GetCustomRenderTextureManager()->GetLastUpdateFrame());
    RunStep(kPlayerLoopSystem_PostLateUpdate_UpdateCustomRenderTextures);
    EXPECT_NE(-1, GetCustomRenderTextureManager()->GetLastUpdateFrame());
}

TEST_F(PlayerLoopStepsTest, ScreenGamutFollowsTheMainScreen)
{
    Screen::SetTraitCollectionRespondsToDisplayGamut(true);
    Screen::GetMain().SetDisplayGamut(kDisplayGamutP3);
    EXPECT_TRUE(IsMainScreenDisplayGamutP3());
    // Setting the gamut back shows that the answer is taken from the screen each time and not
    // remembered from the first query.
    Screen::GetMain().SetDisplayGamut(kDisplayGamutSRGB);
    EXPECT_FALSE(IsMainScreenDisplayGamutP3());
}

TEST_F(PlayerLoopStepsTest, TheDirectorsUpdateStepStartsAGraphPlayedBeforeIt)
{
    PlayableGraph* graph = PlayableGraph::Create("Player");
    graph->Play();
    // Play alone does not put the graph in the director's list; the next update step does.
    EXPECT_TRUE(GetDirectorManager().GetPlayingGraphs().IsEmpty());
    RunStep(kPlayerLoopSystem_Update_DirectorUpdate);
    EXPECT_EQ(graph, GetDirectorManager().GetPlayingGraphs().First());
    // Only the handle is used to destroy the graph, and the pointer is dead from here on. The list
    // is checked after one more step.
    PlayableGraph::Destroy(graph->GetHandle());
    RunStep(kPlayerLoopSystem_Update_DirectorUpdate);
    EXPECT_TRUE(GetDirectorManager().GetPlayingGraphs().IsEmpty());
    // The teardown calls this again, so removing the steps twice must do no harm.
    DirectorManager::RemovePlayerLoopSteps();
    EXPECT_EQ(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_Update_DirectorUpdate]);
}

TEST_F(PlayerLoopStepsTest, LightmapBakeQueryAsksThePipelineUntilTheEngineObjectsAreGone)
{
    const LightmapBakeTypeSupportQuery query = GetLightmapBakeTypeSupportQuery();
    ASSERT_NE(nullptr, query);
    // Without the managed pipeline class nothing answers, and no answer is a no.
    EXPECT_FALSE(query(4));
    EXPECT_FALSE(IsRealtimeGIEnabled(GISettings{}));
    // Fires the callback by hand, with no real clean-up, to show that this event alone withdraws
    // the query.
    GetGlobalCallbacks().afterEngineCleanup.Invoke();
    EXPECT_EQ(nullptr, GetLightmapBakeTypeSupportQuery());
}

// Touches reach scripts' mouse messages only through this answer, so a shell that leaves it unset
// loses every drag.
TEST_F(PlayerLoopStepsTest, MouseMessagesFollowTheBuildSettingsFlag)
{
    bool (*uses)() = GetPlayerFrameServices().buildSettingsUsesMouseEvents;
    ASSERT_NE(nullptr, uses);
    InitializeManagerContext();
    // With no build settings in the context the answer is false, not a crash.
    SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
    EXPECT_FALSE(uses());
    BuildSettings* settings = static_cast<BuildSettings*>(
        Produce(&TypeRecords::BuildSettings, &TypeRecords::BuildSettings, 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(nullptr, settings);
    SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
    // Nothing has set the flag yet, so this also fixes its default as true.
    EXPECT_TRUE(uses());
    settings->usesOnMouseEvents = false;
    EXPECT_FALSE(uses());
    // The context must let go of the settings before they are deleted, or it would keep a dangling
    // pointer.
    SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
    DeleteObject(settings);
}
