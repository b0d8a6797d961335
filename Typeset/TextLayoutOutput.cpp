#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MaterialReference.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextLayoutPass.h"
#include "Typeset/TextMath.h"
#include "Typeset/TextVertices.h"
#include "Typeset/WordInfo.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

namespace
{
typedef Typeset_TYP_Text Text;
typedef VuruzEngine_Vector2 Vector2;
typedef VuruzEngine_Vector3 Vector3;
typedef VuruzEngine_Color32 Color32;
typedef Typeset_TYP_CharacterInfo CharacterInfo;

constexpr float kLargeFloat = 32767.0f;
constexpr float kLargeExtent = 2147483648.0f;
constexpr int32_t kMiddleJustified = 0x200 | 0x8;

bool IsWhiteSpace(uint16_t c)
{
    return LayoutIsWhiteSpace(c);
}

bool SameColor(Color32 a, Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The mesh records stay where they are; their buffers move when a decoration grows them.
Typeset_TYP_MeshInfo* Meshes(TextLayoutRun& run)
{
    return vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(run.info->meshInfo);
}

bool IsBoldGlyph(const CharacterInfo& r)
{
    return (r.style & kFontStyleBold) != 0 && !r.isUsingAlternateTypeface;
}

// Every running value of the second loop.
struct OutputLoop
{
    float justification = 0.0f;
    int32_t lastLine = 0;
    int32_t lineCount = 0;
    int32_t words = 0;
    bool firstSeparator = false;
    bool wordOpen = false;
    int32_t wordFirst = 0;
    float xScale = 0.0f;
    float verticalScale = 1.0f;
    int32_t lastVertex = 0;
    Vector3 anchor{};
    // The uv line offset of the last line asked for: the glyphs of a line share it.
    int32_t uvLine = -1;
    float uvLineOffset = 0.0f;
    // The line whose per-line justification offset is in justification.
    int32_t justifiedLine = -1;
    // The anchor plus the justification: what moves the elements, and it spread over four corners.
    Vector3 offset{};
    float cornerStep[12] = {};
    // Both mappings stretched over each quad (0): every glyph's packed corners are the same.
    bool stretched = false;
    float stretchedPacks[4] = {};

    bool underlineBegun = false;
    Vector3 underlineStart{}, underlineEnd{};
    float underlineStartScale = 0.0f, underlineEndScale = 0.0f, underlineMaxScale = 0.0f;
    float underlineBaseline = kLargeFloat;
    Color32 underlineColor{255, 255, 255, 255};
    int32_t underlineLastPage = 0;

    bool strikeBegun = false;
    Vector3 strikeStart{}, strikeEnd{};
    float strikePointSize = 0.0f, strikeScale = 0.0f, strikeBaseline = 0.0f;
    Color32 strikeColor{255, 255, 255, 255};

    bool highlightBegun = false;
    Vector3 highlightStart{}, highlightEnd{};
    Color32 highlightColor{255, 255, 0, 64};
};

// Remainder of the float division with the sign of the dividend.
float LineUvOffset(const Text* self, OutputLoop& loop, int32_t line)
{
    if (line != loop.uvLine)
    {
        loop.uvLine = line;
        loop.uvLineOffset = std::fmod(self->m_mappingUvLineOffset * static_cast<float>(line), 1.0f);
    }
    return loop.uvLineOffset;
}

// The packed second coordinates of a quad's corners (bottom left, top left, top right, bottom right)
// from those of its bottom left and top right: only their fractions are kept.
void PackCorners(Vector2 BL, Vector2 TR, float packed[4])
{
    const float dx = std::trunc(BL.x), dy = std::trunc(BL.y);
    const float x0 = BL.x - dx, x1 = TR.x - dx, y0 = BL.y - dy, y1 = TR.y - dy;
    const double px0 = TYP_Text_PackUnit(x0), px1 = TYP_Text_PackUnit(x1);
    const double py0 = TYP_Text_PackUnit(y0), py1 = TYP_Text_PackUnit(y1);
    packed[0] = TYP_Text_PackUnits(px0, py0);
    packed[1] = TYP_Text_PackUnits(px0, py1);
    packed[2] = TYP_Text_PackUnits(px1, py1);
    packed[3] = TYP_Text_PackUnits(px1, py0);
}

void MapSecondCoordinates(TextLayoutRun& run, OutputLoop& loop, CharacterInfo& r, const Typeset_TYP_LineInfo& line,
                          float packed[4])
{
    Text* self = run.self;
    const Typeset_TYP_Vertex& bl = r.vertex_BL;
    const Typeset_TYP_Vertex& tl = r.vertex_TL;
    const Typeset_TYP_Vertex& tr = r.vertex_TR;
    const Typeset_TYP_Vertex& br = r.vertex_BR;
    const float u = LineUvOffset(self, loop, r.lineNumber);
    const Typeset_Extents& mesh = self->m_meshExtents;
    const Typeset_Extents& ext = line.lineExtents;
    Vector2 BL{}, TL{}, TR{}, BR{};
    auto paragraphX = [&](const Typeset_TYP_Vertex& v) {
        return (v.position.x + loop.justification - mesh.min.x) / (mesh.max.x - mesh.min.x) + u;
    };
    switch (self->m_horizontalMapping)
    {
    case 0:
        BL.x = TL.x = 0.0f;
        TR.x = BR.x = 1.0f;
        break;
    case 1:
        if (self->m_alignment == kMiddleJustified)
        {
            BL.x = paragraphX(bl), TL.x = paragraphX(tl), TR.x = paragraphX(tr), BR.x = paragraphX(br);
            break;
        }
        BL.x = (bl.position.x - ext.min.x) / (ext.max.x - ext.min.x) + u;
        TL.x = (tl.position.x - ext.min.x) / (ext.max.x - ext.min.x) + u;
        TR.x = (tr.position.x - ext.min.x) / (ext.max.x - ext.min.x) + u;
        BR.x = (br.position.x - ext.min.x) / (ext.max.x - ext.min.x) + u;
        break;
    case 2:
        BL.x = paragraphX(bl), TL.x = paragraphX(tl), TR.x = paragraphX(tr), BR.x = paragraphX(br);
        break;
    case 3:
    {
        switch (self->m_verticalMapping)
        {
        case 0:
            BL.y = 0.0f, TL.y = 1.0f, TR.y = 0.0f, BR.y = 1.0f;
            break;
        case 1:
            BL.y = (bl.position.y - ext.min.y) / (ext.max.y - ext.min.y) + u;
            TL.y = (tl.position.y - ext.min.y) / (ext.max.y - ext.min.y) + u;
            TR.y = BL.y, BR.y = TL.y;
            break;
        case 2:
            BL.y = (bl.position.y - mesh.min.y) / (mesh.max.y - mesh.min.y) + u;
            TL.y = (tl.position.y - mesh.min.y) / (mesh.max.y - mesh.min.y) + u;
            TR.y = BL.y, BR.y = TL.y;
            break;
        default:
            Debug_Log(reinterpret_cast<ScriptingObject*>(
                scripting_string_new("Texture mapping: match aspect cannot be used both horizontally and vertically.")));
            break;
        }
        const float a = r.aspectRatio;
        const float d = (1.0f - (BL.y + TL.y) * a) / 2.0f;
        BL.x = TL.x = BL.y * a + d + u;
        TR.x = BR.x = TL.y * a + d + u;
        break;
    }
    default:
        break;
    }
    switch (self->m_verticalMapping)
    {
    case 0:
        BL.y = 0.0f, TL.y = 1.0f, TR.y = 1.0f, BR.y = 0.0f;
        break;
    case 1:
        BL.y = (bl.position.y - line.descender) / (line.ascender - line.descender);
        TL.y = (tl.position.y - line.descender) / (line.ascender - line.descender);
        TR.y = TL.y, BR.y = BL.y;
        break;
    case 2:
        BL.y = (bl.position.y - mesh.min.y) / (mesh.max.y - mesh.min.y);
        TL.y = (tl.position.y - mesh.min.y) / (mesh.max.y - mesh.min.y);
        TR.y = TL.y, BR.y = BL.y;
        break;
    case 3:
    {
        const float a = r.aspectRatio;
        const float e = (1.0f - (BL.x + TR.x) / a) / 2.0f;
        BL.y = BR.y = e + BL.x / a;
        TL.y = TR.y = e + TR.x / a;
        break;
    }
    default:
        break;
    }
    PackCorners(BL, TR, packed);
}

void PackSecondCoordinates(TextLayoutRun& run, OutputLoop& loop, CharacterInfo& r, const Typeset_TYP_LineInfo& line)
{
    Text* self = run.self;
    float mapped[4];
    const float* packed = loop.stretchedPacks;
    if (!loop.stretched)
    {
        MapSecondCoordinates(run, loop, r, line, mapped);
        packed = mapped;
    }
    loop.xScale = r.scale * loop.verticalScale * (1.0f - self->m_charWidthAdjDelta);
    if (IsBoldGlyph(r))
        loop.xScale = -loop.xScale;
    r.vertex_BL.uv2 = Vector2{packed[0], loop.xScale};
    r.vertex_TL.uv2 = Vector2{packed[1], loop.xScale};
    r.vertex_TR.uv2 = Vector2{packed[2], loop.xScale};
    r.vertex_BR.uv2 = Vector2{packed[3], loop.xScale};
}

// The four corners lie side by side: one run of twelve floats, which the compiler adds in vectors.
static_assert(offsetof(CharacterInfo, bottomLeft) == offsetof(CharacterInfo, topLeft) + sizeof(Vector3) &&
                  offsetof(CharacterInfo, topRight) == offsetof(CharacterInfo, topLeft) + 2 * sizeof(Vector3) &&
                  offsetof(CharacterInfo, bottomRight) == offsetof(CharacterInfo, topLeft) + 3 * sizeof(Vector3),
              "corners side by side");

// A vertex's uv follows its position and its uv2 its uv: a store of four floats takes each pair.
static_assert(offsetof(Typeset_TYP_Vertex, uv) == offsetof(Typeset_TYP_Vertex, position) + sizeof(Vector3) &&
                  offsetof(Typeset_TYP_Vertex, uv2) == offsetof(Typeset_TYP_Vertex, uv) + sizeof(Vector2) &&
                  sizeof(Color32) == sizeof(int32_t),
              "a vertex's fields side by side");

// One vertex of a shown glyph moved by the offset, into its record and the streams.
inline void PutMovedVertex(Typeset_TYP_Vertex& v, Vector3 offset, Vector3* __restrict vertex, Vector2* __restrict uv,
                           Vector2* __restrict uv2, Color32* __restrict color)
{
    const Vector3 p{v.position.x + offset.x, v.position.y + offset.y, v.position.z + offset.z};
    v.position = p;
    *vertex = p;
    *uv = v.uv;
    *uv2 = v.uv2;
    *color = v.color;
}

// A mesh's four streams.
struct MeshStreams
{
    Vector3* vertices;
    Vector2* uvs;
    Vector2* uvs2;
    Color32* colors;
};

MeshStreams StreamsOf(Typeset_TYP_MeshInfo& mesh)
{
    return MeshStreams{vo2rod_collections::Elements<Vector3>(mesh.vertices), vo2rod_collections::Elements<Vector2>(mesh.uvs),
                       vo2rod_collections::Elements<Vector2>(mesh.uvs2),
                       vo2rod_collections::Elements<Color32>(mesh.colors)};
}

// A shown glyph's quad moved by the offset, into its record and the streams at vertex k at once. The
// streams are separate arrays, none of them the record: the compiler may keep the values it read.
inline void PutMovedQuadAt(const MeshStreams& streams, int32_t k, CharacterInfo& r, Vector3 offset)
{
    r.vertexIndex = k;
    Vector3* __restrict vertices = streams.vertices + k;
    Vector2* __restrict uvs = streams.uvs + k;
    Vector2* __restrict uvs2 = streams.uvs2 + k;
    Color32* __restrict colors = streams.colors + k;
    PutMovedVertex(r.vertex_BL, offset, vertices + 0, uvs + 0, uvs2 + 0, colors + 0);
    PutMovedVertex(r.vertex_TL, offset, vertices + 1, uvs + 1, uvs2 + 1, colors + 1);
    PutMovedVertex(r.vertex_TR, offset, vertices + 2, uvs + 2, uvs2 + 2, colors + 2);
    PutMovedVertex(r.vertex_BR, offset, vertices + 3, uvs + 3, uvs2 + 3, colors + 3);
}

// The same at the mesh's vertex count, which moves past it.
void PutMovedQuad(Typeset_TYP_MeshInfo& mesh, CharacterInfo& r, Vector3 offset)
{
    const int32_t k = mesh.vertexCount;
    PutMovedQuadAt(StreamsOf(mesh), k, r, offset);
    mesh.vertexCount = k + 4;
}

// The uv2 scale of a glyph: negative for a bold one.
inline float GlyphXScale(const CharacterInfo& r, float verticalScale, float compression)
{
    const float xScale = r.scale * verticalScale * compression;
    return IsBoldGlyph(r) ? -xScale : xScale;
}

// The uv2 of a shown glyph under stretched mappings: the loop's packed corners and its scale.
inline float PutStretchedUv2(CharacterInfo& r, const float packed[4], float verticalScale, float compression)
{
    const float xScale = GlyphXScale(r, verticalScale, compression);
    r.vertex_BL.uv2 = Vector2{packed[0], xScale};
    r.vertex_TL.uv2 = Vector2{packed[1], xScale};
    r.vertex_TR.uv2 = Vector2{packed[2], xScale};
    r.vertex_BR.uv2 = Vector2{packed[3], xScale};
    return xScale;
}

// The justification changes once a line, at most once an element.
void SetOffset(OutputLoop& loop)
{
    loop.offset = Vector3{loop.anchor.x + loop.justification, loop.anchor.y, loop.anchor.z};
    for (int32_t k = 0; k < 12; k += 3)
    {
        loop.cornerStep[k] = loop.offset.x;
        loop.cornerStep[k + 1] = loop.offset.y;
        loop.cornerStep[k + 2] = loop.offset.z;
    }
}

// The origin, the three heights and the advance lie side by side too.
static_assert(offsetof(CharacterInfo, ascender) == offsetof(CharacterInfo, origin) + sizeof(float) &&
                  offsetof(CharacterInfo, baseLine) == offsetof(CharacterInfo, origin) + 2 * sizeof(float) &&
                  offsetof(CharacterInfo, descender) == offsetof(CharacterInfo, origin) + 3 * sizeof(float) &&
                  offsetof(CharacterInfo, xAdvance) == offsetof(CharacterInfo, origin) + 4 * sizeof(float),
              "places side by side");

void MoveRecord(CharacterInfo& r, const float cornerStep[12], Vector3 offset)
{
    float corners[12];
    std::memcpy(corners, &r.topLeft, sizeof(corners));
    for (int32_t k = 0; k < 12; ++k)
        corners[k] += cornerStep[k];
    std::memcpy(&r.topLeft, corners, sizeof(corners));
    r.origin += offset.x;
    r.xAdvance += offset.x;
    r.ascender += offset.y;
    r.descender += offset.y;
    r.baseLine += offset.y;
}

// A row's shown flat glyphs under stretched mappings whose vertices are at their corners
// (TextLayoutRun::quadsAtCorners): each glyph's corners are moved once, and the record's corners and
// vertices and the streams' positions at vertex k are written from them; its places move as
// MoveRecord moves them. The same sums as PutMovedQuadAt and MoveRecord, each added once.
class RowGlyphWriter
{
public:
    RowGlyphWriter(const float cornerStep[12], Vector3 offset, const float packed[4])
        : m_Offset(offset)
    {
        std::memcpy(m_Step, cornerStep, sizeof(m_Step));
        std::memcpy(m_Packed, packed, sizeof(m_Packed));
    }

#if defined(__SSE2__)
    void Put(const MeshStreams& streams, int32_t k, CharacterInfo& r, float xScale) const
    {
        float* const corners = &r.topLeft.x;
        const __m128 m0 = _mm_add_ps(_mm_loadu_ps(corners), _mm_loadu_ps(m_Step));
        const __m128 m1 = _mm_add_ps(_mm_loadu_ps(corners + 4), _mm_loadu_ps(m_Step + 4));
        const __m128 m2 = _mm_add_ps(_mm_loadu_ps(corners + 8), _mm_loadu_ps(m_Step + 8));
        _mm_storeu_ps(corners, m0);
        _mm_storeu_ps(corners + 4, m1);
        _mm_storeu_ps(corners + 8, m2);
        // m0 = tl.x tl.y tl.z bl.x, m1 = bl.y bl.z tr.x tr.y, m2 = tr.z br.x br.y br.z; the streams
        // take bottom left, top left, top right, bottom right.
        const __m128 t = _mm_shuffle_ps(m0, m1, _MM_SHUFFLE(1, 0, 0, 3));
        const __m128 s0 = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 3, 2, 0));
        const __m128 s1 = _mm_shuffle_ps(m0, m1, _MM_SHUFFLE(3, 2, 2, 1));
        float* const vertices = &streams.vertices[k].x;
        _mm_storeu_ps(vertices, s0);
        _mm_storeu_ps(vertices + 4, s1);
        _mm_storeu_ps(vertices + 8, m2);
        const __m128 packed = _mm_loadu_ps(m_Packed), scale = _mm_set1_ps(xScale);
        const __m128 uv2Low = _mm_unpacklo_ps(packed, scale), uv2High = _mm_unpackhi_ps(packed, scale);
        float* const uvs2 = &streams.uvs2[k].x;
        _mm_storeu_ps(uvs2, uv2Low);
        _mm_storeu_ps(uvs2 + 4, uv2High);

        // Each vertex of the record takes its position in a store of four floats whose last lands on
        // its uv, then its uv and uv2 in one of four over it: where the fields take three.
        const __m128 uvBL = LoadPair(&r.vertex_BL.uv.x), uvTL = LoadPair(&r.vertex_TL.uv.x);
        const __m128 uvTR = LoadPair(&r.vertex_TR.uv.x), uvBR = LoadPair(&r.vertex_BR.uv.x);
        StoreVertex(r.vertex_BL, s0, uvBL, uv2Low);
        StoreVertex(r.vertex_TL, m0, uvTL, _mm_movehl_ps(uv2Low, uv2Low));
        StoreVertex(r.vertex_TR, _mm_shuffle_ps(m1, m2, _MM_SHUFFLE(0, 0, 3, 2)), uvTR, uv2High);
        StoreVertex(r.vertex_BR, _mm_shuffle_ps(m2, m2, _MM_SHUFFLE(3, 3, 2, 1)), uvBR,
                    _mm_movehl_ps(uv2High, uv2High));

        // The streams' uvs two by two and their colours at once.
        r.vertexIndex = k;
        float* const uvs = &streams.uvs[k].x;
        _mm_storeu_ps(uvs, _mm_movelh_ps(uvBL, uvTL));
        _mm_storeu_ps(uvs + 4, _mm_movelh_ps(uvTR, uvBR));
        const __m128i colorsBLTL = _mm_unpacklo_epi32(LoadColor(r.vertex_BL.color), LoadColor(r.vertex_TL.color));
        const __m128i colorsTRBR = _mm_unpacklo_epi32(LoadColor(r.vertex_TR.color), LoadColor(r.vertex_BR.color));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(streams.colors + k), _mm_unpacklo_epi64(colorsBLTL, colorsTRBR));
        float* const places = &r.origin;
        const __m128 placeStep = _mm_setr_ps(m_Offset.x, m_Offset.y, m_Offset.y, m_Offset.y);
        _mm_storeu_ps(places, _mm_add_ps(_mm_loadu_ps(places), placeStep));
        r.xAdvance += m_Offset.x;
    }
