#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/IMGUI/GUIManager.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIWindows.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Input/GUIEventQueue.h"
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
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        StandInAssemblyList list = GetStandInAssemblyList();
        // Names and types are parallel lists, so each added name needs its type.
        list.names.push_back(VUZ_BEHAVIOUR_TEST_IMAGE);
        list.types.push_back(0);
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        // The recorded calls and the answers outlive a single test, so both are reset to keep one
        // test from affecting the next.
        ManagedGUICalls().clear();
        GetManagedGUIAnswers() = ManagedGUIAnswers();
        FreeSharedGUIState();
        SetIIMGUI(&m_Module);
        CreateGUIStateForDisplay(0);
    }
    // The behaviours go first, while the module and the display state they may use are still in
    // place. The slot is cleared before m_Module, a member of this fixture, is destroyed.
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        DestroyGUIStateForDisplay(0);
        SetIIMGUI(nullptr);
        FreeSharedGUIState();
    }

    // Loading a behaviour leaves entries in both logs, which are cleared so that tests see only
    // the calls they make themselves. Answers that are read during loading, such as the target
    // displays, have to be set before this.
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

// Marks the event as used from inside OnGUI, which is what makes DoGUI answer true. Other messages
// pass through the same hook and are ignored.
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
    // The clip is pushed and never popped here, so the test can tell whether the caller restores
    // the clip stack after the exception.
    state.m_CanvasGUIState.m_GUIClipState.Push(state.GetEvent(), Rectf{0.0f, 0.0f, 10.0f, 10.0f}, Vector2f(0, 0),
                                               Vector2f(0, 0), false);
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", "broken"));
}

TEST_F(IMGUIModuleTest, ABehaviourWithOnGUIJoinsTheListWithTheDisplaysItsAttributeNames)
{
    // The answer is a mask with one bit per display: 6 names displays 1 and 2 and is kept as it
    // is, while -1 becomes 1, which is display 0 alone.
    for (const int32_t answer : {6, -1})
    {
        SCOPED_TRACE(answer);
        GetManagedGUIAnswers().targetDisplays = answer;
        MonoBehaviour* behaviour = Load(NewGameObject("Panel"), VO2ROD_CLASS(BehaviourTests_WithGUI));
        EXPECT_EQ(answer == -1 ? 1 : answer, behaviour->GetGUITargetDisplays());
        // The node before the list's head is its last one, so a new behaviour joins at the end.
        EXPECT_EQ(m_Module.GetGUIBehaviours().GetPrev()->GetData(), behaviour);
    }
    EXPECT_EQ(1, m_Module.HasOnGUI(nullptr));
}

TEST_F(IMGUIModuleTest, OnGUIRunsBetweenBeginAndEndGUIAndAnswersWhetherTheEventWasUsed)
{
    MonoBehaviour* behaviour = LoadWithGUI();
    State().GetEvent()->m_Type = kGUIEventRepaint;
    // The event is left as a repaint, so the answer is false; with the hook set, the same call
    // answers true.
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
    // In both rounds EndGUIFromException takes the place of EndGUI, and the depth and clip count
    // return to 0. Only the logging differs: one entry naming the behaviour if the GUI did not
    // handle the exception, none if it did.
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
    // The flag stops the call before BeginGUI, so neither the managed GUI nor the behaviour hears
    // of it.
    EXPECT_TRUE(ManagedGUICalls().empty());
    EXPECT_TRUE(BehaviourCallLog().empty());
}

// Filled by the window function below, which is a plain function pointer and cannot capture a
// local.
std::vector<Rectf> s_InnerWindowRects;

void DeclareAWindowInside(int32_t)
{
    GUIState& state = *GetGUIStateForDisplay(0);
    s_InnerWindowRects.push_back(GUIWindows::DoWindow(state, 2, 0, Rectf{1, 2, 3, 4}, reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("inner")),
                                                      GUIContent(), nullptr, nullptr, false, false));
}

