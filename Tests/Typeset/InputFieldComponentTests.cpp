/*
 * Drives a live input field through its own calls and checks the text, label, caret mesh and focus
 * that result. Most tests fix the platform answer, put text into the field and start an edit;
 * activation alone gives no focus, which arrives with the next LateUpdate. Queued keys wait until
 * OnUpdateSelected consumes them, while a software keyboard's text is picked up by LateUpdate.
 * Layout and caret vertices come from the last canvas pass, so tests run
 * Canvas_SendWillRenderCanvases before reading them. Time is the fixture's static clock, which a
 * test moves by hand.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Tests/Typeset/InputFieldComponentFixture.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextMeasurement.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyDown = 274;

// What the serialization callback does after stored fields were read into an object: the call the
// transfer makes through the interface.
void AfterDeserialize(Typeset_TYP_InputField* field)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller still
    // runs its remaining checks.
    ScriptingClass* receiver = scripting_class_from_full_name("VuruzEngine.ISerializationCallbackReceiver");
    ASSERT_NE(nullptr, receiver);
    ASSERT_TRUE(scripting_class_is_subclass_of(VO2ROD_CLASS(Typeset_TYP_InputField), receiver));
    // The interface's method is resolved against the field's own class first; the interface entry
    // itself has no body to call.
    ScriptingMethodPtr method = scripting_object_get_virtual_method(
        reinterpret_cast<ScriptingObject*>(field), scripting_class_get_method_from_name(receiver, "OnAfterDeserialize", 0));
    ASSERT_NE(nullptr, method);
    reinterpret_cast<void (*)(Typeset_TYP_InputField*)>(method->nativeFunction)(field);
}

// Stored settings read into a live field (a reload, JsonUtility's overwrite) bypass the setters; the
// edit follows them all the same.
TEST_F(InputFieldComponentTest, StoredSettingsReadIntoALiveFieldRuleItsNextEdit)
{
    // One stored setting written straight into its member, the characters then typed, and the text
    // that must remain.
    struct Row
    {
        void (*store)(Typeset_TYP_InputField*);
        const char* typed;
        std::u16string kept;
    };
    // A limit of 2 keeps "ab" of "abc", a read-only field takes nothing, and integer validation
    // drops the letters of "a1b2" and leaves "12".
    const Row rows[] = {
        {[](Typeset_TYP_InputField* f) { f->m_CharacterLimit = 2; }, "abc", u"ab"},
        {[](Typeset_TYP_InputField* f) { f->m_ReadOnly = true; }, "ab", u""},
        {[](Typeset_TYP_InputField* f) { f->m_CharacterValidation = kTYPValidationInteger; }, "a1b2", u"12"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        // Each row starts from an empty text, so what an earlier row typed cannot count towards
        // this row's limit or result.
        Edit("");
        row.store(m_Field);
        AfterDeserialize(m_Field);
        for (const char* c = row.typed; *c != 0; ++c)
            QueueKey(0, *c);
        TYP_InputField_OnUpdateSelected(m_Field, nullptr);
        EXPECT_EQ(row.kept, Text());
        // The rows share one field, so the settings go back to neutral, and the callback runs
        // again because the raw writes alone bypass the setters.
        m_Field->m_CharacterLimit = 0;
        m_Field->m_ReadOnly = false;
        m_Field->m_CharacterValidation = kTYPValidationNone;
        AfterDeserialize(m_Field);
    }
    // The getter must report the stored limit too, not just the next edit.
    m_Field->m_CharacterLimit = 5;
    AfterDeserialize(m_Field);
    EXPECT_EQ(5, TYP_InputField_get_characterLimit(m_Field));
}

TEST_F(InputFieldComponentTest, QueuedKeysEditTheFieldAndReturnEndsTheEdit)
{
    s_Platform = 0;
    TYP_InputField_set_text(m_Field, scripting_string_new("ab"));
    TYP_InputField_ActivateInputField(m_Field);
    // Activation only asks for focus; a test that queued keys before LateUpdate would be typing
    // into a field that is not being edited yet.
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
    // Focus selected all, so the first letter replaces it.
    QueueKey(0, 'H');
    QueueKey(0, 'i');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"Hi", Text());
    EXPECT_EQ(2, TYP_InputField_get_stringPosition(m_Field));
    // The label shows the text followed by the terminator character, which is not part of the
    // field's own text.
    EXPECT_EQ(std::u16string(u"Hi") + InputFieldEditor::kTerminator, Label());

    // The key code alone ends the edit: the event carries no character, and the text stays "Hi".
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
    // The keyboard is opened by LateUpdate, and the field's limit of 3 travels with the request.
    ASSERT_TRUE(GetOnScreenKeyboardState().exists);
    EXPECT_EQ(3, GetOnScreenKeyboardState().request.characterLimit);
    ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
    iPhonePlayerDeliverUIEvents();

    // Five characters arrive against a limit of 3; the next LateUpdate takes them over and keeps
    // "abc" in both text and label.
    KeyboardDelegate::Instance().SetText("abcde");
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_EQ(u"abc", Text());
    EXPECT_EQ(std::u16string(u"abc") + InputFieldEditor::kTerminator, Label());

    // A cancelled keyboard keeps the edit open until it has gone.
    KeyboardDelegate::Instance().TextInputCancel();
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_TRUE(TYP_InputField_get_isFocused(m_Field));
    // Once the keyboard is inactive the cancel takes effect, and "abc" gives way to "xy", the text
    // held at activation.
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
    // Select-all put the anchor at 2, the end of "ab". Finding it there again at the end shows
    // that the edit was not closed, although the field no longer reports focus.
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
    // With select-all off the caret starts at 0, so the move to 3 can come from the Down key
    // alone.
    m_Field->m_OnFocusSelectAll = false;
    TYP_InputField_set_text(m_Field, scripting_string_new("abc"));
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    // Without this pass there would be no current layout of "abc" for the line move to read.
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
    // The mesh is rebuilt during a canvas pass, so the caret is marked dirty first and its
    // vertices are read after the pass.
    TYP_InputField_MarkCaretGeometryDirty(m_Field);
    Canvas_SendWillRenderCanvases();
    // Three letters and the terminator make four characters; index 3 is the terminator, where a
    // caret behind the last letter stands.
    ASSERT_EQ(4, m_Label->base.m_textInfo->characterCount);
    const Typeset_TYP_CharacterInfo& terminator = Character(3);
    const std::vector<VuruzEngine_Vector3> quad = CaretVertices();
    // Vertex 0 is the lower left corner, vertex 1 lies above it, and vertex 2 is on the right
    // edge, 2 units further for a caret width of 2.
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
    // From 1 to 4 the selection holds "b", the line break and "c", so it touches both lines. Two
    // quads of four vertices make 8, and vertex 4 opens the second quad.
    TYP_InputField_Editor(m_Field).SetStringAnchor(1);
    TYP_InputField_Editor(m_Field).SetStringFocus(4);
    TYP_InputField_MarkCaretGeometryDirty(m_Field);
    Canvas_SendWillRenderCanvases();
    const std::vector<VuruzEngine_Vector3> quads = CaretVertices();
    ASSERT_EQ(8u, quads.size());
    EXPECT_GT(quads[0].y, quads[4].y) << "the second quad is on the line below";

    // The mesh must be emptied by the next pass, or the old selection would stay on screen after
    // the edit.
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
    // 0.3 s counts as a double click and the 2 s further down does not; the clock stands still
    // between the presses otherwise.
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
    // The test steps the loop object itself, once per simulated frame, so no scheduler takes part.
    ScriptingObject* loop = TYP_InputField_NewCaretBlinkLoop(m_Field);
    TYP_InputField_Editor(m_Field).StartBlinkLoop();
    TYP_InputField_RestartCaretBlink(m_Field);
    // Taken after the restart, since the blink phase is counted from there.
    const float start = s_Now;
    ASSERT_TRUE(TYP_InputField_CaretBlinkStep(loop));
    EXPECT_TRUE(TYP_InputField_Editor(m_Field).CaretShown());
    // Frames of 1 ms over one period of 1 / 0.85 s.
    int shown = 0;
    // One period is 1 / 0.85 = 1.176 s, or 1176 frames of 1 ms. Half of them is 588, and the
    // tolerance of 3 absorbs rounding where the caret switches.
    const int frames = 1176;
    for (int i = 1; i <= frames; ++i)
    {
        // Computed from the start each time; adding 0.001 over and over would pile up float error.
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
    // Switched on beforehand, so that finding it off proves the content type did it.
    m_Label->base.m_enableWordWrapping = true;
    TYP_InputField_set_contentType(m_Field, kTYPContentPin);
    EXPECT_FALSE(m_Label->base.m_enableWordWrapping);
    EXPECT_EQ(4, m_Field->m_KeyboardType);
    TYP_InputField_set_text(m_Field, scripting_string_new("123"));
    EXPECT_EQ(std::u16string(u"***") + InputFieldEditor::kTerminator, Label());
    // The pin preset uses the password input type; choosing another one leaves the preset, and the
    // content type turns custom.
    TYP_InputField_set_inputType(m_Field, kTYPInputStandard);
    EXPECT_EQ(kTYPContentCustom, m_Field->m_ContentType);
    TYP_InputField_set_characterLimit(m_Field, -5);
    EXPECT_EQ(0, TYP_InputField_get_characterLimit(m_Field));
}

TEST_F(InputFieldComponentTest, TheWheelScrollsALongTextByALineShareAndLeavesAShortOneAlone)
{
    s_Platform = 0;
    // The height of 40 is what the scroll range is measured against below.
    UseOwnRectAsViewport(100.0f, 40.0f);
    TYP_InputField_set_lineType(m_Field, kTYPLineMultiNewline);
    VuruzEngine_EventSystems_PointerEventData* wheel = PointerEventData_New(nullptr);
    wheel->scrollDelta = VuruzEngine_Vector2{0.0f, -1.0f};

    Edit("a");
    TYP_InputField_OnScroll(m_Field, wheel);
    EXPECT_FLOAT_EQ(0.0f, m_Field->m_ScrollPosition);
    EXPECT_TRUE(TYP_InputField_get_isFocused(m_Field)) << "nothing to scroll: the keys stay";

    TYP_InputField_set_text(m_Field, scripting_string_new("a\nb\nc\nd\ne\nf\ng\nh"));
    // The wheel step depends on the line count, which is that of the old text until this pass has
    // run.
    Canvas_SendWillRenderCanvases();
    const int32_t lines = m_Label->base.m_textInfo->lineCount;
    ASSERT_EQ(8, lines);
    TYP_InputField_OnScroll(m_Field, wheel);
    // One notch moves the position by one line's share, here from 0 to 1/8 = 0.125.
    EXPECT_FLOAT_EQ(1.0f / 8.0f, m_Field->m_ScrollPosition);
    // The range is the part of the text that does not fit. If the text were 120 high, 80 would be
    // hidden and the label would move up by 80 / 8 = 10.
    const float range = TYP_Text_get_preferredHeight(&m_Label->base) - 40.0f;
    EXPECT_FLOAT_EQ(range / 8.0f, RectTransform_get_anchoredPosition(Graphic_get_rectTransform(&m_Label->base.base.base)).y);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
}
} // namespace
