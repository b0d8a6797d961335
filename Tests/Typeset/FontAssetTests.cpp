#include <gtest/gtest.h>
#include <string>
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontSearch.h"
#include "Typeset/KerningPairKey.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/TextUtilities.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
class FontAssetTest : public TypesetTest
{
protected:
    Typeset_TYP_FontAsset* Font(const char* name, const std::u16string& characters)
    {
        return MakeSyntheticFont(name, characters, m_Made);
    }
    static Typeset_TYP_FontGlyph* GlyphOf(Typeset_TYP_FontAsset* font, int32_t code)
    {
        Typeset_TYP_FontGlyph* glyph = nullptr;
        Dictionary_TryGetValue(TYP_FontAsset_get_characterDictionary(font), code, &glyph);
        return glyph;
    }
    static void Fall(Typeset_TYP_FontAsset* from, Typeset_TYP_FontAsset* to) { List_Add(from->fallbackFontAssets, to); }
};

TEST_F(FontAssetTest, AFontWithoutASpaceGetsOneAndItsClonesKeepId32)
{
    Typeset_TYP_FontAsset* font = Font("No Space", u"ABH");
    TYP_FontAsset_ReadFontDefinition(font);
    const Typeset_TYP_FontGlyph* space = GlyphOf(font, 32);
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(kSyntheticAscender / 5.0f, space->base.width);
    EXPECT_EQ(kSyntheticPointSize / 4.0f, space->base.xAdvance);
    EXPECT_EQ(kSyntheticAscender - kSyntheticDescender, space->base.height);
    EXPECT_EQ(kSyntheticAscender, space->base.yOffset);
    const Typeset_TYP_FontGlyph* noBreak = GlyphOf(font, 160);
    ASSERT_NE(nullptr, noBreak);
    EXPECT_NE(space, noBreak);
    EXPECT_EQ(32u, noBreak->base.id);
    EXPECT_EQ(space->base.xAdvance, noBreak->base.xAdvance);
    for (int32_t zeroWidth : {8203, 8288})
    {
        const Typeset_TYP_FontGlyph* glyph = GlyphOf(font, zeroWidth);
        ASSERT_NE(nullptr, glyph) << zeroWidth;
        EXPECT_EQ(32u, glyph->base.id);
        EXPECT_EQ(0.0f, glyph->base.width);
        EXPECT_EQ(0.0f, glyph->base.xAdvance);
    }
    // The made line feed also stands for the carriage return, one record under both codes.
    ASSERT_NE(nullptr, GlyphOf(font, 10));
    EXPECT_EQ(GlyphOf(font, 10), GlyphOf(font, 13));
    EXPECT_EQ(kSyntheticAscender, font->faceInfo->capHeight);
    EXPECT_EQ(kSyntheticAscender / 2.5f, font->faceInfo->strikethroughOffset);
    EXPECT_EQ(TYP_TextUtilities_ComputeHashCode("No Space"), font->base.hashCode);
    EXPECT_EQ(TYP_TextUtilities_ComputeHashCode("No Space Material"), font->base.materialHashCode);
}

TEST_F(FontAssetTest, TabAndCapHeightAreDerivedFromTheStoredGlyphs)
{
    Typeset_TYP_FontAsset* font = Font("Tabs", u" H\n");
    Typeset_TYP_FontGlyph* space = List_get_Item(font->glyphList, 0);
    space->base.width = 5.0f;
    space->base.xAdvance = 8.0f;
    List_get_Item(font->glyphList, 1)->base.yOffset = 70.0f;
    TYP_FontAsset_ReadFontDefinition(font);
    // The stored space is widened to its advance before the tab is made from it.
    const Typeset_TYP_FontGlyph* tab = GlyphOf(font, 9);
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(8.0f * 10 + 0.0f * 9, tab->base.width);
    EXPECT_EQ(80.0f, tab->base.xAdvance);
    EXPECT_EQ(80.0f, font->faceInfo->tabWidth);
    EXPECT_EQ(70.0f, font->faceInfo->capHeight);
    EXPECT_EQ(28.0f, font->faceInfo->strikethroughOffset);
    // A stored line feed keeps the carriage return out.
    EXPECT_NE(nullptr, GlyphOf(font, 10));
    EXPECT_EQ(nullptr, GlyphOf(font, 13));
}