// Window 1 becomes the modal one. Window 3 also asks to be modal and is refused: it gets its own
// rectangle back, but no window is stored, so looking it up gives a width of 0. Window 4 is not
// modal and is accepted.
TEST_F(IMGUIModuleTest, OnlyOneWindowMayBeModalAndNoneIsDeclaredInsideAnother)
{
    TestLogRecorder log;
    GUIState& state = State();
    ScriptingObjectPtr function = reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("window"));
    const Rectf rect{10, 10, 50, 40};
    GUIWindows::DoWindow(state, 1, 0, rect, function, GUIContent(), nullptr, nullptr, false, true);
    const Rectf second = GUIWindows::DoWindow(state, 3, 0, Rectf{5, 6, 7, 8}, function, GUIContent(), nullptr,
                                              nullptr, false, true);
    EXPECT_EQ(5.0f, second.x);
    EXPECT_EQ(8.0f, second.height);
    EXPECT_EQ(0.0f, GUIWindows::GetWindowRect(state, 3).width);
    GUIWindows::DoWindow(state, 4, 0, rect, function, GUIContent(), nullptr, nullptr, false, false);

    s_InnerWindowRects.clear();
    GetManagedGUIAnswers().windowFunction = &DeclareAWindowInside;
    state.GetEvent()->m_Type = kGUIEventLayout;
    // Runs the functions of windows 1 and 4, and each tries to declare window 2. Both attempts
    // return an empty rectangle, and window 2 never comes to exist.
    GUIWindows::EndPass(state, false);
    GetManagedGUIAnswers().windowFunction = nullptr;
    // The layout pass runs the modal window, then the others.
    EXPECT_EQ((std::vector<std::string>{"CallWindowDelegate 1", "CallWindowDelegate 4"}), ManagedGUICalls());
    ASSERT_EQ(2u, s_InnerWindowRects.size());
    EXPECT_EQ(0.0f, s_InnerWindowRects[0].width);
    EXPECT_EQ(0.0f, GUIWindows::GetWindowRect(state, 2).width);
    // Once the pass is over no window is current and the depth is back at 0, so later declarations
    // are not taken for nested ones.
    EXPECT_EQ(nullptr, state.m_Windows->m_CurrentWindow);
    EXPECT_EQ(0, state.m_OnGUIDepth);

    std::vector<std::string> messages;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        messages.push_back(entry.message);
    const std::string nested = "GUI Error: You called GUI.Window inside a another window's function. Ensure to call "
                               "it in a OnGUI code path.";
    // The modal error comes first because it is raised at declaration; the nested error follows
    // once for each of the two windows that ran.
    EXPECT_EQ((std::vector<std::string>{"You cannot show two modal windows at once", nested, nested}), messages);
}

TEST_F(IMGUIModuleTest, AMovedWindowKeepsItsRectangleForOneDeclaration)
{
    GUIState& state = State();
    ScriptingObjectPtr function = reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("window"));
    GUIWindows::DoWindow(state, 1, 0, Rectf{0, 0, 10, 10}, function, GUIContent(), nullptr, nullptr, false, false);
    // The next declaration returns the moved x of 5 although the caller still passes 0. The one
    // after that follows the caller again.
    GUIWindows::MoveWindow(state, 1, Rectf{5, 5, 10, 10});
    EXPECT_EQ(5.0f, GUIWindows::DoWindow(state, 1, 0, Rectf{0, 0, 10, 10}, function, GUIContent(), nullptr, nullptr,
                                         false, false).x);
    EXPECT_EQ(0.0f, GUIWindows::DoWindow(state, 1, 0, Rectf{0, 0, 10, 10}, function, GUIContent(), nullptr, nullptr,
                                         false, false).x);
}

void UseKeysTwoAndFive(const char* message, ScriptingObject*)
{
    GUIEvent& event = *GetGUIStateForDisplay(0)->GetEvent();
    if (std::string(message) == "OnGUI" && (event.m_KeyCode == 2 || event.m_KeyCode == 5))
        event.m_Type = kGUIEventUsed;
}

TEST_F(IMGUIModuleTest, UsedQueuedEventsLeaveTheQueueAndTheRestStay)
{
    // The manager is built before any behaviour exists and still reaches the one loaded later, so
    // it works on the module's own list and not on a copy.
    GUIManager manager(m_Module.GetGUIBehaviours());
    GUIEventQueue& queue = GetCurrentEventState();
    queue.Clear();
    auto fill = [&] {
        for (uint16_t key = 0; key < 7; ++key)
        {
            GUIEvent event(0);
            // Key 3 is the one mouse move among the seven events; the others are key presses.
            event.m_Type = key == 3 ? kGUIEventMouseMove : kGUIEventKeyDown;
            event.m_KeyCode = key;
            queue.Push(event);
        }
    };
    auto keys = [&] {
        std::vector<int> left;
        for (int32_t i = 0; i < queue.Count(); ++i)
            left.push_back(queue.At(i).m_KeyCode);
        return left;
    };
    // With no behaviour nothing is used.
    fill();
    const int32_t queued = queue.Count();
    manager.SendQueuedEvents();
    EXPECT_EQ(queued, queue.Count());
    EXPECT_FALSE(manager.GetMouseUsed());

    // Nothing was used in the first round, so its events are still queued and have to go before
    // refilling.
    queue.Clear();
    fill();
    LoadWithGUI();
    SetBehaviourCallHook(&UseKeysTwoAndFive);
    manager.SendQueuedEvents();
    SetBehaviourCallHook(nullptr);
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 6}), keys()) << "the mouse move was never dispatched";
    // Six dispatches: the mouse move is skipped.
    size_t dispatches = 0;
    // LoadWithGUI cleared the log, so only the second round is counted: seven events less the
    // mouse move, with the two used ones included.
    for (const std::string& call : ManagedGUICalls())
        dispatches += call == "MakeMasterEventCurrent 0" ? 1 : 0;
    EXPECT_EQ(6u, dispatches);
    // The queue is shared beyond this test, so nothing is left in it.
    queue.Clear();
}

