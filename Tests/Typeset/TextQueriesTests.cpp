/*
 * Checks how screen points are turned into character, word, line and link indices, and how the
 * string and geometry helpers behave. The first fixture fills a text's info records by hand, so no
 * layout runs, and then asks about points that are built from the text's local space. Its placing
 * helpers write records and raise the matching count, and the queries read both through the text.
 * The second fixture needs no records and passes values straight to the helpers.
 */
#include <gtest/gtest.h>
#include <string>
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextUtilities.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// Character records laid out by hand: boxes of 10 x 10 on baseline rows 20 apart, in the text's
// local space; screen points are the world points of the canvas without a camera.
class TextQueriesTest : public TextObjectTest
{
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check
        // NewText would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        text = NewText();
        info = TYP_TextInfo_New(text);
        // The helpers below write through info while the queries get the text, so both have to
        // refer to the same object.
        text->m_textInfo = info;
    }
    // Writes one character's box and raises the count far enough to cover it, so characters may be
    // placed in any order. The array is not grown here, so the index has to fit what
    // TYP_TextInfo_New allocated.
    void Place(int32_t index, float x, int32_t line, bool visible = true)
    {
        Typeset_TYP_CharacterInfo& c = TYP_TextInfo_Characters(info)[index];
        const float y = -20.0f * static_cast<float>(line);
        c.bottomLeft = VuruzEngine_Vector3{x, y, 0.0f};
        c.topRight = VuruzEngine_Vector3{x + 10.0f, y + 10.0f, 0.0f};
        c.ascender = y + 10.0f;
        c.descender = y;
        c.lineNumber = line;
        c.isVisible = visible;
        info->characterCount = std::max(info->characterCount, index + 1);
    }
    // Both character indices are inclusive, hence the + 1 in the count. The vertical extent comes
    // from the line's index and matches the row on which Place puts characters of that line.
    void Line(int32_t index, int32_t first, int32_t last)
    {
        Typeset_TYP_LineInfo& l = TYP_TextInfo_Lines(info)[index];
        l.firstCharacterIndex = first;
        l.lastCharacterIndex = last;
        l.characterCount = last - first + 1;
        l.ascender = -20.0f * static_cast<float>(index) + 10.0f;
        l.descender = -20.0f * static_cast<float>(index);
        info->lineCount = std::max(info->lineCount, index + 1);
    }
    void Word(int32_t index, int32_t first, int32_t last)
    {
        TYP_TextInfo_Words(info)[index] = Typeset_TYP_WordInfo{text, first, last, last - first + 1};
        info->wordCount = std::max(info->wordCount, index + 1);
    }
    // The screen point over local (x, y).
    VuruzEngine_Vector3 Over(float x, float y)
    {
        // Going through the text's own transform keeps the expectations valid wherever the canvas
        // puts the text. Depth is then dropped, since a screen point has just x and y.
        const VuruzEngine_Vector3 world =
            Transform_TransformPoint(&Graphic_get_rectTransform(&text->base.base)->base, VuruzEngine_Vector3{x, y, 0});
        return VuruzEngine_Vector3{world.x, world.y, 0.0f};
    }
    Typeset_TYP_Text* text = nullptr;
    Typeset_TYP_TextInfo* info = nullptr;
};

TEST_F(TextQueriesTest, TheCaretGoesAfterACharacterPastItsMiddle)
{
    Place(0, 0.0f, 0);
    Place(1, 10.0f, 0);
    Line(0, 0, 1);
    // Character 0 spans x 0..10 with its middle at 5, so 6 puts the caret before character 1 and 4
    // puts it before character 0.
    EXPECT_EQ(1, TYP_TextUtilities_GetCursorIndexFromPosition(text, Over(6.0f, 5.0f), nullptr));
    EXPECT_EQ(0, TYP_TextUtilities_GetCursorIndexFromPosition(text, Over(4.0f, 5.0f), nullptr));
    int32_t side = kCaretNone;
    // With the side requested, the same point reports the character itself, 0, and leaves the step
    // past it to the side value.
    EXPECT_EQ(0, TYP_TextUtilities_GetCursorIndexFromPosition(text, Over(6.0f, 5.0f), nullptr, &side));
    EXPECT_EQ(kCaretRight, side);
    // The line's last character is only the answer when nothing else of the line was tested.
    EXPECT_EQ(0, TYP_TextUtilities_FindNearestCharacterOnLine(text, Over(15.0f, 5.0f), 0, nullptr, false));
}

