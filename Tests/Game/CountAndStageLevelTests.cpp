#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/BehaviourSwitchboard.h"
#include "Game/LvlFiveTaps.h"
#include "Game/LvlStagedRenderers.h"
#include "Game/LvlStepAlong.h"
#include "Game/LvlTapReveal.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/PieceScriptSteps.h"
#include "Game/ProximityReveal.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

class CountAndStageLevelTest : public ControllerSceneFixture
{
protected:
    // Objects made here, inactive unless asked, and their managed side for the script's arrays.
    std::vector<GameObject*> NewObjects(const char* name, int count, bool active = false)
    {
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i)
            objects.push_back(&NewGameObject(name, active));
        return objects;
    }
    static ScriptingArray* ManagedArray(const std::vector<GameObject*>& objects)
    {
        std::vector<void*> managed;
        for (GameObject* object : objects)
            managed.push_back(Managed(*object));
        return ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), managed);
    }
    static std::string Actives(const std::vector<GameObject*>& objects)
    {
        std::string shown;
        for (GameObject* object : objects)
            shown += object->IsActive() ? '1' : '0';
        return shown;
    }
    VuruzEngine_Renderer* NewRenderer(const char* name, bool enabled)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "SpriteRenderer", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        auto* renderer = Wrapper<VuruzEngine_Renderer>(*gameObject.QueryComponent<SpriteRenderer>());
        Renderer_set_enabled(renderer, enabled);
        return renderer;
    }
};

VuruzEngine_Vector3 PositionOf(VuruzEngine_Behaviour* part)
{
    return Transform_get_position(
        reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(part))));
}

// Six advances walk the spots and move each of the switchboard's movers by 0.5; the sixth shows the last spot
// and plays the finish, and a seventh changes nothing.
TEST_F(CountAndStageLevelTest, StepAlongWalksSixSpotsThenStops)
{
    auto* level = BuildController<Game_LvlStepAlong>(VO2ROD_CLASS(Game_LvlStepAlong));
    std::vector<GameObject*> before = NewObjects("Before", 7), after = NewObjects("After", 6);
    before[0]->SetActive(true);
    level->spotsBefore = ManagedArray(before);
    level->spotsAfter = ManagedArray(after);
    GameObject& board = NewGameObject("Board");
    level->switchboard = AddScript<Game_BehaviourSwitchboard>(board, VO2ROD_CLASS(Game_BehaviourSwitchboard));
    // Only its moves and switches are the level's; its own press puzzle is not wired here.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(level->switchboard), false);
    VuruzEngine_Behaviour* parts[3];
    for (VuruzEngine_Behaviour*& part : parts)
    {
        GameObject& partObject = NewGameObject("Part");
        part = AddScript<VuruzEngine_Behaviour>(partObject, VO2ROD_CLASS(BehaviourTests_Runner));
        Behaviour_set_enabled(part, false);
    }
    level->switchboard->partA = parts[0];
    level->switchboard->partB = parts[1];
    level->switchboard->partC = parts[2];
    Transform_set_position(reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(
                               reinterpret_cast<VuruzEngine_Component*>(parts[0]))),
                           VuruzEngine_Vector3{1.0f, 2.0f, 3.0f});
    level->finishTween = NewSceneTween(NewGameObject("Finish"), "finish");
    Step();
    Sounds();

    const char* expected[] = {"0100000/100000", "0010000/110000", "0001000/111000",
                              "0000100/111100", "0000010/111110", "0000001/111111"};
    for (const char* shown : expected)
    {
        EXPECT_FALSE(Playing(level->finishTween));
        LvlStepAlong_Advance(level);
        EXPECT_EQ(shown, Actives(before) + "/" + Actives(after));
        EXPECT_EQ(Lines{g_LvlStepAlongLiterals.Text(kStepAlongStepSound)}, Sounds());
        EXPECT_TRUE(Behaviour_get_enabled(parts[2]));
    }
    EXPECT_TRUE(Playing(level->finishTween));
    const VuruzEngine_Vector3 a = PositionOf(parts[0]);
    EXPECT_FLOAT_EQ(4.0f, a.x);
    EXPECT_FLOAT_EQ(2.0f, a.y);
    EXPECT_FLOAT_EQ(0.0f, a.z);
    EXPECT_FLOAT_EQ(3.0f, PositionOf(parts[1]).x);
    EXPECT_FLOAT_EQ(0.0f, PositionOf(parts[2]).x); // the third control only gets enabled

    LvlStepAlong_Advance(level);
    EXPECT_EQ(6, level->index);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FLOAT_EQ(4.0f, PositionOf(parts[0]).x);
}

