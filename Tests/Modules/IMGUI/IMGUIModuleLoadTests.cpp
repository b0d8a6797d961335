/*
 * Checks that loading the IMGUI module fills its interface slot, manager, player loop hooks and
 * display states, that unloading empties them again, and how the default skin lookup and the
 * scrollbar style names behave. The load tests share a fixture that unloads the module after each
 * test, before the GUI state is torn down.
 */
#include <gtest/gtest.h>
#include "Modules/IMGUI/GUIManager.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/IMGUIModuleLoad.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Modules/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class IMGUIModuleLoadTest : public GUIStateTest
{
protected:
    // Runs after a test that has already unloaded and after one that never loaded, so unloading
    // has to accept having nothing to take back.
    void TearDown() override
    {
        IMGUIModuleUnload();
        GUIStateTest::TearDown();
    }
};

TEST_F(IMGUIModuleLoadTest, LoadingInstallsTheModuleOnceAndUnloadingTakesEverythingBack)
{
    IMGUIModuleLoad();
    IIMGUI* module = GetIIMGUI();
    ASSERT_NE(nullptr, module);
    // A second load has to keep the first module and not replace it.
    IMGUIModuleLoad();
    EXPECT_EQ(module, GetIIMGUI());
    EXPECT_NE(nullptr, GetGUIManager());
    EXPECT_NE(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_IMGUISendQueuedEvents]);
    EXPECT_NE(nullptr, GetPlayerFrameHooks().afterDisplayCameras);
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        EXPECT_NE(nullptr, GetGUIStateForDisplay(display)) << display;

    // No OnGUI runs while the managed domain reloads.
    GetGlobalCallbacks().beforeDomainUnload.Invoke();
    EXPECT_EQ(1, GetSharedGUIState().m_ReloadInProgress);
    GetGlobalCallbacks().afterScriptingManagerLoaded.Invoke();
    EXPECT_EQ(0, GetSharedGUIState().m_ReloadInProgress);

    IMGUIModuleUnload();
    EXPECT_EQ(nullptr, GetIIMGUI());
    EXPECT_EQ(nullptr, GetGUIManager());
    EXPECT_EQ(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_IMGUISendQueuedEvents]);
    EXPECT_EQ(nullptr, GetPlayerFrameHooks().afterDisplayCameras);
    EXPECT_EQ(nullptr, GetGUIStateForDisplay(0));
    // The flag stays 0, which shows that unloading also removed the module's callback.
    GetGlobalCallbacks().beforeDomainUnload.Invoke();
    EXPECT_EQ(0, GetSharedGUIState().m_ReloadInProgress);
}

// Every GUI event asks for the skin; the error is logged once, and again after the resources were forgotten.
TEST_F(IMGUIModuleLoadTest, AMissingDefaultSkinIsAnErrorAndNull)
{
    // Starts from a forgotten state, so that an error already reported earlier cannot keep this
    // test's first one from being logged.
    ForgetGUIResources();
    TestLogRecorder log;
    // Counts afresh on each call, because the recorder is captured by reference and keeps filling.
    const auto errors = [&log]
    {
        size_t count = 0;
        for (const TestLogRecorder::Entry& entry : log.Entries())
            count += entry.message == "Failed to find default skin in editor resources!" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(nullptr, GetDefaultGUISkin());
    EXPECT_EQ(nullptr, GetDefaultGUISkin());
    EXPECT_EQ(1u, errors());
    ForgetGUIResources();
    EXPECT_EQ(nullptr, GetDefaultGUISkin());
    EXPECT_EQ(2u, errors());
}

// Scrollbars find their parts by name plus suffix: the table's part names must be exactly that.
TEST(GUISkinStyleNames, ScrollbarPartsAreTheScrollbarNameWithItsSuffixes)
{
    // The rows are found by fixed index, so reordering the table breaks this test. Building
    // std::string values makes the comparisons look at the characters and not at pointers.
    const std::string horizontal = kGUISkinStyles[11].name;
    const std::string vertical = kGUISkinStyles[15].name;
    EXPECT_EQ(horizontal + kGUIScrollbarThumbSuffix, kGUISkinStyles[12].name);
    EXPECT_EQ(horizontal + kGUIScrollbarLeftButtonSuffix, kGUISkinStyles[13].name);
    EXPECT_EQ(horizontal + kGUIScrollbarRightButtonSuffix, kGUISkinStyles[14].name);
    EXPECT_EQ(vertical + kGUIScrollbarThumbSuffix, kGUISkinStyles[16].name);
    EXPECT_EQ(vertical + kGUIScrollbarUpButtonSuffix, kGUISkinStyles[17].name);
    EXPECT_EQ(vertical + kGUIScrollbarDownButtonSuffix, kGUISkinStyles[18].name);
}
} // namespace
