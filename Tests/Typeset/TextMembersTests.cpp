/*
 * Exercises the text's less direct members: calls made through class records as a script would
 * make them, tag parsing, the layout element lookup, fades, regeneration and material copies. Call
 * finds a member, resolves it to the receiver's class and invokes it, and the small helpers turn
 * code arrays and boxed results into values that can be compared. The recording text class of the
 * fixture supplies the markings, which build up over a test until they are compared.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Tests/VuruzEngine/CoreModule/RecordMembers.h"
#include "Typeset/ParsedTextAndWeights.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextUtilities.h"
#include "UI/Core/Graphic.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
typedef std::vector<std::string> Marks;

class TextMembersTest : public TextObjectTest
{
protected:
    // A member as a script calls it: found in the record by name and parameter count, through the
    // receiver's own class when it is virtual.
    ScriptingObjectPtr Call(ScriptingClassPtr klass, const char* name, void* receiver, std::vector<void*> arguments)
    {
        ScriptingMethodPtr member =
            scripting_class_get_method_from_name(klass, name, static_cast<int32_t>(arguments.size()));
        EXPECT_NE(nullptr, member) << name;
        if (member == nullptr)
            return nullptr;
        if (receiver != nullptr)
            member = scripting_object_get_virtual_method(static_cast<ScriptingObjectPtr>(receiver), member);
        return InvokeRecordMember(member, receiver, arguments);
    }
    // The buffer may be longer than its text, so reading stops at the first zero code or at the
    // end of the array, whichever comes first.
    static std::vector<int32_t> Codes(const Typeset_TYP_Text* text)
    {
        std::vector<int32_t> codes;
        const int32_t* items = vo2rod_collections::Elements<int32_t>(text->m_charBuffer);
        for (uintptr_t i = 0; i < text->m_charBuffer->length && items[i] != 0; ++i)
            codes.push_back(items[i]);
        return codes;
    }
    static ScriptingArray* CodeArray(const std::u16string& units)
    {
        // One element more than the text: new arrays are zeroed, so the last one stays 0 and ends
        // the codes.
        ScriptingArray* codes = vo2rod_collections::NewArray<int32_t>(static_cast<int32_t>(units.size()) + 1);
        for (size_t i = 0; i < units.size(); ++i)
            vo2rod_collections::Elements<int32_t>(codes)[i] = units[i];
        return codes;
    }
    // T must have the size and layout of the boxed value, since the bytes are read as they lie; a
    // script char is therefore read as uint16_t.
    template <typename T> static T Unboxed(ScriptingObjectPtr boxed)
    {
        return *static_cast<T*>(scripting_object_unbox(boxed));
    }
};

TEST_F(TextMembersTest, ScriptsReachTheTextsOperationsAndTheQueriesThroughTheClassRecords)
{
    Typeset_TYP_Text* text = NewText();
    text->m_textInfo = TYP_TextInfo_New(text);
    ScriptingClassPtr textClass = VO2ROD_CLASS(Typeset_TYP_Text);

    float pi = 3.14159f, two = 2.0f;
    // The first item asks for two decimals, so 3.14159 gives 3.14. The second names no precision
    // and is still expected with two, as 2.00.
    Call(textClass, "SetText", text, {scripting_string_new("{0:2} {1}"), &pi, &two});
    Call(textClass, "ParseInputText", text, {});
    ASSERT_NE(nullptr, text->m_charBuffer);
    const std::u16string formatted = u"3.14 2.00";
    EXPECT_EQ(std::vector<int32_t>(formatted.begin(), formatted.end()), Codes(text));
    EXPECT_EQ((Marks{"V", "L"}), Markings());

    ScriptingArray* tag = CodeArray(u"<#FF000080>");
    // Parsing starts after the "<" at index 0, and end comes back as the index of the closing ">",
    // the eleventh unit, so 10. The last hex pair is alpha: 0x80 is 128.
    int32_t start = 1, end = 0;
    EXPECT_TRUE(Unboxed<bool>(Call(textClass, "ValidateHtmlTag", text, {tag, &start, &end})));
    EXPECT_EQ(10, end);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 128}), (std::vector<int>{text->m_markupColor.r, text->m_markupColor.g,
                                                                     text->m_markupColor.b, text->m_markupColor.a}));

    ScriptingClassPtr utilities = VO2ROD_CLASS(Typeset_TYP_TextUtilities);
    EXPECT_EQ(31, Unboxed<int32_t>(Call(utilities, "HexStringToInt", nullptr, {scripting_string_new("1F")})));
    // The expected value is what h = (h * 33) ^ unit gives from 0: 97 after "a", 3299 after "b",
    // 108832 after "c".
    EXPECT_EQ(108832, Unboxed<int32_t>(Call(utilities, "ComputeHashCode", nullptr, {scripting_string_new("abc")})));
    uint16_t upper = 'q';
    EXPECT_EQ('Q', Unboxed<uint16_t>(Call(utilities, "ToUpperByTable", nullptr, {&upper})));
    // A point far from a text with no characters meets none of them.
    VuruzEngine_Vector3 point = {5000.0f, 5000.0f, 0.0f};
    bool visibleOnly = false;
    EXPECT_EQ(-1, Unboxed<int32_t>(Call(utilities, "FindIntersectingCharacter", nullptr,
                                        {text, &point, nullptr, &visibleOnly})));
}

// A text of three letters with the middle one bold: the tag parser applies the style at each "<"
// and the layout records only the letters, so the parsed text has no tags.
TEST_F(TextMembersTest, TheParsedTextOfABoldMiddleLetterIsTheThreeLetters)
{
    Typeset_TYP_Text* text = NewText();
    text->m_textInfo = TYP_TextInfo_New(text);
    TYP_Text_set_text(text, scripting_string_new("a<b>b</b>c"));
    TYP_Text_ParseInputText(text);
    std::vector<int32_t> styles;
    const int32_t* codes = vo2rod_collections::Elements<int32_t>(text->m_charBuffer);
    Typeset_TYP_TextInfo* info = text->m_textInfo;
    // The count doubles as the write index in the loop below, so it has to start at 0. The loop
    // doesn't grow the character array, so a longer sample text would need room made for it first.
    info->characterCount = 0;
    for (int32_t i = 0; codes[i] != 0; ++i)
    {
        int32_t end = i;
        // When the tag is accepted, end is the index of its ">", and the loop's own increment then
        // steps past it. For "<b>" at 1 to 3, i becomes 3 and the next code read is the "b" at 4.
        // A "<" that opens no valid tag falls through and is recorded as a letter.
        if (codes[i] == '<' && TYP_Text_ValidateHtmlTag(text, text->m_charBuffer, i + 1, &end))
        {
            i = end;
            continue;
        }
        TYP_TextInfo_Characters(info)[info->characterCount++].character = static_cast<uint16_t>(codes[i]);
        // The style is read after any tag before the letter has been applied, so "b" sees bold on
        // and "c" sees it off again.
        styles.push_back(text->m_style & kFontStyleBold);
    }
    EXPECT_EQ("abc", scripting_string_to_utf8(TYP_Text_GetParsedText(text)));
    EXPECT_EQ((std::vector<int32_t>{0, kFontStyleBold, 0}), styles);
}

// A failed lookup must not be remembered: the first read finds nothing, and the read after the
// component is added has to search again. The element found is then kept in the field.
TEST_F(TextMembersTest, TheLayoutElementIsLookedUpUntilOneIsThere)
{
    GameObject* made = nullptr;
    Typeset_TYP_Text* text = NewText("Text", &made);
    EXPECT_EQ(nullptr, TYP_Text_get_layoutElement(text));
    auto* element = Add<VuruzEngine_UI_LayoutElement>(*made, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(element), TYP_Text_get_layoutElement(text));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(element), text->m_LayoutElement);
}

TEST_F(TextMembersTest, AFadeRunsTheGraphicsFadeAndThenTheTexts)
{
    Typeset_TYP_Text* text = NewText();
    ScriptingClassPtr graphic = VO2ROD_CLASS(VuruzEngine_UI_Graphic);
    VuruzEngine_Color target = {1.0f, 0.0f, 0.0f, 0.5f};
    float duration = 0.0f, alpha = 0.25f;
    bool ignoreTimeScale = true, useAlpha = true;
    // The member is looked up on the graphic's class but invoked on the text. The graphic's part
    // changes the canvas renderer, and the text's own override adds the marking, so both effects
    // together show that neither half was skipped.
    Call(graphic, "CrossFadeColor", text, {&target, &duration, &ignoreTimeScale, &useAlpha});
    // A fade of no duration lands at once on the canvas renderer.
    const VuruzEngine_Color faded = CanvasRenderer_GetColor(Graphic_get_canvasRenderer(&text->base.base));
    EXPECT_EQ(1.0f, faded.r);
    EXPECT_EQ(0.5f, faded.a);
    Call(graphic, "CrossFadeAlpha", text, {&alpha, &duration, &ignoreTimeScale});
    EXPECT_EQ(0.25f, CanvasRenderer_GetColor(Graphic_get_canvasRenderer(&text->base.base)).a);
    EXPECT_EQ((Marks{"FadeColor", "FadeAlpha"}), Markings());
}

TEST_F(TextMembersTest, SettingTextToRegenerateParsesWithoutDrawingAndMarksNothing)
{
    Typeset_TYP_Text* text = NewText();
    TYP_Text_SetTextAndRegenerate(text, scripting_string_new("abc"));
    // The forced update must see drawing switched off (0) and parsing requested (1). Comparing the
    // whole list also proves that no dirty marking was raised, and the render mode is back at 255
    // afterwards.
    EXPECT_EQ((Marks{"Force render 0 parse 1"}), Markings());
    EXPECT_EQ("abc", scripting_string_to_utf8(TYP_Text_get_text(text)));
    EXPECT_EQ(255, text->m_renderMode);
    EXPECT_FALSE(text->m_havePropertiesChanged);
}

TEST_F(TextMembersTest, AMaterialInstanceIsANamedCopyWithTheSourcesKeywords)
{
    Typeset_TYP_Text* text = NewText();
    Shader& shader = MakePropertyTestShader("Plain", {{"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0}});
    m_Objects.push_back(shader.GetInstanceID());
    auto* source = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(source, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
    m_Objects.push_back(IdOf(source));
    EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(source), scripting_string_new("Body"));
    Material_EnableKeyword(source, scripting_string_new("OUTLINE_ON"));

    auto* copy = reinterpret_cast<VuruzEngine_Material*>(
        Call(VO2ROD_CLASS(Typeset_TYP_Text), "CreateMaterialInstance", text, {source}));
    // Stops the test here on null, because the lines below read through the copy.
    ASSERT_NE(nullptr, copy);
    m_Objects.push_back(IdOf(copy));
    // Different ids show a second engine object and not another reference to the source; the name
    // gains a suffix and the enabled keyword comes along.
    EXPECT_NE(IdOf(source), IdOf(copy));
    EXPECT_EQ("Body (Instance)", scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(copy))));
    ScriptingArray* keywords = Material_get_shaderKeywords(copy);
    ASSERT_EQ(1, scripting_array_length32(keywords));
    EXPECT_EQ("OUTLINE_ON", scripting_string_to_utf8(vo2rod_collections::Elements<ScriptingString*>(keywords)[0]));
}
} // namespace