TEST_F(TextQueriesTest, HitsIncludeTheLeftEdgeAndSkipInvisibleCharactersWhenAsked)
{
    Place(0, 0.0f, 0, false);
    Place(1, 10.0f, 0);
    // At x 10 the boxes touch: it is the right edge of character 0 and the left edge of character
    // 1. The last argument skips invisible characters, which is why the point at x 5 hits 0
    // without it and nothing with it.
    EXPECT_EQ(1, TYP_TextUtilities_FindIntersectingCharacter(text, Over(10.0f, 5.0f), nullptr, true));
    EXPECT_EQ(0, TYP_TextUtilities_FindIntersectingCharacter(text, Over(5.0f, 5.0f), nullptr, false));
    EXPECT_EQ(-1, TYP_TextUtilities_FindIntersectingCharacter(text, Over(5.0f, 5.0f), nullptr, true));
    // No box contains x 40, so the closer one wins: character 1 ends at 20, character 0 at 10.
    EXPECT_EQ(1, TYP_TextUtilities_FindNearestCharacter(text, Over(40.0f, 5.0f), nullptr, false));
}

TEST_F(TextQueriesTest, AWordWrappedOverTwoLinesIsHitOnEitherLineButNotBetween)
{
    // "ab" ends line 0 at x 20..40; "cd" starts line 1 at x 0..20.
    Place(0, 20.0f, 0);
    Place(1, 30.0f, 0);
    Place(2, 0.0f, 1);
    Place(3, 10.0f, 1);
    Word(0, 0, 3);
    EXPECT_EQ(0, TYP_TextUtilities_FindIntersectingWord(text, Over(35.0f, 5.0f), nullptr));
    EXPECT_EQ(0, TYP_TextUtilities_FindIntersectingWord(text, Over(5.0f, -15.0f), nullptr));
    // This point and the next lie inside the rectangle around the whole word, x 0..40 and y
    // -20..10, but outside its part on that row. A test against one box for the word would wrongly
    // hit both.
    EXPECT_EQ(-1, TYP_TextUtilities_FindIntersectingWord(text, Over(5.0f, 5.0f), nullptr));
    EXPECT_EQ(-1, TYP_TextUtilities_FindIntersectingWord(text, Over(30.0f, -15.0f), nullptr));
}

TEST_F(TextQueriesTest, LinesAreFoundByTheirAscenderAndDescender)
{
    Place(0, 0.0f, 0);
    Place(1, 0.0f, 1);
    Line(0, 0, 0);
    Line(1, 1, 1);
    EXPECT_EQ(1, TYP_TextUtilities_FindIntersectingLine(text, Over(3.0f, -15.0f), nullptr));
    EXPECT_EQ(-1, TYP_TextUtilities_FindIntersectingLine(text, Over(3.0f, -5.0f), nullptr));
    EXPECT_EQ(1, TYP_TextUtilities_FindNearestLine(text, Over(3.0f, -60.0f), nullptr));
    info->lineCount = 0;
    EXPECT_EQ(-1, TYP_TextUtilities_FindNearestLine(text, Over(3.0f, -60.0f), nullptr));
}

TEST_F(TextQueriesTest, InPageModeALinkOnAnotherPageIsNeverFound)
{
    Place(0, 0.0f, 0);
    Place(1, 10.0f, 0);
    // Room for a link has to be reserved before entry 0 is written.
    TYP_TextInfo_ReserveLink(info);
    Typeset_TYP_LinkInfo& link = TYP_TextInfo_Links(info)[0];
    link.linkTextFirstCharacterIndex = 0;
    link.linkTextLength = 2;
    info->linkCount = 1;
    // Proves that the link is hit before paging is switched on, so the later -1 can come from the
    // page settings alone.
    EXPECT_EQ(0, TYP_TextUtilities_FindIntersectingLink(text, Over(15.0f, 5.0f), nullptr));
    TYP_Text_set_overflowMode(text, kOverflowPages);
    TYP_Text_set_pageToDisplay(text, 2);
    EXPECT_EQ(-1, TYP_TextUtilities_FindIntersectingLink(text, Over(15.0f, 5.0f), nullptr));
}

