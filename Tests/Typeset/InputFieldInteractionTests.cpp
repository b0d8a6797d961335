#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Typeset/InputFieldComponentFixture.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldRoutine.h"
#include "Typeset/InputValidator.h"
#include "Typeset/Text.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/TypesetImage.h"
#include "UI/Controls/Scrollbar.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
std::vector<std::string> s_Heard;

std::string Utf8(ScriptingObject* text)
{
    return text != nullptr ? scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(text)) : "<null>";
}

struct TypesetInputFieldTests_Listener
{
    ScriptingObject header;
};

void Listener_Changed(TypesetInputFieldTests_Listener*, ScriptingObject* text)
{
    s_Heard.push_back("changed " + Utf8(text));
}

// The field whose stored text a listener compares with what it hears.
Typeset_TYP_InputField* s_HeardField = nullptr;

void Listener_ChangedStored(TypesetInputFieldTests_Listener*, ScriptingObject* text)
{
    const bool stored = s_HeardField != nullptr && Utf8(text) == Utf8(reinterpret_cast<ScriptingObject*>(s_HeardField->m_Text));
    s_Heard.push_back("changed " + Utf8(text) + (stored ? " stored" : " not stored"));
}

void Listener_Selected(TypesetInputFieldTests_Listener*, ScriptingObject* text, int32_t start, int32_t end)
{
    s_Heard.push_back("selected " + Utf8(text) + " " + std::to_string(start) + " " + std::to_string(end));
}

void Listener_Ended(TypesetInputFieldTests_Listener*, ScriptingObject* text, int32_t start, int32_t end)
{
    s_Heard.push_back("ended " + Utf8(text) + " " + std::to_string(start) + " " + std::to_string(end));
}
} // namespace

VO2ROD_DECLARE_CLASS(TypesetInputFieldTests_Listener);
VO2ROD_CLASS_BEGIN(TypesetInputFieldTests_Listener, VUZ_TEST_IMAGE, "TypesetInputFieldTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Changed", Listener_Changed, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("ChangedStored", Listener_ChangedStored, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("Selected", Listener_Selected, "System.Void", "System.String,System.Int32,System.Int32",
                  kMethodAttrPublic);
    VO2ROD_METHOD("Ended", Listener_Ended, "System.Void", "System.String,System.Int32,System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

// The helper tests' validator asset class: digits are refused, a letter goes in upper case at the
// position, which moves past it.
VO2ROD_DECLARE_CLASS(TypesetInputTests_ShoutingValidator);

namespace
{
constexpr int32_t kStateNormal = 0;
constexpr int32_t kTransitionColorTint = 1;

// The field with a listener class for its events; heard events read as "changed <text>",
// "selected <text> <start> <end>" and "ended <text> <start> <end>".
class InputFieldInteractionTest : public InputFieldComponentTest
{
protected:
    void SetUp() override
    {
        InputFieldComponentTest::SetUp();
        s_Heard.clear();
        m_Listener = scripting_object_new(VO2ROD_CLASS(TypesetInputFieldTests_Listener));
    }
    template <typename... Ts>
    VuruzEngine_Events_EventCallbackOf<Ts...>* Callback(const char* method, int32_t arguments)
    {
        return reinterpret_cast<VuruzEngine_Events_EventCallbackOf<Ts...>*>(ManagedDelegate::Create(
            EventCallbackRecords<Ts...>::Class(), m_Listener,
            scripting_class_get_method_from_name(VO2ROD_CLASS(TypesetInputFieldTests_Listener), method, arguments)));
    }
    void HearValueChanges()
    {
        VuruzEventOf_AddListener<ScriptingObject*>(&m_Field->m_OnValueChanged->base,
                                                   Callback<ScriptingObject*>("Changed", 1));
    }
    void HearSelections()
    {
        VuruzEventOf_AddListener<ScriptingObject*, int32_t, int32_t>(&m_Field->m_OnTextSelection->base,
                                                                     Callback<ScriptingObject*, int32_t, int32_t>("Selected", 3));
        VuruzEventOf_AddListener<ScriptingObject*, int32_t, int32_t>(&m_Field->m_OnEndTextSelection->base,
                                                                     Callback<ScriptingObject*, int32_t, int32_t>("Ended", 3));
    }
    static std::vector<std::string> TakeHeard()
    {
        std::vector<std::string> heard;
        heard.swap(s_Heard);
        return heard;
    }
    void Rebuild()
    {
        TYP_InputField_MarkCaretGeometryDirty(m_Field);
        Canvas_SendWillRenderCanvases();
    }
    VuruzEngine_Vector2 LabelPosition() const
    {
        return RectTransform_get_anchoredPosition(Graphic_get_rectTransform(&m_Label->base.base.base));
    }
    // A validator asset of the helper tests' class, destroyed after the test.
    Typeset_TYP_InputValidator* NewShoutingValidator()
    {
        // Its native side needs its image among the manager's.
        if (CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", "VuruzEngine.TextRenderingModule.dll",
                                   "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll", VUZ_TYPESET_IMAGE, VUZ_TEST_IMAGE},
                                  {0, 2, 2, 2, 0, 0, 0}) == nullptr)
            return nullptr;
        ScriptingObject* made = ScriptableObject_CreateInstance(
            scripting_class_get_type_object(VO2ROD_CLASS(TypesetInputTests_ShoutingValidator)));
        if (made != nullptr)
            TrackTestObject(made, m_Made);
        return reinterpret_cast<Typeset_TYP_InputValidator*>(made);
    }

    ScriptingObject* m_Listener = nullptr;
};

TEST_F(InputFieldInteractionTest, WithoutAnEventSystemActivationLeavesTheFieldIdle)
{
    auto* system = reinterpret_cast<VuruzEngine_Behaviour*>(m_System);
    Behaviour_set_enabled(system, false);
    ASSERT_EQ(nullptr, EventSystem_get_current());
    TYP_InputField_set_text(m_Field, scripting_string_new("ab"));
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_FALSE(m_Field->m_ShouldActivateNextUpdate) << "the activation is spent";
    QueueKey(0, 'q');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"ab", Text());

    // With one, beginning the edit makes the field its selection.
    Behaviour_set_enabled(system, true);
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_TRUE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == UIGameObjectOf(m_Field));
}
TEST_F(InputFieldInteractionTest, EachTypedCharacterRaisesTheValueTheFieldAlreadyStores)
{
    Edit("");
    s_HeardField = m_Field;
    VuruzEventOf_AddListener<ScriptingObject*>(&m_Field->m_OnValueChanged->base,
                                               Callback<ScriptingObject*>("ChangedStored", 1));
    QueueKey(0, 'a');
    QueueKey(0, 'b');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    s_HeardField = nullptr;
    EXPECT_EQ((std::vector<std::string>{"changed a stored", "changed ab stored"}), TakeHeard());
    EXPECT_EQ("ab", Utf8(reinterpret_cast<ScriptingObject*>(m_Field->m_Text)));
}

