/*
 * Checks how the default style sheet is chosen and loaded, and how its styles are found by the
 * hash of their name. Each test builds a sheet in memory and offers it through the settings or the
 * default resource path; the first lookup then loads it and builds its dictionary. Later edits to
 * the style list or to a name do not reach that dictionary until it is changed or refreshed.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/TextUtilities.h"

namespace
{
class StyleSheetTest : public TypesetTest
{
protected:
    Typeset_TYP_StyleSheet* Sheet()
    {
        Typeset_TYP_StyleSheet* sheet = TYP_StyleSheet_New();
        TrackTestObject(sheet, m_Made);
        return sheet;
    }
    // Takes UTF-16 text so that definitions can hold characters outside the basic plane. It fills
    // in the name and definitions only; the tag arrays and the dictionary entry come later, when
    // the sheet is loaded or refreshed.
    static Typeset_TYP_Style* AddStyle(Typeset_TYP_StyleSheet* sheet, const char16_t* name, const char16_t* opening,
                                       const char16_t* closing)
    {
        auto text = [](const char16_t* units)
        { return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units), std::char_traits<char16_t>::length(units)); };
        Typeset_TYP_Style* style = TYP_Style_New();
        style->name = text(name);
        style->openingDefinition = text(opening);
        style->closingDefinition = text(closing);
        List_Add(sheet->styleList, style);
        return style;
    }
    // Copies a managed int array into a vector so that it can be compared whole. The array must
    // not be null, but it may be empty.
    static std::vector<int32_t> Units(ScriptingArray* array)
    {
        const int32_t* values = vo2rod_collections::Elements<int32_t>(array);
        return std::vector<int32_t>(values, values + scripting_array_length32(array));
    }
};

TEST_F(StyleSheetTest, StylesAreFoundByTheHashOfTheirExactNameAndTheFirstWins)
{
    Typeset_TYP_StyleSheet* sheet = Sheet();
    Typeset_TYP_Style* title = AddStyle(sheet, u"Title", u"<b>\U0001F600", u"");
    AddStyle(sheet, u"Title", u"<i>", u"</i>");
    AddStyle(sheet, u"Note", u"<size=80%>", u"</size>");
    // The sheet is registered after its styles are added, so the first lookup sees all three.
    AddResource(kTYPDefaultStyleSheetResourcePath, sheet);
    EXPECT_EQ(title, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Title")));
    // The hash depends on case, so "title" is a different key from "Title".
    EXPECT_EQ(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("title")));
    // Tag arrays hold UTF-16 units and not code points: U+1F600 takes two entries, 0xD83D and
    // 0xDE00.
    EXPECT_EQ((std::vector<int32_t>{'<', 'b', '>', 0xD83D, 0xDE00}), Units(title->openingTagArray));
    EXPECT_TRUE(Units(title->closingTagArray).empty());
    // Three styles share two names, and the duplicate is left out without an error.
    EXPECT_EQ(2, Dictionary_get_Count(sheet->styleDictionary));
}

TEST_F(StyleSheetTest, TheSettingsSheetComesFirstAndTheResourceIsNeverLoaded)
{
    Typeset_TYP_StyleSheet* fromSettings = Sheet();
    AddStyle(fromSettings, u"Quote", u"<i>", u"</i>");
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    settings->defaultStyleSheet = fromSettings;
    AddResource(kTYPSettingsResourcePath, settings);
    // An empty sheet waits at the default path, so loading it by mistake would be seen both in the
    // load count and in the failed lookup of "Quote".
    AddResource(kTYPDefaultStyleSheetResourcePath, Sheet());
    EXPECT_EQ(fromSettings, TYP_StyleSheet_LoadDefaultStyleSheet());
    EXPECT_NE(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Quote")));
    EXPECT_EQ(0, LoadsOf(kTYPDefaultStyleSheetResourcePath));
}

TEST_F(StyleSheetTest, ARenamedStyleKeepsItsOldKeyUntilTheKeyIsMovedOrTheSheetRefreshed)
{
    Typeset_TYP_StyleSheet* sheet = Sheet();
    Typeset_TYP_Style* style = AddStyle(sheet, u"Old", u"<b>", u"</b>");
    AddResource(kTYPDefaultStyleSheetResourcePath, sheet);
    // This lookup loads the sheet and files the style under its old name, which is the state the
    // rest of the test depends on.
    ASSERT_EQ(style, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Old")));
    TYP_Style_set_name(style, scripting_string_new("New"));
    EXPECT_EQ(style, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Old")));
    // Moves the existing entry from one key to the other. The old key must be gone afterwards, not
    // left as a second way in.
    TYP_StyleSheet_UpdateStyleDictionaryKey(sheet, TYP_TextUtilities_ComputeHashCode("Old"),
                                            TYP_TextUtilities_ComputeHashCode("New"));
    EXPECT_EQ(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Old")));
    EXPECT_EQ(style, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("New")));
    // Adding to the list after the load leaves the dictionary as it was, so the style stays
    // unknown until the refresh rebuilds it.
    AddStyle(sheet, u"Later", u"", u"");
    EXPECT_EQ(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Later")));
    TYP_StyleSheet_RefreshStyles();
    EXPECT_NE(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Later")));
}

TEST_F(StyleSheetTest, WithoutAnySheetStyleTagsFindNothingAndTheLoadIsTriedAgain)
{
    EXPECT_EQ(nullptr, TYP_StyleSheet_get_instance());
    // A failed load is not remembered. The request above and this one each try the resource again,
    // which makes two loads.
    EXPECT_EQ(nullptr, TYP_StyleSheet_GetStyle(TYP_TextUtilities_ComputeHashCode("Title")));
    EXPECT_EQ(2, LoadsOf(kTYPDefaultStyleSheetResourcePath));
}
} // namespace