#else
    void Put(const MeshStreams& streams, int32_t k, CharacterInfo& r, float xScale) const
    {
        TextLayout_PutQuadAtCorners(r);
        for (Typeset_TYP_Vertex* v : {&r.vertex_BL, &r.vertex_TL, &r.vertex_TR, &r.vertex_BR})
            v->position = Vector3{v->position.x + m_Offset.x, v->position.y + m_Offset.y, v->position.z + m_Offset.z};
        r.vertex_BL.uv2 = Vector2{m_Packed[0], xScale};
        r.vertex_TL.uv2 = Vector2{m_Packed[1], xScale};
        r.vertex_TR.uv2 = Vector2{m_Packed[2], xScale};
        r.vertex_BR.uv2 = Vector2{m_Packed[3], xScale};
        r.vertexIndex = k;
        const Typeset_TYP_Vertex* quad[4] = {&r.vertex_BL, &r.vertex_TL, &r.vertex_TR, &r.vertex_BR};
        for (int32_t n = 0; n < 4; ++n)
        {
            streams.vertices[k + n] = quad[n]->position;
            streams.uvs2[k + n] = quad[n]->uv2;
        }
        PutUvsAndColors(streams, k, r);
        MoveRecord(r, m_Step, m_Offset);
    }
#endif

