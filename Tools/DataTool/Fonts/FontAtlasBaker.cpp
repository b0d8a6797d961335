/*
 * Bakes a chosen set of characters from an outline font into a single-channel texture, along with
 * the metrics, glyph boxes and kerning a text layout needs. BakeFontAtlas finds the font on disk
 * and reads its bytes; BakeFontAtlasFromMemory does the rest and can be called directly with bytes
 * already loaded. Inside it, the FreeType library and face are held by small owners, the face is
 * sized, and then each character is loaded, rendered, packed on shelves and copied into a top-down
 * image that is flipped at the end. Failures return false with a message in the error string, and
 * the output may then be partly filled, so callers must check the result first.
 */
#include "Tools/DataTool/Fonts/FontAtlasBaker.h"
#include <algorithm>
#include <fstream>
#include <iterator>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_DRIVER_H
#include FT_TRUETYPE_TABLES_H
#include "Platform/SystemFonts/SystemFonts.h"

namespace
{
// The distance-field renderer's own bounds for its spread.
const int32_t kMinimumSpread = 2;
const int32_t kMaximumSpread = 32;

class FreeTypeLibrary
{
public:
    FreeTypeLibrary() { m_Error = FT_Init_FreeType(&m_Library); }
    ~FreeTypeLibrary()
    {
        if (m_Error == 0)
            FT_Done_FreeType(m_Library);
    }
    // Null tells the caller that initialisation failed; the destructor checks the same error code,
    // so a library that never started is not shut down.
    FT_Library Get() const { return m_Error == 0 ? m_Library : nullptr; }

private:
    FT_Library m_Library = nullptr;
    FT_Error m_Error = 0;
};

// Owns one face. It must be destroyed before the library it was opened from, because
// FT_Done_FreeType also frees the faces that are still open; declaring it after the library gives
// that order.
class FreeTypeFace
{
public:
    FT_Error Open(FT_Library library, const std::vector<uint8_t>& bytes)
    {
        // FreeType reads from this buffer without copying it, so the bytes must outlive the face.
        // Index 0 picks the first face of a font collection.
        return FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &m_Face);
    }
    ~FreeTypeFace()
    {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
    }
    FT_Face Get() const { return m_Face; }

private:
    FT_Face m_Face = nullptr;
};

// FreeType positions are 26.6 fixed point, 64 units to the pixel: 96 becomes 1.5.
float Pixels(FT_Pos value)
{
    return static_cast<float>(value) / 64.0f;
}

// Font units scaled to the size, unrounded, in pixels.
float Scaled(FT_Face face, FT_Long units)
{
    // y_scale is 16.16 fixed point and exists only once a size is set. With 2048 units per em at
    // 64 pixels it is 2.0, so 1900 units become 3800 in 26.6, or 59.375 pixels.
    return Pixels(FT_MulFix(units, face->size->metrics.y_scale));
}

// Must run after FT_Set_Pixel_Sizes, since the lengths go through the face's current scale. Fonts
// without an OS/2 table leave the fields read from it at their defaults.
void FillFaceMetrics(FT_Face face, const FontBakeDescription& description, BakedFaceMetrics& metrics)
{
    metrics.familyName = face->family_name != nullptr ? face->family_name : "";
    metrics.pointSize = static_cast<float>(description.pointSize);
    metrics.scale = 1;
    metrics.ascender = Scaled(face, face->ascender);
    metrics.descender = Scaled(face, face->descender);
    metrics.lineHeight = Scaled(face, face->height);
    metrics.underlineOffset = Scaled(face, face->underline_position);
    metrics.underlineThickness = Scaled(face, face->underline_thickness);
    if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr)
    {
        // Cap and x heights exist from table version 2 on; the layout derives a missing cap height.
        if (os2->version >= 2 && os2->version != 0xFFFF)
        {
            metrics.capHeight = Scaled(face, os2->sCapHeight);
            metrics.meanLine = Scaled(face, os2->sxHeight);
        }
        metrics.superscriptOffset = Scaled(face, os2->ySuperscriptYOffset);
        // The table gives the subscript offset as a positive distance below the baseline; negating
        // it makes up positive, as for the other offsets.
        metrics.subscriptOffset = -Scaled(face, os2->ySubscriptYOffset);
        // A ratio to the em rather than a pixel length: 1331 of 2048 units gives about 0.65.
        if (face->units_per_EM != 0)
            metrics.subSize = static_cast<float>(os2->ySubscriptYSize) / face->units_per_EM;
        metrics.strikethroughOffset = Scaled(face, os2->yStrikeoutPosition);
        metrics.strikethroughThickness = Scaled(face, os2->yStrikeoutSize);
    }
    metrics.atlasPadding = static_cast<float>(description.padding);
    metrics.atlasWidth = static_cast<float>(description.atlasWidth);
    metrics.atlasHeight = static_cast<float>(description.atlasHeight);
}

