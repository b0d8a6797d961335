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
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetUI.h"
#include "UI/EventSystems/PointerEventData.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
constexpr int32_t kOverlay = 0;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyDown = 274;
int32_t s_Platform = 0;
float s_Now = 0.0f;

int32_t AnswerPlatform()
{
    return s_Platform;
}

float AnswerTime()
{
    return s_Now;
}

ScriptingBool AnswerPlaying()
{
    return 1;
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
        s_Now = 100.0f;
        m_SavedTime = Binding::Time_get_unscaledTime::slot.exchange(&AnswerTime);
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
        Binding::Time_get_unscaledTime::slot.store(m_SavedTime);
        if (m_SavedPlaying != nullptr)
            Binding::Application_get_isPlaying::slot.store(m_SavedPlaying);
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

    // Playing, with the caret object built as enabling makes it.
    void EnableWithCaret()
    {
        m_SavedPlaying = Binding::Application_get_isPlaying::slot.exchange(&AnswerPlaying);
        auto* behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(m_Field);
        Behaviour_set_enabled(behaviour, false);
        Behaviour_set_enabled(behaviour, true);
        ASSERT_NE(nullptr, m_Field->m_CaretRenderer);
    }
    void Edit(const char* text)
    {
        m_Field->m_OnFocusSelectAll = false;
        TYP_InputField_set_text(m_Field, scripting_string_new(text));
        TYP_InputField_ActivateInputField(m_Field);
        TYP_InputField_LateUpdate(m_Field);
        ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
        Canvas_SendWillRenderCanvases();
    }
    std::vector<VuruzEngine_Vector3> CaretVertices() const
    {
        std::vector<VuruzEngine_Vector3> vertices;
        if (m_Field->m_CaretMesh == nullptr)
            return vertices;
        ScriptingArray* array = Mesh_get_vertices(m_Field->m_CaretMesh);
        const VuruzEngine_Vector3* items = vo2rod_collections::Elements<VuruzEngine_Vector3>(array);
        vertices.assign(items, items + array->length);
        return vertices;
    }
    const Typeset_TYP_CharacterInfo& Character(int32_t index) const
    {
        return vo2rod_collections::Elements<Typeset_TYP_CharacterInfo>(m_Label->base.m_textInfo->characterInfo)[index];
    }
    // A press over the middle of the label's character, in screen units (the overlay canvas has
    // no camera).
    VuruzEngine_EventSystems_PointerEventData* PressOn(int32_t character) const
    {
        const Typeset_TYP_CharacterInfo& info = Character(character);
        const VuruzEngine_Vector3 local{(info.origin + info.xAdvance) / 2.0f, (info.ascender + info.descender) / 2.0f,
                                        0.0f};
        const VuruzEngine_Vector3 world = Transform_TransformPoint(
            reinterpret_cast<VuruzEngine_Transform*>(Graphic_get_rectTransform(&m_Label->base.base.base)), local);
        VuruzEngine_EventSystems_PointerEventData* press = PointerEventData_New(nullptr);
        press->position = VuruzEngine_Vector2{world.x, world.y};
        return press;
    }

    std::unique_ptr<TestInputManagerScope> m_Input;
    Binding::Application_get_platform::Pointer m_SavedPlatform = nullptr;
    Binding::Time_get_unscaledTime::Pointer m_SavedTime = nullptr;
    Binding::Application_get_isPlaying::Pointer m_SavedPlaying = nullptr;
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

TEST_F(InputFieldComponentTest, TheCaretAtTheEndOfTheTextSitsOnTheTerminatorsOriginCaretWidthWide)
{
    s_Platform = 0;
    EnableWithCaret();
    TYP_InputField_set_caretWidth(m_Field, 2);
    Edit("abc");
    TYP_InputField_set_stringPosition(m_Field, 3);
    TYP_InputField_MarkCaretGeometryDirty(m_Field);
    Canvas_SendWillRenderCanvases();
    ASSERT_EQ(4, m_Label->base.m_textInfo->characterCount);
    const Typeset_TYP_CharacterInfo& terminator = Character(3);
    const std::vector<VuruzEngine_Vector3> quad = CaretVertices();
    ASSERT_EQ(4u, quad.size());
    EXPECT_FLOAT_EQ(terminator.origin, quad[0].x);
    EXPECT_FLOAT_EQ(terminator.descender, quad[0].y);
    EXPECT_FLOAT_EQ(terminator.ascender, quad[1].y);
    EXPECT_FLOAT_EQ(terminator.origin + 2.0f, quad[2].x);
}

TEST_F(InputFieldComponentTest, ASelectionOverTwoLinesDrawsOneQuadPerLineAndAnIdleFieldDrawsNothing)
{
    s_Platform = 0;
    EnableWithCaret();
    TYP_InputField_set_lineType(m_Field, kTYPLineMultiNewline);
    Edit("ab\ncd");
    TYP_InputField_Editor(m_Field).SetStringAnchor(1);
    TYP_InputField_Editor(m_Field).SetStringFocus(4);
    TYP_InputField_MarkCaretGeometryDirty(m_Field);
    Canvas_SendWillRenderCanvases();
    const std::vector<VuruzEngine_Vector3> quads = CaretVertices();
    ASSERT_EQ(8u, quads.size());
    EXPECT_GT(quads[0].y, quads[4].y) << "the second quad is on the line below";

    TYP_InputField_EndEditing(m_Field);
    Canvas_SendWillRenderCanvases();
    EXPECT_TRUE(CaretVertices().empty());
}

TEST_F(InputFieldComponentTest, ASecondPressWithinTheDelaySelectsTheWordUnderIt)
{
    s_Platform = 0;
    EnableWithCaret();
    Edit("one two");
    // Character 5 is the 'w' of "two".
    TYP_InputField_OnPointerDown(m_Field, PressOn(5));
    EXPECT_FALSE(TYP_InputField_Editor(m_Field).HasSelection()) << "a single press places the caret";
    s_Now += 0.3f;
    TYP_InputField_OnPointerDown(m_Field, PressOn(5));
    EXPECT_EQ(u"two", TYP_InputField_Editor(m_Field).SelectedText());

    s_Now += 2.0f;
    TYP_InputField_OnPointerDown(m_Field, PressOn(1));
    EXPECT_FALSE(TYP_InputField_Editor(m_Field).HasSelection()) << "too late for a double click";
}

TEST_F(InputFieldComponentTest, TheBlinkLoopShowsTheCaretForHalfOfEachPeriod)
{
    s_Platform = 0;
    Edit("a");
    ASSERT_FLOAT_EQ(0.85f, m_Field->m_CaretBlinkRate);
    ScriptingObject* loop = TYP_InputField_NewCaretBlinkLoop(m_Field);
    TYP_InputField_Editor(m_Field).StartBlinkLoop();
    TYP_InputField_RestartCaretBlink(m_Field);
    const float start = s_Now;
    ASSERT_TRUE(TYP_InputField_CaretBlinkStep(loop));
    EXPECT_TRUE(TYP_InputField_Editor(m_Field).CaretShown());
    // Frames of 1 ms over one period of 1 / 0.85 s.
    int shown = 0;
    const int frames = 1176;
    for (int i = 1; i <= frames; ++i)
    {
        s_Now = start + static_cast<float>(i) * 0.001f;
        ASSERT_TRUE(TYP_InputField_CaretBlinkStep(loop));
        shown += TYP_InputField_Editor(m_Field).CaretShown() ? 1 : 0;
    }
    EXPECT_NEAR(588, shown, 3);

    TYP_InputField_set_caretBlinkRate(m_Field, 0.0f);
    EXPECT_FALSE(TYP_InputField_CaretBlinkStep(loop)) << "a rate of 0 ends the loop";
    EXPECT_TRUE(TYP_InputField_Editor(m_Field).CaretShown());
}

TEST_F(InputFieldComponentTest, APinFieldIsOneUnwrappedLineOfMasksAndItsOwnInputTypeMakesItCustom)
{
    s_Platform = 0;
    m_Label->base.m_enableWordWrapping = true;
    TYP_InputField_set_contentType(m_Field, kTYPContentPin);
    EXPECT_FALSE(m_Label->base.m_enableWordWrapping);
    EXPECT_EQ(4, m_Field->m_KeyboardType);
    TYP_InputField_set_text(m_Field, scripting_string_new("123"));
    EXPECT_EQ(std::u16string(u"***") + InputFieldEditor::kTerminator, Label());
    TYP_InputField_set_inputType(m_Field, kTYPInputStandard);
    EXPECT_EQ(kTYPContentCustom, m_Field->m_ContentType);
    TYP_InputField_set_characterLimit(m_Field, -5);
    EXPECT_EQ(0, TYP_InputField_get_characterLimit(m_Field));
}

TEST_F(InputFieldComponentTest, TheWheelScrollsALongTextByALineShareAndLeavesAShortOneAlone)
{
    s_Platform = 0;
    auto* viewport = reinterpret_cast<VuruzEngine_RectTransform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(m_Field)));
    RectTransform_set_sizeDelta(viewport, VuruzEngine_Vector2{100.0f, 40.0f});
    m_Field->m_TextViewport = viewport;
    TYP_InputField_set_lineType(m_Field, kTYPLineMultiNewline);
    VuruzEngine_EventSystems_PointerEventData* wheel = PointerEventData_New(nullptr);
    wheel->scrollDelta = VuruzEngine_Vector2{0.0f, -1.0f};

    Edit("a");
    TYP_InputField_OnScroll(m_Field, wheel);
    EXPECT_FLOAT_EQ(0.0f, m_Field->m_ScrollPosition);
    EXPECT_TRUE(TYP_InputField_get_isFocused(m_Field)) << "nothing to scroll: the keys stay";

    TYP_InputField_set_text(m_Field, scripting_string_new("a\nb\nc\nd\ne\nf\ng\nh"));
    Canvas_SendWillRenderCanvases();
    const int32_t lines = m_Label->base.m_textInfo->lineCount;
    ASSERT_EQ(8, lines);
    TYP_InputField_OnScroll(m_Field, wheel);
    EXPECT_FLOAT_EQ(1.0f / 8.0f, m_Field->m_ScrollPosition);
    const float range = TYP_Text_get_preferredHeight(&m_Label->base) - 40.0f;
    EXPECT_FLOAT_EQ(range / 8.0f, RectTransform_get_anchoredPosition(Graphic_get_rectTransform(&m_Label->base.base.base)).y);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
}
} // namespace
