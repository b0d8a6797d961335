#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/DragToTarget.h"
#include "Game/LevelLiterals.h"
#include "Game/NameMatchLevel.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Game/StepChainLevel.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
typedef std::vector<std::string> Lines;

// Six step pictures waiting hidden at x = i, each with its place at (i, 10), six step controls and two
// finish items.
class StepChainTest : public ControllerSceneFixture
{
protected:
    static constexpr int kSteps = 6;

    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Its start opens the first step: the lists are set before it.
        BuildScene("Level20", false, VO2ROD_CLASS(Game_StepChainLevel));
        level = reinterpret_cast<Game_StepChainLevel*>(m_Level);
        std::vector<void*> items, behaviours;
        for (int i = 0; i < kSteps; ++i)
        {
            GameObject& itemObject = NewGameObject("Step", false);
            auto* item = AddScript<Game_ChainStepItem>(itemObject, VO2ROD_CLASS(Game_ChainStepItem));
            item->place = NewTransform("Place", static_cast<float>(i), 10.0f);
            Transform_set_position(TransformOf(item), VuruzEngine_Vector3{static_cast<float>(i), 0.0f, 0.0f});
            steps.push_back(item);
            items.push_back(item);
            auto* control = AddScript<VuruzEngine_Behaviour>(NewGameObject("Control"), VO2ROD_CLASS(BehaviourTests_Runner));
            Behaviour_set_enabled(control, false);
            controls.push_back(control);
            behaviours.push_back(control);
        }
        level->stepItems = ObjectArray(VO2ROD_CLASS(Game_ChainStepItem), items);
        level->stepBehaviours = ObjectArray(VO2ROD_CLASS(VuruzEngine_Behaviour), behaviours);
        level->finishItems = List_New<Game_ChainFinishItem*>();
        for (int i = 0; i < 2; ++i)
        {
            GameObject& finishObject = NewGameObject("FinishItem");
            auto* finish = AddScript<Game_ChainFinishItem>(finishObject, VO2ROD_CLASS(Game_ChainFinishItem));
            finish->extraObject = Managed(NewGameObject("Extra"));
            finish->behaviour = AddScript<VuruzEngine_Behaviour>(finishObject, VO2ROD_CLASS(BehaviourTests_Runner));
            List_Add(level->finishItems, finish);
        }
        StartScene();
        for (int i = 0; i < 2; ++i)
            List_get_Item(level->finishItems, i)->animator = RecordingAnimator();
        TakeRecord();
    }
    // Per step: 'p' shown at its place, 'h' hidden at home, '?' anything else; then its control.
    std::string State()
    {
        std::string state;
        for (int i = 0; i < kSteps; ++i)
        {
            const VuruzEngine_Vector3 at = Transform_get_position(TransformOf(steps[i]));
            const bool shown = ActiveInHierarchy(GameObjectOf(steps[i]));
            state += shown && at.y == 10.0f ? 'p' : !shown && at.y == 0.0f && at.x == i ? 'h' : '?';
            state += Behaviour_get_enabled(controls[i]) ? '+' : '-';
        }
        return state;
    }
    void Correct(int times)
    {
        for (int i = 0; i < times; ++i)
            StepChainLevel_CorrectStep(level);
    }

    Game_StepChainLevel* level = nullptr;
    std::vector<Game_ChainStepItem*> steps;
    std::vector<VuruzEngine_Behaviour*> controls;
};

// Five right steps show five more pictures; a wrong one then puts everything back and starts at the
// first picture again; six right steps finish (not five), and the clear follows 4 s later.
// The start shows the first step's picture and enables its control; each right step the next one's.
TEST_F(StepChainTest, TheStartOpensTheFirstStepSoACleanRunShowsEveryPicture)
{
    EXPECT_EQ("p+h-h-h-h-h-", State());
    Correct(1);
    EXPECT_EQ("p+p+h-h-h-h-", State());
    Correct(4);
    EXPECT_EQ("p+p+p+p+p+p+", State());
}

