#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUIExitException.h"

namespace
{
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
        bool clicked = false;
        EXPECT_TRUE(Pass(type, [&] { clicked = Button(); }));
        return clicked;
    }
};

TEST_F(GUIControlsTest, APressReleasedOutsideTheButtonIsNoClickButFreesAndUsesTheMouse)
{
    SetMouse(20.0f, 15.0f);
    EXPECT_FALSE(ButtonOn(kGUIEventMouseDown));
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
    EXPECT_FALSE(ButtonOn(kGUIEventMouseUp));
}

TEST_F(GUIControlsTest, SpaceClicksTheButtonThatHasKeyboardControlAndNoOther)
{
    SetMouse(20.0f, 15.0f);
    ButtonOn(kGUIEventMouseDown);
    const int32_t id = State().GetHotControl();
    State().SetHotControl(0);
    m_Event->m_Character = ' ';
    EXPECT_FALSE(ButtonOn(kGUIEventKeyDown));
    State().SetKeyboardControl(id);
    EXPECT_TRUE(ButtonOn(kGUIEventKeyDown));
    EXPECT_EQ(kGUIEventUsed, m_Event->m_Type);
    m_Event->m_Character = 'x';
    EXPECT_FALSE(ButtonOn(kGUIEventKeyDown));
}

int64_t s_Now = 0;
int64_t InjectedNow()
{
    return s_Now;
}

TEST_F(GUIControlsTest, AHeldStepButtonStepsAtOnceAfter250MsThenEvery30Ms)
{
    s_Now = 700000000000000000;
    DateTime_SetUtcTicksSource(&InjectedNow);
    GUIStyleObject* bar = GUISkin_GetSlot(m_Skin, kSkinHorizontalScrollbar);
    const VuruzEngine_Rect track = {0.0f, 0.0f, 200.0f, 20.0f};
    float value = 50.0f;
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
        s_Now = start + step.atMs * 10000;
        Pass(kGUIEventRepaint, scrollbar);
        EXPECT_FLOAT_EQ(step.value, value) << step.atMs << " ms";
    }
    DateTime_SetUtcTicksSource(nullptr);
}

TEST_F(GUIControlsTest, AnExitSignalWrappedTwiceEndsThePassQuietlyAndAnythingElseIsReported)
{
    auto exitSignal = [] { return scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUIExitException)); };
    auto wrap = [](ScriptingObject* inner) {
        ScriptingObject* wrapper = scripting_object_new(VO2ROD_CLASS(System_Reflection_TargetInvocationException));
        reinterpret_cast<System_Exception*>(wrapper)->_innerException = reinterpret_cast<System_Exception*>(inner);
        return wrapper;
    };
    EXPECT_TRUE(Pass(kGUIEventRepaint, [&] { scripting_raise_exception(wrap(wrap(exitSignal()))); }));
    EXPECT_FALSE(Pass(kGUIEventRepaint, [&] { scripting_raise_exception(wrap(nullptr)); }));
    EXPECT_FALSE(Pass(kGUIEventRepaint, [&] {
        scripting_raise_exception(scripting_object_new(VO2ROD_CLASS(System_InvalidOperationException)));
    }));
    EXPECT_TRUE(Pass(kGUIEventRepaint, [] { GUIUtility_ExitGUI(); }));
}
} // namespace
