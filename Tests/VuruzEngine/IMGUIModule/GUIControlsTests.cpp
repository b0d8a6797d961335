/*
 * Sends single mouse, key and repaint events through the immediate-mode controls and checks the
 * returned value, the control state and whether the event was used. Each test puts one control
 * call in a lambda and gives it to Pass, which runs it for one event, so a press, a drag and a
 * release are separate passes linked by the ids the GUI state keeps. Values travel from pass to
 * pass in variables the lambda captures. The scrollbar and text field tests also swap global
 * hooks, the tick source and the platform query, and restore them at the end.
 */
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUIExitException.h"

namespace
{
// Spans x 10 to 110 and y 10 to 30, so the tests' point (20, 15) is inside and (300, 15) is
// outside.
const VuruzEngine_Rect kButton = {10.0f, 10.0f, 100.0f, 20.0f};

class GUIControlsTest : public ManagedGUITest
{
protected:
    bool Button()
    {
        return GUI_Button(kButton, scripting_string_new("Go"), GUISkin_GetSlot(m_Skin, kSkinButton));
    }
    // The button's result on one event.
    bool ButtonOn(int64_t type)
    {
        // Pass returns false when an exception was reported, so an error inside the button fails
        // the test instead of passing for "not clicked".
        bool clicked = false;
        EXPECT_TRUE(Pass(type, [&] { clicked = Button(); }));
        return clicked;
    }
};

TEST_F(GUIControlsTest, APressReleasedOutsideTheButtonIsNoClickButFreesAndUsesTheMouse)
{
    SetMouse(20.0f, 15.0f);
    EXPECT_FALSE(ButtonOn(kGUIEventMouseDown));
    // Zero means that no control is hot, so the id must differ from it.
    const int32_t id = State().GetHotControl();
    EXPECT_NE(0, id);
    EXPECT_EQ(kGUIEventUsed, m_Event->m_Type);
    SetMouse(300.0f, 15.0f);
    EXPECT_FALSE(ButtonOn(kGUIEventMouseUp));
    EXPECT_EQ(0, State().GetHotControl());
    EXPECT_EQ(kGUIEventUsed, m_Event->m_Type);

    // The same press released inside clicks once.
    SetMouse(20.0f, 15.0f);
    ButtonOn(kGUIEventMouseDown);
    EXPECT_TRUE(ButtonOn(kGUIEventMouseUp));
    // The release before this one cleared the hot control, so a second release without a press has
    // nothing to complete.
    EXPECT_FALSE(ButtonOn(kGUIEventMouseUp));
}

// The mouse press serves only to learn the button's id. Hot control is then cleared by hand so
// that the key events are judged by keyboard control alone.
TEST_F(GUIControlsTest, SpaceClicksTheButtonThatHasKeyboardControlAndNoOther)
{
    SetMouse(20.0f, 15.0f);
    ButtonOn(kGUIEventMouseDown);
    const int32_t id = State().GetHotControl();
    State().SetHotControl(0);
    m_Event->m_Character = ' ';
    // Also shows that the press did not give the button keyboard control.
    EXPECT_FALSE(ButtonOn(kGUIEventKeyDown));
    State().SetKeyboardControl(id);
    EXPECT_TRUE(ButtonOn(kGUIEventKeyDown));
    EXPECT_EQ(kGUIEventUsed, m_Event->m_Type);
    m_Event->m_Character = 'x';
    EXPECT_FALSE(ButtonOn(kGUIEventKeyDown));
}

int64_t s_Now = 0;
// Hands the file's variable to the tick source, so the test moves time by assigning to it.
int64_t InjectedNow()
{
    return s_Now;
}

// The value goes from 50 to 40 once over the press and the repaint at 0 ms, then drops by 10 at
// 250, 280 and 310 ms. The rows at 249 and 309 ms pin the waits from below: one millisecond
// earlier nothing moves.
TEST_F(GUIControlsTest, AHeldStepButtonStepsAtOnceAfter250MsThenEvery30Ms)
{
    s_Now = 700000000000000000;
    DateTime_SetUtcTicksSource(&InjectedNow);
    GUIStyleObject* bar = GUISkin_GetSlot(m_Skin, kSkinHorizontalScrollbar);
    const VuruzEngine_Rect track = {0.0f, 0.0f, 200.0f, 20.0f};
    float value = 50.0f;
    // The result is fed back as the next pass's input, as a script would do, so steps add up.
    auto scrollbar = [&] { value = GUI_HorizontalScrollbar(track, value, 10.0f, 0.0f, 100.0f, bar); };
    // Default styles have no fixed size: give the left button 20 points and press it.
    Native(GUISkin_GetSlot(m_Skin, kSkinHorizontalScrollbarLeftButton)).m_FixedWidth = 20.0f;
    SetMouse(0.0f, 5.0f);
    Pass(kGUIEventMouseDown, scrollbar);
    struct Step
    {
        int64_t atMs;
        float value;
    };
    const Step steps[] = {{0, 40.0f}, {100, 40.0f}, {249, 40.0f}, {250, 30.0f}, {260, 30.0f}, {280, 20.0f}, {309, 20.0f},
                          {310, 10.0f}};
    const int64_t start = s_Now;
    for (const Step& step : steps)
    {
        // A tick is 100 nanoseconds, so a millisecond is 10000 ticks.
        s_Now = start + step.atMs * 10000;
        Pass(kGUIEventRepaint, scrollbar);
        EXPECT_FLOAT_EQ(step.value, value) << step.atMs << " ms";
    }
    // The tick source outlives the test, so leaving it set would freeze the clock for those that
    // follow.
    DateTime_SetUtcTicksSource(nullptr);
}

TEST_F(GUIControlsTest, AnExitSignalWrappedTwiceEndsThePassQuietlyAndAnythingElseIsReported)
{
    auto exitSignal = [] { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUIExitException)); };
    // Builds the wrapper that reflection puts around an exception thrown by an invoked method,
    // with the given exception as its inner one.
    auto wrap = [](ScriptingObject* inner) {
        ScriptingObject* wrapper = scripting_object_new(VO2ROD_CLASS(System_Reflection_TargetInvocationException));
        reinterpret_cast<System_Exception*>(wrapper)->_innerException = reinterpret_cast<System_Exception*>(inner);
        return wrapper;
    };
    EXPECT_TRUE(Pass(kGUIEventRepaint, [&] { scripting_raise_exception(wrap(wrap(exitSignal()))); }));
    // A wrapper with nothing inside holds no exit signal, so it is reported like an ordinary
    // error.
    EXPECT_FALSE(Pass(kGUIEventRepaint, [&] { scripting_raise_exception(wrap(nullptr)); }));
    EXPECT_FALSE(Pass(kGUIEventRepaint, [&] {
        scripting_raise_exception(scripting_object_new(VO2ROD_CLASS(System_InvalidOperationException)));
    }));
    EXPECT_TRUE(Pass(kGUIEventRepaint, [] { GUIUtility_ExitGUI(); }));
}

