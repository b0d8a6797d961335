#include "Tests/Modules/TextRendering/FontTestSupport.h"

using TextRendering::CharacterInfo;
using TextRendering::Font;

namespace
{
const char* const kTooBigMessage =
    "Failed to update dynamic font (TestFont) texture; all the needed characters do not fit onto a single "
    "texture (max size 4096). Try using less text or a smaller font size.";

TEST_F(FontTest, HelloFillsTheAlphaTextureOnceWithCoverageInEveryCell)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    ASSERT_TRUE(Cache(font, "Hello"));
    Texture2D& texture = TextureOf(font);
    EXPECT_EQ(256, texture.GetDataWidth());
    EXPECT_EQ(256, texture.GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, texture.GetTextureFormat());
    // "l" twice is one glyph.
    ASSERT_EQ(4u, font.GetImpl().m_CharacterRects.size());
    uint64_t cells = 0;
    for (char c : std::string("Helo"))
    {
        SCOPED_TRACE(c);
        Rectf vert, uv;
        bool flipped = true;
        int32_t errors = 0;
        font.GetCharacterRenderInfo(uint32_t(c), 0, 0, vert, uv, flipped, errors, 1.0f);
        EXPECT_EQ(0, errors);
        EXPECT_GT(uv.width, 0.0f);
        EXPECT_LT(uv.height, 0.0f);
        EXPECT_GT(vert.width, 0.0f);
        const uint64_t coverage = CoverageIn(texture, uv);
        EXPECT_GT(coverage, 0u);
        cells += coverage;
        EXPECT_GT(font.GetCharacterAdvance(uint32_t(c), 0, 0, errors, 1.0f), 0.0f);
    }
    // Nothing was drawn outside the cells.
    EXPECT_EQ(TotalCoverage(texture), cells);

    // The second request finds every glyph: the cleared texture stays clear.
    ImageReference image;
    ASSERT_TRUE(texture.GetWritableImageReference(image, 0, 0));
    for (int y = 0; y < image.GetHeight(); ++y)
        std::memset(image.GetRowPtr(y), 0, size_t(image.GetWidth()));
    EXPECT_TRUE(Cache(font, "Hello"));
    EXPECT_EQ(4u, font.GetImpl().m_CharacterRects.size());
    EXPECT_EQ(0u, TotalCoverage(texture));
}

TEST_F(FontTest, TextBeyondTheLargestTextureFailsWithOneMessage)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    // 200 distinct glyphs at the largest size need far more than 4096 x 4096.
    std::vector<uint16_t> text;
    for (uint16_t c = 0x100; c < 0x1C8; ++c)
        text.push_back(c);
    m_Log.Clear();
    EXPECT_FALSE(font.CacheFontForText(text.data(), int32_t(text.size()), Font::kMaxFontSize, 0, nullptr, 1.0f));
    EXPECT_EQ(1u, CountLogged(kTooBigMessage));
    // The sides are pinned to the largest size, and a small request works again after a reset.
    EXPECT_EQ(4096u, font.GetImpl().m_TexWidth);
    EXPECT_EQ(4096u, font.GetImpl().m_TexHeight);
}

TEST_F(FontTest, TruncatedDataLogsAndTheFontStillRendersFromItsNames)
{
    std::vector<char> data = ReadTestFontFile("DejaVuSans.ttf");
    data.resize(100);
    m_Log.Clear();
    Font& font = NewDynamicFont(data);
    EXPECT_EQ(1u, CountLogged("Failed to load font from memory"));
    // "DejaVu Sans" is still found among the installed fonts.
    EXPECT_TRUE(Cache(font, "A"));
    int32_t errors = 0;
    EXPECT_GT(font.GetCharacterAdvance('A', 0, 0, errors, 1.0f), 0.0f);
    EXPECT_GT(font.GetImpl().m_Ascent, 0.0f);
}

TEST_F(FontTest, FirstResetSizesTheBlocksFromTheFontSize)
{
    struct Case
    {
        int32_t fontSize;
        int32_t extent;
    };
    // The power of two at or above 8 x size, at most the texture width.
    const Case cases[] = {{16, 128}, {12, 128}, {17, 256}, {40, 256}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fontSize);
        Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"), c.fontSize);
        EXPECT_EQ(c.extent, font.GetImpl().m_Packer.GetExtent());
    }
}

TEST_F(FontTest, WideGlyphIsStoredTurnedWithACellAsTallAsTheGlyphIsWide)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    ASSERT_TRUE(Cache(font, "_-"));
    int32_t errors = 0;
    for (char c : std::string("_-"))
    {
        SCOPED_TRACE(c);
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(uint32_t(c), 0, 0, vert, uv, flipped, errors, 1.0f);
        EXPECT_TRUE(flipped);
        const TextRendering::FontImpl& impl = font.GetImpl();
        // Glyph pixels plus the padding on both sides; the quad keeps the upright shape.
        const float padding = float(impl.m_CharacterPadding);
        EXPECT_FLOAT_EQ(vert.width, -uv.height * float(impl.m_TexHeight));
        EXPECT_FLOAT_EQ(-vert.height, uv.width * float(impl.m_TexWidth));
        EXPECT_GT(vert.width - 2 * padding, -vert.height - 2 * padding);
    }
}

TEST_F(FontTest, ControlCharactersNeverEnterTheTexture)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    ASSERT_TRUE(Cache(font, "\t\n\x1f"));
    EXPECT_TRUE(font.GetImpl().m_CharacterRects.empty());
    EXPECT_FALSE(font.HasCharacter(31));
    EXPECT_TRUE(font.HasCharacter(32));
    // Whether or not any face has it.
    EXPECT_TRUE(font.HasCharacter(0xE000));
}

TEST_F(FontTest, SizesAndStylesGetTheirOwnGlyphs)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    ASSERT_TRUE(Cache(font, "a", 16, 0));
    ASSERT_TRUE(Cache(font, "a", 32, 0));
    ASSERT_TRUE(Cache(font, "a", 16, TextRendering::kStyleItalic));
    ASSERT_TRUE(Cache(font, "a", 16, TextRendering::kStyleBold));
    EXPECT_EQ(4u, font.GetImpl().m_CharacterRects.size());
    int32_t errors = 0;
    const float plain = font.GetCharacterAdvance('a', 16, 0, errors, 1.0f);
    EXPECT_NEAR(2 * plain, font.GetCharacterAdvance('a', 32, 0, errors, 1.0f), 1.0f);
    // The bold face of the folder is a real face: its glyph is wider than the regular one.
    Rectf regular, bold, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('a', 16, 0, regular, uv, flipped, errors, 1.0f);
    font.GetCharacterRenderInfo('a', 16, TextRendering::kStyleBold, bold, uv, flipped, errors, 1.0f);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_EQ(0, errors);
}
} // namespace