// A switchboard whose parts the scene left unset: every move and switch logs the null reference of
// the missing part, its start listens to nothing, and the level's step still walks its spots.
TEST_F(CountAndStageLevelTest, AnUnwiredSwitchboardLogsEachMissingPartAndTheStepGoesOn)
{
    auto* level = BuildController<Game_LvlStepAlong>(VO2ROD_CLASS(Game_LvlStepAlong));
    std::vector<GameObject*> before = NewObjects("Before", 7), after = NewObjects("After", 6);
    before[0]->SetActive(true);
    level->spotsBefore = ManagedArray(before);
    level->spotsAfter = ManagedArray(after);
    TestLogRecorder log;
    GameObject& board = NewGameObject("Board");
    level->switchboard = AddScript<Game_BehaviourSwitchboard>(board, VO2ROD_CLASS(Game_BehaviourSwitchboard));
    GameObject& partObject = NewGameObject("Part");
    // One part that was wired and then destroyed with its object.
    level->switchboard->partB = AddScript<VuruzEngine_Behaviour>(partObject, VO2ROD_CLASS(BehaviourTests_Runner));
    DestroyObjectChecked(&partObject, false);
    Step();
    LvlStepAlong_Advance(level);
    EXPECT_EQ("0100000/100000", Actives(before) + "/" + Actives(after));
    EXPECT_EQ(1, level->index);

    std::vector<std::string> errors;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.find("Exception") != std::string::npos)
            errors.push_back(entry.message);
    // Start: part A; the advance's moves: A and B; its switches: A, B and C.
    EXPECT_EQ(std::vector<std::string>(6, "NullReferenceException: Object reference not set to an instance of an object."),
              errors);
}

class FiveTapsTest : public CountAndStageLevelTest
{
protected:
    void SetUp() override
    {
        CountAndStageLevelTest::SetUp();
        if (HasFatalFailure())
            return;
        level = BuildController<Game_LvlFiveTaps>(VO2ROD_CLASS(Game_LvlFiveTaps));
        views = {&NewGameObject("ViewA"), &NewGameObject("ViewB", false), &NewGameObject("ViewC", false)};
        level->viewA = Managed(*views[0]);
        level->viewB = Managed(*views[1]);
        level->viewC = Managed(*views[2]);
        feedback = &NewGameObject("Feedback", false);
        level->feedback = Managed(*feedback);
        level->animator = RecordingAnimator();
        level->transition = NewSceneTween(NewGameObject("Transition"), "transition");
    }
    void TapThrough()
    {
        LvlFiveTaps_Tap(level);
        EXPECT_TRUE(feedback->IsActive());
        LvlFiveTaps_AfterTap(level);
    }

    Game_LvlFiveTaps* level = nullptr;
    std::vector<GameObject*> views;
    GameObject* feedback = nullptr;
};