// Unheard changes are stored once, yet a listener of the next event still finds the text stored.
TEST_F(InputFieldInteractionTest, AnUnheardChangeIsStoredBeforeTheNextEventRuns)
{
    Edit("");
    s_HeardField = m_Field;
    VuruzEventOf_AddListener<ScriptingObject*>(&m_Field->m_OnSubmit->base, Callback<ScriptingObject*>("ChangedStored", 1));
    QueueKey(0, 'a');
    QueueKey(0, 'b');
    QueueKey(13, 0);
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    s_HeardField = nullptr;
    EXPECT_EQ((std::vector<std::string>{"changed ab stored"}), TakeHeard());
    EXPECT_EQ("ab", Utf8(reinterpret_cast<ScriptingObject*>(m_Field->m_Text)));
}

TEST_F(InputFieldInteractionTest, ACustomValidatorAssetEditsTheTextAndCaretAndGoneItRefusesEverything)
{
    Typeset_TYP_InputValidator* validator = NewShoutingValidator();
    ASSERT_NE(nullptr, validator);
    ASSERT_EQ(kTYPContentStandard, m_Field->m_ContentType);
    TYP_InputField_set_inputValidator(m_Field, validator);
    EXPECT_EQ(kTYPContentCustom, m_Field->m_ContentType) << "a validator of its own makes the field custom";
    TYP_InputField_set_characterValidation(m_Field, kTYPValidationCustomValidator);

    Edit("ac");
    TYP_InputField_set_stringPosition(m_Field, 1);
    HearValueChanges();
    QueueKey(0, 'b');
    QueueKey(0, '7');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"aBc", Text());
    EXPECT_EQ(2, TYP_InputField_get_stringPosition(m_Field)) << "the validator's position";
    EXPECT_EQ(std::u16string(u"aBc") + InputFieldEditor::kTerminator, Label());
    EXPECT_EQ(std::vector<std::string>{"changed aBc"}, TakeHeard()) << "the refused digit raises nothing";

    // A destroyed asset is no validator: the mode then refuses every character.
    EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(validator));
    QueueKey(0, 'd');
    TYP_InputField_OnUpdateSelected(m_Field, nullptr);
    EXPECT_EQ(u"aBc", Text());
    EXPECT_TRUE(TakeHeard().empty());
}

