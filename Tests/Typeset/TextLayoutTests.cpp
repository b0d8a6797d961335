#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Typeset/LayoutTextFixture.h"
#include "Typeset/KerningTable.h"
#include "Typeset/LinkInfo.h"
#include "Typeset/PageInfo.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextVertices.h"
#include "VuruzEngine/CoreModule/Mesh.h"

namespace
{
// A layout text whose line shifts also lift the shifted quads, not their corners, by 100.
struct TypesetLayoutTests_LiftingText
{
    // The base is the sole member, so the object has the layout of the fixture's text and can be
    // handled through a pointer to that type.
    TypesetFixtures_LayoutText base;
};

// Runs the ordinary shift first, then raises the four vertices of the visible records from first
// to last, both included. The corner fields stay where the ordinary shift put them, so a quad
// rebuilt from the corners would lose the 100 and the test would notice.
void LiftingText_AdjustLineOffset(TypesetLayoutTests_LiftingText* self, int32_t first, int32_t last, float offset)
{
    Typeset_TYP_Text* text = &self->base.base;
    TYP_Text_AdjustLineOffset(text, first, last, offset);
    Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(text->m_textInfo);
    for (int32_t i = first; i <= last; ++i)
    {
        Typeset_TYP_CharacterInfo& r = records[i];
        if (r.isVisible)
            for (Typeset_TYP_Vertex* v : {&r.vertex_BL, &r.vertex_TL, &r.vertex_TR, &r.vertex_BR})
                v->position.y += 100.0f;
    }
}
} // namespace

// The parameter types named here have to agree with the native function: two Int32 for first and
// last, one Single for the offset.
VO2ROD_CLASS_BEGIN(TypesetLayoutTests_LiftingText, VUZ_TEST_IMAGE, "TypesetLayoutTests", "LiftingText",
                   VO2ROD_DEF(TypesetFixtures_LayoutText), kTypeAttrPublic)
    VO2ROD_METHOD("AdjustLineOffset", LiftingText_AdjustLineOffset, "System.Void", "System.Int32,System.Int32,System.Single",
                  kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
typedef VuruzEngine_Vector2 V2;
typedef VuruzEngine_Vector3 V3;

// An alignment joins a vertical bit and a horizontal bit: 0x108 is top with justified, 0x110 top
// with flush.
constexpr int32_t kTopJustified = 0x100 | 0x8;
constexpr int32_t kTopFlush = 0x100 | 0x10;

class TextLayoutPassTest : public TextLayoutTest
{
protected:
    // The fixture's usual font has no glyph for U+2026, so a test that wants the ellipsis drawn
    // must ask for this one.
    Typeset_TYP_FontAsset* FontWithEllipsis()
    {
        return MakeSyntheticFont("Ellipsis", std::u16string(kSyntheticCharacters) + u"\u2026", m_Objects);
    }
    // Reads the text's own mesh info, not the uploaded mesh; a test that cares about the upload
    // has to fetch it from m_mesh.
    static const V3* Vertices(Typeset_TYP_Text* text)
    {
        return vo2rod_collections::Elements<V3>(Mesh0(text).vertices);
    }
    static const V2* SecondUVs(Typeset_TYP_Text* text)
    {
        return vo2rod_collections::Elements<V2>(Mesh0(text).uvs2);
    }
};

TEST_F(TextLayoutPassTest, AWrappedPairOfWordsTakesTwoLinesTwelveApart)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    Layout(text, u"aaa bbb");
    ASSERT_EQ(2, text->m_textInfo->lineCount);
    EXPECT_EQ(u"aaa ", LineText(text, 0));
    EXPECT_EQ(u"bbb", LineText(text, 1));
    EXPECT_FLOAT_EQ(-12.0f, Line(text, 1).baseline - Line(text, 0).baseline);
    // Record 4 is the first b, since the space keeps record 3 at the end of the first line.
    EXPECT_FLOAT_EQ(Record(text, 0).origin, Record(text, 4).origin);
    // Four vertices for each of the six letters; the space adds nothing to the count.
    EXPECT_EQ(24, Mesh0(text).vertexCount);
}

