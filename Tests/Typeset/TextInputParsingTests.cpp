/*
 * Checks how text input becomes the zero-terminated character buffer that later passes read. Input
 * comes in as loaded text, through the text property, as a formatted string or as a character
 * array, and the source decides whether escapes and line break tags are converted. Formatted text
 * first goes through a format buffer of fixed size, and style tags are replaced by the definitions
 * in a style sheet. Most tests create a text, feed it one input and compare the resulting codes
 * with a list.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/TextInfo.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/TextInputParsing.h"

namespace
{
class TextInputParsingTest : public TextObjectTest
{
protected:
    void TearDown() override
    {
        // The style sheet instance is static, so a sheet installed by one test would otherwise
        // still expand tags in the next. It is cleared before the base class tears down its
        // objects.
        TYP_StyleSheet_ResetForTests();
        TextObjectTest::TearDown();
    }
    Typeset_TYP_Text* NewText()
    {
        Typeset_TYP_Text* text = TextObjectTest::NewText();
        text->m_textInfo = TYP_TextInfo_New(text);
        return text;
    }
    // The character buffer up to its terminating 0.
    static std::vector<int32_t> Codes(const Typeset_TYP_Text* text)
    {
        std::vector<int32_t> codes;
        const int32_t* items = vo2rod_collections::Elements<int32_t>(text->m_charBuffer);
        for (uintptr_t i = 0; i < text->m_charBuffer->length && items[i] != 0; ++i)
            codes.push_back(items[i]);
        return codes;
    }
    static ScriptingString* Str(const std::u16string& units)
    {
        return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()), units.size());
    }
    static std::vector<int32_t> CodesOf(const std::u16string& units)
    {
        return std::vector<int32_t>(units.begin(), units.end());
    }
    // Parses units as text loaded with the object, or as the text property.
    std::vector<int32_t> Parse(const std::u16string& units, bool loaded, bool parseCtrl = true)
    {
        Typeset_TYP_Text* text = NewText();
        text->m_parseCtrlCharacters = parseCtrl;
        if (loaded)
        {
            // Writes the fields directly, as they would stand after loading, because the property
            // setter would mark the text as coming from the property and escapes would stay as
            // typed.
            text->m_text = Str(units);
            text->m_inputSource = kTextInputText;
        }
        else
            TYP_Text_set_text(text, Str(units));
        TYP_Text_ParseInputText(text);
        // Parsing has to clear its own request, or the same input would be parsed again.
        EXPECT_FALSE(text->m_isInputParsingRequired);
        return Codes(text);
    }
    // Uses the stored length and not the terminator, so a wrong length shows up in the comparison.
    std::u16string Formatted(Typeset_TYP_Text* text)
    {
        const uint16_t* units = vo2rod_collections::Elements<uint16_t>(text->m_formatBuffer);
        return std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(text->m_formatBufferLength));
    }
    // Only adds to the list. LoadStyleDictionaryInternal has to run after the last style is added,
    // or its tag will not be found.
    void AddStyle(Typeset_TYP_StyleSheet* sheet, const char16_t* name, const char16_t* opening, const char16_t* closing)
    {
        Typeset_TYP_Style* style = TYP_Style_New();
        style->name = Str(name);
        style->openingDefinition = Str(opening);
        style->closingDefinition = Str(closing);
        List_Add(sheet->styleList, style);
    }
    Typeset_TYP_StyleSheet* Sheet()
    {
        Typeset_TYP_StyleSheet* sheet = TYP_StyleSheet_New();
        m_Objects.push_back(IdOf(sheet));
        // The class initialiser has to run before the instance is stored. If it ran later, on
        // first use, it could reset the statics and lose the sheet.
        scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_StyleSheet));
        VO2ROD_STATICS(Typeset_TYP_StyleSheet)->s_Instance = sheet;
        return sheet;
    }
};

struct EscapeCase
{
    std::u16string input;
    bool loaded;
    bool parseCtrl;
    std::vector<int32_t> expected;
};

// Escapes belong to loaded text; hex escapes ignore parseCtrlCharacters; a short one stays typed.
const EscapeCase kEscapeCases[] = {
    {u"a\\nb", true, true, {'a', 10, 'b'}},
    {u"a\\nb", false, true, {'a', '\\', 'n', 'b'}},
    {u"a\\nb", true, false, {'a', '\\', 'n', 'b'}},
    {u"\\u00E9", true, false, {0xE9}},
    {u"\\\\n", true, true, {'\\', 'n'}},
    {u"\\U0001F600", true, true, {0x1F600}},
    {u"\\U001F600", true, true, {'\\', 'U', '0', '0', '1', 'F', '6', '0', '0'}},
    {u"\\u00G9", true, true, {0xF9}},
};

TEST_F(TextInputParsingTest, EscapesApplyToLoadedTextOnlyAndShortOnesStayLiteral)
{
    // Some rows are worth working through. A capital U needs eight hex digits, so the row with
    // seven stays as typed. A character that is not a hex digit counts as 15: in 00G9 the last two
    // places give 15 * 16 + 9 = 0xF9. A double backslash gives one backslash, and the n after it
    // stays a letter.
    for (const EscapeCase& row : kEscapeCases)
        EXPECT_EQ(row.expected, Parse(row.input, row.loaded, row.parseCtrl)) << std::string(row.input.begin(), row.input.end());
}

TEST_F(TextInputParsingTest, SurrogatePairsCombineAndLoneOnesStay)
{
    EXPECT_EQ((std::vector<int32_t>{0x1F600, 'x'}), Parse(u"\U0001F600x", false));
    // A high surrogate at the very end has no partner to join, and parsing must not look past the
    // end of the text to find one.
    EXPECT_EQ((std::vector<int32_t>{'x', 0xD83D}), Parse(u"x\xD83D", false));
}

TEST_F(TextInputParsingTest, TheLineBreakTagDependsOnRichTextOnlyForStrings)
{
    Typeset_TYP_Text* text = NewText();
    // With rich text off the string keeps its tag as five characters, while the character array
    // further down still turns its tag into a line feed. The array also uses capitals, so the
    // match there ignores case.
    text->m_richText = false;
    TYP_Text_SetText(text, Str(u"a<br>b"));
    EXPECT_EQ(CodesOf(u"a<br>b"), Codes(text));
    // Six units are exactly the length of the input, with no room for a terminator, so the array's
    // own length has to end the read.
    ScriptingArray* chars = vo2rod_collections::NewArray<uint16_t>(6);
    const std::u16string units = u"a<BR>b";
    std::copy(units.begin(), units.end(), vo2rod_collections::Elements<char16_t>(chars));
    TYP_Text_SetCharArray(text, chars);
    EXPECT_EQ(CodesOf(u"a\nb"), Codes(text));
    EXPECT_EQ(kTextInputSetCharArray, text->m_inputSource);
    EXPECT_TRUE(text->m_isInputParsingRequired && text->m_havePropertiesChanged && text->m_isCalculateSizeRequired);
    // Each of the two calls marks the text once, always in the same order.
    EXPECT_EQ((std::vector<std::string>{"V", "L", "V", "L"}), Markings());
}

TEST_F(TextInputParsingTest, ARangeOfACharArrayRecognisesControlEscapesInsideIt)
{
    Typeset_TYP_Text* text = NewText();
    const std::u16string units = u"0123456789ab\\ncdefgh";
    ScriptingArray* chars = vo2rod_collections::NewArray<uint16_t>(static_cast<int32_t>(units.size()));
    std::copy(units.begin(), units.end(), vo2rod_collections::Elements<char16_t>(chars));
    // The range starts at 'a' and covers a, b, backslash, n and c. The escape lies wholly inside
    // it and becomes one line feed, so five units give four codes.
    TYP_Text_SetCharArray(text, chars, 10, 5);
    EXPECT_EQ((std::vector<int32_t>{'a', 'b', '\n', 'c'}), Codes(text));
    // The pair split by the end of the range is two characters.
    TYP_Text_SetCharArray(text, chars, 10, 3);
    EXPECT_EQ((std::vector<int32_t>{'a', 'b', '\\'}), Codes(text));
}

// One call of the formatting setter: the format, its three arguments and the text expected in the
// format buffer.
struct FormatCase
{
    std::u16string format;
    float a, b, c;
    std::u16string expected;
};

// Decimals persist across placeholders; a bad decimals character means none; an unknown index
// writes nothing and takes the next character with it; a placeholder cut short writes nothing.
const FormatCase kFormatCases[] = {
    {u"{0:2} {1}", 3.14159f, 2.0f, 0.0f, u"3.14 2.00"},
    {u"[{3}]", 1.0f, 2.0f, 3.0f, u"[]"},
    {u"{3x}y", 1.0f, 2.0f, 3.0f, u"}y"},
    {u"{0:!}", 3.7f, 0.0f, 0.0f, u"4"},
    {u"{0:1}", -2.5f, 0.0f, 0.0f, u"-2.5"},
    {u"{2}", 1.0f, 2.0f, 0.0f, u"0"},
    {u"x{0", 1.0f, 0.0f, 0.0f, u"x"},
    {u"x{0:", 1.0f, 0.0f, 0.0f, u"x"},
    {u"{0}", 3e12f, 0.0f, 0.0f, u"2147483647"},
    {u"{0:2}", std::nanf(""), 0.0f, 0.0f, u"0.00"},
    {u"", 1.0f, 0.0f, 0.0f, u""},
};

TEST_F(TextInputParsingTest, NumberFormattingFillsTheFormatBuffer)
{
    // One text serves all the rows, so each call must start the format buffer afresh. The empty
    // format at the end would otherwise show what was left by the row before it.
    Typeset_TYP_Text* text = NewText();
    for (const FormatCase& row : kFormatCases)
    {
        // In the first row {1} prints 2.00 because it takes over the two decimals set by {0:2}.
        // The value 3e12 does not fit in 32 bits and stops at 2147483647, and a NaN prints as
        // zero.
        TYP_Text_SetText(text, Str(row.format), row.a, row.b, row.c);
        EXPECT_EQ(row.expected, Formatted(text)) << std::string(row.format.begin(), row.format.end());
        EXPECT_EQ(kTextInputSetText, text->m_inputSource);
        TYP_Text_ParseInputText(text);
        EXPECT_EQ(CodesOf(row.expected), Codes(text));
    }
    // Arguments that are left out default to 255, which is what a placeholder without a value
    // prints.
    TYP_Text_SetText(text, Str(u"{0} {1}"), 7.0f);
    EXPECT_EQ(u"7 255", Formatted(text));
}

TEST_F(TextInputParsingTest, FormattingStopsAtTheBufferAndKeepsItsTerminator)
{
    Typeset_TYP_Text* text = NewText();
    // The format buffer has 256 slots and the last is kept for the terminating 0, so 255 of the
    // 290 letters fit and the number is not reached.
    TYP_Text_SetText(text, Str(std::u16string(290, u'x') + u"{0:2}"), 12345.0f);
    EXPECT_EQ(std::u16string(255, u'x'), Formatted(text));
    // After 250 letters there is room for five more. The digits 12345 fill it exactly, and the
    // decimal point and decimals are dropped.
    TYP_Text_SetText(text, Str(std::u16string(250, u'x') + u"{0:2}"), 12345.0f);
    EXPECT_EQ(std::u16string(250, u'x') + u"12345", Formatted(text));
    EXPECT_EQ(0, vo2rod_collections::Elements<uint16_t>(text->m_formatBuffer)[255]);
}

TEST_F(TextInputParsingTest, StylesExpandTheirDefinitionsAndUnknownOnesStayText)
{
    Typeset_TYP_StyleSheet* sheet = Sheet();
    AddStyle(sheet, u"Title", u"<b><br>", u"</b>");
    TYP_StyleSheet_LoadStyleDictionaryInternal(sheet);
    // The line break tag inside the opening definition is converted as well, so definitions go
    // through the same handling as typed text. The closing tag needs no name, since it ends the
    // style opened last.
    EXPECT_EQ(CodesOf(u"<b>\nT</b>!"), Parse(u"<style=\"Title\">T</style>!", false));
    // An unknown style keeps its opening tag as text, but the closing tag is still taken out.
    EXPECT_EQ(CodesOf(u"<style=Nope>T"), Parse(u"<style=Nope>T</style>", false));
}

TEST_F(TextInputParsingTest, AStyleOpeningItselfEndsAtTheStackDepth)
{
    Typeset_TYP_StyleSheet* sheet = Sheet();
    AddStyle(sheet, u"Loop", u"x<style=Loop>", u"");
    TYP_StyleSheet_LoadStyleDictionaryInternal(sheet);
    // Every expansion writes one x and then meets the same tag again, so only the limit on nested
    // styles brings this to an end.
    const std::vector<int32_t> codes = Parse(u"<style=Loop>", false);
    // The default takes one of the 16 slots: 15 expansions, then the tag is text.
    EXPECT_EQ(CodesOf(std::u16string(15, u'x') + u"<style=Loop>"), codes);
}

TEST_F(TextInputParsingTest, TheBufferGrowsAndKeepsItsContents)
{
    const std::u16string units(1000, u'q');
    // The input is much longer than the eight slots of an empty text seen below, so the buffer has
    // to grow while it is being filled and keep what is already there.
    const std::vector<int32_t> codes = Parse(units, false);
    EXPECT_EQ(CodesOf(units), codes);
    Typeset_TYP_Text* text = NewText();
    // The cast gives the argument a definite string type. A null string counts as empty text and
    // leaves a buffer of eight slots that begins with the terminator.
    TYP_Text_SetText(text, static_cast<ScriptingString*>(nullptr));
    EXPECT_TRUE(Codes(text).empty());
    EXPECT_EQ(8u, text->m_charBuffer->length);
}
} // namespace
