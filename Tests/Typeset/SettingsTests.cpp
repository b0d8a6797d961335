/*
 * Tests the static settings getters, which find their asset through a resource path and share the
 * one instance they load. A test builds a settings object, places it under that path with
 * AddResource and then reads it back through the getters. The resource has to be in place before a
 * getter is expected to answer from it, and LoadsOf shows how often the path was really looked up.
 * The line-breaking rules are a second cached layer: they are built from two text assets on first
 * use and change only when they are built again.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"

namespace
{
class SettingsTest : public TypesetTest
{
protected:
    // Makes a native text asset from UTF-16 units and returns its managed wrapper, the form in
    // which the settings fields hold it.
    VuruzEngine_TextAsset* Text(const std::u16string& text)
    {
        Object* object =
            Produce(TextAsset::GetStaticType(), TextAsset::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Made.push_back(object->GetInstanceID());
        std::string utf8;
        for (char16_t unit : text)
        {
            // Enough of UTF-8 for the test texts: units below U+0800 and surrogate pairs.
            if (unit < 0x80)
                utf8 += static_cast<char>(unit);
            else if (unit < 0x800)
            {
                // The top bits go into the lead byte and the low six into the next. U+00AB gives
                // 0xC0 | 2 = 0xC2 and 0x80 | 0x2B = 0xAB.
                utf8 += static_cast<char>(0xC0 | (unit >> 6));
                utf8 += static_cast<char>(0x80 | (unit & 0x3F));
            }
        }
        // Passing a C string means the text ends at the first zero unit.
        static_cast<TextAsset*>(object)->SetText(core::string(utf8.c_str()));
        return reinterpret_cast<VuruzEngine_TextAsset*>(GetOrCreateScriptingWrapper(object));
    }
};

TEST_F(SettingsTest, WithoutAnAssetGettersAnswerZeroValuesAndEveryCallLooksAgain)
{
    EXPECT_EQ(nullptr, TYP_Settings_get_instance());
    EXPECT_FALSE(TYP_Settings_get_wordWrapping());
    EXPECT_EQ(0, TYP_Settings_get_missingGlyphCharacter());
    EXPECT_EQ(0.0f, TYP_Settings_get_defaultFontSize());
    EXPECT_EQ(0.0f, TYP_Settings_get_canvasTextRectSize().x);
    EXPECT_EQ(nullptr, TYP_Settings_get_defaultFontAsset());
    EXPECT_EQ(nullptr, TYP_Settings_get_fallbackFontAssets());
    EXPECT_EQ(nullptr, TYP_Settings_get_lineBreakingRules());
    EXPECT_EQ(nullptr, TYP_Settings_LoadDefaultSettings());
    // Nine calls stand above and nine loads are counted: a failed lookup is not remembered, so an
    // asset added later can still be found.
    EXPECT_EQ(9, LoadsOf(kTYPSettingsResourcePath));
}

TEST_F(SettingsTest, TheAssetIsLoadedOnceAndItsValuesAnswerTheGetters)
{
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    settings->wordWrapping = true;
    settings->missingGlyphCharacter = 0x25A1;
    settings->defaultFontSize = 36.0f;
    settings->canvasTextRectSize = VuruzEngine_Vector2{200.0f, 50.0f};
    settings->defaultFontAsset = MakeSyntheticFont("Settings Default", m_Made);
    settings->fontAssetResourcePath = scripting_string_new("Fonts & Materials/");
    AddResource(kTYPSettingsResourcePath, settings);
    EXPECT_TRUE(TYP_Settings_get_wordWrapping());
    EXPECT_EQ(0x25A1, TYP_Settings_get_missingGlyphCharacter());
    EXPECT_EQ(36.0f, TYP_Settings_get_defaultFontSize());
    EXPECT_EQ(50.0f, TYP_Settings_get_canvasTextRectSize().y);
    EXPECT_EQ(settings->defaultFontAsset, TYP_Settings_get_defaultFontAsset());
    EXPECT_EQ(std::string("Fonts & Materials/"), scripting_string_to_utf8(TYP_Settings_get_fontAssetResourcePath()));
    // This value was not set above, so the getter passes on the false of a new settings object.
    EXPECT_FALSE(TYP_Settings_get_kerning());
    EXPECT_EQ(settings, TYP_Settings_get_instance());
    // The getters above share a single lookup, because a successful load is kept.
    EXPECT_EQ(1, LoadsOf(kTYPSettingsResourcePath));
}

TEST_F(SettingsTest, LineBreakingSetsHoldEachUnitOnceAndAMissingTextIsAnEmptySet)
{
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    // Six units, of which "(" and "[" occur twice, so four distinct keys remain. Repeats must not
    // make the build fail.
    settings->leadingCharactersAsset = Text(u"([{\u00ab([");
    AddResource(kTYPSettingsResourcePath, settings);
    Typeset_LineBreakingRules* rules = TYP_Settings_get_lineBreakingRules();
    ASSERT_NE(nullptr, rules);
    EXPECT_EQ(4, Dictionary_get_Count(rules->leadingCharacters));
    EXPECT_TRUE(Dictionary_ContainsKey(rules->leadingCharacters, 0x00ab));
    System_Char value{};
    // The key is the unit's code and the value is the same unit as a character.
    ASSERT_TRUE(Dictionary_TryGetValue(rules->leadingCharacters, static_cast<int32_t>('['), &value));
    EXPECT_EQ('[', value.m_value);
    // No following text was assigned, yet the set exists, so callers can look a character up
    // without a null check.
    ASSERT_NE(nullptr, rules->followingCharacters);
    EXPECT_EQ(0, Dictionary_get_Count(rules->followingCharacters));
    // Kept until built again.
    EXPECT_EQ(rules, TYP_Settings_get_lineBreakingRules());
    // A new text alone changes nothing, since the getter hands out the rules already built.
    settings->followingCharactersAsset = Text(u")]");
    EXPECT_EQ(0, Dictionary_get_Count(TYP_Settings_get_lineBreakingRules()->followingCharacters));
    TYP_Settings_BuildLineBreakingRules();
    // Building again refills the same rules object, so a pointer taken earlier sees the two new
    // entries.
    EXPECT_EQ(rules, TYP_Settings_get_lineBreakingRules());
    EXPECT_EQ(2, Dictionary_get_Count(rules->followingCharacters));
}

TEST_F(SettingsTest, CharactersAboveTheBasicPlaneEnterAsTheirTwoHalves)
{
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    AddResource(kTYPSettingsResourcePath, settings);
    // The engine's text is UTF-8; one emoji reads back as a surrogate pair.
    Object* object = Produce(TextAsset::GetStaticType(), TextAsset::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(object->GetInstanceID());
    // These four bytes are U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits give
    // 0xD83D and lower ten 0xDE00.
    static_cast<TextAsset*>(object)->SetText(core::string("\xF0\x9F\x98\x80"));
    settings->leadingCharactersAsset = reinterpret_cast<VuruzEngine_TextAsset*>(GetOrCreateScriptingWrapper(object));
    Typeset_LineBreakingRules* rules = TYP_Settings_get_lineBreakingRules();
    // The set is keyed by UTF-16 unit, so one visible character counts as two entries.
    EXPECT_EQ(2, Dictionary_get_Count(rules->leadingCharacters));
    EXPECT_TRUE(Dictionary_ContainsKey(rules->leadingCharacters, 0xD83D));
    EXPECT_TRUE(Dictionary_ContainsKey(rules->leadingCharacters, 0xDE00));
}
} // namespace
