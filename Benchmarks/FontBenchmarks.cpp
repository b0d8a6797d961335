/*
 * Times the engine's dynamic font in two pairs: rendering glyphs, and laying out a long text, each
 * beside bare FreeType calls on the same font file. One engine font, built on first use, serves
 * both engine benchmarks, and the layout pair gives it a texture as well. The FreeType side opens
 * a face of its own per run from the same bytes and sizes it to match. The engine has to be
 * started before that face is opened, which is why the opening helper touches the shared font
 * first.
 */
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/FreeTypeLibrary.h"
#include "Modules/TextRendering/Public/TextLayout.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"

// Glyph rendering of a dynamic font (face search, sizing, load, render, bitmap checks) against the
// FreeType load and render calls alone on the same face, for the same characters at the same size.
namespace
{
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kCharacters = "The quick brown fox jumps over the lazy dog 0123456789";
// Used as the engine font's pixel size and, times 64, as the FreeType size, so both sides render
// equally large glyphs.
const int kSize = 16;

std::vector<char> ReadFontFile()
{
    std::ifstream in(kFontFile, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TextRendering::Font& SharedFont()
{
    // Built on the first call and kept for the life of the program. The size, the font data and
    // the name are filled in before LoadFromMemory, which is the step that loads the font from
    // them.
    static TextRendering::Font* font = []()
    {
        StartBenchmarkEngine(EngineStart::kClasses);
        Object* object = Produce(&TypeRecords::Font, &TypeRecords::Font, 0, kMemFont, kCreateObjectDefault);
        object->ResetFields();
        TextRendering::Font& made = *static_cast<TextRendering::Font*>(object);
        made.m_FontSize = kSize;
        TextRendering::FontImpl& impl = made.GetImpl();
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        const std::vector<char> data = ReadFontFile();
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string("DejaVu Sans"));
        made.LoadFromMemory();
        return &made;
    }();
    return *font;
}

// The font file's face at the benchmarks' size, straight from FreeType; null (and the benchmark
// skipped) when it cannot open.
FT_Face OpenSizedFace(benchmark::State& state)
{
    // Called for its side effect: it starts the engine, whose FreeType library is used below.
    SharedFont();
    // Static because a memory face reads this buffer in place, and the face is returned to the
    // caller.
    static const std::vector<char> data = ReadFontFile();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(TextRendering::GetFreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(data.data()),
                           FT_Long(data.size()), 0, &face) != 0)
    {
        state.SkipWithError("no face");
        return nullptr;
    }
    // Sizes are in 1/64 point: 16 * 64 = 1024 is 16 points, and at 72 dpi one point is one pixel.
    FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    return face;
}

void BM_FontRenderGlyph(benchmark::State& state)
{
    TextRendering::Font& font = SharedFont();
    for (auto _ : state)
    {
        for (char c : kCharacters)
        {
            // A fresh record per character, so nothing carries over from the glyph before.
            TextRendering::Font::RenderedGlyph glyph;
            font.RenderGlyph(static_cast<uint32_t>(c), kSize, 0, 1.0f, glyph);
            benchmark::DoNotOptimize(glyph.pixels);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCharacters.size()));
}
BENCHMARK(BM_FontRenderGlyph);

void BM_FreeTypeLoadAndRender(benchmark::State& state)
{
    FT_Face face = OpenSizedFace(state);
    if (face == nullptr)
        return;
    // Indices are looked up before timing, so the loop holds just the load and the render.
    std::vector<FT_UInt> indices;
    for (char c : kCharacters)
        indices.push_back(FT_Get_Char_Index(face, FT_ULong(c)));
    for (auto _ : state)
    {
        for (FT_UInt index : indices)
        {
            FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCharacters.size()));
    FT_Done_Face(face);
}
BENCHMARK(BM_FreeTypeLoadAndRender);

// Layout of 10,000 characters of cached glyphs against looking their metrics up in FreeType: the
// layout's own cost over the face's.
std::vector<uint16_t> LayoutText()
{
    std::vector<uint16_t> text;
    // The sentence has 54 characters, so 186 copies give 10,044, and the resize cuts them to
    // 10,000.
    while (text.size() < 10000)
        for (char c : kCharacters)
            text.push_back(uint16_t(c));
    text.resize(10000);
    return text;
}

TextRendering::Font& TexturedFont()
{
    TextRendering::Font& font = SharedFont();
    // The texture is made once; later calls find it set and return the font unchanged.
    if (font.m_Texture.IsNull())
    {
        Object* texture = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemFont, kCreateObjectDefault);
        texture->ResetFields();
        font.m_Texture = static_cast<Texture2D*>(texture);
    }
    return font;
}

void BM_TextLayout10000(benchmark::State& state)
{
    TextRendering::Font& font = TexturedFont();
    const std::vector<uint16_t> text = LayoutText();
    TextRendering::TextLayoutSettings settings;
    settings.font = &font;
    settings.pixelSize = kSize;
    // Narrow enough for the text to wrap into many lines, while the huge height keeps it from
    // being cut off.
    settings.wrapWidth = 800;
    settings.maxHeight = 1e30f;
    // An untimed pass that brings the glyphs into the font, so the loop below measures layout over
    // cached glyphs.
    TextRendering::TextLayout warm(text.data(), int32_t(text.size()), settings);
    warm.Prepare();
    warm.Run();
    // With 10,000 characters at 800 pixels, a single line or an empty first width means the glyphs
    // had no usable metrics, and the timing would be meaningless.
    if (warm.GetLines().size() < 2 || warm.GetWidths()[0] <= 0)
    {
        state.SkipWithError("the glyphs did not reach the font texture");
        return;
    }
    for (auto _ : state)
    {
        // Constructed inside the loop, so set-up counts towards the cost of a layout.
        TextRendering::TextLayout layout(text.data(), int32_t(text.size()), settings);
        layout.Prepare();
        benchmark::DoNotOptimize(layout.Run());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextLayout10000);

void BM_FreeTypeMetrics10000(benchmark::State& state)
{
    FT_Face face = OpenSizedFace(state);
    if (face == nullptr)
        return;
    const std::vector<uint16_t> text = LayoutText();
    for (auto _ : state)
    {
        // Summing the advances gives the loads a result that has to be kept.
        FT_Pos advance = 0;
        for (uint16_t c : text)
        {
            // Unlike the render benchmark, the index look-up is timed here, as a layout starts
            // from character codes.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(c)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            advance += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(advance);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    FT_Done_Face(face);
}
BENCHMARK(BM_FreeTypeMetrics10000);
} // namespace