// Five letters fill the 50 exactly and the sixth would end at 60, so the word is cut after e. The
// rest, "fgh ij", would need 60 again, and this time there is a space to break at.
TEST_F(TextLayoutPassTest, AWordWiderThanTheLineBreaksAfterItsLastFittingCharacter)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    Layout(text, u"abcdefgh ij");
    ASSERT_EQ(3, text->m_textInfo->lineCount);
    EXPECT_EQ(u"abcde", LineText(text, 0));
    EXPECT_EQ(u"fgh ", LineText(text, 1));
    EXPECT_EQ(u"ij", LineText(text, 2));
}

TEST_F(TextLayoutPassTest, ALineBrokenAtASoftHyphenEndsInAHyphenAndCountsAsTruncated)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    Layout(text, u"aaa\u00ADbbb");
    ASSERT_EQ(2, text->m_textInfo->lineCount);
    EXPECT_EQ(u"aaa-", LineText(text, 0));
    EXPECT_EQ(u"bbb", LineText(text, 1));
    // The flag is set although both halves are shown in full; the second layout of the same text
    // below must clear it again.
    EXPECT_TRUE(text->m_isTextTruncated);

    // One that does not end a line stays invisible and takes no width.
    Layout(text, u"a\u00ADb");
    EXPECT_EQ(u"a\u00ADb", Shown(text));
    EXPECT_FALSE(text->m_isTextTruncated);
    // The letter after the hyphen starts where the one before it ended, which is how its zero
    // width shows.
    EXPECT_FLOAT_EQ(Record(text, 0).xAdvance, Record(text, 2).origin);
    EXPECT_EQ(2, Line(text, 0).visibleCharacterCount);
}

TEST_F(TextLayoutPassTest, ATabAdvancesToTheNextStopOrAWholeStepFromOne)
{
    m_Font->tabSize = 2; // tab stops 20 apart
    const struct
    {
        const char16_t* text;
        // Index of the letter after the tab; its origin tells where the tab ended. Three letters
        // bring the pen to 30, between the stops at 20 and 40, so b starts at 40.
        int32_t after;
        float origin;
    } cases[] = {
        {u"aaa\tb", 4, 40.0f}, // from 1.5 steps to 2
        {u"\tb", 1, 20.0f},    // on a stop: a whole step
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
        Layout(text, c.text);
        EXPECT_FLOAT_EQ(c.origin, Record(text, c.after).origin);
    }
}

// The letters a to e would fill the box exactly, but f does not fit and the ellipsis needs room
// for itself. It takes the place of e, so four letters and the ellipsis make up the 50, and 5
// quads give 20 vertices.
TEST_F(TextLayoutPassTest, AnEllipsisEndsATooLongLineWithNothingAfterIt)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f, FontWithEllipsis());
    text->m_enableWordWrapping = false;
    text->m_overflowMode = kOverflowEllipsis;
    CapturedLogRecords log;
    Layout(text, u"abcdefgh");
    EXPECT_EQ(u"abcd\u2026", Laid(text));
    EXPECT_EQ(u"abcd\u2026", Shown(text));
    EXPECT_EQ(text->m_cached_Ellipsis_Glyph, Record(text, 4).textElement);
    EXPECT_TRUE(text->m_isTextTruncated);
    EXPECT_EQ(20, Mesh0(text).vertexCount);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TextLayoutPassTest, WithoutAnEllipsisGlyphTheTextIsCutAtTheSamePlaceWithAWarningNamingTheFont)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    text->m_enableWordWrapping = false;
    text->m_overflowMode = kOverflowEllipsis;
    CapturedLogRecords log;
    Layout(text, u"abcdefgh");
    // The record still carries U+2026 although the font cannot draw it, so the laid text reads the
    // same as with the glyph.
    EXPECT_EQ(u"abcd\u2026", Laid(text));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("Body"));
    EXPECT_NE(std::string::npos, log.Messages()[0].find("U+2026"));
}

