#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/TypesetUI.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
constexpr int32_t kOverlay = 0;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyDown = 274;
int32_t s_Platform = 0;

int32_t AnswerPlatform()
{
    return s_Platform;
}

// A live field on an overlay canvas: its label is a canvas text over the synthetic font, the platform
// is the test's, the engine's key queue and the keyboard stand-in start empty.
class InputFieldComponentTest : public WorldTextTest
{
protected:
    void SetUp() override
    {
        WorldTextTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Input.reset(new TestInputManagerScope());
        m_SavedPlatform = Binding::Application_get_platform::slot.exchange(&AnswerPlatform);
        GetCurrentEventState().Clear();
        ResetOnScreenKeyboard();
        m_Canvas = &NewCanvas("Canvas", kOverlay);
        GameObject& fieldObject = NewUIObject("Field", nullptr, &m_Canvas->GetGameObject());
        GameObject& labelObject = NewUIObject("Label", nullptr, &fieldObject);
        m_Label = reinterpret_cast<Typeset_TypesetUI*>(AddScript(labelObject, VO2ROD_CLASS(Typeset_TypesetUI)));
        m_Field = reinterpret_cast<Typeset_TYP_InputField*>(AddScript(fieldObject, VO2ROD_CLASS(Typeset_TYP_InputField)));
        ASSERT_NE(nullptr, m_Field);
        m_Field->m_TextComponent = &m_Label->base;
    }
    void TearDown() override
    {
        GetCurrentEventState().Clear();
        ResetOnScreenKeyboard();
        Binding::Application_get_platform::slot.store(m_SavedPlatform);
        // The field ends its edit when its object goes, and reads the input then.
        WorldTextTest::TearDown();
        m_Input.reset();
    }
    static void QueueKey(int32_t keyCode, uint16_t character)
    {
        GUIEvent event(0);
        event.m_Type = kGUIEventKeyDown;
        event.m_KeyCode = static_cast<uint16_t>(keyCode);
        event.m_Character = character;
        GetCurrentEventState().Push(event);
    }
    std::u16string Label() const { return StringToUTF16(m_Label->base.m_text); }
    std::u16string Text() const { return StringToUTF16(TYP_InputField_get_text(m_Field)); }

    std::unique_ptr<TestInputManagerScope> m_Input;
    Binding::Application_get_platform::Pointer m_SavedPlatform = nullptr;
    UI::Canvas* m_Canvas = nullptr;
    Typeset_TypesetUI* m_Label = nullptr;
    Typeset_TYP_InputField* m_Field = nullptr;
};

TEST_F(InputFieldComponentTest, QueuedKeysEditTheFieldAndReturnEndsTheEdit)
{
    s_Platform = 0;
    TYP_InputField_set_text(m_Field, scripting_string_new("ab"));
    TYP_InputField_ActivateInputField(m_Field);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
    // Focus selected all, so the first letter replaces it.
    QueueKey(0, 'H');
    QueueKey(0, 'i');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"Hi", Text());
    EXPECT_EQ(2, TYP_InputField_get_stringPosition(m_Field));
    EXPECT_EQ(std::u16string(u"Hi") + InputFieldEditor::kTerminator, Label());

    QueueKey(kKeyReturn, 0);
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_EQ(u"Hi", Text());
}

TEST_F(InputFieldComponentTest, TheKeyboardsTextIsCutToTheLimitAndACancelRestoresTheActivationText)
{
    s_Platform = 8;
    TYP_InputField_set_text(m_Field, scripting_string_new("xy"));
    TYP_InputField_set_characterLimit(m_Field, 3);
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_TRUE(GetOnScreenKeyboardState().exists);
    EXPECT_EQ(3, GetOnScreenKeyboardState().request.characterLimit);
    ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
    iPhonePlayerDeliverUIEvents();

    KeyboardDelegate::Instance().SetText("abcde");
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_EQ(u"abc", Text());
    EXPECT_EQ(std::u16string(u"abc") + InputFieldEditor::kTerminator, Label());

    // A cancelled keyboard keeps the edit open until it has gone.
    KeyboardDelegate::Instance().TextInputCancel();
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_TRUE(TYP_InputField_get_isFocused(m_Field));
    KeyboardDelegate::Instance().SetActive(false);
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_EQ(u"xy", Text());
}

// The wheel only stops the keys: ending the edit would have reset the selection.
TEST_F(InputFieldComponentTest, TheWheelStopsKeyInputWithoutEndingTheEdit)
{
    s_Platform = 0;
    TYP_InputField_set_text(m_Field, scripting_string_new("ab"));
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_EQ(2, TYP_InputField_get_selectionStringAnchorPosition(m_Field));
    TYP_InputField_OnScroll(m_Field, nullptr);
    QueueKey(0, 'q');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"ab", Text());
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_EQ(2, TYP_InputField_get_selectionStringAnchorPosition(m_Field));
}
// Line moves read the label's last layout: Down in a single line goes past its last character.
TEST_F(InputFieldComponentTest, DownInASingleLineFieldGoesToTheEndOfTheLabelsLayout)
{
    s_Platform = 0;
    m_Field->m_OnFocusSelectAll = false;
    TYP_InputField_set_text(m_Field, scripting_string_new("abc"));
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    Canvas_SendWillRenderCanvases();
    ASSERT_EQ(0, TYP_InputField_get_stringPosition(m_Field));
    QueueKey(kKeyDown, 0);
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(3, TYP_InputField_get_stringPosition(m_Field));
}
} // namespace