TEST_F(StepChainTest, AWrongFifthStepRestartsAndTheSixthRightStepFinishes)
{
    Correct(5);
    EXPECT_EQ("p+p+p+p+p+p+", State());
    EXPECT_EQ(Lines(5, g_StepChainLiterals.Text(kStepChainStepSound)), Sounds());
    Game_ChainFinishItem* finish = List_get_Item(level->finishItems, 0);
    finish->done = true;
    Behaviour_set_enabled(finish->behaviour, false);

    StepChainLevel_WrongStep(level);
    EXPECT_EQ(0, level->step);
    EXPECT_EQ("p+h-h-h-h-h-", State());
    EXPECT_FALSE(finish->done);
    EXPECT_TRUE(Behaviour_get_enabled(finish->behaviour));
    EXPECT_FALSE(ActiveInHierarchy(finish->extraObject));
    EXPECT_TRUE(TakeRecord().empty());

    Correct(5);
    EXPECT_TRUE(TakeRecord().empty());
    Sounds();
    Correct(1);
    const std::string trigger = std::string("trigger ") + kChainFinishTrigger;
    EXPECT_EQ((Lines{trigger, trigger}), TakeRecord());
    EXPECT_EQ((Lines{g_StepChainLiterals.Text(kStepChainStepSound),
                     std::string(g_StepChainLiterals.Text(kStepChainSuccessSound)) + " 1 1.5 0"}),
              Sounds());
    EXPECT_TRUE(finish->done);
    EXPECT_EQ(64, FramesUntilCleared(80));
}

// Two sources and two others per name; the results are named after their match.
class NameMatchTest : public PieceSceneFixture
{
public:
    using PieceSceneFixture::Step;
    using PieceSceneFixture::Take;

protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_NameMatchLevel); }
    const char* LevelScene() const override { return "Level20"; }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_NameMatchLevel*>(m_Level);
        std::vector<void*> stages;
        for (int i = 0; i < 5; ++i)
        {
            stageObjects.push_back(&NewGameObject("Stage", false));
            stages.push_back(Wrapper<VuruzEngine_GameObject>(*stageObjects.back()));
        }
        level->stageObjects = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), stages.size());
        for (size_t i = 0; i < stages.size(); ++i)
            *static_cast<void**>(scripting_array_element_address(level->stageObjects, sizeof(void*), i)) = stages[i];
        level->sources = List_New<VuruzEngine_GameObject*>();
        level->others = List_New<VuruzEngine_GameObject*>();
        level->results = List_New<VuruzEngine_GameObject*>();
        const std::string sun = Text(kNameMatchFirstSpecialName);
        for (const std::string& name : {std::string("Cat"), std::string("Dog"), sun, std::string("Owl")})
        {
            GameObject& source = NewGameObject(name.c_str());
            drags.push_back(AddScript<Game_DragToTarget>(source, VO2ROD_CLASS(Game_DragToTarget)));
            List_Add(level->sources, Wrapper<VuruzEngine_GameObject>(source));
            List_Add(level->others, Wrapper<VuruzEngine_GameObject>(NewGameObject(name.c_str())));
            List_Add(level->results,
                     Wrapper<VuruzEngine_GameObject>(NewGameObject((name + Text(kNameMatchResultSuffix)).c_str(), false)));
            targets.push_back(NewTransform(name.c_str(), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}));
        }
        for (size_t row : {kNameMatchFirstSpecialResult, kNameMatchSecondSpecialResult})
            List_Add(level->results, Wrapper<VuruzEngine_GameObject>(NewGameObject(Text(row))));
    }