TEST_F(IMGUIModuleTest, TabCyclesThroughTheFocusableControlsOfAllLists)
{
    ControlIDList a, b;
    a.m_FirstFocusableID = 3;
    a.m_LastFocusableID = 4;
    b.m_FirstFocusableID = 7;
    b.m_LastFocusableID = 8;
    a.m_HoldsKeyboardControl = true;
    const std::vector<ControlIDList*> lists{&a, &b};
    // List a covers 3 to 4, list b 7 to 8, and a holds the focus. With no next control known in a,
    // forward goes to the start of b at 7, and backward wraps round to the very last control, 8.
    // Once a names 4 as its next, the focus stays in a. A list without focusable controls gives 0.
    EXPECT_EQ(7, GUIManager::CycleKeyboardFocus(lists, true));
    EXPECT_EQ(8, GUIManager::CycleKeyboardFocus(lists, false));
    a.m_NextFocusableID = 4;
    EXPECT_EQ(4, GUIManager::CycleKeyboardFocus(lists, true));
    ControlIDList empty;
    EXPECT_EQ(0, GUIManager::CycleKeyboardFocus({&empty}, true));
}

std::vector<int64_t> s_SeenTypes;

// Copies the type during the call, because the same event can carry the layout type first and its
// own type afterwards.
void RecordEventType(const char* message, ScriptingObject*)
{
    if (std::string(message) == "OnGUI")
        s_SeenTypes.push_back(GetGUIStateForDisplay(0)->GetEvent()->m_Type);
}

TEST_F(IMGUIModuleTest, ALayoutBehaviourSeesALayoutPassBeforeEveryEvent)
{
    GUIManager manager(m_Module.GetGUIBehaviours());
    MonoBehaviour* behaviour = LoadWithGUI();
    behaviour->SetUseGUILayout(false);
    s_SeenTypes.clear();
    SetBehaviourCallHook(&RecordEventType);
    GUIEvent down(0);
    down.m_Type = kGUIEventMouseDown;
    manager.GetKeyboardState(0).keyboardControl = 5;
    manager.DispatchEvent(down, true);
    // Without automatic layout the behaviour sees the event alone; an unused mouse-down drops the focus.
    EXPECT_EQ((std::vector<int64_t>{kGUIEventMouseDown}), s_SeenTypes);
    EXPECT_EQ(0, manager.GetKeyboardState(0).keyboardControl);
    EXPECT_EQ(kGUIEventMouseDown, down.m_Type);

    behaviour->SetUseGUILayout(true);
    s_SeenTypes.clear();
    GUIEvent key(0);
    key.m_Type = kGUIEventKeyDown;
    manager.DispatchEvent(key, true);
    manager.RepaintDisplay(0);
    SetBehaviourCallHook(nullptr);
    EXPECT_EQ((std::vector<int64_t>{kGUIEventLayout, kGUIEventKeyDown, kGUIEventLayout, kGUIEventRepaint}),
              s_SeenTypes);
    // The layout pass that ran ahead of the key press leaves the caller's event with its own type.
    EXPECT_EQ(kGUIEventKeyDown, key.m_Type);
}

TEST_F(IMGUIModuleTest, ABehaviourIsNotCalledForADisplayOutsideItsMask)
{
    GUIManager manager(m_Module.GetGUIBehaviours());
    // Set before loading, because the mask is taken when the behaviour loads. A mask of 2 lacks
    // the lowest bit, which stands for display 0.
    GetManagedGUIAnswers().targetDisplays = 2;
    LoadWithGUI();
    s_SeenTypes.clear();
    SetBehaviourCallHook(&RecordEventType);
    GUIEvent down(0);
    down.m_Type = kGUIEventMouseDown;
    manager.DispatchEvent(down, true);
    SetBehaviourCallHook(nullptr);
    EXPECT_TRUE(s_SeenTypes.empty());
}
} // namespace
