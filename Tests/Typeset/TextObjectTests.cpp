/*
 * Covers the text component's plain state: its defaults, what each setter raises, linking,
 * conversion of older alignments, and the text info arrays that layout fills. Setters are judged
 * by two things, the dirty markings that the recording class collects and the flags on the text,
 * and setting an equal value is expected to leave the markings empty. The later tests work on a
 * text info directly and check how its arrays are sized, cleared, cached and read back through a
 * word.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/LegacyAlignment.h"
#include "Typeset/TextInfo.h"

namespace
{
typedef std::vector<std::string> Marks;

TEST_F(TextObjectTest, ANewTextHasItsDefaults)
{
    Typeset_TYP_Text* text = NewText();
    EXPECT_EQ(36.0f, TYP_Text_get_fontSize(text));
    EXPECT_EQ(400, TYP_Text_get_fontWeight(text));
    EXPECT_EQ(257, TYP_Text_get_alignment(text));
    EXPECT_EQ(0.4f, TYP_Text_get_wordWrappingRatios(text));
    EXPECT_TRUE(TYP_Text_get_richText(text));
    EXPECT_TRUE(TYP_Text_get_parseCtrlCharacters(text));
    EXPECT_EQ(255, TYP_Text_get_renderMode(text));
    EXPECT_EQ(99999, TYP_Text_get_maxVisibleCharacters(text));
    EXPECT_EQ(99999, TYP_Text_get_maxVisibleWords(text));
    EXPECT_EQ(99999, TYP_Text_get_maxVisibleLines(text));
    EXPECT_EQ(1, TYP_Text_get_pageToDisplay(text));
    EXPECT_TRUE(TYP_Text_get_useMaxVisibleDescender(text));
    EXPECT_EQ(-1, TYP_Text_get_firstOverflowCharacterIndex(text));
    EXPECT_FALSE(TYP_Text_get_isTextOverflowing(text));
    EXPECT_EQ(-1.0f, text->m_flexibleWidth);
    EXPECT_EQ(-1.0f, text->m_flexibleHeight);
    const VuruzEngine_Color color = TYP_Text_get_color(text);
    // With channels between 0 and 1 the product is 1 only when all four are 1.
    EXPECT_EQ(1.0f, color.r * color.g * color.b * color.a);
    const VuruzEngine_Color32 outline = TYP_Text_get_outlineColor(text);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), (std::vector<int>{outline.r, outline.g, outline.b, outline.a}));
    // The markup colour is the 32-bit form of (255, 255, 255, 128): every channel clamps to 255.
    EXPECT_EQ(255, text->m_markupColor.a);
    EXPECT_EQ(-32767.0f, text->m_lineHeight);
    // Entry 2 is half of one hundredth.
    EXPECT_EQ(0.005f, vo2rod_collections::Elements<float>(text->m_roundingTable)[2]);
}

TEST_F(TextObjectTest, AnEqualTextChangesNothingAndADifferentOneTakesTheInputOver)
{
    Typeset_TYP_Text* text = NewText();
    // A new text already counts as equal to null, so nothing is raised.
    TYP_Text_set_text(text, nullptr);
    EXPECT_TRUE(Markings().empty());
    EXPECT_FALSE(text->m_havePropertiesChanged);

    TYP_Text_set_text(text, scripting_string_new("abc"));
    // Flags, input source and markings are put back by hand, since the first assignment raised
    // them. Otherwise the equal assignment below couldn't be seen to leave them alone. The source
    // is set to something other than the string input for the same reason.
    text->m_havePropertiesChanged = false;
    text->m_isInputParsingRequired = false;
    text->m_inputSource = kTextInputSetText;
    Markings().clear();
    TYP_Text_set_text(text, scripting_string_new("abc"));
    EXPECT_TRUE(Markings().empty());
    EXPECT_FALSE(text->m_havePropertiesChanged || text->m_isInputParsingRequired);
    EXPECT_EQ(kTextInputSetText, text->m_inputSource);

    // A string that differs in one letter raises all three flags and moves the source back to the
    // string.
    TYP_Text_set_text(text, scripting_string_new("abd"));
    EXPECT_EQ((Marks{"V", "L"}), Markings());
    EXPECT_TRUE(text->m_havePropertiesChanged && text->m_isInputParsingRequired && text->m_isCalculateSizeRequired);
    EXPECT_EQ(kTextInputString, text->m_inputSource);
}

// What one setter is expected to do to a new text, on which both flags start out clear. The setter
// is a plain function pointer, so a case's lambda can't capture anything.
struct SetterCase
{
    const char* name;
    void (*set)(Typeset_TYP_Text*);
    Marks marks;
    bool propertiesChanged;
    bool inputParsing;
};

TEST_F(TextObjectTest, EachSetterRaisesItsFlagsAndMarkingsAndAnEqualValueNone)
{
    // Two cases expect nothing at all: a null material equals the one a new text has, and an alpha
    // of 0.999999 is close enough to 1 to count as equal. Culling raises a flag but no marking,
    // and auto sizing raises markings but neither of the two flags.
    const SetterCase cases[] = {
        {"enableAutoSizing", [](Typeset_TYP_Text* t) { TYP_Text_set_enableAutoSizing(t, true); }, {"V", "L"}, false,
         false},
        {"fontSizeMax", [](Typeset_TYP_Text* t) { TYP_Text_set_fontSizeMax(t, 72.0f); }, {"V", "L"}, false, false},
        {"alignment", [](Typeset_TYP_Text* t) { TYP_Text_set_alignment(t, 514); }, {"V"}, true, false},
        {"fontWeight", [](Typeset_TYP_Text* t) { TYP_Text_set_fontWeight(t, 700); }, {"V", "L"}, true, true},
        {"fontSharedMaterial", [](Typeset_TYP_Text* t) { TYP_Text_set_fontSharedMaterial(t, nullptr); }, {}, false,
         false},
        {"faceColor", [](Typeset_TYP_Text* t) { TYP_Text_set_faceColor(t, VuruzEngine_Color32{1, 2, 3, 4}); },
         {"V", "M"}, true, false},
        {"enableCulling", [](Typeset_TYP_Text* t) { TYP_Text_set_enableCulling(t, true); }, {}, true, false},
        {"maxVisibleLines", [](Typeset_TYP_Text* t) { TYP_Text_set_maxVisibleLines(t, 3); }, {"V"}, true, true},
        {"color within tolerance",
         [](Typeset_TYP_Text* t) { TYP_Text_set_color(t, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.999999f}); },
         {},
         false,
         false},
        {"margin", [](Typeset_TYP_Text* t) { TYP_Text_set_margin(t, VuruzEngine_Vector4{1, 0, 0, 0}); }, {"V"}, true,
         false},
        {"havePropertiesChanged", [](Typeset_TYP_Text* t) { TYP_Text_set_havePropertiesChanged(t, true); }, {"All"},
         true, true},
    };
    for (const SetterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh text for each case keeps the flags of one setter from showing up in the next;
        // creating it also empties the markings.
        Typeset_TYP_Text* text = NewText(c.name);
        c.set(text);
        EXPECT_EQ(c.marks, Markings());
        EXPECT_EQ(c.propertiesChanged, text->m_havePropertiesChanged);
        EXPECT_EQ(c.inputParsing, text->m_isInputParsingRequired);
        // The same value again: nothing more.
        Markings().clear();
        // The repeat compares markings alone, because the flags stay raised from the first call. A
        // case that marks nothing the first time has nothing to compare.
        if (!c.marks.empty())
        {
            c.set(text);
            EXPECT_TRUE(Markings().empty());
        }
    }
}

// Without auto sizing, a new size becomes the base too, so both are 20. With it on, 12 changes the
// current size only and the base stays 20.
TEST_F(TextObjectTest, ResizingWhileAutoSizingKeepsTheBaseSize)
{
    Typeset_TYP_Text* text = NewText();
    TYP_Text_set_fontSize(text, 20.0f);
    EXPECT_EQ(20.0f, text->m_fontSizeBase);
    TYP_Text_set_enableAutoSizing(text, true);
    TYP_Text_set_fontSize(text, 12.0f);
    EXPECT_EQ(20.0f, text->m_fontSizeBase);
    EXPECT_EQ(12.0f, TYP_Text_get_fontSize(text));
}

TEST_F(TextObjectTest, WithoutAFontPixelsPerUnitIsTheCanvasScale)
{
    Typeset_TYP_Text* text = NewText();
    // Compared with the canvas itself, so the check doesn't depend on the scale the fixture starts
    // with; the second check uses a scale of 2 to show that the value is read anew.
    EXPECT_EQ(Canvas_get_scaleFactor(Graphic_get_canvas(&text->base.base)), TYP_Text_get_pixelsPerUnit(text));
    m_Canvas->SetScaleFactor(2.0f);
    EXPECT_EQ(2.0f, TYP_Text_get_pixelsPerUnit(text));
}

TEST_F(TextObjectTest, LinkingAnotherTextReleasesThePreviousOne)
{
    Typeset_TYP_Text* a = NewText("A");
    Typeset_TYP_Text* b = NewText("B");
    Typeset_TYP_Text* c = NewText("C");
    // Builds the chain a to b to c, and gives b an overflow mode and a first visible character
    // that must be undone once a lets go of it.
    TYP_Text_set_linkedTextComponent(a, b);
    EXPECT_TRUE(TYP_Text_get_isLinkedTextComponent(b));
    TYP_Text_set_overflowMode(b, kOverflowLinked);
    TYP_Text_set_linkedTextComponent(b, c);
    TYP_Text_set_firstVisibleCharacter(b, 12);

    // Relinking a to c releases b completely: overflow mode, its own link, its linked mark and its
    // first character all go back. Since b pointed at c as well, c has to end up marked as linked
    // even though b drops its link to it.
    TYP_Text_set_linkedTextComponent(a, c);
    EXPECT_EQ(c, TYP_Text_get_linkedTextComponent(a));
    EXPECT_EQ(kOverflowSpill, TYP_Text_get_overflowMode(b));
    EXPECT_EQ(nullptr, TYP_Text_get_linkedTextComponent(b));
    EXPECT_FALSE(TYP_Text_get_isLinkedTextComponent(b));
    EXPECT_EQ(0, TYP_Text_get_firstVisibleCharacter(b));
    EXPECT_TRUE(TYP_Text_get_isLinkedTextComponent(c));
}

TEST_F(TextObjectTest, OlderAlignmentIsRenumberedOnceAndANewTextTakesTheSettings)
{
    Typeset_TYP_Text* loaded = NewText("loaded");
    // The older field holds 2, and loading must turn it into 260 in the current numbering.
    loaded->m_lineJustification = 2;
    TYP_Text_OnAfterDeserialize(loaded);
    EXPECT_EQ(TYP_Compatibility_ConvertLegacyAlignment(2), TYP_Text_get_alignment(loaded));
    EXPECT_EQ(260, TYP_Text_get_alignment(loaded));

    Typeset_TYP_Text* older = NewText("older");
    // Holding text already is what, along with its alignment, sets this one apart from the fresh
    // text below.
    TYP_Text_set_text(older, scripting_string_new("kept"));
    older->m_alignment = 9;
    TYP_Text_ApplyDefaultSettings(older, VuruzEngine_Vector2{20.0f, 5.0f});
    // The second call is the point: the converted value must not be taken for an older one and
    // converted again.
    TYP_Text_ApplyDefaultSettings(older, VuruzEngine_Vector2{20.0f, 5.0f});
    EXPECT_EQ(TYP_Compatibility_ConvertLegacyAlignment(9), TYP_Text_get_alignment(older));

    // Without a settings asset every default reads zero; the container takes the component's size.
    Typeset_TYP_Text* fresh = NewText("fresh");
    TYP_Text_ApplyDefaultSettings(fresh, VuruzEngine_Vector2{20.0f, 5.0f});
    EXPECT_EQ(0.0f, TYP_Text_get_fontSize(fresh));
    EXPECT_FALSE(TYP_Text_get_parseCtrlCharacters(fresh));
    EXPECT_FALSE(fresh->m_havePropertiesChanged || fresh->m_isInputParsingRequired);
    // The size given replaces the 200 x 100 that NewText sets.
    const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(Graphic_get_rectTransform(&fresh->base.base));
    EXPECT_EQ(20.0f, size.x);
    EXPECT_EQ(5.0f, size.y);
}

TEST_F(TextObjectTest, ATextInfoMadeWithItsTextHasItsFirstArrays)
{
    Typeset_TYP_Text* text = NewText();
    Typeset_TYP_TextInfo* owned = TYP_TextInfo_New(text);
    EXPECT_EQ(text, owned->textComponent);
    // Lengths in the order character, word, link, line, page, mesh. There is no room for a link
    // yet, so one has to be reserved before it is written.
    EXPECT_EQ((std::vector<int>{8, 4, 0, 2, 4, 1}),
              (std::vector<int>{int(owned->characterInfo->length), int(owned->wordInfo->length),
                                int(owned->linkInfo->length), int(owned->lineInfo->length),
                                int(owned->pageInfo->length), int(owned->meshInfo->length)}));
    // The material count tells how many mesh entries are in use, not how long the array is: the
    // info made without a text also has an entry 0, but its count is 0 and its mesh null.
    EXPECT_EQ(1, owned->materialCount);
    Typeset_TYP_TextInfo* plain = TYP_TextInfo_New();
    EXPECT_EQ(16, int(plain->wordInfo->length));
    EXPECT_EQ(0, plain->materialCount);
    EXPECT_EQ(nullptr, TYP_TextInfo_Meshes(plain)[0].mesh);
}

TEST_F(TextObjectTest, LinksGrowByTheRoundedRule)
{
    Typeset_TYP_TextInfo* info = TYP_TextInfo_New();
    std::vector<int> lengths;
    for (int32_t link = 0; link < 3; ++link)
    {
        // Room is reserved before the count goes up. Needing 1, 2 and then 3 entries gives lengths
        // 1, 2 and 4, so the third step rounds up to a power of two.
        TYP_TextInfo_ReserveLink(info);
        lengths.push_back(int(info->linkInfo->length));
        ++info->linkCount;
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4}), lengths);
}

TEST_F(TextObjectTest, ClearingLinesResetsTheirAccumulatorsOnly)
{
    Typeset_TYP_TextInfo* info = TYP_TextInfo_New();
    // A reference into the line array, so the checks below see what the two clears leave in that
    // same element.
    Typeset_TYP_LineInfo& line = TYP_TextInfo_Lines(info)[1];
    line.firstCharacterIndex = 7;
    line.baseline = -20.0f;
    line.characterCount = 3;
    info->characterCount = 5;
    info->materialCount = 1;
    TYP_TextInfo_ClearLineInfo(info);
    TYP_TextInfo_Clear(info);
    // The limits are reset the wrong way round on purpose: the highest value starts very low and
    // the lowest very high, so the first real measurement replaces both. First character index and
    // baseline aren't accumulated and keep their old values.
    EXPECT_EQ(-32767.0f, line.ascender);
    EXPECT_EQ(32767.0f, line.descender);
    EXPECT_EQ(32767.0f, line.lineExtents.min.x);
    EXPECT_EQ(-32767.0f, line.lineExtents.max.y);
    EXPECT_EQ(0, line.characterCount);
    EXPECT_EQ(7, line.firstCharacterIndex);
    EXPECT_EQ(-20.0f, line.baseline);
    EXPECT_EQ(0, info->characterCount);
    EXPECT_EQ(1, info->materialCount);
}

TEST_F(TextObjectTest, TheVertexCacheCopiesWholeStreamsAndIsRemadeWhenMaterialsChange)
{
    Typeset_TYP_TextInfo* info = TYP_TextInfo_New();
    // Size 2 means two quads of four vertices, so index 7 is the last vertex.
    TYP_MeshInfo_ctor(&TYP_TextInfo_Meshes(info)[0], nullptr, 2);
    Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(info)[0];
    vo2rod_collections::Elements<VuruzEngine_Vector3>(mesh.vertices)[7] = VuruzEngine_Vector3{1.0f, 2.0f, 3.0f};
    vo2rod_collections::Elements<VuruzEngine_Color32>(mesh.colors)[7] = VuruzEngine_Color32{9, 8, 7, 6};
    // With a vertex count of 0, the last vertex can reach the cache only if the whole array is
    // copied and not just the part in use.
    mesh.vertexCount = 0;
    TYP_TextInfo_CopyMeshInfoVertexData(info);
    Typeset_TYP_MeshInfo& cached = vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(info->cachedMeshInfo)[0];
    EXPECT_EQ(2.0f, vo2rod_collections::Elements<VuruzEngine_Vector3>(cached.vertices)[7].y);
    EXPECT_EQ(7, vo2rod_collections::Elements<VuruzEngine_Color32>(cached.colors)[7].b);
    // Triangles aren't cached, and the vertices must be a separate array, so that later changes to
    // the mesh leave the cache as it was.
    EXPECT_EQ(nullptr, cached.triangles);
    EXPECT_NE(mesh.vertices, cached.vertices);

    ScriptingArray* first = info->cachedMeshInfo;
    // Resizing puts a new array into the info, so the references taken above no longer point into
    // it and the meshes are fetched again. Going from one entry to two must also give a new cache,
    // whose second entry holds 1 x 4 vertices.
    ArrayResize(&info->meshInfo, VO2ROD_CLASS(Typeset_TYP_MeshInfo), 2);
    TYP_MeshInfo_ctor(&TYP_TextInfo_Meshes(info)[1], nullptr, 1);
    TYP_TextInfo_CopyMeshInfoVertexData(info);
    EXPECT_NE(first, info->cachedMeshInfo);
    EXPECT_EQ(4, int(vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(info->cachedMeshInfo)[1].vertices->length));
}

TEST_F(TextObjectTest, AWordReadsItsCharactersFromTheOwnersRecords)
{
    Typeset_TYP_Text* text = NewText();
    // The word holds only its owner and indices, so its letters can be found only if the owner has
    // a text info.
    text->m_textInfo = TYP_TextInfo_New(text);
    Typeset_TYP_CharacterInfo* characters = TYP_TextInfo_Characters(text->m_textInfo);
    const char* letters = "abcdefgh";
    for (int32_t i = 0; i < 8; ++i)
        characters[i].character = static_cast<uint16_t>(letters[i]);
    // First index 3, last index 5 and length 3, with both ends included: "d", "e" and "f" out of
    // "abcdefgh".
    Typeset_TYP_WordInfo word{text, 3, 5, 3};
    ScriptingStringPtr result = TYP_WordInfo_GetWord(&word);
    EXPECT_EQ(std::u16string(u"def"),
              std::u16string(reinterpret_cast<const char16_t*>(scripting_string_chars(result)),
                             size_t(scripting_string_length(result))));
}
} // namespace