public:
    static const char* Text(size_t row) { return g_NameMatchLiterals.Text(row); }
    // Dropped from the source of that index onto the target of that index.
    void Drop(const char* expected, int source, int target)
    {
        NameMatchLevel_SetExpectedName(level, scripting_string_new(expected));
        VuruzEvent1_Invoke(&drags[source]->dropped->base, reinterpret_cast<ScriptingObject*>(targets[target]));
    }
    bool Shown(ManagedList<VuruzEngine_GameObject*>* list, int index)
    {
        return ActiveInHierarchy(List_get_Item(list, index));
    }
    std::string Stages()
    {
        std::string shown;
        for (GameObject* stage : stageObjects)
            shown += stage->IsActive() ? '1' : '0';
        return shown;
    }

    Game_NameMatchLevel* level = nullptr;
    std::vector<GameObject*> stageObjects;
    std::vector<Game_DragToTarget*> drags;
    std::vector<VuruzEngine_Transform*> targets;
};

// A drop on an object of another name changes nothing; a match shows its result and hides the pair
// of that name; two matches open the next stage.
TEST_F(NameMatchTest, MatchesByNameShowResultsAndTwoOpenTheNextStage)
{
    Step();
    EXPECT_EQ("10000", Stages());
    Drop("Cat", 0, 1);
    EXPECT_FALSE(Shown(level->results, 0));
    EXPECT_FALSE(Shown(level->results, 1));
    EXPECT_TRUE(Shown(level->sources, 0));
    EXPECT_EQ(0, level->matches);

    Drop("Cat", 0, 0);
    EXPECT_TRUE(Shown(level->results, 0));
    EXPECT_FALSE(Shown(level->sources, 0));
    EXPECT_FALSE(Shown(level->others, 0));
    EXPECT_TRUE(Shown(level->others, 1));
    EXPECT_EQ("10000", Stages());
    Drop("Dog", 1, 1);
    EXPECT_TRUE(Shown(level->results, 1));
    EXPECT_EQ("01000", Stages());
    EXPECT_EQ(0, level->matches);
}

// The level data names the special objects otherwise: the rows are renamed, not the code.
class RenamedNameMatchTest : public NameMatchTest
{
protected:
    void PrepareLevel() override
    {
        FindLevelLiterals("NameMatchLevel")->Rename("expected name that hides the first special result", "Comet");
        FindLevelLiterals("NameMatchLevel")->Rename("first special result", "CometResult");
        NameMatchTest::PrepareLevel();
    }
    void TearDown() override
    {
        FindLevelLiterals("NameMatchLevel")->Restore();
        NameMatchTest::TearDown();
    }
};

// In the third stage a match hides one of the special results instead, chosen by the expected name,
// and plays the match sound.
void ThirdStageHidesTheSpecialResultOfTheName(NameMatchTest& test)
{
    test.Step();
    for (int i = 0; i < 6; ++i)
        test.Drop("Owl", 3, 3); // the pair stays hidden: only the count goes on
    Game_NameMatchLevel* level = test.level;
    EXPECT_EQ(3, level->stage);
    test.Take();
    test.Drop(NameMatchTest::Text(kNameMatchFirstSpecialName), 2, 2);
    EXPECT_FALSE(test.Shown(level->results, 4));
    EXPECT_TRUE(test.Shown(level->results, 5));
    EXPECT_FALSE(test.Shown(level->results, 2)); // no suffixed result in this stage
    EXPECT_EQ(Lines{std::string("sound ") + NameMatchTest::Text(kNameMatchSound)}, test.Take());
    test.Drop("Owl", 3, 3);
    EXPECT_FALSE(test.Shown(level->results, 5));
    EXPECT_EQ("00001", test.Stages());
}

TEST_F(NameMatchTest, TheThirdStageHidesTheSpecialResultOfTheName)
{
    ThirdStageHidesTheSpecialResultOfTheName(*this);
}

TEST_F(RenamedNameMatchTest, RenamedSpecialObjectsStillDecideTheThirdStage)
{
    EXPECT_STREQ("Comet", Text(kNameMatchFirstSpecialName));
    ThirdStageHidesTheSpecialResultOfTheName(*this);
}
} // namespace