private:
#if defined(__SSE2__)
    // Two floats into the low lanes. They need not sit on an eight-byte boundary, which a load through
    // a double pointer would claim: the copy is one unaligned load all the same.
    static __m128 LoadPair(const float* p)
    {
        double pair;
        std::memcpy(&pair, p, sizeof(pair));
        return _mm_castpd_ps(_mm_set_sd(pair));
    }
    static __m128i LoadColor(const Color32& c)
    {
        int32_t bits;
        std::memcpy(&bits, &c, sizeof(bits));
        return _mm_cvtsi32_si128(bits);
    }
    // The position from p's first three lanes, the uv from uv's first two and the uv2 from uv2's. The
    // second store writes over the first's fourth lane.
    static void StoreVertex(Typeset_TYP_Vertex& v, __m128 p, __m128 uv, __m128 uv2)
    {
        _mm_storeu_ps(&v.position.x, p);
        _mm_storeu_ps(&v.uv.x, _mm_movelh_ps(uv, uv2));
    }
#endif

    static void PutUvsAndColors(const MeshStreams& streams, int32_t k, CharacterInfo& r)
    {
        r.vertexIndex = k;
        Vector2* __restrict uvs = streams.uvs + k;
        Color32* __restrict colors = streams.colors + k;
        uvs[0] = r.vertex_BL.uv, uvs[1] = r.vertex_TL.uv, uvs[2] = r.vertex_TR.uv, uvs[3] = r.vertex_BR.uv;
        colors[0] = r.vertex_BL.color, colors[1] = r.vertex_TL.color;
        colors[2] = r.vertex_TR.color, colors[3] = r.vertex_BR.color;
    }

    float m_Step[12];
    float m_Packed[4];
    Vector3 m_Offset;
};