int32_t DesktopPlatform()
{
    return 2;
}

TEST_F(GUIControlsTest, ATextFieldWithKeyboardControlTakesTypedKeysInOrder)
{
    TestInputManagerScope input;
    // Collects the ids of the objects made for the font, so that they can be destroyed at the end.
    std::vector<int32_t> made;
    TextRendering::Font* font = NewFontObject(16, true, made);
    ASSERT_NE(nullptr, font);
    // A desktop player edits in place; the device's own keyboard would bring the text at a repaint.
    const auto devicePlatform = Binding::Application_get_platform::slot.exchange(&DesktopPlatform);
    ScriptingObject* managedFont = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Font));
    // The managed font gets its native font before the skin receives it.
    BindScriptingWrapper(managedFont, font);
    GUISkin_set_font(m_Skin, managedFont);

    const VuruzEngine_Rect field = {10.0f, 10.0f, 200.0f, 24.0f};
    constexpr int32_t kField = 77;
    VuruzEngine_GUIContent* content = GUIContent_New(scripting_string_new(""));
    GUIStyleObject* style = GUISkin_GetSlot(m_Skin, kSkinTextField);
    // The 3 is the maximum length, which the last typed key runs into.
    auto textField = [&] { GUI_TextFieldControl(field, kField, content, false, 3, style); };
    // A press takes keyboard control.
    SetMouse(200.0f, 20.0f);
    Pass(kGUIEventMouseDown, textField);
    EXPECT_EQ(kField, State().GetKeyboardControl());

    struct Key
    {
        const char* editing; // a key string, or null for a typed character
        uint16_t character;
        const char16_t* text;
        // Expected both of the GUI's changed flag and of the event being used. It is true for 'e'
        // although the text stays "acd": the key is accepted and the text is cut afterwards.
        bool changed;
    };
    // Editing keys go to the editor's key table; a line feed is refused by a single-line field, and the
    // maximum length cuts what is typed beyond it.
    const Key keys[] = {{nullptr, u'a', u"a", true},       {nullptr, u'b', u"ab", true},
                        {"backspace", 0, u"a", true},      {nullptr, u'c', u"ac", true},
                        {nullptr, u'\n', u"ac", false},    {nullptr, u'd', u"acd", true},
                        {nullptr, u'e', u"acd", true}};
    for (const Key& key : keys)
    {
        // The same event object serves every key, so without this the 'c' after "backspace" would
        // still carry the backspace key code.
        m_Event->m_KeyCode = 0;
        m_Event->m_Modifiers = 0;
        if (key.editing != nullptr)
        {
            VuruzEngine_Event* parsed = Event_FromKeyString(scripting_string_new(key.editing));
            // Points into the parsed event, so the code and modifiers are copied out before that
            // event is finalized.
            const GUIEvent* pressed = reinterpret_cast<GUIEvent*>(parsed->m_Ptr);
            m_Event->m_KeyCode = pressed->m_KeyCode;
            m_Event->m_Modifiers = pressed->m_Modifiers;
            Event_Finalize(parsed);
        }
        m_Event->m_Character = key.character;
        // Cleared for each key, since a flag left from the previous one would hide a key that
        // changes nothing.
        State().m_Changed = 0;
        Pass(kGUIEventKeyDown, textField);
        SCOPED_TRACE(key.editing != nullptr ? key.editing : std::string(1, char(key.character)));
        EXPECT_EQ(std::u16string(key.text), StringToUTF16(content->m_Text));
        EXPECT_EQ(key.changed, State().m_Changed != 0);
        EXPECT_EQ(key.changed, m_Event->m_Type == kGUIEventUsed);
    }

    // Keys for another control leave the field alone.
    State().SetKeyboardControl(0);
    m_Event->m_Character = 'z';
    Pass(kGUIEventKeyDown, textField);
    EXPECT_EQ(u"acd", StringToUTF16(content->m_Text));

    Binding::Application_get_platform::slot.store(devicePlatform);
    for (int32_t id : made)
        DestroySingleObject(InstanceIDToObject(id));
}

