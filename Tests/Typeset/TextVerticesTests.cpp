/*
 * Checks the path from a laid-out character to mesh data: saving corner colours and atlas
 * coordinates into its record, copying that record into the mesh buffers, and adding underline and
 * highlight quads. It also covers reading text and links back from the records and choosing a font
 * face by weight. The fixture gives the text an empty info object and a synthetic font, and tests
 * that write vertices build mesh 0 first. Character fills take their position from the mesh's
 * vertex count, while decorations use a running index held by the caller.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/FontWeights.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/ParsedTextAndWeights.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/Text.h"
#include "Typeset/TextElement.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextVertices.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"

namespace
{
typedef VuruzEngine_Color32 C32;
typedef VuruzEngine_Color Color;
typedef VuruzEngine_Vector2 V2;
typedef VuruzEngine_Vector3 V3;

bool Same(C32 a, C32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// std::to_string widens the bytes to int, so failures show numbers; streamed directly, a byte
// would print as a character.
std::string Show(C32 c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

class TextVerticesTest : public TextObjectTest
{
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Text = NewText();
        m_Text->m_textInfo = TYP_TextInfo_New();
        m_Font = MakeSyntheticFont("Body", m_Objects);
        m_Text->m_font = m_Font;
        // Both font slots are set because no layout runs here to choose the current font from the
        // text's own.
        m_Text->m_currentFontAsset = m_Font;
    }
    Typeset_TYP_CharacterInfo& Record(int32_t i) { return TYP_TextInfo_Characters(m_Text->m_textInfo)[i]; }
    Typeset_TYP_MeshInfo& Mesh0() { return TYP_TextInfo_Meshes(m_Text->m_textInfo)[0]; }
    // Rebuilds mesh 0 in place, so buffers taken from it earlier no longer belong to it. The new
    // mesh object is tracked along with the other test objects.
    void GiveMesh(int32_t quads, bool isVolumetric)
    {
        TYP_MeshInfo_ctor(&Mesh0(), nullptr, quads, isVolumetric);
        TrackTestObject(Mesh0().mesh, m_Objects);
    }
    Typeset_TYP_ColorGradient* Gradient(Color tl, Color tr, Color bl, Color br)
    {
        Typeset_TYP_ColorGradient* g = ScriptableObject_CreateInstance<Typeset_TYP_ColorGradient>();
        TrackTestObject(g, m_Objects);
        g->topLeft = tl;
        g->topRight = tr;
        g->bottomLeft = bl;
        g->bottomRight = br;
        return g;
    }
    static Typeset_TYP_TextElement* Element(float x, float y, float width, float height)
    {
        Typeset_TYP_TextElement* e = TYP_TextElement_New();
        e->x = x;
        e->y = y;
        e->width = width;
        e->height = height;
        return e;
    }
    // T has to be the element type of the array, since the buffer is read as T.
    template <typename T> T* Buffer(ScriptingArray* array) { return vo2rod_collections::Elements<T>(array); }

    Typeset_TYP_Text* m_Text = nullptr;
    Typeset_TYP_FontAsset* m_Font = nullptr;
};

TEST_F(TextVerticesTest, PackedCoordinatesAreExactInBothForms)
{
    struct Row
    {
        float x, y, packed;
    };
    // Each coordinate is scaled by 511 and cut to a whole number, then x * 4096 + y is stored. For
    // (1, 1) that is 511 * 4096 + 511 = 2093567, and 0.5 gives 255.5, cut to 255. Whole numbers of
    // this size are exact in a float, so plain equality is right.
    const Row rows[] = {{1.0f, 1.0f, 2093567.0f}, {1.0f, 0.0f, 2093056.0f}, {0.0f, 1.0f, 511.0f},
                        {0.5f, 0.5f, 255.0f * 4096.0f + 255.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.packed, TYP_Text_PackUV(row.x, row.y)) << row.x << " " << row.y;
        // The paired form keeps its third argument untouched in y, sign included.
        const V2 paired = TYP_Text_PackUV(row.x, row.y, -3.0f);
        EXPECT_EQ(row.packed, paired.x);
        EXPECT_EQ(-3.0f, paired.y);
    }
}

TEST_F(TextVerticesTest, GlyphCornerColoursFollowGradientTagsAndNeverOutshineTheFontAlpha)
{
    const Color white{1, 1, 1, 1};
    Typeset_TYP_ColorGradient* black = Gradient({0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1});
    Typeset_TYP_ColorGradient* clear = Gradient(white, white, white, {1, 1, 1, 0});
    const C32 c{255, 0, 255, 100}; // the vertex colour with the font alpha
    // One combination of gradient switches and the corner colours it must give. A null preset or
    // tag means that source is absent.
    struct Row
    {
        const char* name;
        bool gradient, overrideTags;
        int32_t markupIndex;
        Typeset_TYP_ColorGradient* preset;
        Typeset_TYP_ColorGradient* tag;
        C32 bl, tl, tr, br;
    };
    // A markup index of 2 stands for an open colour tag, which suppresses the text's own gradient
    // unless the override is set. A preset replaces the own gradient, and a gradient tag
    // multiplies in even with the gradient switch off.
    const Row rows[] = {
        {"plain", false, false, 1, nullptr, nullptr, c, c, c, c},
        {"own gradient", true, false, 1, nullptr, nullptr, c, {0, 0, 255, 100}, {255, 0, 0, 0}, c},
        {"colour tag wins", true, false, 2, nullptr, nullptr, c, c, c, c},
        {"override beats the tag", true, true, 2, nullptr, nullptr, c, {0, 0, 255, 100}, {255, 0, 0, 0}, c},
        {"preset beats own", true, false, 1, black, nullptr, {0, 0, 0, 100}, {0, 0, 0, 100}, {0, 0, 0, 100},
         {0, 0, 0, 100}},
        {"gradient tag again", false, false, 1, nullptr, clear, c, c, c, {255, 0, 255, 0}},
    };
    m_Text->m_fontColor32 = C32{255, 255, 255, 100};
    // The corners are listed top left, top right, bottom left, bottom right. Multiplied with the
    // vertex colour (255, 0, 255, 100), the top left (0, 1, 1, 1) gives (0, 0, 255, 100). The
    // bottom right (1, 0, 1, 1) removes just green, which is already 0, so that corner stays
    // unchanged.
    m_Text->m_colorGradient = Typeset_VertexColorGradient{{0, 1, 1, 1}, {1, 1, 0, 0}, white, {1, 0, 1, 1}};
    m_Text->m_cached_TextElement = Element(20, 30, 8, 10);
    for (const Row& row : rows)
    {
        m_Text->m_enableVertexGradient = row.gradient;
        m_Text->m_overrideColorTags = row.overrideTags;
        m_Text->m_markupColorStack.index = row.markupIndex;
        m_Text->m_colorGradientPreset = row.preset;
        m_Text->m_gradientPreset = row.tag;
        // The colour goes in with alpha 255, while the font colour's alpha is 100. The lower of
        // the two is used before a gradient is multiplied in, so a gradient can lower it further
        // but not raise it.
        TYP_Text_SaveGlyphVertexInfo(m_Text, 0.0f, 0.0f, C32{255, 0, 255, 255});
        const Typeset_TYP_CharacterInfo& info = Record(0);
        const C32 got[4] = {info.vertex_BL.color, info.vertex_TL.color, info.vertex_TR.color, info.vertex_BR.color};
        const C32 want[4] = {row.bl, row.tl, row.tr, row.br};
        for (int32_t k = 0; k < 4; ++k)
        {
            EXPECT_TRUE(Same(want[k], got[k])) << row.name << " corner " << k << ": " << Show(got[k]);
            // Holds for every row: whichever gradient source applies, the font alpha is the
            // ceiling.
            EXPECT_LE(got[k].a, 100) << row.name;
        }
    }
}

TEST_F(TextVerticesTest, GlyphAtlasCoordinatesTakeTheStylePaddingOnlyOnADistanceField)
{
    // The synthetic atlas is 128 x 128; padding 2, style padding 3.
    struct Row
    {
        bool sdf;
        float q;
    };
    // A distance field adds the two paddings, 2 + 3 = 5, while a plain bitmap keeps 2.
    const Row rows[] = {{true, 5.0f}, {false, 2.0f}};
    m_Text->m_cached_TextElement = Element(20, 30, 8, 10);
    Typeset_TYP_CharacterInfo& info = Record(0);
    info.bottomLeft = V3{1, 2, 0};
    info.topRight = V3{9, 12, 0};
    for (const Row& row : rows)
    {
        m_Text->m_isSDFShader = row.sdf;
        TYP_Text_SaveGlyphVertexInfo(m_Text, 2.0f, 3.0f, C32{255, 255, 255, 255});
        // With q = 5 the left edge is 15 / 128 and the right one 33 / 128. Element y runs down
        // from the top of the atlas while v runs up, so the bottom is 1 - 45 / 128 and the top 1 -
        // 25 / 128.
        EXPECT_FLOAT_EQ((20 - row.q) / 128.0f, info.vertex_BL.uv.x) << row.sdf;
        EXPECT_FLOAT_EQ(1.0f - (30 + row.q + 10) / 128.0f, info.vertex_BL.uv.y) << row.sdf;
        EXPECT_FLOAT_EQ((20 + row.q + 8) / 128.0f, info.vertex_TR.uv.x) << row.sdf;
        EXPECT_FLOAT_EQ(1.0f - (30 - row.q) / 128.0f, info.vertex_TR.uv.y) << row.sdf;
        EXPECT_EQ(info.vertex_TL.uv.x, info.vertex_BL.uv.x);
        EXPECT_EQ(info.vertex_BR.uv.y, info.vertex_BL.uv.y);
    }
    // The corner positions come from the record's bottomLeft and topRight, which therefore have to
    // be set before the save.
    EXPECT_EQ(9.0f, info.vertex_TR.position.x);
    EXPECT_EQ(2.0f, info.vertex_BL.position.y);
}

TEST_F(TextVerticesTest, AFillWritesTheQuadAtTheMeshCountAndAVolumetricOneItsPaleBackFace)
{
    struct Row
    {
        bool volumetric;
        int32_t written;
    };
    // A flat character takes 4 vertices and a volumetric one 8, so the earlier element fills as
    // many slots as the new one will.
    const Row rows[] = {{false, 4}, {true, 8}};
    for (const Row& row : rows)
    {
        GiveMesh(4, row.volumetric);
        Typeset_TYP_MeshInfo& mesh = Mesh0();
        mesh.vertexCount = row.written; // one element already written
        m_Text->m_fontSize = 36.0f;
        m_Text->m_fontScale = 0.5f;
        Typeset_TYP_CharacterInfo& info = Record(1);
        // Selects the mesh to fill, here the one that GiveMesh built.
        info.materialReferenceIndex = 0;
        // Every corner has its own position, red value and second coordinate, so a swapped corner
        // would show up below.
        info.vertex_BL = Typeset_TYP_Vertex{{0, 0, 1}, {0.1f, 0.2f}, {7, 1}, {}, {10, 20, 30, 40}};
        info.vertex_TL = Typeset_TYP_Vertex{{0, 5, 1}, {0.1f, 0.3f}, {7, 2}, {}, {11, 20, 30, 40}};
        info.vertex_TR = Typeset_TYP_Vertex{{4, 5, 1}, {0.2f, 0.3f}, {7, 3}, {}, {12, 20, 30, 40}};
        info.vertex_BR = Typeset_TYP_Vertex{{4, 0, 1}, {0.2f, 0.2f}, {7, 4}, {}, {13, 20, 30, 40}};
        // 99 is a decoy: the quad has to start at the mesh's vertex count, and that start is
        // stored in the record.
        TYP_Text_FillCharacterVertexBuffers(m_Text, 1, 99, row.volumetric);
        const int32_t k = row.written;
        EXPECT_EQ(k, info.vertexIndex) << "the index argument is not read";
        EXPECT_EQ(k + row.written, mesh.vertexCount);
        const V3* v = Buffer<V3>(mesh.vertices);
        const C32* colours = Buffer<C32>(mesh.colors);
        // Corners are stored in the order bottom left, top left, top right, bottom right, so k + 1
        // is the top left and k + 3 the bottom right.
        EXPECT_EQ(5.0f, v[k + 1].y);
        EXPECT_EQ(4.0f, v[k + 3].x);
        EXPECT_EQ(12, colours[k + 2].r);
        EXPECT_EQ(3.0f, Buffer<V2>(mesh.uvs2)[k + 2].y);
        if (!row.volumetric)
            continue;
        // The back face repeats the front corners in the same order four slots later. Its depth
        // offset is 36 * 0.5 = 18, and its colour is fixed rather than taken from the record.
        for (int32_t n = 0; n < 4; ++n)
        {
            EXPECT_EQ(v[k + n].x, v[k + 4 + n].x);
            EXPECT_EQ(v[k + n].z + 18.0f, v[k + 4 + n].z) << "font size times font scale deep";
            EXPECT_EQ(Buffer<V2>(mesh.uvs)[k + n].y, Buffer<V2>(mesh.uvs)[k + 4 + n].y);
            EXPECT_TRUE(Same(C32{255, 255, 128, 255}, colours[k + 4 + n])) << Show(colours[k + 4 + n]);
        }
    }
}

TEST_F(TextVerticesTest, ASpriteTakesTheVertexColourOnlyWhenTintedAndItsSheetCoordinates)
{
    // The synthetic font's atlas stands in for a sprite sheet of 128 x 128.
    Typeset_TYP_SpriteAsset* sheet = ScriptableObject_CreateInstance<Typeset_TYP_SpriteAsset>();
    TrackTestObject(sheet, m_Objects);
    sheet->spriteSheet = reinterpret_cast<VuruzEngine_Texture*>(m_Font->atlas);
    m_Text->m_currentSpriteAsset = sheet;
    m_Text->m_cached_TextElement = Element(32, 64, 16, 32);
    m_Text->m_fontColor32 = C32{255, 255, 255, 200};
    m_Text->m_spriteColor = C32{255, 255, 255, 255};
    struct Row
    {
        bool tintAll, tintTag;
        C32 expected;
    };
    // Either flag alone is enough to tint. Without one the sprite colour is used, and in all three
    // rows the alpha falls to the font colour's 200.
    const Row rows[] = {{false, false, {255, 255, 255, 200}}, {false, true, {0, 255, 0, 200}},
                        {true, false, {0, 255, 0, 200}}};
    for (const Row& row : rows)
    {
        m_Text->m_tintAllSprites = row.tintAll;
        m_Text->m_tintSprite = row.tintTag;
        TYP_Text_SaveSpriteVertexInfo(m_Text, C32{0, 255, 0, 255});
        const Typeset_TYP_CharacterInfo& info = Record(0);
        EXPECT_TRUE(Same(row.expected, info.vertex_TR.color)) << Show(info.vertex_TR.color);
        // The sheet is sampled without flipping y, unlike a glyph atlas: x runs from 32 / 128 to
        // 48 / 128 and y from 64 / 128 up to 96 / 128.
        EXPECT_FLOAT_EQ(0.25f, info.vertex_BL.uv.x);
        EXPECT_FLOAT_EQ(0.5f, info.vertex_BL.uv.y);
        EXPECT_FLOAT_EQ(0.375f, info.vertex_TR.uv.x);
        EXPECT_FLOAT_EQ(0.75f, info.vertex_TR.uv.y);
    }
}

TEST_F(TextVerticesTest, WithoutAnUnderlineGlyphNoDecorationIsWrittenAndOneWarningEach)
{
    GiveMesh(4, false);
    m_Text->m_cached_Underline_Glyph = nullptr;
    V3* v = Buffer<V3>(Mesh0().vertices);
    // A marker value that an unwanted write to the first vertex would replace.
    v[0] = V3{42, 42, 42};
    CapturedLogRecords log;
    int32_t index = 0;
    TYP_Text_DrawUnderlineMesh(m_Text, V3{0, 0, 0}, V3{50, 0, 0}, &index, 1, 1, 1, 1, C32{255, 255, 255, 255});
    TYP_Text_DrawTextHighlight(m_Text, V3{0, 0, 0}, V3{50, 10, 0}, &index, C32{255, 255, 255, 255});
    EXPECT_EQ(0, index);
    EXPECT_EQ(42.0f, v[0].x);
    // One warning from the underline call and one from the highlight call. The size is asserted so
    // that the loop cannot pass over an empty list.
    ASSERT_EQ(2u, log.Records().size());
    for (const CapturedLogRecords::Record& record : log.Records())
        EXPECT_NE(std::string::npos, record.message.find("underline glyph")) << record.message;
}

TEST_F(TextVerticesTest, AShortUnderlineGrowsTheMeshAndItsCapsMeetOverAnEmptyMiddle)
{
    // Two quads hold 8 vertices, but an underline takes three quads, so drawing has to enlarge the
    // buffers.
    GiveMesh(2, false);
    // Looks up the underline glyph that both decoration calls depend on; without it they would
    // warn and draw nothing.
    TYP_Text_CacheSpecialGlyphs(m_Text, m_Font);
    ASSERT_NE(nullptr, m_Text->m_cached_Underline_Glyph);
    m_Text->m_padding = 1.0f;
    m_Text->m_fontColor32 = C32{255, 255, 255, 90};
    int32_t index = 0;
    // Glyph width 8 at scale 1: six units are too short for two full caps.
    TYP_Text_DrawUnderlineMesh(m_Text, V3{10, 3, 0}, V3{16, 1, 0}, &index, 1, 1, 1, -2, C32{10, 20, 30, 200});
    EXPECT_EQ(12, index);
    // The buffers are fetched after the draw because growing replaces arrays of fixed length.
    Typeset_TYP_MeshInfo& mesh = Mesh0();
    ASSERT_GE(scripting_array_length32(mesh.vertices), 12);
    EXPECT_EQ(0, mesh.vertexCount) << "the caller keeps the running index";
    const V3* v = Buffer<V3>(mesh.vertices);
    // Each cap gets half of the six units, so both end at 10 + 3 = 13, and the middle quad starts
    // and ends there.
    EXPECT_EQ(13.0f, v[2].x);
    EXPECT_EQ(v[2].x, v[6].x) << "the middle quad has no width";
    // The ends are given at y 3 and y 1, and the lower one places the whole line so that it stays
    // level.
    EXPECT_EQ(1.0f + 1.0f, v[1].y) << "both ends on the lower y, plus the padding";
    EXPECT_EQ(1.0f - 11.0f, v[11].y) << "less the glyph height and padding";
    EXPECT_EQ(16.0f, v[10].x);
    const V2* uvs2 = Buffer<V2>(mesh.uvs2);
    EXPECT_EQ(2093567.0f, uvs2[10].x);
    EXPECT_EQ(2.0f, uvs2[10].y) << "the magnitude of the scale";
    // The packed x is the share of the underline's length reached at this corner: (13 - 10) / 6 =
    // 0.5.
    EXPECT_EQ(TYP_Text_PackUV(0.5f, 1.0f), uvs2[2].x);
    for (int32_t n = 0; n < 12; ++n)
        EXPECT_TRUE(Same(C32{10, 20, 30, 90}, Buffer<C32>(mesh.colors)[n])) << n;
}

TEST_F(TextVerticesTest, ADecorationPastTheLastQuadTheMeshCanHoldIsDropped)
{
    GiveMesh(16383, false); // the most quads 16-bit indices reach
    TYP_Text_CacheSpecialGlyphs(m_Text, m_Font);
    // 16383 * 4 = 65532 vertices. With the index at 65528, an underline would need 65540 and is
    // dropped whole, leaving the index alone. A highlight ends exactly at 65532 and fits.
    const int32_t full = 16383 * 4;
    int32_t index = full - 4;
    TYP_Text_DrawUnderlineMesh(m_Text, V3{0, 0, 0}, V3{50, 0, 0}, &index, 1, 1, 1, 1, C32{255, 255, 255, 255});
    EXPECT_EQ(full - 4, index);
    TYP_Text_DrawTextHighlight(m_Text, V3{0, 0, 0}, V3{50, 10, 0}, &index, C32{255, 255, 255, 255});
    EXPECT_EQ(full, index) << "the last quad still takes a highlight";
    EXPECT_EQ(full, scripting_array_length32(Mesh0().vertices));
}

TEST_F(TextVerticesTest, AHighlightIsOneQuadSamplingTheUnderlineGlyphCentre)
{
    GiveMesh(1, false);
    TYP_Text_CacheSpecialGlyphs(m_Text, m_Font);
    int32_t index = 4; // past the one quad: the mesh grows
    TYP_Text_DrawTextHighlight(m_Text, V3{0, -2, 0}, V3{30, 9, 0}, &index, C32{1, 2, 3, 255});
    EXPECT_EQ(8, index);
    const Typeset_TYP_MeshInfo& mesh = Mesh0();
    const V3* v = Buffer<V3>(mesh.vertices);
    EXPECT_EQ(9.0f, v[5].y);
    EXPECT_EQ(-2.0f, v[7].y);
    EXPECT_EQ(30.0f, v[7].x);
    const Typeset_TYP_TextElement* g = m_Text->m_cached_Underline_Glyph;
    const V2* uvs = Buffer<V2>(mesh.uvs);
    // All four corners share one atlas point, the centre of the glyph, so the quad is filled
    // evenly instead of showing the glyph's shape.
    for (int32_t n = 4; n < 8; ++n)
    {
        EXPECT_FLOAT_EQ((g->x + g->width * 0.5f) / 128.0f, uvs[n].x);
        EXPECT_FLOAT_EQ(1.0f - (g->y + g->height * 0.5f) / 128.0f, uvs[n].y);
        EXPECT_EQ(1.0f, Buffer<V2>(mesh.uvs2)[n].y);
    }
}

TEST_F(TextVerticesTest, TheParsedTextIsTheRecordsCharactersAndEmptyBeforeALayout)
{
    Typeset_TYP_TextInfo* info = m_Text->m_textInfo;
    m_Text->m_textInfo = nullptr;
    // With no info object the result is an empty string, not null.
    EXPECT_EQ("", scripting_string_to_utf8(TYP_Text_GetParsedText(m_Text)));
    m_Text->m_textInfo = info;
    const char16_t laidOut[] = u"aBc\ue000";
    for (int32_t i = 0; i < 4; ++i)
        Record(i).character = static_cast<uint16_t>(laidOut[i]);
    Record(4).character = 'z'; // stale, past the count
    info->characterCount = 4;
    const std::u16string expected = u"aBc\ue000";
    // The comparison is made on UTF-16 units, so the private-use character U+E000 has to come
    // through unchanged. The result's length must follow characterCount, or the stale z would
    // appear.
    ScriptingString* parsed = TYP_Text_GetParsedText(m_Text);
    EXPECT_EQ(expected, std::u16string(reinterpret_cast<const char16_t*>(scripting_string_chars(parsed)),
                                       scripting_string_length(parsed)));
}

TEST_F(TextVerticesTest, AWeightPicksItsHundredsEntryAndOneOutsideTheTableNone)
{
    Typeset_TYP_FontWeights* weights = vo2rod_collections::Elements<Typeset_TYP_FontWeights>(m_Font->fontWeights);
    ASSERT_EQ(10, scripting_array_length32(m_Font->fontWeights));
    std::vector<Typeset_TYP_FontAsset*> faces;
    for (int32_t i = 0; i < 20; ++i)
    {
        faces.push_back(TYP_FontAsset_New());
        TrackTestObject(faces.back(), m_Objects);
    }
    for (int32_t e = 0; e < 10; ++e)
        weights[e] = Typeset_TYP_FontWeights{faces[e * 2], faces[e * 2 + 1]};
    struct Row
    {
        int32_t weight, style, fontStyle;
        Typeset_TYP_FontAsset* expected;
    };
    // The entry is weight / 100 with the remainder dropped: 750 gives 7 and face 14, while 1000
    // gives 10, past the table. Italic may come from either style field. The -1 row matters
    // because -1 / 100 is 0 in C++, so checking the quotient alone would accept it.
    const Row rows[] = {
        {700, 0, 0, faces[14]},        {750, 0, 0, faces[14]},  {700, kFontStyleItalic, 0, faces[15]},
        {99, 0, kFontStyleItalic, faces[1]}, {999, 0, 0, faces[18]}, {1000, 0, 0, nullptr}, {-1, 0, 0, nullptr},
    };
    for (const Row& row : rows)
    {
        m_Text->m_style = row.style;
        m_Text->m_fontStyle = row.fontStyle;
        EXPECT_EQ(row.expected, TYP_Text_GetFontAssetForWeight(m_Text, row.weight)) << row.weight;
    }
}

TEST_F(TextVerticesTest, AShorterLinkIdKeepsTheLongerArrayAndReadsOnlyItsOwnLength)
{
    const std::u16string tag = u"href=longer-id short";
    ScriptingArray* source = vo2rod_collections::NewArray<System_Char>(static_cast<int32_t>(tag.size()));
    for (size_t i = 0; i < tag.size(); ++i)
        vo2rod_collections::Elements<System_Char>(source)[i] = System_Char{static_cast<uint16_t>(tag[i])};
    Typeset_TYP_LinkInfo link{};
    link.textComponent = m_Text;
    // Copies nine characters from offset 5, "longer-id". The length field is set by the caller on
    // the next line.
    TYP_LinkInfo_SetLinkID(&link, source, 5, 9);
    link.linkIdLength = 9;
    ScriptingArray* first = link.linkId;
    TYP_LinkInfo_SetLinkID(&link, source, 15, 5);
    link.linkIdLength = 5;
    // The five characters of "short" fit in the nine-element array, so it is kept. Readers must
    // therefore go by linkIdLength, not by the array's length.
    EXPECT_EQ(first, link.linkId);
    EXPECT_EQ(9, scripting_array_length32(link.linkId));
    EXPECT_EQ("short", scripting_string_to_utf8(TYP_LinkInfo_GetLinkId(&link)));
    // A link without a text component yields an empty id even though its array is still filled.
    link.textComponent = nullptr;
    EXPECT_EQ("", scripting_string_to_utf8(TYP_LinkInfo_GetLinkId(&link)));
}

TEST_F(TextVerticesTest, ALinksTextIsItsCoveredRecordsAndEmptyWhenItCoversNone)
{
    for (int32_t i = 0; i < 6; ++i)
        Record(i).character = static_cast<uint16_t>(u"abcdef"[i]);
    m_Text->m_textInfo->characterCount = 6;
    Typeset_TYP_LinkInfo link{};
    link.textComponent = m_Text;
    struct Row
    {
        int32_t first, length;
        const char* expected;
    };
    // The first row covers records 1 to 3. A zero or negative length gives an empty string instead
    // of reading records.
    const Row rows[] = {{1, 3, "bcd"}, {2, 0, ""}, {4, -2, ""}};
    for (const Row& row : rows)
    {
        link.linkTextFirstCharacterIndex = row.first;
        link.linkTextLength = row.length;
        EXPECT_EQ(row.expected, scripting_string_to_utf8(TYP_LinkInfo_GetLinkText(&link)));
    }
}
} // namespace
