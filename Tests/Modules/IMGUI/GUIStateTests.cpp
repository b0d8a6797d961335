/*
 * Checks the state behind immediate-mode GUI passes: how controls get their ids, which control
 * holds the mouse or keyboard, which events a control is shown, and which display's state is
 * current. A control list passed to BeginOnGUI remembers the ids handed out, so a later pass with
 * the same hints gets the same ids. Event filtering combines the clip stack, the enabled flag and
 * the hot and keyboard controls. The display stack and the per-display states are reached through
 * free functions, so those tests must undo what they set up.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Modules/IMGUI/IMGUITestSupport.h"

namespace
{
constexpr Rectf kNoRect = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr int32_t kPassive = 2;
constexpr int32_t kKeyboard = 1;

// Runs whole passes over one list that outlives them, which is what lets ids carry over from pass
// to pass.
class ControlIDTest : public GUIStateTest
{
protected:
    // Runs one complete pass that asks for an id per hint, and returns the ids in the order of the
    // hints.
    std::vector<int32_t> Pass(const std::vector<int32_t>& hints, int64_t type = kGUIEventLayout,
                              int32_t focusType = kPassive)
    {
        m_Event->m_Type = type;
        m_State->BeginOnGUI(m_List);
        std::vector<int32_t> ids;
        for (const int32_t hint : hints)
            ids.push_back(m_State->GetControlID(hint, focusType, kNoRect, false));
        m_State->EndOnGUI();
        return ids;
    }
    ControlIDList m_List;
};

// With no pass open there is no list to remember ids, so even the repeated hint 7 gets a new one
// and m_List stays empty.
TEST_F(ControlIDTest, OutsideOnGUIEveryCallTakesTheNextIdWhateverTheHint)
{
    EXPECT_EQ(1, m_State->GetControlID(7, kPassive, kNoRect, false));
    EXPECT_EQ(2, m_State->GetControlID(7, kKeyboard, kNoRect, false));
    EXPECT_EQ(3, m_State->GetControlID(9, kPassive, kNoRect, false));
    EXPECT_EQ(0u, m_List.GetEntryCount());
}

// Equal hints are told apart by their order, so the two a's hold ids 1 and 3. When c appears after
// the first a, it gets 4, and b and a after it get 5 and 6 instead of their old 2 and 3.
TEST_F(ControlIDTest, RepeatedHintsKeepTheirIdsAndADivergingPassRenewsEverythingAfterIt)
{
    const int32_t a = 10, b = 20, c = 30;
    const std::vector<int32_t> first = Pass({a, b, a});
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), first);
    EXPECT_EQ(first, Pass({a, b, a}));
    EXPECT_EQ((std::vector<int32_t>{1, 4, 5, 6}), Pass({a, c, b, a}));
    // The new entries are reused in turn, the old ones skipped over.
    EXPECT_EQ((std::vector<int32_t>{1, 4, 5, 6}), Pass({a, c, b, a}));
    const size_t entries = m_List.GetEntryCount();
    // A pass that repeats the previous one must find its entries again, not add to the list.
    Pass({a, c, b, a});
    EXPECT_EQ(entries, m_List.GetEntryCount());
}

// A used event gets -1 for each control and leaves no entry behind, so it cannot disturb the ids
// of later passes.
TEST_F(ControlIDTest, AUsedEventGetsNoId)
{
    EXPECT_EQ((std::vector<int32_t>{-1, -1}), Pass({1, 2}, kGUIEventUsed));
    EXPECT_EQ(0u, m_List.GetEntryCount());
}

TEST_F(ControlIDTest, AKeyDownPassFindsTheNeighboursOfTheKeyboardControlOnlyWhileEnabled)
{
    const std::vector<int32_t> ids = Pass({1, 2, 3}, kGUIEventKeyDown, kKeyboard);
    // The search runs while the ids are being requested, so the keyboard control has to be set
    // before the pass that should find its neighbours. With the middle control focused, the first
    // is both first and previous, and the third both next and last.
    m_State->SetKeyboardControl(ids[1]);
    Pass({1, 2, 3}, kGUIEventKeyDown, kKeyboard);
    EXPECT_EQ(ids[0], m_List.m_FirstFocusableID);
    EXPECT_EQ(ids[0], m_List.m_PreviousFocusableID);
    EXPECT_EQ(ids[2], m_List.m_NextFocusableID);
    EXPECT_EQ(ids[2], m_List.m_LastFocusableID);
    EXPECT_EQ(ControlIDList::kSearchDone, m_List.m_SearchState);
    EXPECT_TRUE(m_List.m_HoldsKeyboardControl);

    // BeginOnGUI enables the GUI, so it is disabled from inside the pass, as a script does.
    m_Event->m_Type = kGUIEventKeyDown;
    m_State->BeginOnGUI(m_List);
    m_State->m_Enabled = 0;
    for (const int32_t hint : {1, 2, 3})
        m_State->GetControlID(hint, kKeyboard, kNoRect, false);
    m_State->EndOnGUI();
    // The neighbours found by the earlier pass must not linger: a disabled pass ends with -1 and
    // with the search still at its start.
    EXPECT_EQ(-1, m_List.m_FirstFocusableID);
    EXPECT_EQ(-1, m_List.m_NextFocusableID);
    EXPECT_EQ(ControlIDList::kLookingForKeyboardControl, m_List.m_SearchState);
    EXPECT_FALSE(m_List.m_HoldsKeyboardControl);
}

// The name goes to the first id requested after it was set, and the second control stays unnamed.
// In the next pass the same control gets its old id back under a new name, which replaces the old
// entry, so the map still holds one.
TEST_F(ControlIDTest, APendingNameMovesToTheNewIdAndIsUsedOnce)
{
    m_State->SetNextControlName("field");
    const std::vector<int32_t> ids = Pass({1, 2});
    ASSERT_EQ(1u, m_State->m_NamedControls.size());
    EXPECT_EQ(ids[0], m_State->m_NamedControls["field"].controlID);
    EXPECT_EQ(-1, m_State->m_NamedControls["field"].windowID);
    m_State->SetNextControlName("renamed");
    Pass({1});
    ASSERT_EQ(1u, m_State->m_NamedControls.size());
    EXPECT_EQ(ids[0], m_State->m_NamedControls["renamed"].controlID);
}

// Beginning a pass resets what was set before it: enabled returns to 1 and the red colour gives
// way to one with full green. Passes nest, and the list is released once the outermost one has
// ended.
TEST_F(GUIStateTest, OnGUIDepthAndDrawingStateFollowBeginAndEnd)
{
    ControlIDList list;
    m_State->m_Enabled = 0;
    m_State->m_Color = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    m_State->BeginOnGUI(list);
    EXPECT_EQ(1, m_State->m_OnGUIDepth);
    EXPECT_EQ(1, m_State->m_Enabled);
    EXPECT_EQ(1, m_State->m_Depth);
    EXPECT_EQ(1.0f, m_State->m_Color.g);
    m_State->BeginOnGUI(list);
    EXPECT_EQ(2, m_State->m_OnGUIDepth);
    m_State->EndOnGUI();
    m_State->EndOnGUI();
    EXPECT_EQ(0, m_State->m_OnGUIDepth);
    EXPECT_EQ(nullptr, m_State->GetControlIDList());
}

// Going from no hot control to 5 takes the capture, and going back to 0 releases it. Setting
// changed to true is reported each time, even when it is true already; setting it to false is not
// reported.
TEST_F(GUIStateTest, HotKeyboardAndChangedTellTheManagedSideAsTheyChange)
{
    m_State->SetHotControl(5);
    m_State->SetHotControl(0);
    m_State->SetChanged(true);
    m_State->SetChanged(true);
    m_State->SetChanged(false);
    EXPECT_EQ((std::vector<std::string>{"TakeCapture", "RemoveCapture", "MarkGUIChanged", "MarkGUIChanged"}),
              ManagedGUICalls());
    // A keyboard control of -1 is not kept; it reads back as 0.
    m_State->SetKeyboardControl(-1);
    EXPECT_EQ(0, m_State->GetKeyboardControl());
    // The hot control is shared by every display.
    GUIState other(3);
    m_State->SetHotControl(9);
    EXPECT_EQ(9, other.GetHotControl());
}

// One row of the filter table: the event and GUI state going in, and the event type that should
// come out.
struct FilterCase
{
    int64_t type;
    bool enabled;
    bool mouseInside;
    int32_t expected;
};

// With the mouse outside the clip, a button press, release or drop is ignored, while a mouse drag
// and a key press pass through. With the GUI disabled, the table expects only repaint, layout and
// used events to pass, even with the mouse inside.
TEST_F(GUIStateTest, FilteringHidesMouseEventsOutsideTheClipAndAllButDrawingWhenDisabled)
{
    const FilterCase cases[] = {
        {kGUIEventMouseDown, true, true, kGUIEventMouseDown}, {kGUIEventMouseDown, true, false, kGUIEventIgnore},
        {kGUIEventMouseUp, true, false, kGUIEventIgnore},     {kGUIEventDragPerform, true, false, kGUIEventIgnore},
        {16, true, false, kGUIEventIgnore},                   {kGUIEventMouseDrag, true, false, kGUIEventMouseDrag},
        {kGUIEventKeyDown, true, false, kGUIEventKeyDown},    {kGUIEventDragPerform, false, true, kGUIEventIgnore},
        {kGUIEventRepaint, false, false, kGUIEventRepaint},   {kGUIEventLayout, false, true, kGUIEventLayout},
        {kGUIEventUsed, false, true, kGUIEventUsed},          {kGUIEventMouseDown, false, true, kGUIEventIgnore},
    };
    for (const FilterCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " enabled " << c.enabled << " inside " << c.mouseInside);
        m_Event->m_Type = c.type;
        // The clip spans x 10 to 110, so 15 is inside and 5 is outside.
        SetMouse(c.mouseInside ? 15.0f : 5.0f, 20.0f);
        Clips().BeginOnGUI(*m_Event);
        Clips().Push(m_Event, Rectf{10.0f, 10.0f, 100.0f, 50.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
        m_State->m_Enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(c.expected, GetFilteredEventType(*m_State, *m_Event));
        Clips().Pop(m_Event);
    }
}

// Control 5 holds the mouse and sees the press wherever it happens. Control 7 sees it only at x
// 15, within the clip, and not at x 500.
TEST_F(GUIStateTest, WhileAControlHoldsTheMouseOthersSeeMouseDownOnlyInsideTheClip)
{
    m_State->SetHotControl(5);
    m_Event->m_Type = kGUIEventMouseDown;
    for (const bool inside : {false, true})
    {
        SCOPED_TRACE(inside);
        SetMouse(inside ? 15.0f : 500.0f, 20.0f);
        Clips().BeginOnGUI(*m_Event);
        Clips().Push(m_Event, Rectf{10.0f, 10.0f, 100.0f, 50.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
        EXPECT_EQ(inside ? kGUIEventMouseDown : kGUIEventIgnore, GetEventTypeForControl(*m_State, *m_Event, 7));
        EXPECT_EQ(kGUIEventMouseDown, GetEventTypeForControl(*m_State, *m_Event, 5));
        Clips().Pop(m_Event);
    }
    // Key events also reach the keyboard control; a repaint reaches everyone.
    SetMouse(500.0f, 20.0f);
    Clips().BeginOnGUI(*m_Event);
    Clips().Push(m_Event, Rectf{10.0f, 10.0f, 100.0f, 50.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    m_Event->m_Type = kGUIEventKeyDown;
    // The hot control is still 5, so control 8 gets the key press through keyboard focus alone,
    // and control 7, which has neither, gets nothing.
    m_State->SetKeyboardControl(8);
    EXPECT_EQ(kGUIEventKeyDown, GetEventTypeForControl(*m_State, *m_Event, 8));
    EXPECT_EQ(kGUIEventIgnore, GetEventTypeForControl(*m_State, *m_Event, 7));
    m_Event->m_Type = kGUIEventRepaint;
    EXPECT_EQ(kGUIEventRepaint, GetEventTypeForControl(*m_State, *m_Event, 7));
}

// Refused pushes leave the stack as it was: display 0 is still current after the first two, and
// after the overflow the top is still the one from the last accepted push. The loop of pops
// empties the stack again, as it is shared with other tests.
TEST(GUIDisplayStack, TheHundredAndTwentyNinthPushAndDisplaysOutsideTheTableAreRefused)
{
    EXPECT_FALSE(PushGUIDisplay(8));
    EXPECT_FALSE(PushGUIDisplay(-1));
    EXPECT_EQ(0, GetCurrentGUIDisplay());
    for (int32_t i = 0; i < kGUIDisplayStackSize; ++i)
        ASSERT_TRUE(PushGUIDisplay(i % kGUIDisplayCount)) << i;
    EXPECT_FALSE(PushGUIDisplay(1));
    EXPECT_EQ((kGUIDisplayStackSize - 1) % kGUIDisplayCount, GetCurrentGUIDisplay());
    for (int32_t i = 0; i < kGUIDisplayStackSize; ++i)
        PopGUIDisplay();
    EXPECT_EQ(0, GetCurrentGUIDisplay());
    EXPECT_EQ(nullptr, GetGUIStateForDisplay(8));
    EXPECT_EQ(nullptr, GetGUIStateForDisplay(-1));
}

TEST(GUIDisplayStack, TheCurrentStateIsTheOneOfTheDisplayOnTop)
{
    CreateGUIStateForDisplay(0);
    CreateGUIStateForDisplay(2);
    // With nothing pushed, display 0 is the current one.
    EXPECT_EQ(GetGUIStateForDisplay(0), GetGUIState());
    ASSERT_TRUE(PushGUIDisplay(2));
    EXPECT_EQ(GetGUIStateForDisplay(2), GetGUIState());
    EXPECT_EQ(2, GetGUIState()->GetDisplayIndex());
    // A new state already has an event of its own, of type ignore and marked with its display,
    // before any real event arrives.
    EXPECT_EQ(kGUIEventIgnore, GetGUIState()->GetEvent()->m_Type);
    EXPECT_EQ(2, GetGUIState()->GetEvent()->m_DisplayIndex);
    PopGUIDisplay();
    // No fixture owns these states, so the test destroys both, and frees the part shared between
    // displays last.
    DestroyGUIStateForDisplay(2);
    DestroyGUIStateForDisplay(0);
    EXPECT_EQ(nullptr, GetGUIState());
    FreeSharedGUIState();
}
} // namespace
