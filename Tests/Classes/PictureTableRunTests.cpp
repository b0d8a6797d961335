/*
 * Feeds a JSON table to a script through the bundle's text field and checks what the player logs,
 * once for the whole table and once for its first half. The table is read from a fixture, escaped
 * into a string literal and written into the bundle before each run.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose script reads the level table from its text field at start.
namespace
{
// The path is appended as it is, so it starts with a slash. A file that does not open gives an
// empty text.
std::string FixtureText(const char* path)
{
    std::ifstream file(std::string(VURUZ_FIXTURES_DIR) + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text as a JSON string literal, quotes included.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        // The backslash goes in first and the character itself follows below, so a quote becomes
        // \" in the literal.
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    return quoted + "\"";
}

class PictureTableRunTest : public PlayerRunFixture
{
protected:
    PlayerRunResult RunWithTable(const std::string& table)
    {
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/PictureTable.json", "\"json\": \"\"",
                    "\"json\": " + Quoted(table));
        return Run("'" + Bundle() + "' -frames 3");
    }
};
} // namespace

TEST_F(PictureTableRunTest, TheScriptReadsTheThreeRowsAndATruncatedTableLogsTheParseError)
{
    const std::string table = FixtureText("/json/AllPictureData.json");
    const PlayerRunResult whole = RunWithTable(table);
    ASSERT_EQ(0, whole.exitCode) << whole.output;
    EXPECT_EQ(1, CountOf(whole.output, "TableLoader: rows 3\n")) << whole.output;
    EXPECT_EQ(0, CountOf(whole.output, "JSON parse error")) << whole.output;

    // Half the text leaves the JSON unclosed. The exception is only logged, so the run still exits
    // with 0.
    const PlayerRunResult truncated = RunWithTable(table.substr(0, table.size() / 2));
    ASSERT_EQ(0, truncated.exitCode) << truncated.output;
    EXPECT_EQ(0, CountOf(truncated.output, "TableLoader: rows")) << truncated.output;
    EXPECT_EQ(1, CountOf(truncated.output, "ArgumentException: JSON parse error: ")) << truncated.output;
}