// Unlike the ellipsis mode, this one keeps a record for each of the eight letters and turns f, g
// and h invisible.
TEST_F(TextLayoutPassTest, TruncateHidesWhatOverflowsTheLine)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    text->m_enableWordWrapping = false;
    text->m_overflowMode = kOverflowCut;
    Layout(text, u"abcdefgh");
    EXPECT_EQ(u"abcdefgh", Laid(text));
    EXPECT_EQ(u"abcde", Shown(text));
    // These count the calls that switch masking off or on, so a mode can be told from one that
    // leaves masking alone.
    EXPECT_LT(0, OwnOf(text)->maskingOff);
    EXPECT_EQ(0, OwnOf(text)->maskingOn);
}

TEST_F(TextLayoutPassTest, ThreeLinesOfOneLineHighPagesGiveThreePageRecords)
{
    // The box is as high as one line, so each line break starts a page.
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 12.0f);
    text->m_overflowMode = kOverflowPages;
    for (int32_t page = 1; page <= 3; ++page)
    {
        SCOPED_TRACE(page);
        text->m_pageToDisplay = page;
        Layout(text, u"a\nb\nc");
        // The page count covers the whole text whichever page is displayed; the page asked for
        // decides what is visible, not what is laid out.
        ASSERT_EQ(3, text->m_textInfo->pageCount);
        const Typeset_TYP_PageInfo* pages = TYP_TextInfo_Pages(text->m_textInfo);
        EXPECT_EQ(0, pages[0].firstCharacterIndex);
        // A line break belongs to the page it ends: a and its break are records 0 and 1, so the
        // next page starts at 2 and the last at 4.
        EXPECT_EQ(1, pages[0].lastCharacterIndex);
        EXPECT_EQ(2, pages[1].firstCharacterIndex);
        EXPECT_EQ(4, pages[2].firstCharacterIndex);
        EXPECT_EQ(std::u16string(1, u"abc"[page - 1]), Shown(text));
        // Each page is anchored by its own ascender: its line sits at the top.
        const Typeset_TYP_CharacterInfo& shown = Record(text, 2 * (page - 1));
        EXPECT_FLOAT_EQ(-8.0f, shown.baseLine);
    }
}

TEST_F(TextLayoutPassTest, ALinkedTextStartsAtTheFirstElementThatDidNotFit)
{
    Typeset_TYP_Text* first = NewLayoutText(50.0f, 12.0f);
    Typeset_TYP_Text* second = NewLayoutText(50.0f, 100.0f);
    first->m_overflowMode = kOverflowLinked;
    first->m_linkedTextComponent = second;
    // Laying out the first text is enough: the second is filled by the same call, and the checks
    // on it below rely on that.
    Layout(first, u"a\nb\nc");
    EXPECT_EQ(u"a", Shown(first));
    EXPECT_TRUE(first->m_isTextTruncated);
    EXPECT_EQ(2, second->m_firstVisibleCharacter);
    EXPECT_EQ(u"bc", Shown(second));
    // The two elements shown by the first text keep their places as U+200B, so a character has the
    // same index in both texts.
    EXPECT_EQ(u"\u200B\u200Bb\nc", Laid(second));
}

