/*
 * Populates a TextGenerator from plain and tagged strings and checks the characters, vertices and
 * lines it keeps. The checks rely on one layout rule: each character of the source text, tags
 * included, takes one slot, one more slot stands for the end, and slot i owns the four vertices
 * from i * 4. Settings gives a common base with black text and rich text on, which the wrapping
 * and anchor tests then narrow. A generator can be populated again, and its getters then answer
 * for the latest text.
 */
#include "Modules/TextRendering/Public/TextGenerator.h"
#include "Tests/Modules/TextRendering/FontTestSupport.h"

using TextRendering::Font;
using TextRendering::TextGenerationSettings;
using TextRendering::TextGenerator;

namespace
{
class TextGeneratorTest : public FontTest
{
protected:
    TextGenerationSettings Settings(Font& font)
    {
        TextGenerationSettings settings;
        settings.font = &font;
        settings.color = ColorRGBAf(0, 0, 0, 1);
        settings.richText = true;
        // With 1 a line may run past the extents. The wrapping test sets 0 to have lines broken at
        // the width instead.
        settings.horizontalOverflow = 1;
        settings.verticalOverflow = 1;
        settings.generationExtents = Vector2f(400, 100);
        return settings;
    }

    // The colour of the first glyph quad.
    ColorRGBA32 FirstGlyphColor(const std::string& text)
    {
        Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
        TextGenerator generator;
        uint32_t error = 1;
        EXPECT_TRUE(generator.Populate(text, Settings(font), error));
        // The first letter follows the opening tag. In "<color=red>a</color>" the '>' is at 10, so
        // the letter is slot 11 and its quad starts at vertex 44.
        const size_t first = text.find('>') + 1;
        return generator.GetVertices()[first * 4].color;
    }
};

TEST_F(TextGeneratorTest, BoldTagsTakeCharacterSlotsOfZeroWidth)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    TextGenerator generator;
    // Starts at 1 so that the later check for 0 shows that Populate wrote it.
    uint32_t error = 1;
    ASSERT_TRUE(generator.Populate("<b>abcd</b>", Settings(font), error));
    EXPECT_EQ(0u, error);
    const auto& characters = generator.GetCharacters();
    // The text has 3 + 4 + 4 = 11 characters and the end adds one slot, which gives 12 slots and
    // 12 * 4 = 48 vertices.
    ASSERT_EQ(12u, characters.size());
    EXPECT_EQ(48u, generator.GetVertices().size());
    ASSERT_EQ(1u, generator.GetLines().size());
    // Slots 0 to 2 are "<b>" and 7 to 10 are "</b>". The letters hold 3 to 6, and slot 11 is the
    // end.
    for (size_t i : {0u, 1u, 2u, 7u, 8u, 9u, 10u})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(0.0f, characters[i].charWidth);
        // A degenerate quad: no area.
        const auto* v = &generator.GetVertices()[i * 4];
        EXPECT_EQ(v[0].position.x, v[2].position.x);
        EXPECT_EQ(v[0].position.y, v[2].position.y);
    }
    // Follows the pen: each letter must start exactly where the one before it ended, so the tags
    // add no gap. After the loop, penX less the first letter's position is the width of the bold
    // word.
    float penX = characters[3].cursorPos.x;
    for (size_t i = 3; i < 7; ++i)
    {
        EXPECT_GT(characters[i].charWidth, 0.0f);
        EXPECT_EQ(penX, characters[i].cursorPos.x);
        penX += characters[i].charWidth;
    }
    // The letters are bold: wider than the same letters without the tag.
    TextGenerator plain;
    ASSERT_TRUE(plain.Populate("abcd", Settings(font), error));
    float plainWidth = 0;
    for (size_t i = 0; i < 4; ++i)
        plainWidth += plain.GetCharacters()[i].charWidth;
    EXPECT_GT(penX - characters[3].cursorPos.x, plainWidth);
}

TEST_F(TextGeneratorTest, UnbalancedTagsAreLaidOutAsText)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    // One case for each way to fail: a tag never closed, a closing tag never opened, an unknown
    // tag, and two tags that cross instead of nesting.
    for (const char* text : {"<b>abcd", "abcd</b>", "<x=1>abcd", "<b><i>ab</b></i>"})
    {
        SCOPED_TRACE(text);
        TextGenerator generator;
        uint32_t error = 1;
        ASSERT_TRUE(generator.Populate(text, Settings(font), error));
        const auto& characters = generator.GetCharacters();
        ASSERT_EQ(std::strlen(text) + 1, characters.size());
        // "<" is a glyph of its own width.
        const size_t lt = std::string(text).find('<');
        EXPECT_GT(characters[lt].charWidth, 0.0f);
    }
}