void PlaceLineRecord(TextLayoutRun& run, int32_t lineNumber, float offsetY)
{
    Typeset_TYP_LineInfo& line = LineAt(run, lineNumber);
    line.baseline += offsetY;
    line.ascender += offsetY;
    line.descender += offsetY;
    line.lineExtents.min = Vector2{RecordAt(run, line.firstCharacterIndex).bottomLeft.x, line.descender};
    line.lineExtents.max = Vector2{RecordAt(run, line.lastVisibleCharacterIndex).topRight.x, line.ascender};
}

// The ASCII word characters (letters, digits, the hyphen) by unit: the output asks for every element.
struct AsciiWordCharacters
{
    bool word[0x80];
};

constexpr AsciiWordCharacters MakeAsciiWordCharacters()
{
    AsciiWordCharacters table{};
    for (int32_t c = 0; c < 0x80; ++c)
        table.word[c] = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == 0x2D;
    return table;
}

constexpr AsciiWordCharacters kAsciiWordCharacters = MakeAsciiWordCharacters();

bool IsWordCharacter(uint16_t c)
{
    if (c < 0x80)
        return kAsciiWordCharacters.word[c];
    return LayoutIsLetterOrDigit(c) || c == 0xAD || c == 0x2010 || c == 0x2011;
}

void GrowWords(Typeset_TYP_TextInfo* info)
{
    ArrayResize(&info->wordInfo, VO2ROD_CLASS(Typeset_TYP_WordInfo), TextArrays_RoundedSize(info->wordCount + 1));
}