// The records before a linked text's first visible character hold no break: a glyph too wide for
// the box that comes first after them starts the line as on an empty one, and the pass ends.
TEST_F(TextLayoutPassTest, ALinkedTextNarrowerThanItsFirstGlyphStillEnds)
{
    Typeset_TYP_FontAsset* kerned = MakeSyntheticFont("Kerned", m_Objects);
    KerningTable_AddPair(kerned->kerningTable, 'A', 'V', -3.0f);
    std::u16string longText;
    while (longText.size() < 1459)
        longText += u"lorem ipsum dolor ";
    // The phrase has 18 characters, so 81 whole copies and a single l are left after the cut.
    longText.resize(1459);
    const struct
    {
        const char* name;
        std::u16string content;
        float width;
        bool rightToLeft;
        bool kerning;
        bool autoSize;
        // The mode and size of the second text; the first one always links and keeps the size it
        // was made with.
        int32_t linkedMode;
        float linkedSize;
        // What the linked text shows; null for every glyph of the rest, each placed as on an empty line.
        const char16_t* linkedShown;
    } cases[] = {
        {"right to left, no width, kerned", u"AV\nAVA VA", 0.0f, true, true, false, kOverflowSpill, 10.0f, nullptr},
        {"half a unit, auto-sized to the minimum", u"ab\ncd ef", 0.5f, false, false, true, kOverflowSpill, 10.0f,
         nullptr},
        {"a long text, glyphs wider than the box", longText, 12.0f, false, false, false, kOverflowSpill, 15.0f,
         nullptr},
        {"one unit, pages", u"ab\ncd", 1.0f, false, false, false, kOverflowPages, 10.0f, nullptr},
        // As on any line, a glyph wider than the box is hidden, or the text ends before it.
        {"no width, truncated", u"ab\ncd", 0.0f, false, false, false, kOverflowCut, 10.0f, u""},
        {"no width, ellipsis", u"ab\ncd", 0.0f, false, false, false, kOverflowEllipsis, 10.0f, u""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One line high, so that the text overflows at its first line break or sooner, while the
        // second box is too high for its height to end the text.
        Typeset_TYP_Text* first = NewLayoutText(c.width, 12.0f, kerned);
        Typeset_TYP_Text* second = NewLayoutText(c.width, 100000.0f, kerned);
        first->m_overflowMode = kOverflowLinked;
        first->m_linkedTextComponent = second;
        for (Typeset_TYP_Text* text : {first, second})
        {
            text->m_isRightToLeftText = c.rightToLeft;
            text->m_enableKerning = c.kerning;
            text->m_enableAutoSizing = c.autoSize;
            // Both limits are set in all rows, though auto-sizing is on in just one of them.
            text->m_fontSizeMin = 2.0f;
            text->m_fontSizeMax = 10.0f;
        }
        second->m_overflowMode = c.linkedMode;
        second->m_fontSizeBase = c.linkedSize;
        second->m_fontSize = c.linkedSize;
        Layout(first, c.content);
        const int32_t split = second->m_firstVisibleCharacter;
        // With a split of 0 there would be no hidden records in front of the wide glyph, and the
        // case would test nothing.
        ASSERT_LT(0, split);
        std::u16string rest;
        // The content has no tags, so the split found in the records is also an index into the
        // string. Spaces and line breaks are left out because they are not visible characters.
        for (size_t k = static_cast<size_t>(split); k < c.content.size(); ++k)
            if (c.content[k] != u' ' && c.content[k] != u'\n')
                rest += c.content[k];
        EXPECT_EQ(c.linkedShown != nullptr ? std::u16string(c.linkedShown) : rest, Shown(second));
        // Breaking before a glyph that cannot fit must not add records, so the count may not pass
        // the length of the content.
        EXPECT_LE(second->m_textInfo->characterCount, static_cast<int32_t>(c.content.size()));
    }
}

TEST_F(TextLayoutPassTest, AutoSizeKeepsTheMaximumWhenTheTextFits)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    text->m_enableAutoSizing = true;
    text->m_fontSizeMin = 2.0f;
    text->m_fontSizeMax = 10.0f;
    // Four letters at the maximum of 10 take 40 of the 50, so 10 is kept and the base size of 36
    // has no say.
    text->m_fontSizeBase = 36.0f;
    Layout(text, u"aaaa");
    EXPECT_FLOAT_EQ(10.0f, text->m_fontSize);
    EXPECT_FLOAT_EQ(0.0f, text->m_charWidthAdjDelta);
}