TEST_F(FontAssetTest, TabOfANarrowSpaceAddsTheGapsBetweenTenSpaces)
{
    // A space record whose width stays below its advance: one the table gets as a clone, no stored space.
    Typeset_TYP_FontAsset* font = Font("Narrow", u"A");
    font->faceInfo->ascender = 25.0f;
    font->faceInfo->pointSize = 32.0f;
    TYP_FontAsset_ReadFontDefinition(font);
    const Typeset_TYP_FontGlyph* tab = GlyphOf(font, 9);
    ASSERT_NE(nullptr, tab);
    // Space 5 wide with advance 8.
    EXPECT_EQ(5.0f * 10 + 3.0f * 9, tab->base.width);
    EXPECT_EQ(80.0f, tab->base.xAdvance);
    EXPECT_EQ(80.0f, font->faceInfo->tabWidth);
}

TEST_F(FontAssetTest, KerningPairsAreKeyedByTheirCodesAndTheFirstDuplicateWins)
{
    Typeset_TYP_FontAsset* font = Font("Kerned", u"AVT");
    KerningTable_AddPair(font->kerningTable, 65, 86, -1.5f);
    List_Add(font->kerningTable->kerningPairs, KerningPairRecord_New(65, 86, -3.0f));
    TestLogRecorder log;
    TYP_FontAsset_ReadFontDefinition(font);
    EXPECT_EQ(5636161, KerningPairKey_Make(65, 86).key);
    ASSERT_EQ(1, Dictionary_get_Count(font->kerningDictionary));
    Typeset_KerningPairRecord* kept = nullptr;
    ASSERT_TRUE(Dictionary_TryGetValue(font->kerningDictionary, 5636161, &kept));
    EXPECT_EQ(List_get_Item(font->kerningTable->kerningPairs, 0), kept);
    // The legacy offset moved into the first glyph's advance.
    EXPECT_EQ(-1.5f, kept->m_FirstGlyphAdjustments.xAdvance);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("65"));
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("86"));
}

TEST_F(FontAssetTest, SettingsSilenceTheDuplicateKerningWarning)
{
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    settings->warningsDisabled = true;
    AddResource(kTYPSettingsResourcePath, settings);
    Typeset_TYP_FontAsset* font = Font("Quiet", u"AV");
    KerningTable_AddPair(font->kerningTable, 65, 86, 1.0f);
    KerningTable_DuplicateLastPair(font->kerningTable);
    TestLogRecorder log;
    TYP_FontAsset_ReadFontDefinition(font);
    EXPECT_EQ(1, Dictionary_get_Count(font->kerningDictionary));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FontAssetTest, WithoutFaceMetricsNothingIsBuiltAndNothingIsFound)
{
    Typeset_TYP_FontAsset* font = Font("Faceless", u"A");
    font->faceInfo = nullptr;
    EXPECT_EQ(nullptr, TYP_FontAsset_get_characterDictionary(font));
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(font, 'A', true));
    Typeset_TYP_FontGlyph* glyph = nullptr;
    EXPECT_EQ(nullptr, TYP_FontSearch_FindGlyph(font, 'A', &glyph));
    EXPECT_EQ(nullptr, glyph);
}

TEST_F(FontAssetTest, ContainsCharactersDoesNotBuildTheTableButTheFallbackFormDoes)
{
    Typeset_TYP_FontAsset* font = Font("Lazy", u"AB");
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacters(font, scripting_string_new("AB")));
    EXPECT_EQ(nullptr, font->characterDictionary);
    EXPECT_TRUE(TYP_FontAsset_ContainsCharacter(font, 'A', true));
    ManagedList<System_Char>* missing = nullptr;
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacters(font, scripting_string_new("ACBC"), &missing));
    ASSERT_NE(nullptr, missing);
    ASSERT_EQ(2, List_get_Count(missing));
    EXPECT_EQ('C', List_get_Item(missing, 1).m_value);
}

TEST_F(FontAssetTest, ACycleOfFallbacksEndsBothSearches)
{
    Typeset_TYP_FontAsset* a = Font("Cycle A", u"A");
    Typeset_TYP_FontAsset* b = Font("Cycle B", u"B");
    Fall(a, b);
    Fall(b, a);
    Typeset_TYP_FontGlyph* glyph = reinterpret_cast<Typeset_TYP_FontGlyph*>(1);
    EXPECT_EQ(nullptr, TYP_FontSearch_FindGlyph(a, 'Z', &glyph));
    EXPECT_EQ(nullptr, glyph);
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(a, 'Z', true));
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(b, 'Z', true));
    // Inside the cycle both still find each other's glyphs.
    EXPECT_EQ(b, TYP_FontSearch_FindGlyph(a, 'B', &glyph));
    EXPECT_EQ('B', static_cast<int32_t>(glyph->base.id));
    EXPECT_TRUE(TYP_FontAsset_ContainsCharacter(b, 'A', true));
}