TEST_F(TextGeneratorTest, ColourSpellingsAgree)
{
    const ColorRGBA32 red(255, 0, 0, 255);
    struct Row
    {
        const char* text;
        ColorRGBA32 expected;
    };
    // Three hex digits mean the same as six, so #F00 is #FF0000, and quotes around a name are
    // ignored. Eight digits carry alpha, where 80 is 128; without them alpha is 255. A name that
    // can't be read gives white, not the black of the settings.
    for (const Row& row : {Row{"<color=#F00>a</color>", red}, Row{"<color=#FF0000>a</color>", red},
                           Row{"<color=red>a</color>", red}, Row{"<color=\"red\">a</color>", red},
                           Row{"<color=nonsense>a</color>", ColorRGBA32(255, 255, 255, 255)},
                           Row{"<color=#00FF0080>a</color>", ColorRGBA32(0, 255, 0, 128)}})
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.expected, FirstGlyphColor(row.text));
    }
}

TEST_F(TextGeneratorTest, MaterialEightIsRefusedAndBecomesZero)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    // Emptied first so that the count below covers only this Populate.
    m_Log.Clear();
    TextGenerator generator;
    uint32_t error = 1;
    // Eight materials are numbered 0 to 7, so 8 is the first index to be refused.
    ASSERT_TRUE(generator.Populate("<material=8>ab</material>", Settings(font), error));
    EXPECT_EQ(1u, CountLogged("Only 8 materials are allowed per TextMesh."));
    // The tags still apply; the letters are drawn.
    EXPECT_EQ(0.0f, generator.GetCharacters()[0].charWidth);
    // "<material=8>" is 12 characters long, so slot 12 is the letter 'a'.
    EXPECT_GT(generator.GetCharacters()[12].charWidth, 0.0f);
}

TEST_F(TextGeneratorTest, NoFontGivesErrorFourAndNoPopulate)
{
    TextGenerator generator;
    // Starts at 0 here, so the expected code must have been written by the failing call. The
    // default settings carry no font.
    uint32_t error = 0;
    EXPECT_FALSE(generator.Populate("abc", TextGenerationSettings(), error));
    EXPECT_EQ(TextGenerator::kNoFont, error);
    EXPECT_FALSE(generator.IsPopulated());
}

TEST_F(TextGeneratorTest, WrappingBreaksAtSpacesAndBestFitShrinksToFit)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    TextGenerationSettings settings = Settings(font);
    settings.fontSize = 20;
    settings.horizontalOverflow = 0;
    settings.generationExtents = Vector2f(120, 400);
    TextGenerator generator;
    uint32_t error = 1;
    ASSERT_TRUE(generator.Populate("alpha beta gamma delta", settings, error));
    const auto& lines = generator.GetLines();
    ASSERT_GT(lines.size(), 1u);
    // Every line starts at a word.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(' ', "alpha beta gamma delta"[lines[i].startCharIdx - 1]) << i;
    // Covers every slot, spaces and the end included, with half a unit allowed beyond the 120 wide
    // box.
    for (const auto& c : generator.GetCharacters())
        EXPECT_LE(c.cursorPos.x + c.charWidth, 120.5f);

    // One long word in a narrow box: the largest size that fits is chosen.
    settings.bestFit = true;
    settings.bestFitMinSize = 4;
    settings.bestFitMaxSize = 60;
    settings.generationExtents = Vector2f(100, 400);
    ASSERT_TRUE(generator.Populate("Typewriter", settings, error));
    ASSERT_EQ(1u, generator.GetLines().size());
    // The word has 10 letters, so slot 10 is the end of the text and its cursor marks the right
    // edge of the last letter. A width above 80 in a box of 100 shows that the size was grown to
    // fit rather than left at the minimum of 4.
    const float width = generator.GetCharacters()[10].cursorPos.x - generator.GetCharacters()[0].cursorPos.x;
    EXPECT_LE(width, 100.0f);
    EXPECT_GT(width, 80.0f);
}

TEST_F(TextGeneratorTest, AnchorsPlaceTheBlockInTheRectangle)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    TextGenerationSettings settings = Settings(font);
    settings.generationExtents = Vector2f(200, 100);
    settings.pivot = Vector2f(0, 0);
    TextGenerator generator;
    uint32_t error = 0;
    // Upper left: the first line's top at the rectangle's top (y up, origin at its bottom left).
    settings.anchor = 0;
    ASSERT_TRUE(generator.Populate("Hi", settings, error));
    EXPECT_EQ(0.0f, generator.GetCharacters()[0].cursorPos.x);
    EXPECT_NEAR(100.0f, generator.GetLines()[0].topY, 0.5f);
    // Lower right: the line ends at the right edge.
    settings.anchor = 8;
    ASSERT_TRUE(generator.Populate("Hi", settings, error));
    const auto& c = generator.GetCharacters();
    EXPECT_NEAR(200.0f, c[1].cursorPos.x + c[1].charWidth, 0.5f);
    // A single line at the bottom of a box 100 high has its top above 0 but in the lower half.
    EXPECT_GT(generator.GetLines()[0].topY, 0.0f);
    EXPECT_LT(generator.GetLines()[0].topY, 50.0f);
}
} // namespace