// Rows of glyph bitmaps, left to right, a new row under the tallest of the last one.
class ShelfPacker
{
public:
    ShelfPacker(int32_t width, int32_t height, int32_t gap) : m_Width(width), m_Height(height), m_Gap(gap)
    {
        m_X = gap;
        m_Y = gap;
    }
    // Keeps the gap at the atlas edges as well as between glyphs. With width 64 and gap 4, glyphs
    // 20 wide land at x 4 and 28; a third would need 52 + 20 + 4 = 76, so it opens a new row at x
    // 4. On false, x and y are left untouched.
    bool Place(int32_t width, int32_t height, int32_t& x, int32_t& y)
    {
        if (m_X + width + m_Gap > m_Width)
        {
            m_X = m_Gap;
            m_Y += m_RowHeight + m_Gap;
            m_RowHeight = 0;
        }
        // The width is tested again because a glyph can be too wide even for an empty row.
        if (m_X + width + m_Gap > m_Width || m_Y + height + m_Gap > m_Height)
            return false;
        x = m_X;
        y = m_Y;
        m_X += width + m_Gap;
        m_RowHeight = std::max(m_RowHeight, height);
        return true;
    }

private:
    int32_t m_Width, m_Height, m_Gap;
    int32_t m_X = 0, m_Y = 0, m_RowHeight = 0;
};

bool Fail(std::string& error, const std::string& name, const std::string& what)
{
    error = "font '" + name + "': " + what;
    return false;
}

// Tries every ordered pair, as kerning for "AV" differs from "VA", so the cost grows with the
// square of the glyph count: 100 glyphs mean 10,000 lookups. Only non-zero pairs are stored.
void AddKerning(FT_Face face, BakedFontAtlas& baked)
{
    if (!FT_HAS_KERNING(face))
        return;
    // Runs parallel to baked.glyphs: the same position in both refers to the same character, which
    // is how a pair gets back to its ids.
    std::vector<FT_UInt> indices;
    for (const BakedGlyph& glyph : baked.glyphs)
        indices.push_back(FT_Get_Char_Index(face, glyph.id));
    for (size_t left = 0; left < indices.size(); ++left)
        for (size_t right = 0; right < indices.size(); ++right)
        {
            FT_Vector kerning = {0, 0};
            if (FT_Get_Kerning(face, indices[left], indices[right], FT_KERNING_UNFITTED, &kerning) == 0 &&
                kerning.x != 0)
                baked.kerning.push_back(BakedKerningPair{baked.glyphs[left].id, baked.glyphs[right].id, Pixels(kerning.x)});
        }
}
} // namespace

