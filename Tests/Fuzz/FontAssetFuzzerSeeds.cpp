// Writes the seed corpus of FontAssetFuzzer into the folder given: the stored fields of a fresh font
// asset and of a small face with glyphs (one repeated), a line feed and two kerning pairs with one
// key, under each fallback wiring.
#include "Tests/Fuzz/FontAssetFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
Typeset_TYP_FontAsset* SmallFace()
{
    Typeset_TYP_FontAsset* font = TYP_FontAsset_New();
    font->faceInfo = TYP_FaceMetrics_New();
    font->faceInfo->pointSize = 10;
    font->faceInfo->ascender = 8;
    font->faceInfo->descender = -2;
    std::vector<Typeset_TYP_FontGlyph*> glyphs;
    for (uint32_t code : {65u, 72u, 86u, 10u, 65u, 0x1F600u})
    {
        Typeset_TYP_FontGlyph* glyph = TYP_FontGlyph_New();
        glyph->base.id = code;
        glyph->base.width = 8;
        glyph->base.height = 10;
        glyph->base.yOffset = 8;
        glyph->base.xAdvance = 10;
        glyphs.push_back(glyph);
    }
    TYP_FontAsset_SetGlyphs(font, glyphs.data(), static_cast<int32_t>(glyphs.size()));
    font->kerningTable = KerningTable_New();
    KerningTable_AddPair(font->kerningTable, 65, 86, -1.5f);
    KerningTable_AddPair(font->kerningTable, 65 + 65536, 85, 2.0f);
    return font;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    if (!StartFontAssetFuzzRuntime())
        return false;
    const std::vector<uint8_t> fresh = WriteFontAssetFieldsForFuzz(TYP_FontAsset_New());
    const std::vector<uint8_t> small = WriteFontAssetFieldsForFuzz(SmallFace());
    for (uint8_t wiring : {0, 1, 3, 5, 7, 15})
    {
        corpus.Add("fresh" + std::to_string(wiring), {wiring}, fresh);
        corpus.Add("small" + std::to_string(wiring), {wiring}, small);
    }
    return true;
}
