// Baking a distance-field font atlas against the FreeType loads and renders it is made of: what the
// bake adds (the face, metrics, packing, copies, kerning look-ups) must stay small beside rendering.
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include "Tools/DataTool/Fonts/FontAtlasBaker.h"

namespace
{
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Shared by both benchmarks, so the bake and the bare FreeType calls work on the same characters,
// size and padding.
FontBakeDescription Description()
{
    FontBakeDescription description;
    description.file = kFont;
    description.pointSize = 48;
    description.atlasWidth = 1024;
    description.atlasHeight = 1024;
    description.padding = 5;
    // Codes 32 to 126, the 95 printable ASCII characters including the space.
    for (uint32_t code = 32; code < 127; ++code)
        description.characters.push_back(code);
    return description;
}

// Read before the timed loops, which keeps disk access out of both results. A file that cannot be
// opened gives an empty vector.
std::vector<uint8_t> FontBytes()
{
    std::ifstream in(kFont, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_BakeDistanceFieldAtlas(benchmark::State& state)
{
    const FontBakeDescription description = Description();
    const std::vector<uint8_t> bytes = FontBytes();
    BakedFontAtlas baked;
    std::string error;
    for (auto _ : state)
    {
        if (!BakeFontAtlasFromMemory(bytes, kFont, description, baked, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(baked.pixels.data());
    }
}
BENCHMARK(BM_BakeDistanceFieldAtlas)->Unit(benchmark::kMillisecond);

void BM_FreeTypeRenderCallsAlone(benchmark::State& state)
{
    const FontBakeDescription description = Description();
    const std::vector<uint8_t> bytes = FontBytes();
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    // The distance field's spread is set to the bake's padding, 5 pixels.
    FT_Int spread = description.padding;
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Face face = nullptr;
    // FreeType reads the font from this buffer in place, so bytes has to outlive the face.
    FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(description.pointSize));
    for (auto _ : state)
        for (uint32_t code : description.characters)
        {
            // Embedded bitmaps are ignored, so the distance field is made from the outline.
            FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            // A glyph without outline points, such as the space, has nothing to render.
            if (face->glyph->outline.n_points > 0)
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderCallsAlone)->Unit(benchmark::kMillisecond);
} // namespace
