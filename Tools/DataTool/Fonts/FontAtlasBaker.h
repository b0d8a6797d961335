#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a text font asset is baked from: a font file (or an installed family, looked up through the
// font configuration), the pixel size it is sampled at, the atlas size, the padding between glyphs
// (the distance field's spread as well) and the characters to bake.
struct FontBakeDescription
{
    std::string file;
    std::string family;
    int32_t pointSize = 36;
    int32_t atlasWidth = 512;
    int32_t atlasHeight = 512;
    int32_t padding = 5;
    // False: coverage bitmaps.
    bool distanceField = true;
    std::vector<uint32_t> characters;
};

// One glyph: its outline box in the atlas (pixels from the top left), its placement from the pen and
// the baseline, and its advance.
struct BakedGlyph
{
    uint32_t id = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float xOffset = 0, yOffset = 0, xAdvance = 0;
};

// The face metrics in pixels at the sampled size, in the order the asset stores them.
struct BakedFaceMetrics
{
    std::string familyName;
    float pointSize = 0;
    float scale = 1;
    int32_t characterCount = 0;
    float lineHeight = 0, baseline = 0, ascender = 0, capHeight = 0, descender = 0, meanLine = 0;
    float superscriptOffset = 0, subscriptOffset = 0, subSize = 0;
    float underlineOffset = 0, underlineThickness = 0;
    float strikethroughOffset = 0, strikethroughThickness = 0;
    float tabWidth = 0, atlasPadding = 0, atlasWidth = 0, atlasHeight = 0;
};

// A pair whose second glyph moves by xAdvance pixels after the first.
struct BakedKerningPair
{
    uint32_t first = 0;
    uint32_t second = 0;
    float xAdvance = 0;
};

struct BakedFontAtlas
{
    BakedFaceMetrics face;
    std::vector<BakedGlyph> glyphs;
    std::vector<BakedKerningPair> kerning;
    // Alpha8 rows, the bottom row first as the texture stores them.
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    // The distance-field material's gradient scale (padding + 1); 0 for bitmaps.
    float gradientScale = 0;
};

// Renders every character of the description with FreeType, unhinted, and packs the glyphs in rows.
// Characters the font lacks are left out. False with a message naming the font when it cannot be
// read or rendered, or the glyphs do not fit the atlas.
bool BakeFontAtlas(const FontBakeDescription& description, BakedFontAtlas& baked, std::string& error);
// The same from the font file's bytes; name is what messages call it.
bool BakeFontAtlasFromMemory(const std::vector<uint8_t>& fontFile, const std::string& name,
                             const FontBakeDescription& description, BakedFontAtlas& baked, std::string& error);