// On the keyboard path the asset edits the rebuilt text itself, as it does for typed characters: its
// character is not appended a second time.
TEST_F(InputFieldInteractionTest, ACustomValidatorAssetEditsTheOnScreenKeyboardsTextOnce)
{
    s_Platform = 8;
    Typeset_TYP_InputValidator* validator = NewShoutingValidator();
    ASSERT_NE(nullptr, validator);
    TYP_InputField_set_inputValidator(m_Field, validator);
    TYP_InputField_set_characterValidation(m_Field, kTYPValidationCustomValidator);
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_TRUE(GetOnScreenKeyboardState().exists);
    iPhonePlayerDeliverUIEvents();

    KeyboardDelegate::Instance().SetText("a1b");
    TYP_InputField_LateUpdate(m_Field);
    EXPECT_EQ(u"AB", Text());
    EXPECT_EQ(2, TYP_InputField_get_stringPosition(m_Field));
    EXPECT_EQ("AB", KeyboardDelegate::Instance().GetText()) << "the keyboard shows what the field kept";
}

TEST_F(InputFieldInteractionTest, EveryBuildWithASelectionIsHeardAndItsEndOnceAndAgainWhenEditingEnds)
{
    EnableWithCaret();
    Edit("hello");
    HearSelections();
    InputFieldEditor& editor = TYP_InputField_Editor(m_Field);
    Rebuild();
    EXPECT_TRUE(TakeHeard().empty()) << "a caret alone is no selection";

    editor.SetStringAnchor(1);
    editor.SetStringFocus(4);
    Rebuild();
    Rebuild();
    EXPECT_EQ((std::vector<std::string>{"selected hello 1 4", "selected hello 1 4"}), TakeHeard());
    editor.SetStringAnchor(4);
    Rebuild();
    Rebuild();
    EXPECT_EQ(std::vector<std::string>{"ended hello 4 4"}, TakeHeard()) << "the end is heard once";

    // Ending the edit reports the end whatever was sent, at the indices the reset left.
    TYP_InputField_EndEditing(m_Field);
    EXPECT_EQ(std::vector<std::string>{"ended hello 0 0"}, TakeHeard());
}

TEST_F(InputFieldInteractionTest, APressWhileEditingHoldsTheHighlightUntilTheEditEnds)
{
    VuruzEngine_UI_Selectable* selectable = &m_Field->base;
    VuruzEngine_UI_Graphic* target = &m_Label->base.base.base;
    selectable->m_Transition = kTransitionColorTint;
    selectable->m_Colors.m_FadeDuration = 0.0f;
    selectable->m_Colors.m_ColorMultiplier = 1.0f;
    selectable->m_Colors.m_NormalColor = VuruzEngine_Color{0.1f, 0.1f, 0.1f, 1.0f};
    selectable->m_Colors.m_HighlightedColor = VuruzEngine_Color{0.4f, 0.4f, 0.4f, 1.0f};
    selectable->m_Colors.m_PressedColor = VuruzEngine_Color{0.7f, 0.7f, 0.7f, 1.0f};
    Selectable_set_targetGraphic(selectable, target);
    auto shown = [&] { return CanvasRenderer_GetColor(Graphic_get_canvasRenderer(target)).r; };
    Edit("abc");

    VuruzEngine_EventSystems_PointerEventData* pointer = PressOn(1);
    Selectable_OnPointerEnter(selectable, pointer);
    EXPECT_FLOAT_EQ(0.4f, shown());
    TYP_InputField_OnPointerDown(m_Field, pointer);
    EXPECT_FLOAT_EQ(0.7f, shown()) << "the press itself shows pressed";
    Selectable_OnPointerUp(selectable, pointer);
    Selectable_OnPointerExit(selectable, pointer);
    EXPECT_FLOAT_EQ(0.4f, shown()) << "released and left, the field stays highlighted";
    Selectable_CallDoStateTransition(selectable, kStateNormal, true);
    EXPECT_FLOAT_EQ(0.4f, shown());

    TYP_InputField_EndEditing(m_Field);
    Selectable_CallDoStateTransition(selectable, kStateNormal, true);
    EXPECT_FLOAT_EQ(0.1f, shown());
}