// Four taps each flash the feedback; the fifth leaves it shown and, a second later even when the
// script's routines were stopped, the next view comes through the transition.
TEST_F(FiveTapsTest, TheFifthTapLeadsToTheNextViewsASecondLater)
{
    const std::string count = std::string("int ") + g_LvlFiveTapsLiterals.Text(kFiveTapsCountParameter) + " ";
    for (int tap = 1; tap <= 4; ++tap)
    {
        TapThrough();
        EXPECT_FALSE(feedback->IsActive());
        EXPECT_EQ(Lines{count + std::to_string(tap)}, TakeRecord());
    }
    TapThrough();
    EXPECT_EQ(Lines{count + "5"}, TakeRecord());
    EXPECT_TRUE(feedback->IsActive());
    MonoBehaviour_StopAllCoroutines(&level->base.base);
    Step(15);
    EXPECT_EQ(0, level->view);
    EXPECT_FALSE(Playing(level->transition));
    Step(2);
    EXPECT_EQ(1, level->view);
    EXPECT_TRUE(Playing(level->transition));

    LvlFiveTaps_ApplyView(level);
    EXPECT_EQ("010", Actives(views));
    LvlFiveTaps_NextView(level);
    LvlFiveTaps_ApplyView(level);
    EXPECT_EQ("001", Actives(views));
    LvlFiveTaps_NextView(level);
    LvlFiveTaps_ApplyView(level);
    EXPECT_EQ("001", Actives(views));
    EXPECT_EQ(-1, FramesUntilCleared(80)); // the clear is the scene's
}

// The finish shows B, plays every tween of the finish id and clears 2.5 s later; the own play starts
// only the finish component's own tweens of the second id and turns D's behaviour off.
TEST_F(CountAndStageLevelTest, TapRevealFinishesTwoAndAHalfSecondsLater)
{
    auto* level = BuildController<Game_LvlTapReveal>(VO2ROD_CLASS(Game_LvlTapReveal));
    std::vector<GameObject*> objects = NewObjects("Object", 4);
    level->objectA = Managed(*objects[0]);
    level->objectB = Managed(*objects[1]);
    level->objectC = Managed(*objects[2]);
    level->objectD = Managed(*objects[3]);
    auto* behaviourD = AddScript<VuruzEngine_Behaviour>(*objects[3], VO2ROD_CLASS(BehaviourTests_Runner));
    GameObject& finish = NewGameObject("Finish");
    level->finishTween = NewSceneTween(finish, g_LvlTapRevealLiterals.Text(kTapRevealFinishTween));
    Tweens_TweenAnimation* own = NewSceneTween(finish, g_LvlTapRevealLiterals.Text(kTapRevealOwnTween));
    Tweens_TweenAnimation* elsewhere = NewSceneTween(NewGameObject("Other"), g_LvlTapRevealLiterals.Text(kTapRevealOwnTween));
    Tweens_TweenAnimation* finishElsewhere =
        NewSceneTween(NewGameObject("Other"), g_LvlTapRevealLiterals.Text(kTapRevealFinishTween));
    Step();

    LvlTapReveal_ShowAll(level);
    EXPECT_EQ("1011", Actives(objects));
    LvlTapReveal_PlayOwn(level);
    EXPECT_TRUE(Playing(own));
    EXPECT_FALSE(Playing(elsewhere));
    EXPECT_FALSE(Playing(level->finishTween));
    EXPECT_FALSE(Behaviour_get_enabled(behaviourD));

    TakeRecord();
    LvlTapReveal_Finish(level);
    EXPECT_EQ("1111", Actives(objects));
    EXPECT_TRUE(Playing(level->finishTween));
    EXPECT_TRUE(Playing(finishElsewhere));
    EXPECT_EQ(40, FramesUntilCleared(80));
}

class StagedRenderersTest : public CountAndStageLevelTest
{
protected:
    void SetUp() override
    {
        CountAndStageLevelTest::SetUp();
        if (HasFatalFailure())
            return;
        level = BuildController<Game_LvlStagedRenderers>(VO2ROD_CLASS(Game_LvlStagedRenderers));
        views = NewObjects("View", 4);
        views[0]->SetActive(true);
        level->view1 = Managed(*views[0]);
        level->view2 = Managed(*views[1]);
        level->view3 = Managed(*views[2]);
        level->view4 = Managed(*views[3]);
        scaled = NewObjects("Scaled", 2, true);
        level->scaleList = ManagedArray(scaled);
        level->animatorA = RecordingAnimator();
        level->animatorB = RecordingAnimator();
        set1 = {NewRenderer("Outline1", false), NewRenderer("Outline1", false)};
        level->rendererSet1 = ObjectArray(VO2ROD_CLASS(VuruzEngine_Renderer), {set1[0], set1[1]});
        level->rendererSet2 = ObjectArray(VO2ROD_CLASS(VuruzEngine_Renderer), {NewRenderer("Outline2", false)});
        level->finishTween = NewSceneTween(NewGameObject("Finish"), "finish");
    }

