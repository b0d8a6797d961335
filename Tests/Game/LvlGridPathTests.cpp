/*
 * Checks how the grid level moves through its stages: a deselect looks at the current stage's
 * target cells, and the stage is finished once they are filled. The fixture builds eight cells and
 * deals them out to four stages, two cells each, with one piece to move. Tests fill cells by
 * parenting transforms to them, then read the stage number, the stage-done object, the sounds and,
 * for bad stage numbers, the log lines caught by a print hook.
 */
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Game/LvlGridPath.h"
#include "Game/PieceScriptSteps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Filled by Capture, which is installed as a plain function and so cannot write to a fixture
// member.
std::vector<std::string> s_Logged;

bool Capture(LogType, const char* format, va_list args)
{
    // A message longer than 511 characters is cut, and vsnprintf still ends it with a zero.
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    s_Logged.push_back(line);
    return true;
}

const char* Text(size_t row)
{
    return g_LvlGridPathLiterals.Text(row);
}

class LvlGridPathTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_LvlGridPath>(VO2ROD_CLASS(Game_LvlGridPath));
        m_Done = &NewGameObject("StageDone", false);
        m_Level->stageDoneObject = Managed(*m_Done);
        for (int32_t i = 0; i < 8; ++i)
        {
            const std::string name = "Cell" + std::to_string(i);
            GameObject& cell = NewGameObject(name.c_str());
            m_Cells.push_back(AddScript<Game_GridSlot>(cell, VO2ROD_CLASS(Game_GridSlot)));
            m_Cells.back()->index = i;
        }
        ScriptingArray** lists[] = {&m_Level->targetCells1, &m_Level->targetCells2, &m_Level->targetCells3,
                                    &m_Level->targetCells4};
        // Stage one gets cells 0 and 4, stage two cells 1 and 5, and so on up to cells 3 and 7, so
        // no two stages share a cell.
        for (int32_t stage = 0; stage < 4; ++stage)
            *lists[stage] = ObjectArray(VO2ROD_CLASS(VuruzEngine_Transform), {Cell(stage), Cell(stage + 4)});
        m_Tween = NewSceneTween(NewGameObject("Stage"), Text(kGridStageOneTween));
        m_Piece = AddScript<Game_GridTile>(NewGameObject("Piece"), VO2ROD_CLASS(Game_GridTile));
        // Whatever the setup recorded or played is thrown away here, so the tests can compare
        // whole lists.
        Step();
        TakeRecord();
        Sounds();
    }
    void TearDown() override
    {
        // Clears the hook even if a test body was left early, so Capture does not collect the
        // messages of later tests.
        SetPrintHook(nullptr);
        ControllerSceneFixture::TearDown();
    }

    VuruzEngine_Transform* Cell(int32_t index) { return TransformOf(m_Cells[index]); }
    VuruzEngine_Transform* TransformOfSlot(int32_t index) { return Cell(index); }
    // Every target cell of every stage gets a child.
    void FillAll()
    {
        for (int32_t i = 0; i < 8; ++i)
            Transform_SetParent(NewTransform("Filler"), TransformOfSlot(i));
    }

    Game_LvlGridPath* m_Level = nullptr;
    GameObject* m_Done = nullptr;
    std::vector<Game_GridSlot*> m_Cells;
    Tweens_TweenAnimation* m_Tween = nullptr;
    Game_GridTile* m_Piece = nullptr;
};

// Stage one needs cells 0 and 4. Tapping cell 0 brings the piece there, but cell 4 is empty and
// the first deselect keeps stage 1; a filler under cell 4 lets the second one go on to stage 2.
TEST_F(LvlGridPathTest, AStageIsDoneWhenEachTargetCellHoldsAChild)
{
    LvlGridPath_Select(m_Level, m_Piece);
    m_Piece->index = 4;
    LvlGridPath_OnCellTapped(m_Level, m_Cells[0]);
    LvlGridPath_Deselect(m_Level);
    EXPECT_EQ(1, m_Level->stage);
    EXPECT_FALSE(m_Done->IsActive());
    Transform_SetParent(NewTransform("Filler"), TransformOfSlot(4));
    LvlGridPath_Deselect(m_Level);
    EXPECT_EQ(2, m_Level->stage);
    EXPECT_TRUE(m_Done->IsActive());
    EXPECT_TRUE(Playing(m_Tween));
    EXPECT_EQ(Text(kGridStageSound), Sounds().back()); // after the move's own sound
    // A tap on a cell that already holds a piece moves nothing.
    LvlGridPath_Select(m_Level, m_Piece);
    LvlGridPath_OnCellTapped(m_Level, m_Cells[4]);
    // The piece began with index 4 and the first tap made it 0. A move to the full cell 4 would
    // have set it back to 4.
    EXPECT_EQ(0, m_Piece->index);
}

// Kept as the level does it: a stage outside 1 to 4 logs its error and never finishes.
TEST_F(LvlGridPathTest, AStageOutsideOneToFourLogsTheErrorAndNeverFinishes)
{
    // With every target cell full, an unfinished stage can be put down to its number alone.
    FillAll();
    for (int32_t stage : {0, 5, 6, -1})
    {
        SCOPED_TRACE(stage);
        m_Level->stage = stage;
        s_Logged.clear();
        // The hook is in place for this one call, so the count of one below covers what the
        // deselect logs and nothing else.
        SetPrintHook(&Capture);
        LvlGridPath_Deselect(m_Level);
        SetPrintHook(nullptr);
        EXPECT_EQ(stage, m_Level->stage);
        EXPECT_FALSE(m_Done->IsActive());
        ASSERT_EQ(1u, s_Logged.size());
        EXPECT_NE(std::string::npos, s_Logged[0].find(Text(kGridStageError)));
    }
    EXPECT_TRUE(Sounds().empty());
}

// At stage 4 the call hides the stage-done object and does no more: the finale stays disabled and
// 40 frames pass without a clear. At stage 5 the same call enables the finale and clears after 32
// frames.
TEST_F(LvlGridPathTest, TheFinaleClearsOnlyAtStageFive)
{
    auto* finale = AddScript<VuruzEngine_Behaviour>(NewGameObject("Finale"), VO2ROD_CLASS(BehaviourTests_Runner));
    Behaviour_set_enabled(finale, false);
    m_Level->finaleObject = finale;
    m_Done->SetActive(true);
    m_Level->stage = 4;
    LvlGridPath_Finale(m_Level);
    EXPECT_FALSE(m_Done->IsActive());
    EXPECT_FALSE(Behaviour_get_enabled(finale));
    EXPECT_EQ(-1, FramesUntilCleared(40));
    m_Level->stage = 5;
    LvlGridPath_Finale(m_Level);
    EXPECT_TRUE(Behaviour_get_enabled(finale));
    // The sounds have not been read since SetUp, so a single line also shows that the call at
    // stage 4 was silent.
    EXPECT_EQ(Lines{Text(kGridFinaleSound)}, Sounds());
    EXPECT_EQ(32, FramesUntilCleared(40));
}
} // namespace