// Inline: the output's row closes most words, and the records seldom grow.
inline void CloseWord(TextLayoutRun& run, OutputLoop& loop, int32_t last, int32_t lineNumber)
{
    Typeset_TYP_TextInfo* info = run.info;
    if (info->wordCount >= vo2rod_collections::Capacity<Typeset_TYP_WordInfo>(info->wordInfo))
        GrowWords(info);
    Typeset_TYP_WordInfo& word = vo2rod_collections::Elements<Typeset_TYP_WordInfo>(info->wordInfo)[info->wordCount];
    word.firstCharacterIndex = loop.wordFirst;
    word.lastCharacterIndex = last;
    word.characterCount = last - loop.wordFirst + 1;
    word.textComponent = run.self;
    info->wordCount += 1;
    loop.words += 1;
    LineAt(run, lineNumber).wordCount += 1;
}

// The open word's end at element i, which is no word character: kept open by an apostrophe between
// letters or digits. The text's element count and its records' capacity come from the caller, which
// has them at hand.
void CloseWordAt(TextLayoutRun& run, OutputLoop& loop, int32_t i, uint16_t c, int32_t lineNumber, int32_t count,
                 int32_t records)
{
    if (i > 0 && i < records - 1 && i < count && (c == 39 || c == 0x2019) &&
        Char_IsLetterOrDigit(RecordAt(run, i - 1).character) && Char_IsLetterOrDigit(RecordAt(run, i + 1).character))
        return;
    const int32_t last = i == count - 1 && Char_IsLetterOrDigit(c) ? i : i - 1;
    CloseWord(run, loop, last, lineNumber);
    loop.wordOpen = false;
}

void CountWordsAt(TextLayoutRun& run, OutputLoop& loop, int32_t i, uint16_t c, int32_t lineNumber)
{
    Text* self = run.self;
    const int32_t count = self->m_characterCount;
    if (IsWordCharacter(c))
    {
        if (!loop.wordOpen)
        {
            loop.wordOpen = true;
            loop.wordFirst = i;
        }
        if (i == count - 1)
            CloseWord(run, loop, i, lineNumber);
        return;
    }
    if (!(loop.wordOpen || (i == 0 && (!Char_IsPunctuation(c) || IsWhiteSpace(c) || c == 0x200B || i == count - 1))))
        return;
    CloseWordAt(run, loop, i, c, lineNumber, count,
                vo2rod_collections::Capacity<CharacterInfo>(run.info->characterInfo));
}

// Inline for most elements: a word's character inside it, which neither opens nor closes one.
inline void CountWords(TextLayoutRun& run, OutputLoop& loop, int32_t i, int32_t count, uint16_t c, int32_t lineNumber)
{
    if (loop.wordOpen && i != count - 1 && IsWordCharacter(c))
        return;
    CountWordsAt(run, loop, i, c, lineNumber);
}

bool DecorationVisible(TextLayoutRun& run, int32_t i, const CharacterInfo& r)
{
    Text* self = run.self;
    return i <= self->m_maxVisibleCharacters && r.lineNumber <= self->m_maxVisibleLines &&
           (self->m_overflowMode != kOverflowPages || r.pageNumber + 1 == self->m_pageToDisplay);
}

bool StartsDecoration(const CharacterInfo& r, int32_t i, const Typeset_TYP_LineInfo& line)
{
    const uint16_t c = r.character;
    return i <= line.lastVisibleCharacterIndex && c != 10 && c != 13 &&
           !(i == line.lastVisibleCharacterIndex && Char_IsSeparator(c));
}

void DrawUnderline(TextLayoutRun& run, OutputLoop& loop, int32_t k)
{
    const CharacterInfo& end = RecordAt(run, k);
    loop.underlineEnd = Vector3{end.topRight.x, loop.underlineBaseline, 0.0f};
    loop.underlineEndScale = end.scale;
    TYP_Text_DrawUnderlineMesh(run.self, loop.underlineStart, loop.underlineEnd, &loop.lastVertex,
                               loop.underlineStartScale, loop.underlineEndScale, loop.underlineMaxScale, loop.xScale,
                               loop.underlineColor);
    loop.underlineBegun = false;
    loop.underlineMaxScale = 0.0f;
    loop.underlineBaseline = kLargeFloat;
}

void Underline(TextLayoutRun& run, OutputLoop& loop, int32_t i, const Typeset_TYP_LineInfo& line)
{
    Text* self = run.self;
    const CharacterInfo& r = RecordAt(run, i);
    const uint16_t c = r.character;
    if ((r.style & kFontStyleUnderline) == 0)
    {
        if (loop.underlineBegun)
            DrawUnderline(run, loop, i - 1);
        return;
    }
    const bool visible = DecorationVisible(run, i, r);
    if (!IsWhiteSpace(c) && c != 0x200B)
    {
        loop.underlineMaxScale = std::max(loop.underlineMaxScale, r.scale);
        if (r.pageNumber != loop.underlineLastPage)
            loop.underlineBaseline = kLargeFloat;
        loop.underlineBaseline = std::min(loop.underlineBaseline,
                                          r.baseLine + self->m_font->faceInfo->underlineOffset * loop.underlineMaxScale);
        loop.underlineLastPage = r.pageNumber;
    }
    if (!loop.underlineBegun && visible && StartsDecoration(r, i, line))
    {
        loop.underlineBegun = true;
        loop.underlineStartScale = r.scale;
        if (loop.underlineMaxScale == 0.0f)
            loop.underlineMaxScale = loop.underlineStartScale;
        loop.underlineStart = Vector3{r.bottomLeft.x, loop.underlineBaseline, 0.0f};
        loop.underlineColor = r.underlineColor;
    }
    if (!loop.underlineBegun)
        return;
    const int32_t count = self->m_characterCount;
    if (count == 1)
        DrawUnderline(run, loop, i);
    else if (i == line.lastCharacterIndex || i >= line.lastVisibleCharacterIndex)
        DrawUnderline(run, loop, IsWhiteSpace(c) || c == 0x200B ? line.lastVisibleCharacterIndex : i);
    else if (!visible)
        DrawUnderline(run, loop, i - 1);
    else if (i < count - 1 && !SameColor(RecordAt(run, i + 1).underlineColor, r.underlineColor))
        DrawUnderline(run, loop, i);
}