TEST_F(TextLayoutPassTest, AutoSizeCompressesFirstThenSettlesOnTheLargestFittingTwentieth)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    text->m_enableWordWrapping = false;
    text->m_enableAutoSizing = true;
    text->m_fontSizeMin = 2.0f;
    text->m_fontSizeMax = 10.0f;
    // A percentage: 5 allows the letters to be narrowed by about 0.05 of their width before the
    // size itself is reduced.
    text->m_characterWidthAdjustment = 5.0f;
    Layout(text, u"aaaaaaaaaa");
    const float size = text->m_fontSize;
    // Compressed as far as allowed (steps of 0.01 add up to a hair below 0.05, so one more is taken).
    EXPECT_GE(text->m_charWidthAdjDelta, 0.05f - 1e-6f);
    EXPECT_LE(text->m_charWidthAdjDelta, 0.06f + 1e-6f);
    // The search halves the span between its two bounds and stops when they are about one
    // twentieth apart.
    EXPECT_LE(text->m_maxFontSizeBound - text->m_minFontSizeBound, 0.051f);
    EXPECT_NEAR(std::round(size * 20.0f), size * 20.0f, 1e-3f);
    // Ten letters of 10 units at size 10 give 10 units of width per unit of size, less the
    // compression. At 0.06 that is 9.4, so 5.30 fits with 49.82 and 5.35 would need 50.29.
    const float widthPerSize = 10.0f * 10.0f / 10.0f * (1.0f - text->m_charWidthAdjDelta);
    EXPECT_LE(size * widthPerSize, 50.0001f);
    EXPECT_GT((size + 0.05f) * widthPerSize, 50.0f);
    EXPECT_EQ(1, text->m_textInfo->lineCount);
    EXPECT_EQ(40, Mesh0(text).vertexCount);
}

// Kept as it is: a search still unsettled after 21 runs gives up and leaves the last upload.
TEST_F(TextLayoutPassTest, AnAutoSizeSearchPastTwentyRunsGivesUpWithoutOutput)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    Layout(text, u"aaaa");
    ScriptingArray* before = Mesh_get_vertices(text->m_mesh);
    // A copy of the first upload, 16 vertices for four letters, to hold against the mesh after the
    // search has given up.
    const std::vector<V3> uploaded(vo2rod_collections::Elements<V3>(before),
                                   vo2rod_collections::Elements<V3>(before) + 16);
    text->m_enableWordWrapping = false;
    text->m_enableAutoSizing = true;
    text->m_fontSizeMin = 2.0f;
    text->m_fontSizeMax = 10.0f;
    text->m_text = scripting_string_new("aaaaaaaaaa");
    text->m_isInputParsingRequired = true;
    TYP_Text_ParseInputText(text);
    // The bounds and the run count are set after parsing and the pass is called directly, so the
    // search starts with twenty runs behind it.
    text->m_maxFontSizeBound = 10.0f;
    text->m_minFontSizeBound = 2.0f;
    text->m_autoSizeIterationCount = 20;
    TYP_Text_GenerateTextMesh(text);
    // Halfway between the bounds, (10 + 2) / 2. Ten letters at size 6 still need 60 of the 50, so
    // the search is not settled when the runs are used up.
    EXPECT_FLOAT_EQ(6.0f, text->m_fontSize); // one step taken, then no run
    ScriptingArray* after = Mesh_get_vertices(text->m_mesh);
    for (int32_t v = 0; v < 16; ++v)
    {
        EXPECT_FLOAT_EQ(uploaded[v].x, vo2rod_collections::Elements<V3>(after)[v].x);
        EXPECT_FLOAT_EQ(uploaded[v].y, vo2rod_collections::Elements<V3>(after)[v].y);
    }
}

