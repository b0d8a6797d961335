/*
 * Checks preferred and rendered sizes of a world text against sums worked out by hand from the
 * fixture's glyph metrics. Text, margin or sizing limits are set first and a size getter is then
 * read; that getter may answer from a cached value until the layout is marked dirty. Preferred
 * sizes come back a hundredth above the exact sum, so 50 reads as 50.01, while rendered sizes need
 * a forced mesh update and carry no such addition.
 */
#include <gtest/gtest.h>
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/TextMeasurement.h"

namespace
{
typedef WorldTextTest TextMeasurementTest;

// The widest paragraph decides the width, whichever comes first: five glyphs give 50. Height for
// two lines is 8 + 12 + 2 = 22.
TEST_F(TextMeasurementTest, PreferredSizesCoverTheWidestParagraphRoundedUpToHundredths)
{
    struct Case
    {
        const char* text;
        float width, height;
    };
    // Glyphs advance 10 at size 10; a line is 8 up and 2 down, the next baseline 12 lower.
    for (const Case& c : {Case{"Hello", 50.01f, 10.01f}, Case{"Hello\nHi", 50.01f, 22.01f}, Case{"Hi\nHello", 50.01f, 22.01f}})
    {
        SCOPED_TRACE(c.text);
        Typeset_Typeset* text = NewWorldText(c.text);
        EXPECT_FLOAT_EQ(c.width, TYP_Text_get_preferredWidth(&text->base));
        EXPECT_FLOAT_EQ(c.height, TYP_Text_get_preferredHeight(&text->base));
    }
}

TEST_F(TextMeasurementTest, ALaidOutTextRendersFromItsFirstQuadToItsLastAdvance)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    Typeset_ForceMeshUpdate(text);
    // From the first glyph's left edge (its x offset is 1) to the fifth advance.
    EXPECT_FLOAT_EQ(49.0f, TYP_Text_GetRenderedValues(&text->base).x);
    // Line 0 reaches 8 up and 2 down.
    EXPECT_FLOAT_EQ(10.0f, TYP_Text_GetRenderedValues(&text->base).y);
}

TEST_F(TextMeasurementTest, AnEmptyTextMeasuresNothingAndSaysNothing)
{
    Typeset_Typeset* text = NewWorldText("");
    TestLogRecorder log;
    const VuruzEngine_Vector2 size = TYP_Text_GetPreferredValues(&text->base);
    EXPECT_EQ(0.0f, size.x);
    EXPECT_EQ(0.0f, size.y);
    EXPECT_TRUE(log.Entries().empty());
}

// Margin x and z both count: 50 + 3 + 2 = 55. The sixth letter makes it 65, which shows only once
// the cache is given up.
TEST_F(TextMeasurementTest, MarginsAddToThePreferredWidthAndACachedValueWaitsForLayoutDirty)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    TYP_Text_set_margin(&text->base, VuruzEngine_Vector4{3.0f, 0.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(55.01f, TYP_Text_get_preferredWidth(&text->base));
    TYP_Text_set_text(&text->base, scripting_string_new("Hello!"));
    // Clearing the flag by hand makes the next read return the old width although the text has
    // changed.
    text->base.m_isPreferredWidthDirty = false;
    EXPECT_FLOAT_EQ(55.01f, TYP_Text_get_preferredWidth(&text->base));
    Typeset_SetLayoutDirty(text);
    EXPECT_FLOAT_EQ(65.01f, TYP_Text_get_preferredWidth(&text->base));
}

TEST_F(TextMeasurementTest, WithAutoSizingTheWidthMeasuresAtTheLargestSizeAndLeavesTheSizeAlone)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    TYP_Text_set_enableAutoSizing(&text->base, true);
    TYP_Text_set_fontSizeMin(&text->base, 5.0f);
    TYP_Text_set_fontSizeMax(&text->base, 20.0f);
    // Five advances at the maximum size of 20 make 100; the current size of 10 must survive the
    // measuring.
    EXPECT_FLOAT_EQ(100.01f, TYP_Text_get_preferredWidth(&text->base));
    EXPECT_FLOAT_EQ(100.01f, TYP_Text_GetPreferredValues(&text->base, 1000.0f, 1000.0f).x);
    EXPECT_EQ(10.0f, text->base.m_fontSize);
}

TEST_F(TextMeasurementTest, AWrappedParagraphMeasuresItsLinesUpToEachBreak)
{
    Typeset_Typeset* text = NewWorldText("aaa bbb");
    const VuruzEngine_Vector2 size = TYP_Text_GetPreferredValues(&text->base, 50.0f, 1000.0f);
    // "aaa " up to the break and "bbb": 40 + 30; two lines.
    EXPECT_FLOAT_EQ(70.01f, size.x);
    EXPECT_FLOAT_EQ(22.01f, size.y);
}
} // namespace