// Outside the viewport a drag extends the selection by a line each 0.1 s in a multi-line field and
// by a character each 0.05 s in a single line, measured in real time. The loop is stepped here as the
// scheduler steps it: the wait it yields is polled once a millisecond of the test's real clock.
TEST_F(InputFieldInteractionTest, ADragOutsideTheViewportMovesTheSelectionOnceAWaitInRealTime)
{
    struct Case
    {
        int32_t lineType;
        const char* text;
        float x, y; // the pointer in the viewport's space, outside its 100 x 40 around the origin
        float wait;
        std::vector<int32_t> focuses;
    };
    const Case cases[] = {
        {kTYPLineMultiNewline, "a\nb\nc\nd\ne\nf\ng\nh", 0.0f, -60.0f, 0.1f, {2, 4, 6, 8, 10}},
        {kTYPLineSingle, "abcdefghij", 80.0f, 0.0f, 0.05f, {1, 2, 3, 4, 5}},
    };
    EnableWithCaret();
    UseOwnRectAsViewport(100.0f, 40.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TYP_InputField_set_lineType(m_Field, c.lineType);
        Edit(c.text);
        ASSERT_EQ(0, TYP_InputField_get_stringPosition(m_Field));
        VuruzEngine_EventSystems_PointerEventData* pointer = PointerInViewport(c.x, c.y);
        m_Field->m_IsDragging = true;
        m_Field->m_DragOutsideViewport = true;
        ScriptingObject* loop = TYP_InputField_NewDragOutsideLoop(m_Field, pointer);
        auto* head = reinterpret_cast<TYP_InputFieldRoutineHead*>(loop);

        const float start = s_RealNow;
        const int frames = static_cast<int>(c.wait * 4.5f * 1000.0f);
        std::vector<int32_t> focuses;
        std::vector<float> times;
        ScriptingObject* waiting = nullptr;
        for (int frame = 0; frame <= frames; ++frame)
        {
            s_RealNow = start + static_cast<float>(frame) * 0.001f;
            auto* wait = reinterpret_cast<VuruzEngine_PollingYieldInstruction*>(waiting);
            if (wait != nullptr && PollingYieldInstruction_MoveNext(wait))
                continue;
            ASSERT_TRUE(TYP_InputField_DragOutsideStep(loop));
            focuses.push_back(TYP_InputField_get_selectionStringFocusPosition(m_Field));
            times.push_back(s_RealNow);
            waiting = TYP_InputFieldRoutine_get_Current(head);
            ASSERT_NE(nullptr, waiting);
            // A yielded enumerator runs at once, which starts its wait.
            PollingYieldInstruction_MoveNext(reinterpret_cast<VuruzEngine_PollingYieldInstruction*>(waiting));
        }
        EXPECT_EQ(c.focuses, focuses);
        EXPECT_EQ(0, TYP_InputField_get_selectionStringAnchorPosition(m_Field)) << "the drag moves the focus only";
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(c.wait, times[i] - times[i - 1], 0.0015f) << "between moves " << i - 1 << " and " << i;

        // Released, the loop ends at its next step.
        TYP_InputField_OnEndDrag(m_Field, pointer);
        EXPECT_FALSE(TYP_InputField_DragOutsideStep(loop));
        EXPECT_EQ(nullptr, m_Field->m_DragRoutine);
        TYP_InputField_EndEditing(m_Field);
    }
}