// The thumb can travel 110 - 10 = 100 pixels. The press at 75 is 55 into the track, and half a
// thumb less is 50, so the value jumps from 1 to 5.
TEST_F(GUIControlsTest, ASliderDragsItsValueFromWherePressedUntilReleased)
{
    // 110 wide track, 10 wide thumb, no padding, 0 to 10: 10 pixels per value.
    GUIStyleObject* track = GUISkin_GetSlot(m_Skin, kSkinHorizontalSlider);
    GUIStyleObject* thumb = GUISkin_GetSlot(m_Skin, kSkinHorizontalSliderThumb);
    Native(track).m_Offsets[GUIStyle::kPadding] = RectOffset();
    Native(thumb).m_Offsets[GUIStyle::kPadding] = RectOffset();
    Native(thumb).m_FixedWidth = 10.0f;
    const VuruzEngine_Rect rect = {20.0f, 0.0f, 110.0f, 20.0f};
    float value = 1.0f;
    auto slider = [&] { value = GUI_Slider(rect, value, 0.0f, 0.0f, 10.0f, track, thumb, true, 0); };

    SetMouse(75.0f, 10.0f);
    Pass(kGUIEventMouseDown, slider);
    EXPECT_FLOAT_EQ(5.0f, value);
    const int32_t id = State().GetHotControl();
    EXPECT_NE(0, id);
    EXPECT_NE(0, State().m_Changed);

    struct Drag
    {
        float x, value;
    };
    // Counted from the press at 75 with value 5: 95 is 20 pixels on, so 7, and 70 is 5 back, so
    // 4.5. 500 and -50 run past the ends and are held at 10 and 0.
    const Drag drags[] = {{95.0f, 7.0f}, {70.0f, 4.5f}, {500.0f, 10.0f}, {-50.0f, 0.0f}};
    for (const Drag& drag : drags)
    {
        SetMouse(drag.x, 10.0f);
        Pass(kGUIEventMouseDrag, slider);
        EXPECT_FLOAT_EQ(drag.value, value) << drag.x;
        EXPECT_EQ(kGUIEventUsed, m_Event->m_Type);
    }
    Pass(kGUIEventMouseUp, slider);
    EXPECT_EQ(0, State().GetHotControl());
    // Released, a drag moves nothing.
    SetMouse(95.0f, 10.0f);
    Pass(kGUIEventMouseDrag, slider);
    // Were the slider still held, the mouse at 95 would give 7 again.
    EXPECT_FLOAT_EQ(0.0f, value);
}
} // namespace