void DrawStrikethrough(TextLayoutRun& run, OutputLoop& loop, int32_t k, float offset)
{
    const CharacterInfo& end = RecordAt(run, k);
    loop.strikeEnd = Vector3{end.topRight.x, end.baseLine + offset * loop.strikeScale, 0.0f};
    TYP_Text_DrawUnderlineMesh(run.self, loop.strikeStart, loop.strikeEnd, &loop.lastVertex, loop.strikeScale,
                               loop.strikeScale, loop.strikeScale, loop.xScale, loop.strikeColor);
    loop.strikeBegun = false;
}

// Read only where a strikethrough is drawn: most elements have none.
float StrikeOffset(const CharacterInfo& r)
{
    return r.fontAsset != nullptr ? r.fontAsset->faceInfo->strikethroughOffset : 0.0f;
}

void Strikethrough(TextLayoutRun& run, OutputLoop& loop, int32_t i, const Typeset_TYP_LineInfo& line)
{
    Text* self = run.self;
    const CharacterInfo& r = RecordAt(run, i);
    const uint16_t c = r.character;
    if ((r.style & kFontStyleStrikethrough) == 0)
    {
        if (loop.strikeBegun)
            DrawStrikethrough(run, loop, i - 1, StrikeOffset(r));
        return;
    }
    const bool visible = DecorationVisible(run, i, r);
    if (visible && !loop.strikeBegun && StartsDecoration(r, i, line))
    {
        loop.strikeBegun = true;
        loop.strikePointSize = r.pointSize;
        loop.strikeScale = r.scale;
        loop.strikeStart = Vector3{r.bottomLeft.x, r.baseLine + StrikeOffset(r) * loop.strikeScale, 0.0f};
        loop.strikeColor = r.strikethroughColor;
        loop.strikeBaseline = r.baseLine;
    }
    if (!loop.strikeBegun)
        return;
    const int32_t count = self->m_characterCount;
    if (count == 1)
    {
        DrawStrikethrough(run, loop, i, StrikeOffset(r));
        return;
    }
    if (i == line.lastCharacterIndex)
    {
        DrawStrikethrough(run, loop, IsWhiteSpace(c) || c == 0x200B ? line.lastVisibleCharacterIndex : i,
                          StrikeOffset(r));
        return;
    }
    if (i < count - 1)
    {
        const CharacterInfo& next = RecordAt(run, i + 1);
        if (next.pointSize != loop.strikePointSize ||
            !TYP_Math_Approximately(next.baseLine + loop.anchor.y, loop.strikeBaseline))
        {
            DrawStrikethrough(run, loop, i > line.lastVisibleCharacterIndex ? line.lastVisibleCharacterIndex : i,
                              StrikeOffset(r));
            return;
        }
        const bool sameFont =
            next.fontAsset == r.fontAsset ||
            (next.fontAsset != nullptr && r.fontAsset != nullptr &&
             EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(next.fontAsset)) ==
                 EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(r.fontAsset)));
        if (!sameFont)
        {
            DrawStrikethrough(run, loop, i, StrikeOffset(r));
            return;
        }
    }
    if (!visible)
        DrawStrikethrough(run, loop, i - 1, StrikeOffset(r));
}

void DrawHighlight(TextLayoutRun& run, OutputLoop& loop)
{
    TYP_Text_DrawTextHighlight(run.self, loop.highlightStart, loop.highlightEnd, &loop.lastVertex, loop.highlightColor);
}

void Highlight(TextLayoutRun& run, OutputLoop& loop, int32_t i, const Typeset_TYP_LineInfo& line)
{
    Text* self = run.self;
    const CharacterInfo& r = RecordAt(run, i);
    if ((r.style & kFontStyleHighlight) == 0)
    {
        if (loop.highlightBegun)
        {
            DrawHighlight(run, loop);
            loop.highlightBegun = false;
        }
        return;
    }
    const bool visible = DecorationVisible(run, i, r);
    if (!loop.highlightBegun && visible && StartsDecoration(r, i, line))
    {
        loop.highlightBegun = true;
        loop.highlightStart = Vector3{kLargeExtent, kLargeExtent, 0.0f};
        loop.highlightEnd = Vector3{-kLargeExtent, -kLargeExtent, 0.0f};
        loop.highlightColor = r.highlightColor;
    }
    if (!loop.highlightBegun)
        return;
    if (SameColor(r.highlightColor, loop.highlightColor))
    {
        loop.highlightStart.x = std::min(loop.highlightStart.x, r.bottomLeft.x);
        loop.highlightStart.y = std::min(loop.highlightStart.y, r.descender);
        loop.highlightEnd.x = std::max(loop.highlightEnd.x, r.topRight.x);
        loop.highlightEnd.y = std::max(loop.highlightEnd.y, r.ascender);
    }
    else
    {
        // Two colours side by side meet halfway between their quads.
        loop.highlightEnd.x = (loop.highlightEnd.x + r.bottomLeft.x) / 2.0f;
        loop.highlightStart.y = std::min(loop.highlightStart.y, r.descender);
        loop.highlightEnd.y = std::max(loop.highlightEnd.y, r.ascender);
        DrawHighlight(run, loop);
        loop.highlightStart = loop.highlightEnd;
        loop.highlightEnd = Vector3{r.topRight.x, r.descender, 0.0f};
        loop.highlightColor = r.highlightColor;
    }
    const int32_t count = self->m_characterCount;
    if (count == 1 || i == line.lastCharacterIndex || i >= line.lastVisibleCharacterIndex || !visible)
    {
        DrawHighlight(run, loop);
        loop.highlightBegun = false;
    }
}

float VerticalScale(Text* self)
{
    return UI_VIRTUAL(float (*)(Text*), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetVerticalWorldScale", 0)(self);
}

VuruzEngine_Mesh* SubMeshMesh(Text* self, int32_t index)
{
    return UI_VIRTUAL(VuruzEngine_Mesh* (*)(Text*, int32_t), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetSubMeshMesh",
                      1)(self, index);
}
} // namespace