struct HexCase
{
    const char16_t* text;
    int32_t value;
};

class TextHelpersTest : public TextObjectTest
{
protected:
    static ScriptingStringPtr Utf16(const char16_t* text)
    {
        const std::u16string units(text);
        return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()), units.size());
    }
};

TEST_F(TextHelpersTest, ASegmentEndingOnThePlaneMeetsItAtItsEnd)
{
    VuruzEngine_Vector3 point{};
    // The segment rises from z -2 to 0. Against the plane z = 0 it meets at 2 / 2 = 1, its very
    // end, giving (1, 2, 0). Against z = 1 the ratio is 3 / 2, past the end, so there is no hit.
    const Typeset_LineSegment segment{{0.0f, 0.0f, -2.0f}, {1.0f, 2.0f, 0.0f}};
    EXPECT_TRUE(TYP_TextUtilities_IntersectSegmentPlane(segment, {0, 0, 0}, {0, 0, 1}, &point));
    EXPECT_EQ(2.0f, point.y);
    EXPECT_FALSE(TYP_TextUtilities_IntersectSegmentPlane(segment, {0, 0, 1}, {0, 0, 1}, &point));
    EXPECT_EQ(0.0f, TYP_TextUtilities_SquaredDistanceToSegment({0, 0, 0}, {10, 0, 0}, {5, 0, 0}));
    // Beyond the end the distance is taken to the end point: 12 - 10 = 2, squared 4.
    EXPECT_EQ(4.0f, TYP_TextUtilities_SquaredDistanceToSegment({0, 0, 0}, {10, 0, 0}, {12, 0, 0}));
    EXPECT_EQ(9.0f, TYP_TextUtilities_SquaredDistanceToSegment({0, 0, 0}, {10, 0, 0}, {5, 3, 0}));
}

TEST_F(TextHelpersTest, HexStringsReadTheirLastEightDigitsWrappingAt32Bits)
{
    // A character that is no hex digit counts as 15, as "G" shows. Digits shifted past 32 bits
    // drop out, so the leading 1 of "123456789" is lost, and eight Fs read as -1 in a signed
    // result.
    const HexCase cases[] = {
        {u"1F", 31},
        {u"", 0},
        {u"G", 15},
        {u"7fffffff", 0x7fffffff},
        {u"FFFFFFFF", -1},
        {u"123456789", 0x23456789},
        {u"FFFFFFFFFFFF", -1},
    };
    for (const HexCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
        EXPECT_EQ(c.value, TYP_TextUtilities_HexStringToInt(Utf16(c.text)));
    }
}

TEST_F(TextHelpersTest, HashesAndCaseTables)
{
    // By steps: 97, then (97 * 33) ^ 98 = 3299, then (3299 * 33) ^ 99 = 108832.
    EXPECT_EQ(108832, TYP_TextUtilities_ComputeHashCode(Utf16(u"abc")));
    EXPECT_EQ(0, TYP_TextUtilities_ComputeHashCode(Utf16(u"")));
    EXPECT_EQ(TYP_TextUtilities_ComputeHashCodeLowercase(Utf16(u"abc")),
              TYP_TextUtilities_ComputeHashCodeLowercase(Utf16(u"AbC")));
    EXPECT_EQ(5381u, TYP_TextUtilities_ComputeHashCodeLowercase(Utf16(u"")));
    EXPECT_EQ(u'B', TYP_TextUtilities_ToUpperByTable(u'b'));
    EXPECT_EQ(u'b', TYP_TextUtilities_ToLowerByTable(u'B'));
    // The tables change ASCII letters; an accented letter or a bracket comes back as it was.
    EXPECT_EQ(0x00E9, TYP_TextUtilities_ToUpperByTable(0x00E9));
    EXPECT_EQ(u'[', TYP_TextUtilities_ToUpperByTable(u'['));
}
} // namespace