TEST_F(TextLayoutPassTest, AVerticalScaleChangeRewritesOnlyTheScaleInTheSecondCoordinates)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    Layout(text, u"a<b>b</b>");
    ASSERT_EQ(8, Mesh0(text).vertexCount);
    // Copies, because the update below writes to the text's own arrays and the old values are
    // needed to show that x and the positions stay.
    std::vector<V2> uv2(SecondUVs(text), SecondUVs(text) + 8);
    std::vector<V3> positions(Vertices(text), Vertices(text) + 8);
    for (int32_t v = 0; v < 8; ++v)
        EXPECT_FLOAT_EQ(v < 4 ? 1.0f : -1.0f, uv2[v].y) << v; // bold glyphs carry it negative

    TYP_Text_UpdateSDFScale(text, 2.5f);
    // The new scale has to reach both the text's arrays and the uploaded mesh; updating one of
    // them would leave the drawn text out of step.
    const V2* uploaded = vo2rod_collections::Elements<V2>(Mesh_get_uv2(text->m_mesh));
    for (int32_t v = 0; v < 8; ++v)
    {
        SCOPED_TRACE(v);
        EXPECT_FLOAT_EQ(v < 4 ? 2.5f : -2.5f, SecondUVs(text)[v].y);
        EXPECT_FLOAT_EQ(uv2[v].x, SecondUVs(text)[v].x);
        EXPECT_FLOAT_EQ(positions[v].x, Vertices(text)[v].x);
        EXPECT_FLOAT_EQ(positions[v].y, Vertices(text)[v].y);
        EXPECT_FLOAT_EQ(SecondUVs(text)[v].y, uploaded[v].y);
    }
}

TEST_F(TextLayoutPassTest, TheSecondCoordinatesPackTheCharacterCornersAndTheWorldScale)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    // Set before the layout, which reads it while filling the second coordinates; a later change
    // would need the update tested above.
    OwnOf(text)->verticalScale = 3.0f;
    Layout(text, u"a");
    const V2* uv2 = SecondUVs(text); // bottom left, top left, top right, bottom right
    // With the default mapping the corners run from 0 to 1 over the one quad. Both go through the
    // same packing function, so an exact comparison holds.
    EXPECT_EQ(TYP_Text_PackUV(0.0f, 0.0f), uv2[0].x);
    EXPECT_EQ(TYP_Text_PackUV(0.0f, 1.0f), uv2[1].x);
    EXPECT_EQ(TYP_Text_PackUV(1.0f, 1.0f), uv2[2].x);
    EXPECT_EQ(TYP_Text_PackUV(1.0f, 0.0f), uv2[3].x);
    EXPECT_FLOAT_EQ(3.0f, uv2[2].y);
}

TEST_F(TextLayoutPassTest, MaxVisibleCharactersLeavesTheLaterQuadsDegenerate)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    text->m_maxVisibleCharacters = 3;
    Layout(text, u"abcde");
    // The count still covers all five letters; the limit empties quads but does not shorten the
    // mesh.
    ASSERT_EQ(20, Mesh0(text).vertexCount);
    for (int32_t v = 0; v < 20; ++v)
    {
        SCOPED_TRACE(v);
        const bool degenerate = v >= 12;
        EXPECT_EQ(degenerate, Vertices(text)[v].x == 0.0f && Vertices(text)[v].y == 0.0f);
    }
    EXPECT_EQ(u"abc", Shown(text));
    // Four advances of 10 and a left bearing of 1.
    EXPECT_FLOAT_EQ(41.0f, Record(text, 4).bottomLeft.x); // the record keeps its place
}

TEST_F(TextLayoutPassTest, AnUnderlineRunsFromTheFirstLettersBottomLeftToTheLastOnesTopRight)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    Layout(text, u"<u>a b</u>");
    // The space counts here, so the strip starts at vertex 12 and not at 8. It is 12 vertices
    // long, with its left end at the first and its right end at the last.
    const int32_t start = 3 * 4; // after the quads the sizing counted
    EXPECT_FLOAT_EQ(Record(text, 0).bottomLeft.x, Vertices(text)[start].x);
    EXPECT_FLOAT_EQ(Record(text, 2).topRight.x, Vertices(text)[start + 11].x);
}