TEST_F(FontAssetTest, ANullMidListHidesLaterFallbacksOnlyFromContainsCharacter)
{
    Typeset_TYP_FontAsset* font = Font("Gappy", u"A");
    Typeset_TYP_FontAsset* first = Font("First", u"B");
    Typeset_TYP_FontAsset* later = MakeSyntheticFallbackFont(m_Made);
    Fall(font, first);
    List_Add(font->fallbackFontAssets, static_cast<Typeset_TYP_FontAsset*>(nullptr));
    Fall(font, later);
    const int32_t alpha = 0x03b1;
    EXPECT_TRUE(TYP_FontAsset_ContainsCharacter(font, 'B', true));
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(font, alpha, true));
    Typeset_TYP_FontGlyph* glyph = nullptr;
    EXPECT_EQ(later, TYP_FontSearch_FindGlyph(font, alpha, &glyph));
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(static_cast<uint32_t>(alpha), glyph->base.id);
}

TEST_F(FontAssetTest, SettingsFallbacksAndDefaultFontAnswerContainsCharacter)
{
    Typeset_TYP_FontAsset* font = Font("Main", u"A");
    Typeset_TYP_FontAsset* global = MakeSyntheticFallbackFont(m_Made);
    Typeset_TYP_FontAsset* fallbackDefault = Font("Default", u"D");
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    settings->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
    List_Add(settings->fallbackFontAssets, global);
    settings->defaultFontAsset = fallbackDefault;
    AddResource(kTYPSettingsResourcePath, settings);
    EXPECT_TRUE(TYP_FontAsset_ContainsCharacter(font, 0x20ac, true));
    EXPECT_TRUE(TYP_FontAsset_ContainsCharacter(font, 'D', true));
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(font, 'D', false));
    EXPECT_FALSE(TYP_FontAsset_ContainsCharacter(font, 'Q', true));
}

TEST_F(FontAssetTest, FindGlyphInListSkipsFontsTheFirstSearchVisited)
{
    Typeset_TYP_FontAsset* font = Font("Start", u"A");
    Typeset_TYP_FontAsset* shared = MakeSyntheticFallbackFont(m_Made);
    Fall(font, shared);
    Typeset_TYP_FontGlyph* glyph = nullptr;
    EXPECT_EQ(nullptr, TYP_FontSearch_FindGlyph(font, 'Z', &glyph));
    // The shared fallback was visited, so the list search does not look into it again...
    ManagedList<Typeset_TYP_FontAsset*>* global = List_New<Typeset_TYP_FontAsset*>();
    Typeset_TYP_FontAsset* holder = Font("Holder", u"Q");
    Fall(holder, shared);
    List_Add(global, holder);
    EXPECT_EQ(nullptr, TYP_FontSearch_FindGlyphInList(global, 0x03b1, &glyph));
    // ...while a fresh search does.
    EXPECT_EQ(shared, TYP_FontSearch_FindGlyph(holder, 0x03b1, &glyph));
}

TEST_F(FontAssetTest, SetGlyphsCopiesWithUnitScaleAndOrdersById)
{
    Typeset_TYP_FontAsset* font = Font("Set", u"");
    Typeset_TYP_FontGlyph* glyphs[3];
    const uint32_t ids[3] = {'C', 'A', 'B'};
    for (int i = 0; i < 3; ++i)
    {
        glyphs[i] = TYP_FontGlyph_New();
        glyphs[i]->base.id = ids[i];
        glyphs[i]->base.scale = 3.0f;
    }
    TYP_FontAsset_SetGlyphs(font, glyphs, 3);
    ASSERT_EQ(3, List_get_Count(font->glyphList));
    EXPECT_EQ(3, font->faceInfo->characterCount);
    const int32_t* set = vo2rod_collections::Elements<int32_t>(font->characterSet);
    EXPECT_EQ('C', set[0]);
    EXPECT_EQ(std::string("ABC"), scripting_string_to_utf8(TYP_FontAsset_GetCharactersAsString(font)));
    EXPECT_NE(glyphs[1], List_get_Item(font->glyphList, 0));
    EXPECT_EQ(1.0f, List_get_Item(font->glyphList, 0)->base.scale);
}

TEST_F(FontAssetTest, TheDefaultFontIsLoadedOnceFromItsResourcePath)
{
    Typeset_TYP_FontAsset* font = Font("Default Font", u"A");
    AddResource(kTYPDefaultFontResourcePath, font);
    EXPECT_EQ(font, TYP_FontAsset_get_defaultFontAsset());
    EXPECT_EQ(font, TYP_FontAsset_get_defaultFontAsset());
    EXPECT_EQ(1, LoadsOf(kTYPDefaultFontResourcePath));
}
} // namespace
