/*
 * Bakes the characters 32 to 126 of an installed DejaVu Sans into a 512 by 512 atlas and checks
 * the glyph boxes, pixels, metrics and kerning that come back. The fixture bakes twice for the
 * whole suite, once as a distance field and once as a plain bitmap, and its tests only read those
 * two static results, so their order does not matter. They find a glyph's record by character code
 * and then sample the atlas through the record's own coordinates. The tests outside the fixture
 * bake for themselves, to cover failures and the lookup by family name.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/Fonts/FontAtlasBaker.h"

namespace
{
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FontBakeDescription DejaVu(bool distanceField)
{
    FontBakeDescription description;
    description.file = kDejaVuSans;
    description.pointSize = 48;
    description.atlasWidth = 512;
    description.atlasHeight = 512;
    description.padding = 5;
    description.distanceField = distanceField;
    // The end is exclusive: 127 - 32 gives the 95 characters that the metrics test expects back.
    for (uint32_t code = 32; code < 127; ++code)
        description.characters.push_back(code);
    return description;
}

// The pointer leads into the baked glyph list, so it holds only while that list is unchanged. It
// is null when the code has no record, which is why the tests assert it before use.
const BakedGlyph* Glyph(const BakedFontAtlas& baked, uint32_t code)
{
    for (const BakedGlyph& glyph : baked.glyphs)
        if (glyph.id == code)
            return &glyph;
    return nullptr;
}

// Atlas pixels by the glyph records' coordinates, which count rows from the top.
int At(const BakedFontAtlas& baked, float x, float y)
{
    // The casts drop the fraction and nothing is clamped, so callers must stay inside the atlas.
    // The stored rows run from the bottom up: in an atlas 512 high, y = 10.7 becomes row 10 from
    // the top, which is stored row 501.
    const int column = static_cast<int>(x), row = static_cast<int>(y);
    return baked.pixels[static_cast<size_t>(baked.height - 1 - row) * baked.width + column];
}

class BakedDejaVu : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A failed assertion returns from this function at once, so the second bake is not tried
        // after the first one fails.
        std::string error;
        ASSERT_TRUE(BakeFontAtlas(DejaVu(true), s_DistanceField, error)) << error;
        ASSERT_TRUE(BakeFontAtlas(DejaVu(false), s_Bitmap, error)) << error;
    }
    static BakedFontAtlas s_DistanceField;
    static BakedFontAtlas s_Bitmap;
};
BakedFontAtlas BakedDejaVu::s_DistanceField;
BakedFontAtlas BakedDejaVu::s_Bitmap;

TEST_F(BakedDejaVu, TheRingOfOIsInsideAndItsCentreAndCornersOutside)
{
    const BakedGlyph* o = Glyph(s_DistanceField, 'O');
    ASSERT_NE(nullptr, o);
    // The outline lies about the value 128 in the distance field: larger values are inside the
    // glyph, smaller ones outside.
    const float middleY = o->y + o->height / 2;
    // Half a stroke in from the left of the box, on the middle line.
    EXPECT_GT(At(s_DistanceField, o->x + o->width * 0.06f, middleY), 128);
    EXPECT_GT(At(s_DistanceField, o->x + o->width * 0.94f, middleY), 128);
    // The hole of the letter has to count as outside although the outer contour surrounds it.
    EXPECT_LT(At(s_DistanceField, o->x + o->width / 2, middleY), 128);
    // Half a pixel keeps the samples inside the box. With x = 10 and width 30 the right sample is
    // 39.5, which falls in column 39, the last of the box; 40 would already be past it.
    for (const float x : {o->x + 0.5f, o->x + o->width - 0.5f})
        for (const float y : {o->y + 0.5f, o->y + o->height - 0.5f})
            EXPECT_LT(At(s_DistanceField, x, y), 128) << x << ", " << y;
}

TEST_F(BakedDejaVu, FaceMetricsComeFromTheSizeAndTheFontTables)
{
    const BakedFaceMetrics& face = s_DistanceField.face;
    EXPECT_EQ("DejaVu Sans", face.familyName);
    EXPECT_EQ(48, face.pointSize);
    EXPECT_EQ(5, face.atlasPadding);
    EXPECT_EQ(512, face.atlasWidth);
    // With a padding of 5 the distance field's scale is one more than the padding; a plain bitmap
    // has none.
    EXPECT_EQ(6, s_DistanceField.gradientScale);
    EXPECT_EQ(0, s_Bitmap.gradientScale);
    EXPECT_EQ(95, face.characterCount);
    // DejaVu Sans: ascender 1901, descender -483 of 2048 units per em; its version 1 OS/2 table has
    // no cap height, which the asset then takes from 'H'.
    EXPECT_NEAR(48 * 1901 / 2048.0, face.ascender, 0.05);
    // The descender is signed, here about -11.32. The tolerance of 0.05 also rejects metrics
    // rounded to whole pixels, such as -11.
    EXPECT_NEAR(-48 * 483 / 2048.0, face.descender, 0.05);
    EXPECT_EQ(0, face.capHeight);
    EXPECT_LT(face.underlineOffset, 0);
    EXPECT_GT(face.strikethroughOffset, 0);
    EXPECT_GT(face.superscriptOffset, 0);
    EXPECT_LT(face.subscriptOffset, 0);
    EXPECT_GT(face.lineHeight, face.ascender - face.descender - 0.5f);
}

TEST_F(BakedDejaVu, TheDistanceFieldBoxOfHIsItsBitmapBox)
{
    const BakedGlyph* field = Glyph(s_DistanceField, 'H');
    const BakedGlyph* bitmap = Glyph(s_Bitmap, 'H');
    ASSERT_NE(nullptr, field);
    ASSERT_NE(nullptr, bitmap);
    // One pixel of difference is allowed. A box that took in the padding would be 10 pixels
    // larger, 5 on each side, and fail.
    EXPECT_NEAR(bitmap->width, field->width, 1.0f);
    EXPECT_NEAR(bitmap->height, field->height, 1.0f);
    EXPECT_NEAR(bitmap->xOffset, field->xOffset, 1.0f);
    EXPECT_NEAR(bitmap->yOffset, field->yOffset, 1.0f);
    // The coverage the bitmap atlas really holds around the record's box.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    // The search goes 5 pixels beyond the box on each side, since coverage spilling out of the
    // record's box would go unseen otherwise. The box must therefore lie at least that far from
    // the atlas edges.
    for (int y = static_cast<int>(bitmap->y) - 5; y < bitmap->y + bitmap->height + 5; ++y)
        for (int x = static_cast<int>(bitmap->x) - 5; x < bitmap->x + bitmap->width + 5; ++x)
            if (At(s_Bitmap, static_cast<float>(x), static_cast<float>(y)) > 0)
            {
                // The right and bottom bounds are kept one past the last covered pixel, so that
                // they compare with position plus size: covered columns 10 to 39 give 10 and 40.
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    // If no pixel was covered, the bounds still hold their extreme starting values and these
    // checks fail.
    EXPECT_NEAR(left, bitmap->x, 1.0f);
    EXPECT_NEAR(right, bitmap->x + field->width, 1.0f);
    EXPECT_NEAR(top, bitmap->y, 1.0f);
    EXPECT_NEAR(bottom, bitmap->y + field->height, 1.0f);
}

TEST_F(BakedDejaVu, GlyphsDoNotOverlapAndTheSpaceIsBlank)
{
    const BakedGlyph* space = Glyph(s_DistanceField, ' ');
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(0, space->width);
    EXPECT_GT(space->xAdvance, 0);
    // Each glyph owns a margin of this width on every side, so two neighbours need twice the
    // padding between them.
    const float pad = s_DistanceField.face.atlasPadding;
    for (const BakedGlyph& a : s_DistanceField.glyphs)
        for (const BakedGlyph& b : s_DistanceField.glyphs)
            if (&a != &b && a.width > 0 && b.width > 0)
            {
                // One axis with a gap is enough. If one box ends at x = 50, the next one beside it
                // may start at 60 or later, as 50 + 5 <= 60 - 5. Blank glyphs are skipped because
                // their boxes take no room.
                EXPECT_TRUE(a.x + a.width + pad <= b.x - pad || b.x + b.width + pad <= a.x - pad ||
                            a.y + a.height + pad <= b.y - pad || b.y + b.height + pad <= a.y - pad)
                    << a.id << " and " << b.id;
            }
}

TEST_F(BakedDejaVu, KerningPairsComeFromTheFont)
{
    const auto pair = std::find_if(s_DistanceField.kerning.begin(), s_DistanceField.kerning.end(),
                                   [](const BakedKerningPair& p) { return p.first == 'A' && p.second == 'V'; });
    // Stops before the end iterator could be dereferenced below.
    ASSERT_NE(s_DistanceField.kerning.end(), pair);
    EXPECT_LT(pair->xAdvance, 0);
}

TEST(FontAtlasBaker, BadFontsAndDescriptionsFailNamingTheFont)
{
    TempFolder folder;
    std::ifstream in(kDejaVuSans, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 3);
    const std::string truncated = folder.File("Truncated.ttf");
    // The temporary stream is closed at the end of this statement, so the shortened font is
    // complete on disk before the baker opens it.
    std::ofstream(truncated, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    struct Case
    {
        const char* what;
        FontBakeDescription description;
        // The text the error must quote: the path of the font, or the family name when no path is
        // given.
        std::string named;
    };
    FontBakeDescription cut = DejaVu(true);
    cut.file = truncated;
    FontBakeDescription missing = DejaVu(true);
    missing.file = folder.File("None.ttf");
    FontBakeDescription tiny = DejaVu(true);
    // 64 by 64 is 4096 pixels, while the 94 visible glyphs need more than 10 by 10 each for their
    // margins alone, over 9400 in all.
    tiny.atlasWidth = tiny.atlasHeight = 64;
    FontBakeDescription wide = DejaVu(true);
    wide.padding = 40;
    FontBakeDescription family = DejaVu(true);
    family.file.clear();
    family.family = "No Such Family Anywhere";
    const Case cases[] = {{"truncated", cut, truncated},     {"missing", missing, missing.file},
                          {"too small", tiny, kDejaVuSans},  {"spread", wide, kDejaVuSans},
                          {"family", family, family.family}};
    for (const Case& c : cases)
    {
        BakedFontAtlas baked;
        std::string error;
        EXPECT_FALSE(BakeFontAtlas(c.description, baked, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find("'" + c.named + "'")) << c.what << ": " << error;
    }
}

TEST(FontAtlasBaker, AnInstalledFamilyIsFoundByName)
{
    FontBakeDescription description = DejaVu(false);
    description.file.clear();
    description.family = "DejaVu Sans";
    // Asking for one character must give exactly one glyph record, with nothing added to it.
    description.characters = {'A'};
    BakedFontAtlas baked;
    std::string error;
    ASSERT_TRUE(BakeFontAtlas(description, baked, error)) << error;
    EXPECT_EQ("DejaVu Sans", baked.face.familyName);
    ASSERT_EQ(1u, baked.glyphs.size());
}
} // namespace
