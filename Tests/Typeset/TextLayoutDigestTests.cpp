#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Typeset/LayoutTextFixture.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Mesh.h"

// Fingerprints of whole layouts: the buffers, the character and line records and the uploaded
// bounds of a few texts, so that a faster pass is held to the same bits.
namespace
{
class Digest
{
public:
    void Bytes(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_Value = (m_Value ^ p[i]) * 1099511628211ull;
    }
    template <typename T> void Add(const T& value) { Bytes(&value, sizeof(value)); }
    void Add(const VuruzEngine_Vector2& v) { Add(v.x), Add(v.y); }
    void Add(const VuruzEngine_Vector3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const VuruzEngine_Color32& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Typeset_TYP_Vertex& v) { Add(v.position), Add(v.uv), Add(v.uv2), Add(v.color); }
    uint64_t Value() const { return m_Value; }

private:
    uint64_t m_Value = 14695981039346656037ull;
};

void AddRecord(Digest& d, const Typeset_TYP_CharacterInfo& r)
{
    d.Add(r.character), d.Add(r.index), d.Add(r.elementType), d.Add(r.spriteIndex), d.Add(r.materialReferenceIndex);
    d.Add(r.isUsingAlternateTypeface), d.Add(r.pointSize), d.Add(r.lineNumber), d.Add(r.pageNumber);
    d.Add(r.vertexIndex), d.Add(r.vertex_TL), d.Add(r.vertex_BL), d.Add(r.vertex_TR), d.Add(r.vertex_BR);
    d.Add(r.topLeft), d.Add(r.bottomLeft), d.Add(r.topRight), d.Add(r.bottomRight), d.Add(r.origin);
    d.Add(r.ascender), d.Add(r.baseLine), d.Add(r.descender), d.Add(r.xAdvance), d.Add(r.aspectRatio);
    d.Add(r.scale), d.Add(r.color), d.Add(r.underlineColor), d.Add(r.strikethroughColor);
    d.Add(r.highlightColor), d.Add(r.style), d.Add(r.isVisible);
}

void AddLine(Digest& d, const Typeset_TYP_LineInfo& l)
{
    d.Add(l.controlCharacterCount), d.Add(l.characterCount), d.Add(l.visibleCharacterCount), d.Add(l.spaceCount);
    d.Add(l.wordCount), d.Add(l.firstCharacterIndex), d.Add(l.firstVisibleCharacterIndex);
    d.Add(l.lastCharacterIndex), d.Add(l.lastVisibleCharacterIndex), d.Add(l.length), d.Add(l.lineHeight);
    d.Add(l.ascender), d.Add(l.baseline), d.Add(l.descender), d.Add(l.maxAdvance), d.Add(l.width);
    d.Add(l.marginLeft), d.Add(l.marginRight), d.Add(l.alignment);
}

template <typename T> void AddArray(Digest& d, ScriptingArray* array)
{
    const T* p = vo2rod_collections::Elements<T>(array);
    for (uint32_t i = 0; i < array->length; ++i)
        d.Add(p[i]);
}

std::u16string Words(size_t length)
{
    static const char16_t* const kWords[] = {u"lorem",      u"ipsum", u"dolor", u"sit", u"amet",    u"consectetur",
                                             u"adipiscing", u"elit",  u"sed",   u"do",  u"eiusmod", u"tempor"};
    std::u16string text;
    for (int32_t i = 0; text.size() < length; ++i)
        text += std::u16string(kWords[i % 12]) + u' ';
    text.resize(length);
    return text;
}

struct DigestCase
{
    const char* name;
    std::u16string content;
    float width;
    float height;
    int32_t overflowMode;
    uint64_t digest;
    // How the second coordinates spread over each quad, line, paragraph (0 to 3, 3 the aspect).
    int32_t horizontalMapping = 0;
    int32_t verticalMapping = 0;
    float mappingUvLineOffset = 0.0f;
    // The limits of what is shown: characters, words, lines, and the page shown (from 1).
    int32_t maxVisibleCharacters = 99999;
    int32_t maxVisibleWords = 99999;
    int32_t maxVisibleLines = 99999;
    int32_t pageToDisplay = 1;
};

class TextLayoutDigestTest : public TextLayoutTest
{
protected:
    uint64_t Fingerprint(Typeset_TYP_Text* text)
    {
        Digest d;
        const Typeset_TYP_TextInfo* info = text->m_textInfo;
        d.Add(info->characterCount), d.Add(info->lineCount), d.Add(info->pageCount), d.Add(info->wordCount);
        for (int32_t i = 0; i < info->characterCount; ++i)
            AddRecord(d, Record(text, i));
        for (int32_t i = 0; i < info->lineCount; ++i)
            AddLine(d, Line(text, i));
        const Typeset_TYP_MeshInfo& mesh = Mesh0(text);
        d.Add(mesh.vertexCount);
        AddArray<VuruzEngine_Vector3>(d, mesh.vertices);
        AddArray<VuruzEngine_Vector2>(d, mesh.uvs);
        AddArray<VuruzEngine_Vector2>(d, mesh.uvs2);
        AddArray<VuruzEngine_Color32>(d, mesh.colors);
        const VuruzEngine_Bounds bounds = Mesh_get_bounds(text->m_mesh);
        d.Add(bounds.m_Center), d.Add(bounds.m_Extent);
        return d.Value();
    }
};

TEST_F(TextLayoutDigestTest, LayoutsKeepTheirBits)
{
    const DigestCase cases[] = {
        {"wrapped pair", u"aaa bbb", 50.0f, 100.0f, 0, 0x1ed7c78b93ba02ebull},
        {"styles",
         u"<b>Hello</b> <i>world</i> <u>under</u> <s>struck</s> <mark=#00ff0080>marked</mark> "
         u"<color=#ff0000>re</color>d",
         200.0f, 100.0f, 0, 0x73ebbe8972fe304aull},
        {"justified", u"<align=justified>aa bb cc dd ee ff gg hh ii jj kk</align>", 70.0f, 100.0f, 0,
         0x774d3634e321f105ull},
        {"ellipsis", u"aaa bbb ccc ddd eee fff", 50.0f, 25.0f, kOverflowEllipsis, 0x01d00edcd9db5a2dull},
        {"long words", Words(1000), 400.0f, 100000.0f, 0, 0x03cae6e57b005f84ull},
        // Lines of unequal width: each line's own offset, not the line before's.
        {"centred lines", u"<align=center>aaa bb c dddd eeeee f gg hhhhhh</align>", 60.0f, 100.0f, 0, 0x52cd564ae621e7c0ull},
        {"right lines", u"<align=right>aaa bb c dddd eeeee f gg hhhhhh</align>", 60.0f, 100.0f, 0, 0x8203dc2a3fc6223aull},
        {"mixed lines", u"<align=center>aaa bb c dddd</align>\n<align=justified>eeeee f gg hhhhhh ii j</align>\n"
                        u"<align=right>kk lll m</align>",
         60.0f, 100.0f, 0, 0x1eb91b305134a279ull},
        {"line mapping", u"aaa bb c dddd\neeeee f gg", 60.0f, 100.0f, 0, 0x20dea7ca5157d152ull, 1, 1, 0.25f},
        {"paragraph mapping", u"<align=center>aaa bb c dddd eeeee f gg</align>", 60.0f, 100.0f, 0,
         0x9e35dd3adc414facull, 2, 2, 0.0f},
        {"aspect mapping", u"aaa bb <b>c</b> dddd eeeee f gg", 60.0f, 100.0f, 0, 0xea6328894511fb5bull, 3, 1, 0.5f},
        {"mapped by aspect", u"aaa bb c dddd eeeee f gg", 60.0f, 100.0f, 0, 0xbd1984339069270aull, 2, 3, 0.0f},
        // Glyphs past a limit keep their records but draw nothing.
        {"first characters", Words(60), 60.0f, 100.0f, 0, 0x6ad0d3f3f59f13b0ull, 0, 0, 0.0f, 19},
        {"first words", Words(60), 60.0f, 100.0f, 0, 0xe24f751c272d4798ull, 0, 0, 0.0f, 99999, 4},
        {"first lines", Words(60), 60.0f, 100.0f, 0, 0x3740f65e11d8e068ull, 0, 0, 0.0f, 99999, 99999, 2},
        {"second page", Words(120), 60.0f, 30.0f, kOverflowPages, 0xc43bb353d716e0d5ull, 0, 0, 0.0f, 99999, 99999, 99999, 2},
        {"limits under line mapping", Words(60), 60.0f, 100.0f, 0, 0xc5a0e66c98f767a7ull, 1, 1, 0.25f, 20, 4},
        // Runs of plain glyphs cut by tags and other codes, breaks kept at spaces before any visible
        // glyph of a run, and apostrophes that keep a word open or close it.
        {"runs between tags", u"aa  <b></b>  bbb  \u00e9  cc\u00e9dd  ee <i>ff</i>  gggg <b> </b> hh  i", 40.0f,
         100.0f, 0, 0x697e56bd624427e0ull},
        {"margin kept from a run's spaces", u"<margin-left=8>   aaaaaaaaaaaaaa bb   cc  dddddddddddd</margin>", 50.0f,
         100.0f, 0, 0x2c4139889149bbb2ull},
        {"apostrophes", u"it's aa'bb cc\u2019dd ee' 'ff gg'hh ii", 60.0f, 100.0f, 0, 0x889f39faf17b8fb1ull, 0, 0, 0.0f,
         99999, 5},
        // Wraps back to a break before a tag that changed the style, size or colour: the word starts
        // the next line as it was before the tag.
        {"tags inside wrapped words",
         u"aaa bb<b>bbbbbbbb</b> cc <size=20>dd</size>dddddd ee<color=#ff0000>eeeeeee", 50.0f, 100.0f, 0,
         0x8e52cbb5d5976520ull},
        {"tags before wrapped words", u"aaa <i>bbbbbbbbbb</i> cc <u>ccccccccc</u> d<sup>d</sup>ddddddd", 50.0f,
         100.0f, 0, 0x23ef3cf6dbb6fe2full},
        // A page starts again from its line's state, tags open or closed since the line began.
        {"tags across pages",
         u"aaa <b>bb cc</b> dd <i>ee ff gg</i> hh <size=20>ii</size> jj kk <u>ll mm</u> nn oo", 50.0f, 30.0f,
         kOverflowPages, 0x03fcc817d20b7c97ull, 0, 0, 0.0f, 99999, 99999, 99999, 2},
    };
    for (const DigestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Typeset_TYP_Text* text = NewLayoutText(c.width, c.height);
        text->m_overflowMode = c.overflowMode;
        text->m_horizontalMapping = c.horizontalMapping;
        text->m_verticalMapping = c.verticalMapping;
        text->m_mappingUvLineOffset = c.mappingUvLineOffset;
        text->m_maxVisibleCharacters = c.maxVisibleCharacters;
        text->m_maxVisibleWords = c.maxVisibleWords;
        text->m_maxVisibleLines = c.maxVisibleLines;
        text->m_pageToDisplay = c.pageToDisplay;
        Layout(text, c.content);
        char shown[32];
        std::snprintf(shown, sizeof(shown), "0x%016llx", static_cast<unsigned long long>(Fingerprint(text)));
        char wanted[32];
        std::snprintf(wanted, sizeof(wanted), "0x%016llx", static_cast<unsigned long long>(c.digest));
        EXPECT_STREQ(wanted, shown);
    }
}
// A text and how many of its characters are shown.
struct ShownCase
{
    const char* name;
    std::u16string content;
    int32_t maxVisible;
};

// The uploaded bounds hold the drawn quads only: spaces and characters past the visible limit keep
// degenerate quads at the origin, and the room past the vertex count is cleared to it, while these
// texts lie away from it.
TEST_F(TextLayoutDigestTest, UploadedBoundsHoldTheDrawnQuadsOnly)
{
    const ShownCase cases[] = {
        {"a space", u"aaa bbb", 99999},
        {"right aligned", u"<align=right>aa b</align>", 99999},
        {"two of five shown", u"aaaaa", 2},
    };
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
        text->m_maxVisibleCharacters = c.maxVisible;
        Layout(text, c.content);
        float lo[2] = {1e30f, 1e30f};
        float hi[2] = {-1e30f, -1e30f};
        bool originDrawn = false;
        for (int32_t i = 0; i < text->m_textInfo->characterCount; ++i)
        {
            const Typeset_TYP_CharacterInfo& r = Record(text, i);
            if (!r.isVisible)
                continue;
            for (const Typeset_TYP_Vertex* v : {&r.vertex_BL, &r.vertex_TR})
            {
                lo[0] = std::min(lo[0], v->position.x), lo[1] = std::min(lo[1], v->position.y);
                hi[0] = std::max(hi[0], v->position.x), hi[1] = std::max(hi[1], v->position.y);
            }
        }
        originDrawn = lo[0] <= 0.0f && hi[0] >= 0.0f && lo[1] <= 0.0f && hi[1] >= 0.0f;
        ASSERT_FALSE(originDrawn) << "the case must lie away from the origin";
        const VuruzEngine_Bounds bounds = Mesh_get_bounds(text->m_mesh);
        EXPECT_FLOAT_EQ(lo[0], bounds.m_Center.x - bounds.m_Extent.x);
        EXPECT_FLOAT_EQ(hi[0], bounds.m_Center.x + bounds.m_Extent.x);
        EXPECT_FLOAT_EQ(lo[1], bounds.m_Center.y - bounds.m_Extent.y);
        EXPECT_FLOAT_EQ(hi[1], bounds.m_Center.y + bounds.m_Extent.y);
    }
}