    Game_LvlStagedRenderers* level = nullptr;
    std::vector<GameObject*> views, scaled;
    std::vector<VuruzEngine_Renderer*> set1;
};

// The placing piece reads the snap distance and reports under the names it shares with the outline
// level; only a complete set of the current stage plays the finish forward.
TEST_F(StagedRenderersTest, APlacedPieceChecksTheStageAndOnlyAFullSetFinishes)
{
    EXPECT_FLOAT_EQ(0.1f, level->snapDistance);
    Step();
    GameObject& pieceObject = NewGameObject("Piece");
    auto* piece = AddScript<Game_ProximityReveal>(pieceObject, VO2ROD_CLASS(Game_ProximityReveal));
    piece->level = &level->base;
    piece->outline = reinterpret_cast<VuruzEngine_Component*>(set1[0]);
    Transform_set_position(TransformOf(piece), VuruzEngine_Vector3{0.1f, 0.0f, 0.0f});
    ProximityReveal_Check(piece); // exactly at the distance: not placed
    EXPECT_FALSE(Renderer_get_enabled(set1[0]));
    Transform_set_position(TransformOf(piece), VuruzEngine_Vector3{0.09f, 0.0f, 0.0f});
    ProximityReveal_Check(piece);
    EXPECT_TRUE(Renderer_get_enabled(set1[0]));
    EXPECT_FALSE(Playing(level->finishTween));
    Renderer_set_enabled(set1[1], true);
    LvlStagedRenderers_CheckStage(level);
    EXPECT_TRUE(Playing(level->finishTween));
}

// From the default stage 1 the first advance shows view 2; the step from 3 shows view 4, scales the
// list, fires the final trigger and runs the second animator's step 4 s later. Past that, nothing.
// Start's own steps: the first advance 3.5 s in, the finish forward at 9 s.
TEST_F(StagedRenderersTest, StagesAdvanceFromTheDefaultAndTheLastShowsTheFinalView)
{
    // The scene started a frame before the set-up ended.
    Step(54);
    EXPECT_EQ(1, level->stage);
    Step(3);
    EXPECT_EQ(2, level->stage);
    EXPECT_EQ("0100", Actives(views));
    EXPECT_FALSE(Playing(level->finishTween));
    LvlStagedRenderers_CheckStage(level); // stage 2's set is not complete
    EXPECT_FALSE(Playing(level->finishTween));
    Step(85);
    EXPECT_FALSE(Playing(level->finishTween));
    Step(3);
    EXPECT_TRUE(Playing(level->finishTween));

    LvlStagedRenderers_Advance(level);
    EXPECT_EQ("0010", Actives(views));
    TakeRecord();
    LvlStagedRenderers_Advance(level);
    EXPECT_EQ("0001", Actives(views));
    const VuruzEngine_Vector3 scale = Transform_get_localScale(TransformOfObject(Managed(*scaled[1])));
    EXPECT_FLOAT_EQ(1.5f, scale.x);
    EXPECT_FLOAT_EQ(1.5f, scale.z);
    const std::string finalTrigger = std::string("trigger ") + g_LvlStagedRenderersLiterals.Text(kStagedFinalTrigger);
    EXPECT_EQ(Lines{finalTrigger}, TakeRecord());
    Step(63);
    EXPECT_TRUE(TakeRecord().empty());
    Step(3);
    const std::string triggerB = std::string("trigger ") + g_LvlStagedRenderersLiterals.Text(kStagedTriggerB);
    EXPECT_EQ(Lines{triggerB}, TakeRecord());

    LvlStagedRenderers_CheckStage(level); // stages without a set are complete
    EXPECT_TRUE(Playing(level->finishTween));
    LvlStagedRenderers_Advance(level);
    EXPECT_EQ(5, level->stage);
    EXPECT_EQ("0001", Actives(views));
    EXPECT_TRUE(TakeRecord().empty());
}
} // namespace