TEST_F(TextLayoutPassTest, AnUnderlineColourChangeInAWordDrawsTwoStrips)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    Layout(text, u"<u>ab<u color=#FF0000>cd</u></u>");
    // The four letters take vertices 0 to 15, the first strip 16 to 27 and the second 28 to 39.
    // The strips meet at the colour change: one ends with b, the next begins with c.
    const int32_t first = 4 * 4, second = first + 12;
    EXPECT_FLOAT_EQ(Record(text, 0).bottomLeft.x, Vertices(text)[first].x);
    EXPECT_FLOAT_EQ(Record(text, 1).topRight.x, Vertices(text)[first + 11].x);
    EXPECT_FLOAT_EQ(Record(text, 2).bottomLeft.x, Vertices(text)[second].x);
    EXPECT_FLOAT_EQ(Record(text, 3).topRight.x, Vertices(text)[second + 11].x);
}

TEST_F(TextLayoutPassTest, JustifiedTextLeavesTheLastLineAloneWhileFlushStretchesIt)
{
    const struct
    {
        int32_t alignment;
        float lastLetterLeft;
    } cases[] = {
        {kTopJustified, 11.0f},
        {kTopFlush, 46.0f}, // the whole free width between the two letters
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        Typeset_TYP_Text* text = NewLayoutText(55.0f, 100.0f);
        text->m_alignment = c.alignment;
        Layout(text, u"aa bb cc");
        ASSERT_EQ(2, text->m_textInfo->lineCount);
        // Three fifths of the free width go to the one inner space, the rest between the letters.
        EXPECT_NEAR(46.0f, Record(text, 4).bottomLeft.x, 1e-4f);
        // The last line "cc" leaves 55 - 20 = 35 free. Justified keeps the second c at 11; flush
        // puts all 35 into the one gap and moves it to 46. On the first line just 5 are free,
        // which takes the last b from 41 to 46 in both modes.
        EXPECT_NEAR(c.lastLetterLeft, Record(text, 7).bottomLeft.x, 1e-4f);
    }
}
TEST_F(TextLayoutPassTest, ATallerGlyphLaterInALineLowersTheWholeLine)
{
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    Layout(text, u"a\nb<size=20>c</size>d");
    ASSERT_EQ(2, text->m_textInfo->lineCount);
    // The size-20 glyph rises 16 above its baseline, 8 more than the line was placed for.
    EXPECT_FLOAT_EQ(-20.0f, Line(text, 1).baseline - Line(text, 0).baseline);
    EXPECT_FLOAT_EQ(Record(text, 3).baseLine, Record(text, 2).baseLine);
    EXPECT_FLOAT_EQ(Record(text, 2).baseLine, Record(text, 4).baseLine);
    EXPECT_FLOAT_EQ(Record(text, 2).bottomLeft.y, Vertices(text)[4].y); // b's quad moved with its record
}
TEST_F(TextLayoutPassTest, AnOverrideOfTheLineShiftDecidesWhereTheShiftedQuadsAreDrawn)
{
    // Plain runs before and after the taller glyph, on the first line and on the shifted second.
    const std::u16string content = u"ab cd\nef<size=20>g</size>hi";
    Typeset_TYP_Text* base = NewLayoutText(200.0f, 100.0f);
    Layout(base, content);
    GameObject& go = NewUIObject("Lifting", "CanvasRenderer", &m_Canvas->GetGameObject());
    // Built by hand because the class has to be the lifting one; the font and the box are the same
    // as the base text's, so any difference comes from the override.
    Typeset_TYP_Text* lifting = &Add<TypesetFixtures_LayoutText>(go, VO2ROD_CLASS(TypesetLayoutTests_LiftingText))->base;
    PrepareLayoutText(lifting, m_Font, 200.0f, 100.0f);
    TrackTestObject(lifting->m_mesh, m_Objects);
    Layout(lifting, content);
    ASSERT_EQ(2, lifting->m_textInfo->lineCount);
    ASSERT_EQ(base->m_textInfo->characterCount, lifting->m_textInfo->characterCount);
    // Counts the lifted quads, so that the test cannot pass when the override was not called at
    // all.
    int32_t shifted = 0;
    for (int32_t i = 0; i < lifting->m_textInfo->characterCount; ++i)
    {
        SCOPED_TRACE(i);
        const Typeset_TYP_CharacterInfo& r = Record(lifting, i);
        const Typeset_TYP_CharacterInfo& plain = Record(base, i);
        // The corners move alike; the quads of the shifted line (e, f and g) stand 100 higher in the
        // records and the mesh, those before and after it where their corners are.
        EXPECT_EQ(plain.bottomLeft.y, r.bottomLeft.y);
        if (!r.isVisible)
            continue;
        // In "ab cd", the break and "efghi", e, f and g are records 6 to 8. The shift happens when
        // g raises the line and covers what is there by then; h and i come later and are placed on
        // the new baseline without it.
        const float lift = r.lineNumber == 1 && i < 9 ? 100.0f : 0.0f;
        shifted += lift != 0.0f;
        EXPECT_NEAR(r.bottomLeft.y + lift, r.vertex_BL.position.y, 1e-3f);
        EXPECT_NEAR(r.topRight.y + lift, r.vertex_TR.position.y, 1e-3f);
        EXPECT_EQ(r.vertex_BL.position.y, Vertices(lifting)[r.vertexIndex].y);
        // The quad's vertices run bottom left, top left, top right, bottom right, so the top right
        // is two past the first.
        EXPECT_EQ(r.vertex_TR.position.y, Vertices(lifting)[r.vertexIndex + 2].y);
        EXPECT_EQ(plain.vertex_BL.position.x, r.vertex_BL.position.x);
    }
    EXPECT_EQ(3, shifted);
}
TEST_F(TextLayoutPassTest, AnOverflowingLineMasksOnlyInTheMaskingModes)
{
    const struct
    {
        int32_t mode;
        // Whether masking must be switched on or off; false for both means that the mode leaves it
        // untouched.
        bool on, off;
    } cases[] = {
        {kOverflowSpill, false, true}, {kOverflowMask, true, false}, {kOverflowScrollMask, true, false},
        {kOverflowPages, false, false},    {kOverflowLinked, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
        text->m_enableWordWrapping = false;
        text->m_overflowMode = c.mode;
        Layout(text, u"abcdefgh");
        EXPECT_EQ(u"abcdefgh", Shown(text)); // laid out past the box all the same
        EXPECT_EQ(c.on, OwnOf(text)->maskingOn > 0);
        EXPECT_EQ(c.off, OwnOf(text)->maskingOff > 0);
    }
}

TEST_F(TextLayoutPassTest, ALaidOutLinkAnswersWithTheIdentifierOfItsTagAndTheTextItCovers)
{
    struct Link
    {
        std::string id, text;
    };
    const struct
    {
        std::u16string content;
        // The links expected in record order. An identifier may stand with or without quotes, and
        // the quotes are not part of it.
        std::vector<Link> links;
    } cases[] = {
        {u"a<link=\"first\">bc</link>d", {{"first", "bc"}}},
        {u"<link=go>x</link> <link=\"second\">yz</link>", {{"go", "x"}, {"second", "yz"}}},
        // One text lays out again over the records it has: a shorter identifier is not padded.
        {u"<link=ab>q</link>", {{"ab", "q"}}},
    };
    // The same text serves all rows, so record 0 goes from "first" to "go" to "ab" and the link
    // count from 1 to 2 and back to 1. Letters or links left over from an earlier row would show
    // up here.
    Typeset_TYP_Text* text = NewLayoutText(200.0f, 100.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.content.begin(), c.content.end()));
        Layout(text, c.content);
        ASSERT_EQ(static_cast<int32_t>(c.links.size()), text->m_textInfo->linkCount);
        for (size_t i = 0; i < c.links.size(); ++i)
        {
            Typeset_TYP_LinkInfo* link = &TYP_TextInfo_Links(text->m_textInfo)[i];
            EXPECT_EQ(c.links[i].id, scripting_string_to_utf8(TYP_LinkInfo_GetLinkId(link))) << i;
            EXPECT_EQ(c.links[i].text, scripting_string_to_utf8(TYP_LinkInfo_GetLinkText(link))) << i;
        }
    }
}
} // namespace
