/*
 * Checks fonts whose glyph records are fixed in advance, with no font file to render from.
 * NewStaticFont builds a font with records for "A" and "b" only, and the tests query it by code,
 * size and style. They cover the reported error bits, the case and offset mapping of codes, and
 * what a missing glyph returns.
 */
#include "Tests/Modules/TextRendering/FontTestSupport.h"

using TextRendering::CharacterInfo;
using TextRendering::Font;

namespace
{
// The fixed rectangles are easy to recognise in results, and the advance tells records with the
// same index apart.
CharacterInfo Glyph(uint32_t index, float advance)
{
    CharacterInfo info;
    info.index = index;
    info.size = 0;
    info.advance = advance;
    info.vert = Rectf{0, 0, 5, -7};
    info.uv = Rectf{0.5f, 0.5f, 0.1f, 0.1f};
    return info;
}

class StaticFontTest : public FontTest
{
protected:
    Font& NewStaticFont(int32_t convertCase, int32_t asciiStartOffset = 0)
    {
        Font& font = NewObject<Font>();
        font.m_FontSize = 12;
        TextRendering::FontImpl& impl = font.GetImpl();
        impl.m_ConvertCase = convertCase;
        impl.m_AsciiStartOffset = asciiStartOffset;
        // The expected advances are the stored ones times this factor: 3 gives 6 for "A", and 4
        // gives 8 for "b".
        impl.m_Tracking = 2.0f;
        // Two records with the key of "A": the first is the one found.
        const uint32_t a = uint32_t('A' - asciiStartOffset);
        // Records are stored under the code less the start offset: with offset 32, "A" (65) is
        // kept as 33 and "b" (98) as 66. If the second record of "A" were found, its advance would
        // be 18 and not 6.
        impl.m_CharacterRects.push_back(Glyph(a, 3));
        impl.m_CharacterRects.push_back(Glyph(a, 9));
        impl.m_CharacterRects.push_back(Glyph(uint32_t('b' - asciiStartOffset), 4));
        font.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return font;
    }
};

TEST_F(StaticFontTest, QueriesDropOtherSizesAndStylesAndReportThem)
{
    Font& font = NewStaticFont(0);
    // Size 12 is the font's own size and counts as a match, like 0. Another size loses the glyph
    // and gives advance 0, while another style still gives the plain glyph's 6. Both set their own
    // error bit, and the bits combine. "B" and "a" are simply absent, which sets no bit.
    const struct
    {
        uint32_t code;
        int32_t size;
        uint32_t style;
        float advance;
        int32_t errors;
    } cases[] = {
        {'A', 0, 0, 6, 0},
        {'A', 12, 0, 6, 0},
        {'A', 14, 0, 0, Font::kSizeIgnored},
        {'A', 0, TextRendering::kStyleBold, 6, Font::kStyleIgnored},
        {'A', 20, TextRendering::kStyleItalic, 0, Font::kSizeIgnored | Font::kStyleIgnored},
        {'b', 0, 0, 8, 0},
        {'B', 0, 0, 0, 0},
        {'a', 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << char(c.code) << " size " << c.size << " style " << c.style);
        // Starts from zero for each case, so bits from an earlier query can't satisfy the check.
        int32_t errors = 0;
        // The advance carries the tracking.
        EXPECT_EQ(c.advance, font.GetCharacterAdvance(c.code, c.size, c.style, errors, 1.0f));
        EXPECT_EQ(c.errors, errors);
    }
}

TEST_F(StaticFontTest, CaseModesAndTheStartOffsetRemapCodes)
{
    // Upper-case mode turns "a" into "A", which exists, but leaves "B" without a record.
    // Lower-case mode finds "b" for "B" and looks for a missing "a" when asked for "A". The last
    // row expects the same answers as the first, so the offset must be taken off on look-up too.
    const struct
    {
        int32_t convertCase;
        int32_t offset;
        const char* found;
        const char* missing;
    } cases[] = {
        {0, 0, "Ab", "aB"},
        {Font::kUpperCase, 0, "Aa", "B"},
        {Font::kLowerCase, 0, "bB", "A"},
        {0, 32, "Ab", "aB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << c.convertCase << " offset " << c.offset);
        Font& font = NewStaticFont(c.convertCase, c.offset);
        for (const char* p = c.found; *p != 0; ++p)
            EXPECT_TRUE(font.HasCharacter(uint32_t(*p))) << *p;
        for (const char* p = c.missing; *p != 0; ++p)
            EXPECT_FALSE(font.HasCharacter(uint32_t(*p))) << *p;
    }
}

TEST_F(StaticFontTest, RenderInfoOfAMissingGlyphIsEmpty)
{
    Font& font = NewStaticFont(0);
    // The outputs start with values other than the expected ones, so the checks show that a
    // missing glyph overwrites them and does not leave them alone.
    Rectf vert{1, 1, 1, 1}, uv{1, 1, 1, 1};
    bool flipped = true;
    int32_t errors = 0;
    font.GetCharacterRenderInfo('z', 0, 0, vert, uv, flipped, errors, 1.0f);
    EXPECT_EQ(0.0f, vert.width);
    EXPECT_EQ(0.0f, uv.height);
    EXPECT_FALSE(flipped);
    // Reuses the cleared variables, so the sizes checked next can only come from this query.
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped, errors, 1.0f);
    EXPECT_EQ(5.0f, vert.width);
    EXPECT_EQ(0.1f, uv.width);
    // A static font is ready for any text.
    EXPECT_TRUE(Cache(font, "anything"));
}
} // namespace