bool BakeFontAtlasFromMemory(const std::vector<uint8_t>& fontFile, const std::string& name,
                             const FontBakeDescription& description, BakedFontAtlas& baked, std::string& error)
{
    baked = BakedFontAtlas();
    if (description.pointSize <= 0 || description.atlasWidth <= 0 || description.atlasHeight <= 0 ||
        description.padding < 0)
        return Fail(error, name, "size, atlas and padding must be positive");
    if (description.distanceField && (description.padding < kMinimumSpread || description.padding > kMaximumSpread))
        return Fail(error, name,
                    "a distance field's padding is from " + std::to_string(kMinimumSpread) + " to " +
                        std::to_string(kMaximumSpread));
    FreeTypeLibrary library;
    if (library.Get() == nullptr)
        return Fail(error, name, "FreeType did not start");
    if (description.distanceField)
    {
        // The spread is how many pixels the field reaches beyond the outline. It is a property of
        // the library's renderer, so it has to be set before any glyph is rendered.
        FT_Int spread = description.padding;
        if (FT_Property_Set(library.Get(), "sdf", "spread", &spread) != 0)
            return Fail(error, name, "this FreeType has no distance-field renderer");
    }
    FreeTypeFace face;
    if (const FT_Error failure = face.Open(library.Get(), fontFile); failure != 0)
        return Fail(error, name, "not a font FreeType can read (error " + std::to_string(failure) + ")");
    if (!FT_IS_SCALABLE(face.Get()))
        return Fail(error, name, "not an outline font");
    // A width of 0 means the same as the height. The point size is used directly as pixels per em,
    // with no resolution involved.
    if (FT_Set_Pixel_Sizes(face.Get(), 0, static_cast<FT_UInt>(description.pointSize)) != 0)
        return Fail(error, name, "cannot be sampled at " + std::to_string(description.pointSize) + " pixels");
    FillFaceMetrics(face.Get(), description, baked.face);

    baked.width = description.atlasWidth;
    baked.height = description.atlasHeight;
    // Packed top row first; the texture wants the bottom row first.
    std::vector<uint8_t> topDown(static_cast<size_t>(baked.width) * baked.height, 0);
    ShelfPacker packer(baked.width, baked.height, description.padding);
    const FT_Render_Mode mode = description.distanceField ? FT_RENDER_MODE_SDF : FT_RENDER_MODE_NORMAL;
    // The face has one slot, and each load overwrites it, so a glyph's metrics and bitmap must be
    // taken before the next character is loaded.
    FT_GlyphSlot slot = face.Get()->glyph;
    for (uint32_t code : description.characters)
    {
        // Index 0 is the font's missing glyph. Characters the font lacks and repeated ones are
        // skipped without an error, so the result can hold fewer glyphs than were asked for.
        if (FT_Get_Char_Index(face.Get(), code) == 0 ||
            std::any_of(baked.glyphs.begin(), baked.glyphs.end(), [code](const BakedGlyph& g) { return g.id == code; }))
            continue;
        // Without hinting the outline and its metrics keep their fractions; ignoring embedded
        // bitmaps makes sure there is an outline to render.
        if (const FT_Error failure = FT_Load_Char(face.Get(), code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            failure != 0)
            return Fail(error, name, "character " + std::to_string(code) + " cannot be loaded (error " +
                                         std::to_string(failure) + ")");
        BakedGlyph glyph;
        glyph.id = code;
        glyph.width = Pixels(slot->metrics.width);
        glyph.height = Pixels(slot->metrics.height);
        glyph.xOffset = Pixels(slot->metrics.horiBearingX);
        glyph.yOffset = Pixels(slot->metrics.horiBearingY);
        glyph.xAdvance = Pixels(slot->metrics.horiAdvance);
        // Blank glyphs (the space) have nothing to render.
        if (slot->outline.n_points > 0)
        {
            if (const FT_Error failure = FT_Render_Glyph(slot, mode); failure != 0)
                return Fail(error, name, "character " + std::to_string(code) + " cannot be rendered (error " +
                                             std::to_string(failure) + ")");
            const FT_Bitmap& bitmap = slot->bitmap;
            int32_t x = 0, y = 0;
            if (!packer.Place(static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows), x, y))
                return Fail(error, name,
                            "the glyphs do not fit a " + std::to_string(baked.width) + " x " +
                                std::to_string(baked.height) + " atlas");
            // Copied row by row because the bitmap's pitch, its step between rows in bytes, may
            // differ from its width, and the atlas has a row length of its own.
            for (unsigned row = 0; row < bitmap.rows; ++row)
                std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, bitmap.width,
                            topDown.begin() + static_cast<ptrdiff_t>(y + row) * baked.width + x);
            // The outline's box inside the bitmap, which the distance field widens by its spread.
            glyph.x = static_cast<float>(x) + glyph.xOffset - static_cast<float>(slot->bitmap_left);
            // Both corners keep the fraction lost when the bitmap snaps to whole pixels. With
            // spread 4 and an outline starting at 1.25, bitmap_left is 1 - 4 = -3, so glyph.x is x
            // + 4.25. The y value counts down from the atlas top, even though the pixels are
            // stored bottom row first.
            glyph.y = static_cast<float>(y) + static_cast<float>(slot->bitmap_top) - glyph.yOffset;
        }
        baked.glyphs.push_back(glyph);
    }
    baked.face.characterCount = static_cast<int32_t>(baked.glyphs.size());
    baked.pixels.resize(topDown.size());
    // Row 0 goes to the last row, so in an atlas 512 high it becomes row 511.
    for (int32_t row = 0; row < baked.height; ++row)
        std::copy_n(topDown.begin() + static_cast<ptrdiff_t>(row) * baked.width, baked.width,
                    baked.pixels.begin() + static_cast<ptrdiff_t>(baked.height - 1 - row) * baked.width);
    // Zero goes with a plain coverage atlas; a distance field with padding 4 gets 5.
    baked.gradientScale = description.distanceField ? static_cast<float>(description.padding + 1) : 0.0f;
    AddKerning(face.Get(), baked);
    return true;
}

// An explicit file takes precedence, and the family is looked up among the installed fonts only
// when no file is given.
bool BakeFontAtlas(const FontBakeDescription& description, BakedFontAtlas& baked, std::string& error)
{
    std::string path = description.file;
    if (path.empty())
    {
        // The lookup result is a temporary that lives until the end of this statement, so its path
        // has to be copied into the string here.
        path = FindSystemFontByName(core::string(description.family.c_str()), false, 0).filePath.c_str();
        if (path.empty())
            return Fail(error, description.family, "no installed font of that family");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, path, "cannot be read");
    // Stays alive until the bake returns, as the face reads from it throughout.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return BakeFontAtlasFromMemory(bytes, path, description, baked, error);
}