void TextLayout_WriteOutput(TextLayoutRun& run)
{
    Text* self = run.self;
    Typeset_TYP_TextInfo* info = run.info;
    const Typeset_MaterialReference& first =
        vo2rod_collections::Elements<Typeset_MaterialReference>(self->m_materialReferences)[0];
    OutputLoop loop;
    loop.lastVertex = first.referenceCount * (self->m_isVolumetricText ? 8 : 4);
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(info);
    // The first mesh is cleared (TYP_MeshInfo_Clear) with its positions zeroed once the shown glyphs
    // that write them from its first vertex up are written: only the positions past them, before
    // anything else writes or reads them. Up to then a reader sees a vertex count of 0.
    bool zeroPending = meshes[0].vertices != nullptr;
    if (zeroPending)
        meshes[0].vertexCount = 0;
    auto zeroPositions = [&]() {
        if (!zeroPending)
            return;
        zeroPending = false;
        Typeset_TYP_MeshInfo& mesh = Meshes(run)[0];
        TYP_MeshInfo_ClearUnusedVertices(&mesh, mesh.vertexCount);
    };
    loop.anchor = TextLayout_Anchor(run);
    loop.verticalScale = VerticalScale(self);
    loop.stretched = self->m_horizontalMapping == 0 && self->m_verticalMapping == 0;
    if (loop.stretched)
        PackCorners(Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, loop.stretchedPacks);
    SetOffset(loop);
    // Kept beside the loop's copy: the calls below take the loop by reference, and the offset would
    // be read again each element.
    Vector3 offset = loop.offset;

    const int32_t count = self->m_characterCount;
    // Neither the character nor the line records move in this loop (only the word records and the
    // mesh buffers grow): their arrays are read once.
    CharacterInfo* const records = run.records;
    const Typeset_TYP_LineInfo* const lines = &LineAt(run, 0);
    // The settings the elements are tested against: the loop's steps do not change them.
    const bool flatStretched = loop.stretched && !self->m_isVolumetricText;
    const int32_t maxCharacters = self->m_maxVisibleCharacters, maxWords = self->m_maxVisibleWords;
    const int32_t maxLines = self->m_maxVisibleLines;
    const bool pages = self->m_overflowMode == kOverflowPages;
    const float verticalScale = loop.verticalScale, compression = 1.0f - self->m_charWidthAdjDelta;
    // Whether the justified line's offset holds for all its elements.
    bool justifiedPerLine = false;
    for (int32_t i = 0; i < count; ++i)
    {
        // Most elements: on the line of the one before (whose offset holds for all of it), in no
        // decoration, and either hidden or a shown flat glyph of the first mesh. A row of them is
        // moved and written with that mesh's streams at hand; the steps below take the rest, and the
        // last element.
        if (i > 0 && flatStretched && justifiedPerLine && loop.justifiedLine == loop.lastLine && !loop.underlineBegun &&
            !loop.strikeBegun && !loop.highlightBegun && run.quadsAtCorners)
        {
            Typeset_TYP_MeshInfo& mesh = Meshes(run)[0];
            const MeshStreams streams = StreamsOf(mesh);
            int32_t k = mesh.vertexCount;
            // The row's glyphs are shown below the character limit, none of them past the line limit;
            // a glyph of the first reference has type and reference zero.
            static_assert(kTextElementCharacter == 0, "a character's type is zero");
            const int32_t recordCapacity = vo2rod_collections::Capacity<CharacterInfo>(info->characterInfo);
            for (;;)
            {
                const int32_t rowLine = loop.lastLine;
                const RowGlyphWriter writer(loop.cornerStep, offset, loop.stretchedPacks);
                // Words only close (CloseWord), so the word limit is asked again only where one does.
                int32_t shownBelow = rowLine < maxLines && loop.words < maxWords ? maxCharacters : INT32_MIN;
                for (; i < count - 1; ++i)
                {
                    CharacterInfo& r = records[i];
                    if (r.lineNumber != rowLine ||
                        (r.style & (kFontStyleUnderline | kFontStyleStrikethrough | kFontStyleHighlight)) != 0)
                        break;
                    if (r.isVisible)
                    {
                        if ((r.elementType | r.materialReferenceIndex) != 0 || !(i < shownBelow) ||
                            (pages && r.pageNumber != run.pageToDisplay))
                            break;
                        loop.xScale = GlyphXScale(r, verticalScale, compression);
                        writer.Put(streams, k, r, loop.xScale);
                        k += 4;
                    }
                    else
                    {
                        MoveRecord(r, loop.cornerStep, offset);
                    }
                    // CountWords short of the first and last elements: a word character opens a word,
                    // another element may close the open one.
                    const uint16_t c = r.character;
                    if (IsWordCharacter(c))
                    {
                        if (!loop.wordOpen)
                        {
                            loop.wordOpen = true;
                            loop.wordFirst = i;
                        }
                    }
                    else if (loop.wordOpen)
                    {
                        // Short of the last element, a word closes at its element before, but at an
                        // apostrophe, which may keep it open.
                        if (c != 39 && c != 0x2019)
                        {
                            CloseWord(run, loop, i - 1, rowLine);
                            loop.wordOpen = false;
                        }
                        else
                        {
                            CloseWordAt(run, loop, i, c, rowLine, count, recordCapacity);
                        }
                        if (loop.words >= maxWords)
                            shownBelow = INT32_MIN;
                    }
                }
                // The steps below at a new line's first element, where its offset is the line's own and
                // the line before reads only the records before it: its offset, then the line before
                // placed (which the element's steps do not read); the row goes on with the element.
                if (i >= count - 1)
                    break;
                const CharacterInfo& first = records[i];
                const Typeset_TYP_LineInfo& next = lines[first.lineNumber];
                const Typeset_TYP_LineInfo& before = lines[rowLine];
                if (first.lineNumber == rowLine ||
                    (first.style & (kFontStyleUnderline | kFontStyleStrikethrough | kFontStyleHighlight)) != 0 ||
                    !TextLayout_JustificationIsPerLine(next) || before.firstCharacterIndex >= i ||
                    before.lastVisibleCharacterIndex >= i)
                    break;
                loop.lineCount = first.lineNumber + 1;
                TextLayout_JustificationOffset(run, i, next, rowLine, loop.justification, loop.firstSeparator);
                loop.justifiedLine = first.lineNumber;
                SetOffset(loop);
                offset = loop.offset;
                PlaceLineRecord(run, rowLine, offset.y);
                loop.lastLine = first.lineNumber;
            }
            mesh.vertexCount = k;
        }
        CharacterInfo& r = records[i];
        const int32_t lineNumber = r.lineNumber;
        const Typeset_TYP_LineInfo& line = lines[lineNumber];
        loop.lineCount = lineNumber + 1;
        if (lineNumber != loop.justifiedLine || !justifiedPerLine)
        {
            TextLayout_JustificationOffset(run, i, line, loop.lastLine, loop.justification, loop.firstSeparator);
            loop.justifiedLine = lineNumber;
            justifiedPerLine = TextLayout_JustificationIsPerLine(line);
            SetOffset(loop);
            offset = loop.offset;
        }

        if (r.isVisible && run.quadsAtCorners && r.elementType == kTextElementCharacter)
        {
            // The steps below read and move the vertices themselves.
            TextLayout_PutQuadAtCorners(r);
        }
        if (r.isVisible)
        {
            // Most elements: a shown flat glyph under stretched mappings, whose packed corners are the
            // loop's and whose limits are tested against the settings at hand.
            const bool stretchedGlyph = flatStretched && r.elementType == kTextElementCharacter;
            const bool shownGlyph = stretchedGlyph && i < maxCharacters && loop.words < maxWords &&
                                    r.lineNumber < maxLines && (!pages || r.pageNumber == run.pageToDisplay);
            if (shownGlyph)
            {
                loop.xScale = PutStretchedUv2(r, loop.stretchedPacks, verticalScale, compression);
            }
            else if (r.elementType == kTextElementCharacter)
            {
                PackSecondCoordinates(run, loop, r, line);
            }
            const bool shown = shownGlyph || TextLayout_PassesVisibilityLimits(run, i, loop.words);
            if (shown && r.elementType == kTextElementCharacter && !self->m_isVolumetricText)
            {
                // Most elements: a flat glyph, moved and written at once.
                PutMovedQuad(Meshes(run)[r.materialReferenceIndex], r, offset);
            }
            else
            {
                zeroPositions();
                if (!shown)
                {
                    r.vertex_BL.position = r.vertex_TL.position = r.vertex_TR.position = r.vertex_BR.position = Vector3{};
                    r.isVisible = false;
                }
                else
                {
                    for (Typeset_TYP_Vertex* v : {&r.vertex_BL, &r.vertex_TL, &r.vertex_TR, &r.vertex_BR})
                        v->position =
                            Vector3{v->position.x + offset.x, v->position.y + offset.y, v->position.z + offset.z};
                }
                if (r.elementType != kTextElementCharacter)
                    TYP_Text_FillSpriteVertexBuffers(self, i, 0);
                else if (self->m_isVolumetricText)
                    TYP_Text_FillCharacterVertexBuffers(self, i, 0, true);
                else
                    TYP_Text_PutQuad(Meshes(run)[r.materialReferenceIndex], r);
            }
        }
        MoveRecord(r, loop.cornerStep, offset);
        if (lineNumber != loop.lastLine || i == count - 1)
        {
            if (lineNumber != loop.lastLine)
                PlaceLineRecord(run, loop.lastLine, offset.y);
            if (i == count - 1)
                PlaceLineRecord(run, lineNumber, offset.y);
        }
        CountWords(run, loop, i, count, r.character, lineNumber);
        // Most elements are in no decoration and end none.
        if ((r.style & (kFontStyleUnderline | kFontStyleStrikethrough | kFontStyleHighlight)) != 0 ||
            loop.underlineBegun || loop.strikeBegun || loop.highlightBegun)
        {
            zeroPositions();
            Underline(run, loop, i, line);
            Strikethrough(run, loop, i, line);
            Highlight(run, loop, i, line);
        }
        loop.lastLine = lineNumber;
    }
    zeroPositions();

    info->characterCount = count;
    info->spriteCount = 0;
    info->lineCount = loop.lineCount;
    info->wordCount = loop.words != 0 && count > 0 ? loop.words : 1;
    info->pageCount = self->m_pageNumber + 1;
    UI_VIRTUAL(void (*)(Text*), self, VO2ROD_CLASS(Typeset_TYP_Text), "UploadMeshes", 0)(self);
    TextLayout_RaiseTextChanged(run);
}

