/*
 * Feeds single rich-text tags to the parser and reads the result from the text component's fields.
 * Apply puts the "<" in front, widens the units into an integer array and starts the parser behind
 * the bracket; the number and parameter tests call the lower-level readers with a 16-bit array
 * instead. State carries over from one Apply to the next within a test, so opening tags push onto
 * stacks that closing tags later pop. SetUp must give those stacks their defaults first, because a
 * closing tag falls back to them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/TagTextReader.h"
#include "Typeset/TextInfo.h"

namespace
{
typedef TagStackOps<VuruzEngine_Color32> ColorStack;

bool SameColor(VuruzEngine_Color32 a, VuruzEngine_Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class RichTextTagTest : public TextObjectTest
{
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the text is made.
        if (HasFatalFailure())
            return;
        m_Text = NewText();
        // The link test reads its recorded links from this object.
        m_Text->m_textInfo = TYP_TextInfo_New(m_Text);
        const VuruzEngine_Color32 white = {255, 255, 255, 255};
        // What a layout pass does before it walks the buffer.
        ColorStack::SetDefault(&m_Text->m_markupColorStack, white);
        ColorStack::SetDefault(&m_Text->m_strikethroughColorStack, white);
        // These two defaults are what "/align" and "/font-weight" return to once the pushed value
        // is gone: 257 and 400.
        TagStackOps<int32_t>::SetDefault(&m_Text->m_justificationStack, 257);
        TagStackOps<int32_t>::SetDefault(&m_Text->m_weightStack, 400);
    }
    // Parses "<" + units as the layout passes do, from the unit after the "<".
    bool Apply(const std::u16string& units, int32_t* end = nullptr)
    {
        // The "<" takes index 0, so parsing starts at 1 and a reported end is an index into this
        // array, not into the units passed in.
        const std::u16string tag = u"<" + units;
        ScriptingArray* codes = vo2rod_collections::NewArray<int32_t>(static_cast<int32_t>(tag.size()));
        std::copy(tag.begin(), tag.end(), vo2rod_collections::Elements<int32_t>(codes));
        int32_t ignored = 0;
        return TYP_Text_ValidateHtmlTag(m_Text, codes, 1, end != nullptr ? end : &ignored);
    }
    // Builds the 16-bit array that the number readers take, unlike the 32-bit codes made in Apply.
    static ScriptingArray* Chars(const std::u16string& units)
    {
        ScriptingArray* chars = vo2rod_collections::NewArray<uint16_t>(static_cast<int32_t>(units.size()));
        std::copy(units.begin(), units.end(), vo2rod_collections::Elements<char16_t>(chars));
        return chars;
    }
    Typeset_TYP_Text* m_Text = nullptr;
};

struct ColorCase
{
    std::u16string tag;
    VuruzEngine_Color32 color;
};

// Short forms double each digit: in #F00A the A becomes AA, which is 170, and in #0F08 the 8
// becomes 88, which is 136. Without alpha digits the colour is opaque. Names match in capitals or
// quotes too.
const ColorCase kColorCases[] = {
    {u"#FF000080>", {255, 0, 0, 128}},
    {u"#F00A>", {255, 0, 0, 170}},
    {u"#F00>", {255, 0, 0, 255}},
    {u"#G00>", {255, 0, 0, 255}}, // a non-hex digit reads as 15
    {u"color=#00FF00>", {0, 255, 0, 255}},
    {u"color=#0F08>", {0, 255, 0, 136}},
    {u"COLOR=purple>", {160, 32, 240, 255}},
    {u"color=\"orange\">", {255, 128, 0, 255}},
};

TEST_F(RichTextTagTest, ColourTagsSetAndPushTheMarkupColour)
{
    // No row closes its tag, so the colours pile up on the stack in table order with orange on
    // top.
    for (const ColorCase& row : kColorCases)
    {
        ASSERT_TRUE(Apply(row.tag)) << std::string(row.tag.begin(), row.tag.end());
        EXPECT_TRUE(SameColor(row.color, m_Text->m_markupColor)) << std::string(row.tag.begin(), row.tag.end());
        EXPECT_TRUE(SameColor(row.color, ColorStack::CurrentItem(&m_Text->m_markupColorStack)));
    }
    // An unknown name must push nothing. The close below then pops orange and uncovers purple, row
    // 6; had teal been pushed, orange would show instead.
    EXPECT_FALSE(Apply(u"color=teal>"));
    ASSERT_TRUE(Apply(u"/color>"));
    EXPECT_TRUE(SameColor(kColorCases[6].color, m_Text->m_markupColor));
}

TEST_F(RichTextTagTest, TheTagTextHolds127UnitsBeforeItsEnd)
{
    int32_t end = 0;
    // "link=" is 5 units and 122 more make 127, so the ">" sits at index 128, which is the
    // reported end. One unit more is refused and the end stays at the start index, 1.
    EXPECT_TRUE(Apply(u"link=" + std::u16string(122, u'x') + u">", &end));
    EXPECT_EQ(1 + 127, end);
    EXPECT_FALSE(Apply(u"link=" + std::u16string(123, u'x') + u">", &end));
    EXPECT_EQ(1, end);
    EXPECT_FALSE(Apply(u"link=x"));     // no ">"
    EXPECT_FALSE(Apply(u"link=<x>"));   // a "<" before it
    EXPECT_FALSE(Apply(u"b i j>"));     // a second space in a name
}

TEST_F(RichTextTagTest, EightRecordsAreReadAndANinthRefusesTheTag)
{
    // The link and the attributes a to g make eight records. A trailing space opens no ninth one,
    // but h=8 does.
    const std::u16string eight = u"link=\"x\" a=1 b=2 c=3 d=4 e=5 f=6 g=7";
    EXPECT_TRUE(Apply(eight + u">"));
    EXPECT_TRUE(Apply(eight + u" >"));
    EXPECT_FALSE(Apply(eight + u" h=8>"));
}

struct NumberCase
{
    std::u16string text;
    float value;
};

// After a second point the digit counts as tenths again, so 1.5.5 is 1 + 0.5 + 0.5 = 2. Letters
// are passed over, and a comma ends the number, so 7,8 reads as 7.
const NumberCase kNumberCases[] = {
    {u"=1.5.5", 2.0f}, {u"=12abc", 12.0f}, {u"=-0.5", -0.5f}, {u"=+3", 3.0f}, {u"=7,8", 7.0f},
};

TEST_F(RichTextTagTest, NumbersReadTheirDigitsAndSkipTheRest)
{
    for (const NumberCase& row : kNumberCases)
    {
        ScriptingArray* chars = Chars(row.text);
        // Reading starts at 1 to step over the "=", and the length is one less for the same
        // reason.
        EXPECT_FLOAT_EQ(row.value, TYP_Text_ConvertToFloat(m_Text, chars, 1, static_cast<int32_t>(row.text.size()) - 1))
            << std::string(row.text.begin(), row.text.end());
    }
    // A start index of 0 answers -9999, although the text holds a valid digit.
    EXPECT_EQ(-9999.0f, TYP_Text_ConvertToFloat(m_Text, Chars(u"5"), 0, 1));
    ASSERT_TRUE(Apply(u"pos=12abc>"));
    EXPECT_EQ(12.0f, m_Text->m_penPosition);
}

TEST_F(RichTextTagTest, ParameterListsStopAtTheBuffer)
{
    ScriptingArray* parameters = vo2rod_collections::NewArray<float>(16);
    // Returns how many values were written; the blank after the first comma does no harm.
    EXPECT_EQ(3, TYP_Text_GetAttributeParameters(m_Text, Chars(u"=1, 2,3"), 1, 6, &parameters));
    EXPECT_EQ((std::vector<float>{1, 2, 3}),
              std::vector<float>(vo2rod_collections::Elements<float>(parameters),
                                 vo2rod_collections::Elements<float>(parameters) + 3));
    std::u16string sixteen = u"=1";
    for (int i = 2; i <= 16; ++i)
        sixteen += u",1";
    EXPECT_EQ(16, TYP_Text_GetAttributeParameters(m_Text, Chars(sixteen), 1, static_cast<int32_t>(sixteen.size()) - 1,
                                                  &parameters));
    // A seventeenth value does not fit the array of 16, so the answer is -1 and not a count.
    const std::u16string seventeen = sixteen + u",1";
    EXPECT_EQ(-1, TYP_Text_GetAttributeParameters(m_Text, Chars(seventeen), 1,
                                                  static_cast<int32_t>(seventeen.size()) - 1, &parameters));
}

TEST_F(RichTextTagTest, UnitsScaleAValueOrRefuseTheTag)
{
    // Percentages are taken of this width: 50% gives 100 and 25% gives 50.
    m_Text->m_marginWidth = 200.0f;
    ASSERT_TRUE(Apply(u"pos=50%>"));
    EXPECT_EQ(100.0f, m_Text->m_penPosition);
    // A space moves the pen on from where it is, so 10 is added to the 100 left by the tag before.
    ASSERT_TRUE(Apply(u"space=10px>"));
    EXPECT_EQ(110.0f, m_Text->m_penPosition);
    // Which units are accepted depends on the tag: a space takes no percentage here and a width
    // takes no em.
    EXPECT_FALSE(Apply(u"space=10%>"));
    EXPECT_FALSE(Apply(u"width=2em>"));
    ASSERT_TRUE(Apply(u"width=25%>"));
    EXPECT_EQ(50.0f, m_Text->m_width);
    EXPECT_FALSE(Apply(u"line-height=0>"));
    EXPECT_FALSE(Apply(u"pos>")); // no value
}

TEST_F(RichTextTagTest, NestedStrikethroughColoursRestoreTheOuterOne)
{
    const VuruzEngine_Color32 red = {255, 0, 0, 255};
    const VuruzEngine_Color32 green = {0, 255, 0, 255};
    ASSERT_TRUE(Apply(u"s color=#FF0000FF>"));
    ASSERT_TRUE(Apply(u"s color=#00FF00FF>"));
    EXPECT_TRUE(SameColor(green, m_Text->m_strikethroughColor));
    // The first close pops green and uncovers red, but the style bit stays because one
    // strikethrough is still open. Only the second close clears it.
    ASSERT_TRUE(Apply(u"/s>"));
    EXPECT_TRUE(SameColor(red, m_Text->m_strikethroughColor));
    EXPECT_EQ(kFontStyleStrikethrough, m_Text->m_style & kFontStyleStrikethrough);
    ASSERT_TRUE(Apply(u"/s>"));
    EXPECT_EQ(0, m_Text->m_style & kFontStyleStrikethrough);
}

TEST_F(RichTextTagTest, AStyleTheComponentHasIsNotClosedByATag)
{
    // Bold belongs to the component itself, so "/b" must leave the bit set. Italic comes from the
    // tag alone and goes away with "/i".
    m_Text->m_fontStyle = kFontStyleBold;
    ASSERT_TRUE(Apply(u"b>"));
    ASSERT_TRUE(Apply(u"/b>"));
    EXPECT_EQ(kFontStyleBold, m_Text->m_style & kFontStyleBold);
    ASSERT_TRUE(Apply(u"i>"));
    ASSERT_TRUE(Apply(u"/i>"));
    EXPECT_EQ(0, m_Text->m_style & kFontStyleItalic);
}

TEST_F(RichTextTagTest, WeightsBeyondTheIntegerRangeRefuseTheTag)
{
    // The value exceeds 2147483647, the largest 32-bit integer, and is refused rather than
    // wrapped.
    EXPECT_FALSE(Apply(u"font-weight=99999999999>"));
    // A weight of 700 also sets the bold bit, so closing the tag has to undo both the weight and
    // the bit.
    ASSERT_TRUE(Apply(u"font-weight=700>"));
    EXPECT_EQ(kFontStyleBold, m_Text->m_style & kFontStyleBold);
    EXPECT_EQ(700, m_Text->m_fontWeightInternal);
    ASSERT_TRUE(Apply(u"/font-weight>"));
    EXPECT_EQ(400, m_Text->m_fontWeightInternal);
    EXPECT_EQ(0, m_Text->m_style & kFontStyleBold);
}

TEST_F(RichTextTagTest, NoParseMakesEveryOtherTagText)
{
    ASSERT_TRUE(Apply(u"noparse>"));
    EXPECT_FALSE(Apply(u"b>"));
    EXPECT_TRUE(Apply(u"/noparse>"));
    EXPECT_TRUE(Apply(u"b>"));
    // Accepted in capitals as well, and with no noparse open at this point.
    EXPECT_TRUE(Apply(u"/NOPARSE>"));
}

TEST_F(RichTextTagTest, JustificationAndLinksFollowTheirValues)
{
    ASSERT_TRUE(Apply(u"align=right>"));
    EXPECT_EQ(516, m_Text->m_lineJustificationCurrent);
    // The refused value leaves the stack as it was, so one close is enough to get back to the
    // default.
    EXPECT_FALSE(Apply(u"align=middle>"));
    ASSERT_TRUE(Apply(u"/align>"));
    EXPECT_EQ(257, m_Text->m_lineJustificationCurrent);

    // Links are only recorded while a layout pass walks the text.
    ASSERT_TRUE(Apply(u"link=\"id\">"));
    EXPECT_EQ(0, m_Text->m_textInfo->linkCount);
    m_Text->m_isParsingText = true;
    // The character count stands in for the layout's progress: the link opens at 3 and closes at
    // 7, which gives a length of 4.
    m_Text->m_characterCount = 3;
    ASSERT_TRUE(Apply(u"link=\"id\">"));
    m_Text->m_characterCount = 7;
    ASSERT_TRUE(Apply(u"/link>"));
    ASSERT_EQ(1, m_Text->m_textInfo->linkCount);
    const Typeset_TYP_LinkInfo& link = TYP_TextInfo_Links(m_Text->m_textInfo)[0];
    EXPECT_EQ(3, link.linkTextFirstCharacterIndex);
    EXPECT_EQ(4, link.linkTextLength);
    EXPECT_EQ(2, link.linkIdLength);
    // The id's place is an index into the tag's array: "<" is 0, "link" takes 1 to 4, "=" is 5 and
    // the quote is 6, so the id begins at 7.
    EXPECT_EQ(1 + 6, link.linkIdFirstCharacterIndex);
}
} // namespace