// A text laid out over the mesh of a longer one holds the same buffers as a fresh text of its own:
// the positions the longer one left past the new quads are cleared, whichever steps write the quads.
TEST_F(TextLayoutDigestTest, ALayoutOverALongerOnesMeshLeavesTheBuffersOfAFreshOne)
{
    const ShownCase cases[] = {
        {"plain wrapped words", u"aaa bbb ccc", 99999},
        {"an underline past the quads", u"aa <u>bb</u> c", 99999},
        {"a highlight and a strikethrough", u"<mark=#00ff0080>aa</mark> <s>b</s>", 99999},
        {"characters past the visible limit", u"aaa bbb ccc", 4},
        {"only spaces", u"   ", 99999},
    };
    const std::u16string longer = Words(300) + u" <u>under</u>";
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Typeset_TYP_Text* fresh = NewLayoutText(50.0f, 1000.0f);
        fresh->m_maxVisibleCharacters = c.maxVisible;
        Layout(fresh, c.content);
        Typeset_TYP_Text* reused = NewLayoutText(50.0f, 1000.0f);
        Layout(reused, longer);
        ASSERT_GT(Mesh0(reused).vertexCount, Mesh0(fresh).vertexCount + 8);
        reused->m_maxVisibleCharacters = c.maxVisible;
        Layout(reused, c.content);

        const Typeset_TYP_MeshInfo& a = Mesh0(fresh);
        const Typeset_TYP_MeshInfo& b = Mesh0(reused);
        EXPECT_EQ(a.vertexCount, b.vertexCount);
        const VuruzEngine_Vector3* pa = vo2rod_collections::Elements<VuruzEngine_Vector3>(a.vertices);
        const VuruzEngine_Vector3* pb = vo2rod_collections::Elements<VuruzEngine_Vector3>(b.vertices);
        const uint32_t common = std::min(a.vertices->length, b.vertices->length);
        ASSERT_GT(b.vertices->length, static_cast<uint32_t>(a.vertexCount));
        EXPECT_EQ(0, std::memcmp(pa, pb, common * sizeof(VuruzEngine_Vector3)));
        const VuruzEngine_Vector3 zero{0.0f, 0.0f, 0.0f};
        for (uint32_t k = common; k < b.vertices->length; ++k)
            ASSERT_EQ(0, std::memcmp(&zero, &pb[k], sizeof(zero))) << "vertex " << k;
    }
}
} // namespace
