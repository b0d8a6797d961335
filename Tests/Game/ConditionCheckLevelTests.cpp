#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/PieceScriptSteps.h"
#include "Game/TapCountLevel.h"
#include "Game/TimedReparent.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

class TapCountLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TapCountLevel); }
    const char* LevelSceneName() const override { return "Level30"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_TapCountLevel*>(m_Level);
        level->moving = NewTransform("Moving", VuruzEngine_Vector3{3.0f, 3.0f, 0.0f});
        level->endObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("End", false));
    }
    void Tap(int times)
    {
        for (int i = 0; i < times; ++i)
            TapCountLevel_Tap(level);
    }
    Game_TapCountLevel* level = nullptr;
};

TEST_F(TapCountLevelTest, TheThirtyNinthTapDoesNotArmTheFinishTheFortiethDoes)
{
    Tap(39);
    TapCountLevel_Finish(level);
    EXPECT_EQ(-1, FramesUntil("event level_first_clear_Level30", 60));
    EXPECT_FALSE(ActiveInHierarchy(level->endObject));
    EXPECT_EQ(std::vector<std::string>(39, "play TapCount"), ToolkitSounds());

    Tap(1);
    TapCountLevel_Finish(level);
    EXPECT_TRUE(ActiveInHierarchy(level->endObject));
    // Three seconds of 1/16 s frames.
    EXPECT_EQ(48, FramesUntil("event level_first_clear_Level30", 60));
    const VuruzEngine_Vector3 at = Transform_get_position(level->moving);
    EXPECT_EQ(0.0f, at.x);
    EXPECT_EQ(0.0f, at.y);
}

TEST_F(TapCountLevelTest, TapsPastTheFortiethChangeNothingAndTheLandingPieceCountsAsATap)
{
    Tap(40);
    Tap(5);
    EXPECT_TRUE(level->ready);
    EXPECT_EQ(45, level->taps);

    // The landing piece of the scene reports by its own operation name.
    level->taps = 0;
    level->ready = false;
    GameObject& item = NewBox("Landing", Vector3f(0.0f, 0.0f, 0.0f));
    NewSceneTween(item, "fall");
    auto* piece = AddScript<Game_TimedReparent>(item, VO2ROD_CLASS(Game_TimedReparent));
    piece->level = m_Level;
    piece->newParent = NewTransform("Basket", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    int frames = 0;
    while (level->taps == 0 && frames < 40)
    {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 16);
    // Landed, it reports every frame.
    Step(38);
    EXPECT_FALSE(level->ready) << level->taps << " after " << frames;
    Step(1);
    EXPECT_TRUE(level->ready) << level->taps;
}
} // namespace
