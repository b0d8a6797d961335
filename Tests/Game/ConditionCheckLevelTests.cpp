#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/EmptyComponent.h"
#include "Game/FourReportsLevel.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TapCountLevel.h"
#include "Game/TimedReparent.h"
#include "Game/TwinTriggerForceLevel.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

class TapCountLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TapCountLevel); }
    const char* LevelScene() const override { return "Level30"; }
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

namespace
{
class FourReportsLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_FourReportsLevel); }
    const char* LevelScene() const override { return "Level31"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_FourReportsLevel*>(m_Level);
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
    }
    void Report(int times)
    {
        for (int i = 0; i < times; ++i)
            FourReportsLevel_Report(level);
    }
    Game_FourReportsLevel* level = nullptr;
};

TEST_F(FourReportsLevelTest, TheFourthReportClearsTwoSecondsLater)
{
    Report(3);
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    Report(1);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level31", 60));
}

TEST_F(FourReportsLevelTest, AFourthReportWhileBusyWaitsForTheBusyMarkToGo)
{
    FourReportsLevel_SetBusy(level);
    Report(4);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_EQ(-1, FramesUntil("event level_first_clear_Level31", 60));
    FourReportsLevel_ClearBusy(level);
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level31", 60));
}

TEST_F(FourReportsLevelTest, AFifthReportIsBeyondTheFourFlags)
{
    Report(4);
    EXPECT_THROW(FourReportsLevel_Report(level), ManagedException);
}

class TwinTriggerForceLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TwinTriggerForceLevel); }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_TwinTriggerForceLevel*>(m_Level);
        level->intact = Wrapper<VuruzEngine_GameObject>(NewGameObject("Intact"));
        for (int i = 0; i < 2; ++i)
        {
            GameObject& half = NewBox(i == 0 ? "HalfOne" : "HalfTwo", Vector3f(i * 5.0f, 0.0f, 0.0f));
            AddComponent(half, &TypeRecords::Rigidbody2D, nullptr, nullptr);
            half.SetActive(false);
            bodies[i] = half.QueryComponent<Rigidbody2D>();
            (i == 0 ? level->halfOne : level->halfTwo) = Wrapper<VuruzEngine_Rigidbody2D>(*bodies[i]);
        }
        level->forceOne = VuruzEngine_Vector2{-3.0f, 1.0f};
        level->forceTwo = VuruzEngine_Vector2{3.0f, 1.0f};
        GameObject& driver = NewGameObject("Driver");
        level->tweenDriver = NewSceneTween(driver, "break");
        level->behaviours = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Behaviour), sizeof(void*), 1);
        ArrayItem<VuruzEngine_Behaviour*>(level->behaviours, 0) = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Trigger"), VO2ROD_CLASS(Game_EmptyComponent), false));
    }
    Game_TwinTriggerForceLevel* level = nullptr;
    Rigidbody2D* bodies[2] = {};
};

TEST_F(TwinTriggerForceLevelTest, BothTriggersBreakTheObjectAndPushTheHalvesApart)
{
    TwinTriggerForceLevel_ArmFirst(level);
    TwinTriggerForceLevel_ArmSecond(level);
    EXPECT_FALSE(ActiveInHierarchy(level->intact));
    EXPECT_TRUE(bodies[0]->GetGameObject().IsActive());
    EXPECT_TRUE(Playing(level->tweenDriver));
    EXPECT_EQ((Lines{"play TwinBreak"}), ToolkitSounds());
    Step(4);
    EXPECT_LT(bodies[0]->GetVelocity().x, 0.0f);
    EXPECT_GT(bodies[1]->GetVelocity().x, 0.0f);
}

TEST_F(TwinTriggerForceLevelTest, TheSecondBeforeTheFirstClearsBothAndADisarmFreesTheTriggers)
{
    TwinTriggerForceLevel_ArmSecond(level);
    EXPECT_FALSE(level->first);
    EXPECT_FALSE(level->second);
    EXPECT_TRUE(ActiveInHierarchy(level->intact));
    TwinTriggerForceLevel_ArmFirst(level);
    TwinTriggerForceLevel_Disarm(level);
    EXPECT_FALSE(level->first);
    EXPECT_TRUE(Behaviour_get_enabled(ArrayItem<VuruzEngine_Behaviour*>(level->behaviours, 0)));
    TwinTriggerForceLevel_ArmSecond(level);
    EXPECT_TRUE(ActiveInHierarchy(level->intact));
}
} // namespace
