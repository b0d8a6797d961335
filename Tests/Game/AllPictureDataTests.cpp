/*
 * Runs the picture table's queries against a level table that the fixture supplies as a resource.
 * SetUp puts that resource in place before it asks for the table's instance, and the tests hand
 * the instance to the query functions. Most answers come from the table alone; the query for the
 * last cleared level also depends on the progress store, so its tests create the store first.
 */
#include <gtest/gtest.h>
#include <string>
#include "Game/AllPictureData.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class AllPictureDataTest : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        SetResource(kPictureTableResourcePath, LevelTable());
        m_Table = AllPictureData_get_Instance();
    }
    AllPictureData* m_Table = nullptr;
};

TEST_F(AllPictureDataTest, ChapterQueriesFollowTheTableOrder)
{
    struct Case
    {
        int32_t (*query)(AllPictureData*, int32_t);
        int32_t argument;
        int32_t expected;
    };
    // Chapter 2 runs from level 16 (index 0) to level 32 (index 16), which makes 17 levels, and
    // chapter 3 follows at 33. Level 53 has index 9, so chapter 4 starts at 44.
    const Case cases[] = {
        {AllPictureData_IndexInChapter, 16, 0},        {AllPictureData_IndexInChapter, 32, 16},
        {AllPictureData_IndexInChapter, 53, 9},        {AllPictureData_LevelCountOfChapter, 2, 17},
        {AllPictureData_FirstLevelOfChapter, 3, 33},   {AllPictureData_LastLevelOfChapter, 4, 53},
    };
    EXPECT_EQ(54, AllPictureData_get_Count(m_Table));
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.query(m_Table, c.argument)) << c.argument;
}

TEST_F(AllPictureDataTest, LookUpsThatFindNothingAnswerZeroOrEmpty)
{
    EXPECT_EQ("", scripting_string_to_utf8(AllPictureData_SceneNameOf(m_Table, 54)));
    EXPECT_EQ("Level20", scripting_string_to_utf8(AllPictureData_SceneNameOf(m_Table, 20)));
    EXPECT_EQ("music2", scripting_string_to_utf8(AllPictureData_MusicOf(m_Table, 20)));
    // Starting at 7 shows that a miss writes zeros instead of leaving the outputs alone.
    int32_t level = 7, chapter = 7, index = 7;
    AllPictureData_FindByScene(m_Table, scripting_string_new("level20"), &level, &chapter, &index);
    EXPECT_EQ(0, level + chapter + index) << "scene names compare ordinally";
    AllPictureData_FindByScene(m_Table, scripting_string_new("Level20"), &level, &chapter, &index);
    EXPECT_EQ(20, level);
    EXPECT_EQ(2, chapter);
    EXPECT_EQ(4, index);

    // Created before the recorder, so that anything its creation logs stays out of the count
    // below.
    ProgressStore_get_Instance();
    TestLogRecorder log;
    EXPECT_EQ(0, AllPictureData_IndexInChapter(m_Table, 0)) << "the prologue has no chapter";
    EXPECT_EQ(0, AllPictureData_LevelCountOfChapter(m_Table, 5));
    EXPECT_EQ(0, AllPictureData_LastClearedLevelOfChapter(m_Table, 1));
    EXPECT_EQ(3u, log.Entries().size());
}

TEST_F(AllPictureDataTest, TheLastClearedLevelOfAChapterAsksTheStore)
{
    ProgressStore* store = ProgressStore_get_Instance();
    // Level 18 stays uncleared: the answer is the highest cleared level, not the end of an
    // unbroken run.
    ProgressStore_SetLevelState(store, 17, true, kLevelFieldCleared);
    ProgressStore_SetLevelState(store, 19, true, kLevelFieldCleared);
    EXPECT_EQ(19, AllPictureData_LastClearedLevelOfChapter(m_Table, 2));
}

} // namespace
