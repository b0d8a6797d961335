#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/GUIEvent.h"
#include "Tests/Modules/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"

namespace
{
// Behaviours over the stand-in managed GUI, with the module in its slot and display 0's state.
class IMGUIModuleTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        if (HasFatalFailure())
            return;
        StandInAssemblyList list = GetStandInAssemblyList();
        list.names.push_back(VUZ_BEHAVIOUR_TEST_IMAGE);
        list.types.push_back(0);
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        ManagedGUICalls().clear();
        GetManagedGUIAnswers() = ManagedGUIAnswers();
        FreeSharedGUIState();
        SetIIMGUI(&m_Module);
        CreateGUIStateForDisplay(0);
    }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        DestroyGUIStateForDisplay(0);
        SetIIMGUI(nullptr);
        FreeSharedGUIState();
    }

    MonoBehaviour* LoadWithGUI()
    {
        MonoBehaviour* behaviour = Load(NewGameObject("Panel"), VO2ROD_CLASS(BehaviourTests_WithGUI));
        ManagedGUICalls().clear();
        BehaviourCallLog().clear();
        return behaviour;
    }
    GUIState& State() { return *GetGUIStateForDisplay(0); }

    IMGUIModule m_Module;
};

void UseEvent(const char* message, ScriptingObject*)
{
    if (std::string(message) == "OnGUI")
        GetGUIStateForDisplay(0)->GetEvent()->m_Type = kGUIEventUsed;
}

void ThrowFromOnGUI(const char* message, ScriptingObject*)
{
    if (std::string(message) != "OnGUI")
        return;
    GUIState& state = *GetGUIStateForDisplay(0);
    state.m_CanvasGUIState.m_GUIClipState.Push(state.GetEvent(), Rectf{0.0f, 0.0f, 10.0f, 10.0f}, Vector2f(0, 0),
                                               Vector2f(0, 0), false);
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", "broken"));
}

TEST_F(IMGUIModuleTest, ABehaviourWithOnGUIJoinsTheListWithTheDisplaysItsAttributeNames)
{
    for (const int32_t answer : {6, -1})
    {
        SCOPED_TRACE(answer);
        GetManagedGUIAnswers().targetDisplays = answer;
        MonoBehaviour* behaviour = Load(NewGameObject("Panel"), VO2ROD_CLASS(BehaviourTests_WithGUI));
        EXPECT_EQ(answer == -1 ? 1 : answer, behaviour->GetGUITargetDisplays());
        EXPECT_EQ(m_Module.GetGUIBehaviours().GetPrev()->GetData(), behaviour);
    }
    EXPECT_EQ(1, m_Module.HasOnGUI(nullptr));
}

TEST_F(IMGUIModuleTest, OnGUIRunsBetweenBeginAndEndGUIAndAnswersWhetherTheEventWasUsed)
{
    MonoBehaviour* behaviour = LoadWithGUI();
    State().GetEvent()->m_Type = kGUIEventRepaint;
    EXPECT_FALSE(behaviour->DoGUI(1, 0, 0));
    SetBehaviourCallHook(&UseEvent);
    EXPECT_TRUE(behaviour->DoGUI(1, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"BeginGUI 0 1", "EndGUI 1", "BeginGUI 0 1", "EndGUI 1"}), ManagedGUICalls());
    EXPECT_EQ((std::vector<std::string>{"OnGUI", "OnGUI"}), BehaviourCallLog());
    EXPECT_EQ(0, State().m_OnGUIDepth);
    EXPECT_EQ(nullptr, State().GetControlIDList());
}

TEST_F(IMGUIModuleTest, AnOnGUIThatThrowsLeavesTheStateAsItWasAndIsLoggedUnlessTheGUITookItOver)
{
    MonoBehaviour* behaviour = LoadWithGUI();
    SetBehaviourCallHook(&ThrowFromOnGUI);
    for (const bool handled : {false, true})
    {
        SCOPED_TRACE(handled);
        GetManagedGUIAnswers().exceptionHandled = handled;
        ManagedGUICalls().clear();
        State().GetEvent()->m_Type = kGUIEventLayout;
        TestLogRecorder log;
        EXPECT_FALSE(behaviour->DoGUI(0, 0, 0));
        EXPECT_EQ((std::vector<std::string>{"BeginGUI 0 0", "EndGUIFromException"}), ManagedGUICalls());
        EXPECT_EQ(0, State().m_OnGUIDepth);
        EXPECT_EQ(0u, State().m_CanvasGUIState.m_GUIClipState.GetClipCount());
        const std::vector<TestLogRecorder::Entry> entries = log.Entries();
        ASSERT_EQ(handled ? 0u : 1u, entries.size());
        if (!handled)
        {
            EXPECT_NE(std::string::npos, entries[0].message.find("broken"));
            EXPECT_EQ(behaviour->GetInstanceID(), entries[0].instanceID);
        }
    }
}

TEST_F(IMGUIModuleTest, NoOnGUIRunsWhileTheDomainReloads)
{
    MonoBehaviour* behaviour = LoadWithGUI();
    State().GetShared().m_ReloadInProgress = 1;
    EXPECT_FALSE(behaviour->DoGUI(0, 0, 0));
    EXPECT_TRUE(ManagedGUICalls().empty());
    EXPECT_TRUE(BehaviourCallLog().empty());
}
} // namespace