// The guard swallows the one notification our own write of the bar causes. When the bar already
// holds the value, nothing comes back and the guard stays up: the next move of the bar is lost.
TEST_F(InputFieldInteractionTest, TheScrollbarsEchoOfTheFieldsOwnWriteIsIgnoredAndALaterMoveScrolls)
{
    UseOwnRectAsViewport(100.0f, 40.0f);
    GameObject& barObject = NewUIObject("Bar", nullptr, &m_Canvas->GetGameObject());
    auto* bar = reinterpret_cast<VuruzEngine_UI_Scrollbar*>(AddScript(barObject, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar)));
    ASSERT_NE(nullptr, bar);
    TYP_InputField_set_scrollbar(m_Field, bar);
    TYP_InputField_set_lineType(m_Field, kTYPLineMultiNewline);
    Edit("a\nb\nc\nd\ne\nf\ng\nh");
    const float range = TYP_Text_get_preferredHeight(&m_Label->base) - 40.0f;
    ASSERT_GT(range, 0.0f);

    // The text moved by code: the refresh writes the bar, which answers, and the answer is dropped.
    TYP_InputField_ScrollTextTo(m_Field, 0.25f);
    TYP_InputField_RefreshScrollbar(m_Field);
    EXPECT_FLOAT_EQ(0.25f, Scrollbar_get_value(bar));
    EXPECT_FLOAT_EQ(40.0f / (range + 40.0f), Scrollbar_get_size(bar));
    EXPECT_FALSE(m_Field->m_ScrollbarWriteInProgress) << "the echo took the guard down";
    EXPECT_FLOAT_EQ(range * 0.25f, LabelPosition().y);

    // A person moving the bar scrolls the text.
    Scrollbar_set_value(bar, 0.5f);
    EXPECT_FLOAT_EQ(range * 0.5f, LabelPosition().y);
    EXPECT_FLOAT_EQ(0.5f, m_Field->m_ScrollPosition);

    // Nothing to write: no echo, so the next move of the bar is taken for one and ignored.
    TYP_InputField_RefreshScrollbar(m_Field);
    EXPECT_TRUE(m_Field->m_ScrollbarWriteInProgress);
    Scrollbar_set_value(bar, 0.75f);
    EXPECT_FLOAT_EQ(range * 0.5f, LabelPosition().y);
    EXPECT_FALSE(m_Field->m_ScrollbarWriteInProgress);
    Scrollbar_set_value(bar, 1.0f);
    EXPECT_FLOAT_EQ(range, LabelPosition().y);
}

// Without a viewport the steps that would read its rectangle are left out rather than failing: the
// caret is drawn, the text stays where it is and the wheel still takes the keys away.
TEST_F(InputFieldInteractionTest, WithoutAViewportTheCaretIsDrawnAndNothingScrolls)
{
    EnableWithCaret();
    TYP_InputField_set_lineType(m_Field, kTYPLineMultiNewline);
    Edit("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
    const VuruzEngine_Vector2 before = LabelPosition();
    TYP_InputField_set_stringPosition(m_Field, 23);
    Rebuild();
    EXPECT_EQ(4u, CaretVertices().size());
    EXPECT_FLOAT_EQ(before.y, LabelPosition().y);

    VuruzEngine_EventSystems_PointerEventData* pointer = PointerAt(0.0f, 0.0f);
    TYP_InputField_OnBeginDrag(m_Field, pointer);
    TYP_InputField_OnDrag(m_Field, pointer);
    EXPECT_FALSE(m_Field->m_DragOutsideViewport) << "no viewport to be outside of";
    EXPECT_EQ(nullptr, m_Field->m_DragRoutine);
    TYP_InputField_OnEndDrag(m_Field, pointer);

    pointer->scrollDelta = VuruzEngine_Vector2{0.0f, -1.0f};
    TYP_InputField_OnScroll(m_Field, pointer);
    EXPECT_FALSE(TYP_InputField_get_isFocused(m_Field));
    EXPECT_FLOAT_EQ(before.y, LabelPosition().y);
}

} // namespace

// The pattern is searched for in the typed character, so a pattern that can match nothing at all
// takes every character, and one that does not compile takes none.
TEST_F(InputFieldInteractionTest, ARegexFieldTakesACharacterInWhichItsPatternFindsAMatch)
{
    struct Row
    {
        const char* pattern;
        const char* typed;
        std::u16string kept;
    };
    const Row rows[] = {
        {"[0-9]", "a1b2", u"12"},
        {"a*", "xa", u"xa"},
        {"^[a-c]$", "abcd", u"abc"},
        {"(", "ab", u""},
    };
    TYP_InputField_set_characterValidation(m_Field, kTYPValidationRegex);
    for (const Row& row : rows)
    {
        m_Field->m_RegexValue = scripting_string_new(row.pattern);
        Edit("");
        for (const char* c = row.typed; *c != 0; ++c)
            QueueKey(0, *c);
        TYP_InputField_OnUpdateSelected(m_Field, nullptr);
        EXPECT_EQ(row.kept, Text()) << row.pattern;
    }
}