void TYP_Text_UpdateSDFScale(Typeset_TYP_Text* self, float scale)
{
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    if (info == nullptr)
        return;
    Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(info);
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(info);
    const int32_t meshCount = vo2rod_collections::Capacity<Typeset_TYP_MeshInfo>(info->meshInfo);
    for (int32_t i = 0; i < info->characterCount; ++i)
    {
        const CharacterInfo& r = records[i];
        if (!r.isVisible || r.elementType != kTextElementCharacter || r.materialReferenceIndex >= meshCount)
            continue;
        float value = scale * r.scale * (1.0f - self->m_charWidthAdjDelta);
        if (IsBoldGlyph(r))
            value = -value;
        Typeset_TYP_MeshInfo& mesh = meshes[r.materialReferenceIndex];
        Vector2* uvs2 = vo2rod_collections::Elements<Vector2>(mesh.uvs2);
        const int32_t length = vo2rod_collections::Capacity<Vector2>(mesh.uvs2);
        for (int32_t n = 0; n < 4 && r.vertexIndex + n < length; ++n)
            uvs2[r.vertexIndex + n].y = value;
    }
    for (int32_t m = 0; m < info->materialCount && m < meshCount; ++m)
    {
        VuruzEngine_Mesh* mesh = m == 0 ? self->m_mesh : SubMeshMesh(self, m);
        if (mesh == nullptr || EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(mesh), nullptr))
            continue;
        Mesh_set_uv2(mesh, meshes[m].uvs2);
    }
}
