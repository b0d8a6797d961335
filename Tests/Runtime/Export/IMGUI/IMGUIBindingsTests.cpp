/*
 * Drives the internal calls behind IMGUI events, styles, style states and GUI utility state
 * against a fake GUI core. Events and styles are native records reached through managed wrappers;
 * the handle classes create and destroy them, and tests compare what the bindings report with the
 * record itself. The fixture registers the fake before each test and withdraws it afterwards, and
 * it empties the shared event queue both times. The fake keeps one GUI state per display, which
 * shows where a call was routed. Making an event current does not hand over its ownership, so its
 * handle still destroys it.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Export/IMGUI/ManagedGUIContent.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Scripting/ScriptingTypeProxies.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/RectOffset.h"

namespace
{
// The managed state wrapper's shape: the record's address, then the style it came from, a reference
// that makes the collector scan the object.
struct IMGUITests_StyleState
{
    // Has to come first, because the tests cast between this struct and ScriptingObject and pass
    // the address of this member as the object.
    ScriptingObject header;
    intptr_t m_Ptr;
    ScriptingObject* m_SourceStyle;
};

// A content object made for the tests. The conversion finds its three fields through a table of
// offsets, which the test has to point at this struct first.
struct IMGUITests_Content
{
    ScriptingObject header;
    ScriptingString* m_Text;
    ScriptingObject* m_Image;
    ScriptingString* m_Tooltip;
};
} // namespace

// Describes the struct above to the runtime. The fields have to keep the struct's order, since
// objects are allocated from this definition and then read through the struct.
VO2ROD_CLASS_BEGIN(IMGUITests_StyleState, "IMGUIBindingTests.dll", "IMGUIBindingTests", "StyleState",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SourceStyle, "System.Object", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(IMGUITests_Content, "IMGUIBindingTests.dll", "IMGUIBindingTests", "Content",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Image, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Tooltip, "System.String", kFieldAttrPrivate);
VO2ROD_CLASS_END()

namespace
{
// Two displays; every query reports the state it was asked about, so that routing shows.
class FakeGUI : public IIMGUI
{
public:
    GUIState states[2];
    // Selects the state that GetGUIState returns. Queries about an event do not use it, as they go
    // by the display of the event.
    int32_t currentDisplay = 0;
    // The state passed to the latest filter query, or null if there has been none.
    const GUIState* filteredWith = nullptr;
    // Holds addresses and not copies, so an entry can be read only as long as the converted
    // content behind it has not been overwritten.
    std::vector<const GUIContent*> drawn;

    bool DoGUI(int32_t, ControlIDList&, int32_t, int32_t, const ScriptingMethod*, int32_t) override { return false; }
    void AddGUIBehaviour(ListNode<MonoBehaviour>&) override {}
    ScriptingClass* GetGUIStyleClass() override { return nullptr; }
    void IdleHook() override {}
    void IdleHookSecond() override {}
    bool IdleQuery() override { return false; }
    int32_t HasOnGUI(ScriptingClass*) override { return 1; }
    ControlIDList* CreateControlIDList() override { return nullptr; }
    void DestroyControlIDList(ControlIDList*) override {}
    GUIState* GetGUIState() override { return &states[currentDisplay]; }
    // Knows two displays only. Events may carry an index up to 7, so null is the answer for the
    // rest.
    GUIState* GetGUIStateForDisplay(int32_t index) override
    {
        return index >= 0 && index < 2 ? &states[index] : nullptr;
    }
    int32_t GetFilteredType(const GUIState& state, const GUIEvent&) override
    {
        filteredWith = &state;
        // A fixed answer that differs from the type 0 stored by the filter test, so the result
        // tells whether this method was asked.
        return 11;
    }
    int32_t GetTypeForControl(const GUIState& state, const GUIEvent&, int32_t controlID) override
    {
        filteredWith = &state;
        // Hands the control id back, which shows that the binding passed it through unchanged.
        return controlID;
    }
    void SetChanged(GUIState&, bool) override {}
    int32_t GetControlIDWithRect(GUIState&, int32_t, int32_t, const Rectf&) override { return 0; }
    void Draw(GUIState&, const GUIStyle&, const Rectf&, const GUIContent& content, const GUIStyleDrawFlags&) override
    {
        drawn.push_back(&content);
    }
    void DrawWithControlID(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, int32_t, bool) override {}
    void DrawCursor(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, int32_t, const ColorRGBAf&) override {}
    void DrawWithTextSelection(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, const GUIStyleDrawFlags&,
                               bool, int32_t, int32_t, const ColorRGBAf&, const ColorRGBAf&) override
    {
    }
    Vector2f GetCursorPixelPosition(const GUIStyle&, const Rectf&, const GUIContent&, int32_t) override
    {
        return Vector2f(0.0f, 0.0f);
    }
    int32_t GetCursorStringIndex(const GUIStyle&, const Rectf&, const GUIContent&, const Vector2f&) override
    {
        return 0;
    }
    Vector2f CalcSize(const GUIStyle&, const GUIContent&) override { return Vector2f(0.0f, 0.0f); }
    Vector2f CalcSizeWithConstraints(const GUIStyle&, const GUIContent&, const Vector2f&) override
    {
        return Vector2f(0.0f, 0.0f);
    }
    float CalcHeight(const GUIStyle&, const GUIContent&, float) override { return 0.0f; }
    void CalcMinMaxWidth(const GUIStyle&, const GUIContent&, float&, float&) override {}
    float GetLineHeight(const GUIStyle&) override { return 0.0f; }
    void SetMouseTooltip(GUIState&, const uint16_t*, int32_t, const Rectf&) override {}
    float GetCursorFlashOffset(GUIState&) override { return 0.0f; }
    void SetDefaultFont(Object*) override {}
    ScriptingObjectPtr GetDefaultGUISkin() override { return nullptr; }
    void PushClip(GUIState&, const Rectf&, const Vector2f&, const Vector2f&, bool) override {}
    void PopClip(GUIState&) override {}
    Rectf DoWindow(GUIState&, int32_t, int32_t, const Rectf& rect, ScriptingObjectPtr, const GUIContent&,
                   const GUIStyle&, ScriptingObjectPtr, bool) override
    {
        return rect;
    }
    Rectf GetWindowRect(GUIState&, int32_t) override { return Rectf{0.0f, 0.0f, 0.0f, 0.0f}; }
    void MoveWindow(GUIState&, int32_t, const Rectf&) override {}
};

// An event record and the wrapper managed code would hold.
class EventHandle
{
public:
    // Creates the record through the binding, so each test that uses a handle also runs the create
    // and destroy calls.
    explicit EventHandle(int32_t display = 0)
        : m_Native(InternalCalls::Event_Internal_Create(display)), m_Wrapper(reinterpret_cast<void*>(m_Native))
    {
    }
    // Goes by the native address, so the state of the wrapper plays no part in the release.
    ~EventHandle() { InternalCalls::Event_Internal_Destroy(m_Native); }
    // A copy would destroy the same record a second time.
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;

    intptr_t Native() const { return m_Native; }
    // Gives the record behind the wrapper, so that a test can set or check a field without relying
    // on the getter or setter under test.
    GUIEvent& Record() const { return *reinterpret_cast<GUIEvent*>(m_Native); }
    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }

private:
    // Has to be declared before m_Wrapper: members are initialised in this order, and the wrapper
    // is built from this address.
    intptr_t m_Native;
    NativePointerWrapper m_Wrapper;
};

class StyleHandle
{
public:
    StyleHandle() : m_Native(InternalCalls::GUIStyle_Internal_Create(nullptr)), m_Wrapper(reinterpret_cast<void*>(m_Native)) {}
    // Takes a non-const reference because Wrapper() is not const. A copy from a non-const handle
    // picks this constructor and gets its own record from the copy binding, while a copy from a
    // const handle meets the deleted one below.
    explicit StyleHandle(StyleHandle& source)
        : m_Native(InternalCalls::GUIStyle_Internal_Copy(nullptr, source.Wrapper())),
          m_Wrapper(reinterpret_cast<void*>(m_Native))
    {
    }
    ~StyleHandle() { InternalCalls::GUIStyle_Internal_Destroy(m_Native); }
    StyleHandle(const StyleHandle&) = delete;
    StyleHandle& operator=(const StyleHandle&) = delete;

    GUIStyle& Record() const { return *reinterpret_cast<GUIStyle*>(m_Native); }
    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }

private:
    intptr_t m_Native;
    NativePointerWrapper m_Wrapper;
};

class IMGUIBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        // The queue is shared by the whole process. An event left by an earlier test would break
        // the check that popping an empty queue fails.
        GetCurrentEventState().Clear();
        SetIIMGUI(&m_GUI);
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so its address must not stay
        // registered. Handles local to a test body are gone by now, which means their destructors
        // ran before this point.
        SetIIMGUI(nullptr);
        GetCurrentEventState().Clear();
    }

    FakeGUI m_GUI;
};

TEST_F(IMGUIBindingsTest, ANewEventIsALayoutEventUntilUsedAndHasNoCommandName)
{
    EventHandle event(1);
    // A new event reports 11, the layout type, and using it turns that into 12.
    EXPECT_EQ(11, InternalCalls::Event_get_rawType(event.Wrapper()));
    EXPECT_EQ(1, event.Record().m_DisplayIndex);
    InternalCalls::Event_Internal_Use(event.Wrapper());
    EXPECT_EQ(12, InternalCalls::Event_get_rawType(event.Wrapper()));
    EXPECT_EQ("", scripting_string_to_utf8(InternalCalls::Event_get_commandName(event.Wrapper())));
    // Set on the record directly, as the getter is what is being checked.
    event.Record().SetCommandName("Copy");
    EXPECT_EQ("Copy", scripting_string_to_utf8(InternalCalls::Event_get_commandName(event.Wrapper())));
}

TEST_F(IMGUIBindingsTest, ADisplayIndexOutsideZeroToSevenFromAScriptIsAnArgumentError)
{
    // 7 is the highest index allowed, and it has to survive the refused calls below.
    EventHandle event(7);
    for (const int32_t display : {-1, 8})
    {
        SCOPED_TRACE(display);
        EXPECT_EQ("System.ArgumentException",
                  RaisedBy([&] { InternalCalls::Event_Internal_Create(display); }).klass);
        EXPECT_EQ("System.ArgumentException",
                  RaisedBy([&] { InternalCalls::Event_set_displayIndex(event.Wrapper(), display); }).klass);
        // The index is checked before it is stored, so a refused value does not replace the old
        // one.
        EXPECT_EQ(7, event.Record().m_DisplayIndex);
    }
}

TEST_F(IMGUIBindingsTest, FilteredTypesAskTheStateOfTheEventsDisplay)
{
    EventHandle event(1);
    // Stores a type that the fake never returns for this query, so the 11 below can only have come
    // from the filter.
    InternalCalls::Event_set_type(event.Wrapper(), 0);
    EXPECT_EQ(11, InternalCalls::Event_get_type(event.Wrapper()));
    // The current display of the fake is still 0, so reaching state 1 shows that the event's own
    // display decides.
    EXPECT_EQ(&m_GUI.states[1], m_GUI.filteredWith);
    InternalCalls::Event_set_displayIndex(event.Wrapper(), 0);
    EXPECT_EQ(42, InternalCalls::Event_GetTypeForControl(event.Wrapper(), 42));
    EXPECT_EQ(&m_GUI.states[0], m_GUI.filteredWith);
    // Without the GUI core the stored type passes unfiltered.
    SetIIMGUI(nullptr);
    // With no core to ask, both calls return the stored 0, and the control id 42 has no effect.
    EXPECT_EQ(0, InternalCalls::Event_get_type(event.Wrapper()));
    EXPECT_EQ(0, InternalCalls::Event_GetTypeForControl(event.Wrapper(), 42));
}

TEST_F(IMGUIBindingsTest, CharacterAndKeyCodeKeepTheirLow16Bits)
{
    EventHandle event;
    InternalCalls::Event_set_character(event.Wrapper(), 0xFFFF);
    // Has one bit above the low sixteen. 0x10061 less 0x10000 leaves 0x61, which is the value read
    // back below.
    InternalCalls::Event_set_keyCode(event.Wrapper(), 0x10061);
    InternalCalls::Event_set_modifiers(event.Wrapper(), 0x0A);
    EXPECT_EQ(0xFFFF, InternalCalls::Event_get_character(event.Wrapper()));
    EXPECT_EQ(0x61, InternalCalls::Event_get_keyCode(event.Wrapper()));
    EXPECT_EQ(0x0A, InternalCalls::Event_get_modifiers(event.Wrapper()));
}

TEST_F(IMGUIBindingsTest, PopEventTakesTheOldestQueuedEventOrLeavesTheEventAlone)
{
    EventHandle event;
    // A marker that has to survive the failed pop: the call returns 0 and must not touch the
    // record.
    InternalCalls::Event_set_keyCode(event.Wrapper(), 9);
    EXPECT_EQ(0, InternalCalls::Event_PopEvent(event.Wrapper()));
    EXPECT_EQ(9, InternalCalls::Event_get_keyCode(event.Wrapper()));

    // Each field gets a value of its own, and position and delta are set on different axes, so
    // that a mixed-up field or axis would show.
    GUIEvent first;
    first.m_Type = 4;
    first.m_Modifiers = 2;
    first.m_ClickCount = 3;
    first.m_MousePosition[0] = 5.0f;
    first.m_Delta[1] = -1.5f;
    first.SetCommandName("Paste");
    GUIEvent second;
    second.m_Type = 0;
    GetCurrentEventState().Push(first);
    GetCurrentEventState().Push(second);

    // The record behind the wrapper takes over the contents of the oldest event. The wrapper stays
    // the same and reads 4, 2 and 3 where it held other values before.
    ASSERT_EQ(1, InternalCalls::Event_PopEvent(event.Wrapper()));
    Vector2f position(0.0f, 0.0f);
    Vector2f delta(0.0f, 0.0f);
    InternalCalls::Event_get_mousePosition_Injected(event.Wrapper(), &position);
    InternalCalls::Event_get_delta_Injected(event.Wrapper(), &delta);
    EXPECT_EQ(4, InternalCalls::Event_get_rawType(event.Wrapper()));
    EXPECT_EQ(2, InternalCalls::Event_get_modifiers(event.Wrapper()));
    EXPECT_EQ(3, InternalCalls::Event_get_clickCount(event.Wrapper()));
    EXPECT_EQ(Vector2f(5.0f, 0.0f), position);
    EXPECT_EQ(Vector2f(0.0f, -1.5f), delta);
    EXPECT_EQ("Paste", scripting_string_to_utf8(InternalCalls::Event_get_commandName(event.Wrapper())));
    // One of the two events is left, so a pop removes only what it hands out.
    EXPECT_EQ(1, GetCurrentEventState().Count());
}

TEST_F(IMGUIBindingsTest, ANativeEventBecomesCurrentWithoutBeingOwned)
{
    // Allocated with VZ_NEW because the state takes it over and frees it. The test must not delete
    // it as well.
    GUIEvent* owned = VZ_NEW(GUIEvent, kMemEditorGui)();
    m_GUI.states[1].SetOwnedEvent(owned);
    {
        // In a scope of its own, so that the handle is destroyed before the last check.
        EventHandle event(1);
        // The owned event is freed here (a sanitizer run sees a double free or leak otherwise).
        InternalCalls::Event_Internal_SetNativeEvent(event.Native());
        EXPECT_EQ(&event.Record(), m_GUI.states[1].GetEvent());
        // The event belongs to display 1, so the state of display 0 is left alone although it is
        // the current one.
        EXPECT_EQ(nullptr, m_GUI.states[0].GetEvent());
    }
    // Finalizing the current event first takes it out of its state.
    EXPECT_EQ(nullptr, m_GUI.states[1].GetEvent());
}

TEST_F(IMGUIBindingsTest, FinalizingAnEventMovedToAnotherDisplayStillClearsTheCurrentState)
{
    {
        EventHandle event(0);
        InternalCalls::Event_Internal_SetNativeEvent(event.Native());
        // The event stays current in state 0 while its index now says 1. A destroy that looked
        // only at the display in the event would miss state 0 and leave a dangling pointer there.
        InternalCalls::Event_set_displayIndex(event.Wrapper(), 1);
        // Puts a different event into state 1, so the two states and the two events can be told
        // apart. It is destroyed first, as locals go in reverse order.
        EventHandle other(1);
        InternalCalls::Event_Internal_SetNativeEvent(other.Native());
        // Changing the display index does not move an event from one state to another.
        EXPECT_EQ(&event.Record(), m_GUI.states[0].GetEvent());
    }
    EXPECT_EQ(nullptr, m_GUI.states[0].GetEvent());
    EXPECT_EQ(nullptr, m_GUI.states[1].GetEvent());
    // A zero address is accepted; the test only needs the call to return normally.
    InternalCalls::Event_Internal_Destroy(0);
}

TEST_F(IMGUIBindingsTest, FixedAnswers)
{
    EXPECT_EQ(2.0f, InternalCalls::GUISettings_Internal_GetCursorFlashSpeed());
    EXPECT_EQ(1, InternalCalls::GUI_get_usePageScrollbars());
}

TEST_F(IMGUIBindingsTest, GrabbingControlZeroReleasesTheMouseAsReleaseDoes)
{
    // Both ways of letting go run through the same checks, so they have to leave the same state
    // behind.
    const std::function<void()> releases[] = {[] { InternalCalls::GUI_GrabMouseControl(0); },
                                              [] { InternalCalls::GUI_ReleaseMouseControl(); }};
    for (const auto& release : releases)
    {
        // Grabbed again in each round, because the round before ended with the mouse released.
        InternalCalls::GUI_GrabMouseControl(7);
        EXPECT_EQ(7, InternalCalls::GUIUtility_Internal_GetHotControl());
        EXPECT_EQ(1, InternalCalls::GUI_HasMouseControl(7));
        release();
        EXPECT_EQ(0, InternalCalls::GUIUtility_Internal_GetHotControl());
        EXPECT_EQ(0, InternalCalls::GUI_HasMouseControl(7));
    }
}

TEST_F(IMGUIBindingsTest, StateCallsFollowTheCurrentDisplay)
{
    // Makes display 1 current, so a call that always used the first state would be found out by
    // the check on state 0.
    m_GUI.currentDisplay = 1;
    InternalCalls::GUIUtility_Internal_SetKeyboardControl(3);
    InternalCalls::GUIUtility_set_mouseUsed(1);
    // Written straight into the state because only the getter for the depth is tested here.
    m_GUI.states[1].m_OnGUIDepth = 2;
    EXPECT_EQ(3, m_GUI.states[1].GetKeyboardControl());
    EXPECT_EQ(1, m_GUI.states[1].m_CanvasGUIState.m_IsMouseUsed);
    EXPECT_EQ(2, InternalCalls::GUIUtility_get_guiDepth());
    EXPECT_EQ(0, m_GUI.states[0].GetKeyboardControl());
    // Without the GUI core nothing is stored and the defaults come back.
    SetIIMGUI(nullptr);
    // Without a core there is no state to hold the control, so the grab is dropped and the query
    // below gives 0.
    InternalCalls::GUI_GrabMouseControl(5);
    EXPECT_EQ(0, InternalCalls::GUIUtility_Internal_GetHotControl());
    EXPECT_EQ(1.0f, InternalCalls::GUIUtility_get_pixelsPerPoint());
}

TEST_F(IMGUIBindingsTest, ANewStyleStateHasOpaqueBlackTextAndNoBackground)
{
    const intptr_t native = InternalCalls::GUIStyleState_Init();
    NativePointerWrapper wrapper(reinterpret_cast<void*>(native));
    // Refers to the record itself, so it shows what the setter below writes without another read
    // through a binding.
    const GUIStyleState& state = *reinterpret_cast<GUIStyleState*>(native);
    EXPECT_EQ(0, state.background);
    EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), state.textColor);
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 0.5f);
    // The binding takes a non-const pointer for its argument, which is why the constant is cast.
    InternalCalls::GUIStyleState_set_textColor_Injected(wrapper.Get(), const_cast<ColorRGBAf*>(&red));
    EXPECT_EQ(red, state.textColor);
    // Has to come last, since state still refers to the record that this call releases. It takes
    // the wrapper, unlike the destroy calls for events and styles, which take the address.
    InternalCalls::GUIStyleState_Cleanup(wrapper.Get());
}

TEST_F(IMGUIBindingsTest, ANewStyleStretchesInWidthOnlyAndACopyIsIndependent)
{
    StyleHandle style;
    EXPECT_EQ(1, InternalCalls::GUIStyle_get_stretchWidth(style.Wrapper()));
    EXPECT_EQ(0, InternalCalls::GUIStyle_get_stretchHeight(style.Wrapper()));
    EXPECT_EQ(0, InternalCalls::GUIStyle_get_wordWrap(style.Wrapper()));
    EXPECT_EQ(1, style.Record().m_RichText);
    EXPECT_EQ("", scripting_string_to_utf8(InternalCalls::GUIStyle_get_name(style.Wrapper())));
    for (const GUIStyleState& state : style.Record().m_States)
        EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), state.textColor);

    // Too long for a string buffer of fifteen bytes, so the copy below has to get storage of its
    // own for the name.
    InternalCalls::GUIStyle_set_name(style.Wrapper(), scripting_string_new("a style name past fifteen bytes"));
    // Any non-zero value counts as true: 2 goes in and the record of the copy holds 1.
    InternalCalls::GUIStyle_set_stretchHeight(style.Wrapper(), 2);
    Vector2f offset(3.0f, 4.0f);
    InternalCalls::GUIStyle_set_contentOffset_Injected(style.Wrapper(), &offset);
    // Taken after the first group of changes and before the second, so it must have the former and
    // none of the latter.
    StyleHandle copy(style);
    // A null name is accepted and reads back as an empty string.
    InternalCalls::GUIStyle_set_name(style.Wrapper(), nullptr);
    InternalCalls::GUIStyle_set_stretchWidth(style.Wrapper(), 0);

    EXPECT_EQ("a style name past fifteen bytes", scripting_string_to_utf8(InternalCalls::GUIStyle_get_name(copy.Wrapper())));
    EXPECT_EQ("", scripting_string_to_utf8(InternalCalls::GUIStyle_get_name(style.Wrapper())));
    EXPECT_EQ(1, copy.Record().m_StretchHeight);
    EXPECT_EQ(1, InternalCalls::GUIStyle_get_stretchWidth(copy.Wrapper()));
    Vector2f read(0.0f, 0.0f);
    InternalCalls::GUIStyle_get_contentOffset_Injected(copy.Wrapper(), &read);
    EXPECT_EQ(offset, read);
    // The result points into the record of the style, not to a copy. Index 7 is the last of the
    // eight states, and index 3 below is the last of the four offsets.
    EXPECT_EQ(&style.Record().m_States[7],
              reinterpret_cast<GUIStyleState*>(InternalCalls::GUIStyle_GetStyleStatePtr(style.Wrapper(), 7)));
    EXPECT_EQ(&style.Record().m_Offsets[3],
              reinterpret_cast<RectOffset*>(InternalCalls::GUIStyle_GetRectOffsetPtr(style.Wrapper(), 3)));
}

// The style is made, lent out and finalized on a thread that then ends, so only the wrappers' fields
// can keep its record; the collection runs and freed memory is reused before the reads.
TEST_F(IMGUIBindingsTest, AStateWrapperStillReadsItsValuesAfterItsStyleWasFinalized)
{
    // Fractions that a float holds exactly, so the comparison at the end can be exact.
    const ColorRGBAf colour(0.25f, 0.5f, 0.75f, 1.0f);
    // Handles carry the wrappers out of the thread. Plain pointers on this stack could keep the
    // objects alive and hide a missing reference.
    uint32_t stateHandle = 0;
    uint32_t offsetHandle = 0;
    OnShortLivedThread([&] {
        const intptr_t native = InternalCalls::GUIStyle_Internal_Create(nullptr);
        NativePointerWrapper style(reinterpret_cast<void*>(native));
        ScriptingObject* managedStyle = scripting_object_new(VO2ROD_CLASS(System_Object));
        auto* state = reinterpret_cast<IMGUITests_StyleState*>(scripting_object_new(VO2ROD_CLASS(IMGUITests_StyleState)));
        // Points into the middle of the style's record and not to its start, so this inner address
        // has to be enough to keep the memory.
        state->m_Ptr = InternalCalls::GUIStyle_GetStyleStatePtr(style.Get(), 2);
        state->m_SourceStyle = managedStyle;
        // Writes through the wrapper that was lent out, so the colour ends up in the record of the
        // style.
        InternalCalls::GUIStyleState_set_textColor_Injected(&state->header, const_cast<ColorRGBAf*>(&colour));
        auto* offset = reinterpret_cast<VuruzEngine_RectOffset*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_RectOffset)));
        RectOffset_ctor(offset, managedStyle, InternalCalls::GUIStyle_GetRectOffsetPtr(style.Get(), 1));
        RectOffset_set_left(offset, 17);
        stateHandle = scripting_gchandle_new(&state->header, false);
        offsetHandle = scripting_gchandle_new(&offset->header, false);
        // The style is finalized while both wrappers still point into its record, which is the
        // situation under test.
        InternalCalls::GUIStyle_Internal_Destroy(native);
    });
    // Runs after the thread has ended, so its stack and registers no longer hold any of these
    // addresses.
    CollectOnClearedStack();
    std::vector<ScriptingArrayPtr> reuse;
    // Allocates 256 blocks of 512 bytes and fills them with 0xA5. If the record had been given
    // back, its memory could be reused here and the reads below would show that pattern.
    for (int i = 0; i < 256; ++i)
    {
        ScriptingArrayPtr filler = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 512);
        std::memset(scripting_array_element_address(filler, 1, 0), 0xA5, 512);
        reuse.push_back(filler);
    }
    auto* state = reinterpret_cast<IMGUITests_StyleState*>(scripting_gchandle_get_target(stateHandle));
    // Follows the stored address directly, so a record that was reclaimed would show its new
    // contents.
    const GUIStyleState& record = *reinterpret_cast<const GUIStyleState*>(state->m_Ptr);
    EXPECT_EQ(colour, record.textColor);
    EXPECT_EQ(0, record.background);
    auto* offset = reinterpret_cast<VuruzEngine_RectOffset*>(scripting_gchandle_get_target(offsetHandle));
    EXPECT_EQ(17, RectOffset_get_left(offset));
    // Was not set by the test, so it has to be zero still; overwritten memory would show here too.
    EXPECT_EQ(0, RectOffset_get_right(offset));
    // A strong handle keeps its target alive until it is freed, so both are given back once the
    // reads are done.
    scripting_gchandle_free(stateHandle);
    scripting_gchandle_free(offsetHandle);
}

TEST_F(IMGUIBindingsTest, ConvertedContentsStayValidForFourConversions)
{
    // The offset table is global, so it is saved here and copied back at the end for the sake of
    // other tests.
    CachedScriptingField saved[kGUIContentFieldCount];
    std::memcpy(saved, g_GUIContentProxyFields, sizeof(saved));
    g_GUIContentProxyFields[kGUIContentText].offset = offsetof(IMGUITests_Content, m_Text);
    g_GUIContentProxyFields[kGUIContentImage].offset = offsetof(IMGUITests_Content, m_Image);
    g_GUIContentProxyFields[kGUIContentTooltip].offset = offsetof(IMGUITests_Content, m_Tooltip);

    // Five texts for four places, so the last conversion has to reuse one.
    const char* texts[] = {"zero", "one", "two", "three", "four"};
    std::vector<GUIContent*> converted;
    for (const char* text : texts)
    {
        auto* content = reinterpret_cast<IMGUITests_Content*>(scripting_object_new(VO2ROD_CLASS(IMGUITests_Content)));
        content->m_Text = scripting_string_new(text);
        content->m_Tooltip = scripting_string_new("tip");
        converted.push_back(&ManagedGUIContentToTemp(&content->header));
    }
    // The fifth conversion lands in the place of the first. The text zero is therefore gone, and
    // the loop below starts at 1.
    EXPECT_EQ(converted[0], converted[4]);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_STREQ(texts[i], converted[i]->text.c_str());
        EXPECT_STREQ("tip", converted[i]->tooltip.c_str());
    }
    // A null content is converted to an empty one, so callers get a usable reference and no
    // exception.
    const GUIContent& empty = ManagedGUIContentToTemp(nullptr);
    EXPECT_TRUE(empty.text.empty() && empty.tooltip.empty());
    EXPECT_EQ(0, empty.image);

    // A draw hands the GUI core the converted content.
    StyleHandle style;
    Rectf rect{0.0f, 0.0f, 10.0f, 10.0f};
    auto* content = reinterpret_cast<IMGUITests_Content*>(scripting_object_new(VO2ROD_CLASS(IMGUITests_Content)));
    content->m_Text = scripting_string_new("label");
    InternalCalls::GUIStyle_Internal_Draw_Injected(style.Wrapper(), &rect, &content->header, 0, 0, 0, 0);
    ASSERT_EQ(1u, m_GUI.drawn.size());
    // Read before any further conversion, because the recorded address belongs to one of the
    // reused places.
    EXPECT_STREQ("label", m_GUI.drawn[0]->text.c_str());
    std::memcpy(g_GUIContentProxyFields, saved, sizeof(saved));
}

TEST_F(IMGUIBindingsTest, CallsOnAReleasedRecordRaiseForTheMissingSelf)
{
    // A wrapper that exists but has no native address, as a managed object would look after its
    // record was released.
    NativePointerWrapper released(nullptr);
    ScriptingObjectPtr self = released.Get();
    // Real targets for the calls that need them, so that the missing self is the only thing to
    // complain about in those cases.
    Vector2f vector(0.0f, 0.0f);
    ColorRGBAf colour(0.0f, 0.0f, 0.0f, 1.0f);
    const struct
    {
        const char* name;
        // The height case passes a null content as well, and the exception must still name the
        // self argument.
        std::function<void()> call;
    } cases[] = {
        {"Event::get_rawType", [&] { InternalCalls::Event_get_rawType(self); }},
        {"Event::get_type", [&] { InternalCalls::Event_get_type(self); }},
        {"Event::Internal_Use", [&] { InternalCalls::Event_Internal_Use(self); }},
        {"Event::get_mousePosition_Injected", [&] { InternalCalls::Event_get_mousePosition_Injected(self, &vector); }},
        {"Event::PopEvent", [&] { InternalCalls::Event_PopEvent(self); }},
        {"GUIStyle::get_name", [&] { InternalCalls::GUIStyle_get_name(self); }},
        {"GUIStyle::GetStyleStatePtr", [&] { InternalCalls::GUIStyle_GetStyleStatePtr(self, 0); }},
        {"GUIStyle::set_stretchWidth", [&] { InternalCalls::GUIStyle_set_stretchWidth(self, 1); }},
        {"GUIStyle::Internal_CalcHeight", [&] { InternalCalls::GUIStyle_Internal_CalcHeight(self, nullptr, 1.0f); }},
        {"GUIStyleState::set_textColor_Injected",
         [&] { InternalCalls::GUIStyleState_set_textColor_Injected(self, &colour); }},
        {"GUIStyleState::Cleanup", [&] { InternalCalls::GUIStyleState_Cleanup(self); }},
        {"null wrapper", [&] { InternalCalls::Event_get_rawType(nullptr); }},
    };
    for (const auto& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        EXPECT_EQ("System.ArgumentNullException", raised.klass) << c.name;
        // The parameter name is part of the check, because it shows that the self argument caused
        // the exception and not another one.
        EXPECT_EQ("_vuruz_self", raised.parameter) << c.name;
    }
    // Destroying takes an address and not a wrapper, so zero does not count as a missing self and
    // is simply accepted.
    InternalCalls::GUIStyle_Internal_Destroy(0);
}
} // namespace

TEST_F(IMGUIBindingsTest, StateAndOffsetIndicesOutsideTheRecordAreArgumentErrors)
{
    StyleHandle style;
    // A style has eight states, so -1 and 8 are the nearest values outside on either side.
    for (const int32_t index : {-1, 8})
        EXPECT_EQ("System.ArgumentException",
                  RaisedBy([&] { InternalCalls::GUIStyle_GetStyleStatePtr(style.Wrapper(), index); }).klass)
            << index;
    // There are four offsets, so here the upper limit is crossed at 4.
    for (const int32_t index : {-1, 4})
        EXPECT_EQ("System.ArgumentException",
                  RaisedBy([&] { InternalCalls::GUIStyle_GetRectOffsetPtr(style.Wrapper(), index); }).klass)
            << index;
    // The highest valid indices must not raise, which would catch a limit that is one too low.
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::GUIStyle_GetStyleStatePtr(style.Wrapper(), 7); }).Raised());
    EXPECT_FALSE(RaisedBy([&] { InternalCalls::GUIStyle_GetRectOffsetPtr(style.Wrapper(), 3); }).Raised());
}

TEST_F(IMGUIBindingsTest, ANullContentWarnsOncePerConversion)
{
    // Has to exist before the conversions, so that it sees their messages.
    TestLogRecorder log;
    ManagedGUIContentToTemp(nullptr);
    ManagedGUIContentToTemp(nullptr);
    size_t warnings = 0;
    // Counts matching entries only, so other messages logged in between do not disturb the result.
    for (const TestLogRecorder::Entry& entry : log.Entries())
        warnings += entry.message == "GUIContent is null. Use GUIContent.none." ? 1 : 0;
    // Two conversions give two warnings, so the message is not held back after the first time.
    EXPECT_EQ(2u, warnings);
}
