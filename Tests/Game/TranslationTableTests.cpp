/*
 * Checks how a translation cell is cut into parts, what numbered lookups give when no row fits,
 * what is logged when resources are missing, and which language column a first run picks. The
 * first fixture sets a five-row table resource before it fetches the instance. The language
 * fixture replaces the device-language call with a function reading a static, and calls Restart
 * between choosing a column and reading it back.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/AllPictureData.h"
#include "Game/GameFlags.h"
#include "Game/ProgressStore.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"

namespace
{
// A row whose every column holds the text.
std::string Row(const std::string& key, const std::string& text)
{
    // Nothing is escaped, so the text must already be valid inside a JSON string: a caller passes
    // a backslash and an n for a line break.
    std::string row = "{\"key\":\"" + key + "\"";
    for (const char* column : {"tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"})
        row += std::string(",\"") + column + "\":\"" + text + "\"";
    return row + "}";
}

std::vector<std::string> Texts(ScriptingArray* parts)
{
    std::vector<std::string> texts;
    // A null array becomes an empty list here, so tests that expect null compare the raw pointer
    // instead.
    if (parts == nullptr)
        return texts;
    for (int32_t i = 0; i < scripting_array_length32(parts); ++i)
        texts.push_back(scripting_string_to_utf8(
            *static_cast<ScriptingString**>(scripting_array_element_address(parts, sizeof(ScriptingString*), i))));
    return texts;
}

class TranslationTableTest : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // Numbered lookups count these rows from 1: cell, pair, one, empty, and the repeated cell
        // as 5. All columns of a row hold the same text, so column 2 below is an arbitrary valid
        // choice.
        SetResource(kTranslationTableResourcePath, "[" + Row("cell", "a#b@c") + "," + Row("pair", "x#y\\nz") + "," +
                                                       Row("one", "solo") + "," + Row("empty", "") + "," +
                                                       Row("cell", "second") + "]");
        m_Table = TranslationTable_get_Instance();
        TranslationTable_SetLanguage(m_Table, 2);
    }
    std::pair<std::string, std::string> Pair(const char* number)
    {
        ScriptingString* first = nullptr;
        ScriptingString* second = nullptr;
        TranslationTable_GetTextPair(m_Table, scripting_string_new(number), &first, &second);
        return {scripting_string_to_utf8(first), scripting_string_to_utf8(second)};
    }
    TranslationTable* m_Table = nullptr;
};

TEST_F(TranslationTableTest, SplitCutsAtPartMarksAndBreaksAndEveryPartTurnsAtSignsIntoBreaks)
{
    ScriptingString* cell = scripting_string_new("cell");
    // With the split flag, a#b@c is cut at # and the @ in the second part becomes a line break.
    // Without it the # stays, but the @ is still replaced.
    EXPECT_EQ((std::vector<std::string>{"a", "b\nc"}), Texts(TranslationTable_GetText(m_Table, cell, true)));
    EXPECT_EQ((std::vector<std::string>{"a#b\nc"}), Texts(TranslationTable_GetText(m_Table, cell, false)))
        << "the first row of a key wins";
    EXPECT_EQ(nullptr, TranslationTable_GetText(m_Table, scripting_string_new("empty"), true));
    EXPECT_EQ(nullptr, TranslationTable_GetText(m_Table, scripting_string_new("absent"), false));
    EXPECT_EQ(nullptr, TranslationTable_GetText(m_Table, nullptr, false));
    // Row writes ten columns, 0 to 9, so 10 is one past the last; the cell then reads as empty
    // text.
    TranslationTable_SetLanguage(m_Table, 10);
    EXPECT_EQ("", scripting_string_to_utf8(TranslationTable_GetCell(m_Table, 0)));
}

TEST_F(TranslationTableTest, RowNumbersWithoutARowGiveThePlaceholders)
{
    const std::string none = kTranslationPlaceholder;
    struct Case
    {
        const char* number;
        std::pair<std::string, std::string> pair;
        std::string first;
    };
    // Row 1 keeps its @ here, unlike in GetText. Row 2 has the parts x, y and z, and the third is
    // dropped. Row 3 has no second part, row 4 no text; 6 is one past the five rows, 0 and -3 lie
    // before the first.
    const Case cases[] = {
        {"1", {"a", "b@c"}, "a"},   {"2", {"x", "y"}, "x"},      {"3", {"solo", none}, "solo"},
        {"4", {none, none}, none},  {"6", {none, none}, none},   {"0", {none, none}, none},
        {"-3", {none, none}, none},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pair, Pair(c.number)) << c.number;
        ScriptingString* first = TranslationTable_GetRowText(m_Table, scripting_string_new(c.number));
        EXPECT_EQ(c.first, scripting_string_to_utf8(first)) << c.number;
    }
    EXPECT_EQ("System.FormatException", RaisedBy([&] { Pair("two"); }).klass);
}

using MissingTableTest = GameDataFixture;

TEST_F(MissingTableTest, AMissingResourceLogsTheTableByNameAndLeavesItEmpty)
{
    TestLogRecorder log;
    // The picture table is fetched first, which fixes the order of the two log lines below.
    EXPECT_EQ(0, AllPictureData_get_Count(AllPictureData_get_Instance()));
    TranslationTable* texts = TranslationTable_get_Instance();
    EXPECT_EQ(nullptr, TranslationTable_GetText(texts, scripting_string_new("start"), false));
    const std::vector<std::string> lines = log.Messages();
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("AllPictureData"));
    EXPECT_NE(std::string::npos, lines[1].find("AllTranslation"));
}
} // namespace

namespace
{
// Static because the replaced call is a plain function without access to the fixture.
int32_t s_SystemLanguage = 0;

int32_t SystemLanguage()
{
    return s_SystemLanguage;
}

class LanguageChoiceTest : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        SetResource(kPictureTableResourcePath, LevelTable());
    }
    // The column a first run picks on a device in that language, as the next run reads it back.
    int32_t FirstRunColumn(int32_t systemLanguage)
    {
        s_SystemLanguage = systemLanguage;
        TranslationTable* table = TranslationTable_get_Instance();
        TranslationTable_Initialize(table);
        const int32_t column = TranslationTable_GetLanguage(table);
        // Saved at once: the next run finds it even when this one never saves again.
        Restart();
        ProgressStore_get_Instance();
        EXPECT_EQ(column, TranslationTable_GetLanguage(TranslationTable_get_Instance())) << "the stored column";
        return column;
    }
    ScopedInternalCallSlot<Binding::Application_get_systemLanguage> m_Language{&SystemLanguage};
};

TEST_F(LanguageChoiceTest, AFirstRunPicksTheDevicesColumnAndStoresIt)
{
    EXPECT_EQ(5, FirstRunColumn(22));
}

TEST_F(LanguageChoiceTest, AnOtherLanguageKeepsTheFieldsFirstColumn)
{
    EXPECT_EQ(0, FirstRunColumn(1));
}

TEST_F(LanguageChoiceTest, WithEveryChapterOpenOnlyTheChineseColumnsAndEnglishAreOffered)
{
    // Set before the first run, whose choice it narrows: language 22, which gave column 5 above,
    // now gives column 2.
    GameFlags_SetUnlockAllChapters(true);
    EXPECT_EQ(2, FirstRunColumn(22));
}
} // namespace
