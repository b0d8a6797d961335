#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Game/GameFlags.h"
#include "Game/LevelLiterals.h"
#include "Game/ProgressStore.h"
#include "Tests/Game/LevelFlowFixture.h"

namespace
{
class LevelClearOnceTest : public LevelFlowFixture
{
};
} // namespace

// Scripts whose solved check repeats ask for the clear again; the scene still leaves its level once:
// one result event, one chapter step, one clear screen.
TEST_F(LevelClearOnceTest, ASecondClearRequestInOneSceneDoesNothing)
{
    BuildScene("Level15");
    Step();
    TakeRecord();
    LevelSceneController_ClearLevelAfter(m_Level, 0.5f);
    LevelSceneController_ClearLevelAfter(m_Level, 1.0f);
    std::vector<std::string> record;
    for (int frame = 0; frame < 40; ++frame)
    {
        Step();
        for (const std::string& line : TakeRecord())
            record.push_back(line);
    }
    int results = 0, screens = 0;
    for (const std::string& line : record)
    {
        results += line == "event level_first_clear_Level15" || line == "event level_replayed" ? 1 : 0;
        screens += line == "bool Open on" ? 1 : 0;
    }
    EXPECT_EQ(1, results);
    EXPECT_EQ(1, screens);
    EXPECT_EQ(2, m_Bootstrap->currentChapter);
    EXPECT_EQ(2, GameFlags_get_StoredChapterCount());
}

// The data tool links these tables and the level data renames rows by role, so a role is never
// ambiguous, and two rows sharing one text would let a rename of one silently change the other.
TEST(LevelLiteralTablesTest, EveryTableHasItsOwnerOnceAndUniqueRolesAndTexts)
{
    const std::vector<LevelLiteralTable*>& tables = LevelLiteralTables();
    ASSERT_FALSE(tables.empty());
    std::set<std::string> owners;
    for (const LevelLiteralTable* table : tables)
    {
        SCOPED_TRACE(table->Owner());
        EXPECT_TRUE(owners.insert(table->Owner()).second);
        EXPECT_EQ(table, FindLevelLiterals(table->Owner()));
        std::set<std::string> roles, texts;
        for (size_t row = 0; row < table->Count(); ++row)
        {
            EXPECT_TRUE(roles.insert(table->Role(row)).second) << table->Role(row);
            EXPECT_NE('\0', table->Text(row)[0]) << table->Role(row);
            EXPECT_TRUE(texts.insert(table->Text(row)).second) << table->Text(row);
        }
    }
}

TEST(LevelLiteralTablesTest, ARenameChangesOneRowUntilRestored)
{
    LevelLiteralTable* table = FindLevelLiterals("LvlSlotFit4");
    ASSERT_NE(nullptr, table);
    const size_t row = table->Find("piece 2");
    ASSERT_LT(row, table->Count());
    const std::string before = table->Text(row);
    EXPECT_FALSE(table->Rename("no such role", "X"));
    EXPECT_TRUE(table->Rename("piece 2", "Renamed"));
    EXPECT_STREQ("Renamed", table->Text(row));
    table->Restore();
    EXPECT_EQ(before, table->Text(row));
}
