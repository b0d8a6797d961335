/*
 * Runs three level scripts in a small built scene and checks what their random choices lead to:
 * items dealt into containers, a burst of prefab copies and a drawn order of targets. In the exact
 * tests ScriptedDraw replaces the engine's integer random call, handing out the numbers queued in
 * s_Draws and noting each range asked for in s_Asked; other tests seed the real generator. Each
 * fixture fills the level's fields after the base SetUp, and a test then calls the level's
 * functions, steps frames and reads positions, flags and recorded events. Draws must be queued
 * before the call that uses them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>
#include "Game/ConfettiBurstLevel.h"
#include "Game/EmptyComponent.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RandomOrderLevel.h"
#include "Game/SceneListTypes.h"
#include "Game/ShellGameLevel.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Static because ScriptedDraw is a plain function with no fixture to reach. Both outlive a test,
// so the fixtures that use them clear or refill them in SetUp.
std::deque<int32_t> s_Draws;
std::vector<std::string> s_Asked;

// Logs the range before looking at the queue, so even an unexpected draw shows in s_Asked. An
// empty queue fails the test without stopping it and answers min. A queued number is not checked
// against the range, so a test must keep to min up to max - 1, such as 0 to 4 for "0..5".
int32_t ScriptedDraw(int32_t min, int32_t max)
{
    s_Asked.push_back(std::to_string(min) + ".." + std::to_string(max));
    if (s_Draws.empty())
    {
        ADD_FAILURE() << "an unscripted draw " << min << ".." << max;
        return min;
    }
    const int32_t drawn = s_Draws.front();
    s_Draws.pop_front();
    return drawn;
}

// Copies of prefabs carry "(Clone)"; the fixture only removes what it made.
int CountAndDestroyClones(const std::string& prefix)
{
    dynamic_array<Object*> objects;
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    int count = 0;
    for (Object* object : objects)
    {
        const std::string name = object->GetName();
        // Both parts must match: the parent "Prizes" begins with "Prize" but has no "(Clone)", so
        // it is neither counted nor destroyed, and the prefab itself is spared the same way.
        if (name.rfind(prefix, 0) == 0 && name.find("(Clone)") != std::string::npos)
        {
            ++count;
            DestroyObjectChecked(object, false);
        }
    }
    return count;
}

float Distance(VuruzEngine_Vector3 a, VuruzEngine_Vector3 b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Five containers of three slots each and eight items waiting above them; slot k of container c
// stands at (10 c, k + 1).
class ShellGameLevelTest : public PieceSceneFixture
{
protected:
    static constexpr int kContainers = 5;
    static constexpr int kItems = 8;

    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_ShellGameLevel); }
    const char* LevelScene() const override { return "Level20"; }

    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the lines below would go on to use m_Level.
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_ShellGameLevel*>(m_Level);
        level->containers = List_New<VuruzEngine_Transform*>();
        level->choices = List_New<VuruzEngine_Behaviour*>();
        level->items = List_New<VuruzEngine_Transform*>();
        level->rewardSpawns = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), kContainers);
        for (int c = 0; c < kContainers; ++c)
        {
            const std::string name = "Container" + std::to_string(c);
            VuruzEngine_Transform* container = NewTransform(name.c_str(), VuruzEngine_Vector3{10.0f * c, 0.0f, 0.0f});
            for (int k = 0; k < 3; ++k)
                Transform_SetParent(NewTransform("Slot", VuruzEngine_Vector3{10.0f * c, k + 1.0f, 0.0f}), container);
            List_Add(level->containers, container);
            GameObject& choice = NewGameObject("Choice");
            List_Add(level->choices, reinterpret_cast<VuruzEngine_Behaviour*>(
                                         AddScript<Game_EmptyComponent>(choice, VO2ROD_CLASS(Game_EmptyComponent), false)));
            ArrayItem<VuruzEngine_Transform*>(level->rewardSpawns, c) = container;
        }
        // The waiting place is 1 above container 0's top slot at (0, 3), far outside the 0.001
        // tolerance in CountsPerContainer, so an item not yet dealt counts for no container.
        for (int i = 0; i < kItems; ++i)
            List_Add(level->items, NewTransform("Item", VuruzEngine_Vector3{0.0f, 4.0f, 0.0f}));
        level->containerTweens = List_New<Tweens_TweenAnimation*>();
        level->resetCount = List_New<int32_t>();
        for (int i = 0; i < kItems; ++i)
            List_Add(level->resetCount, 0);
        level->itemRenderers = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Renderer), sizeof(void*), 0);
        level->markers = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 0);
        level->feedback = Wrapper<VuruzEngine_GameObject>(NewGameObject("Feedback"));
        level->hint = Wrapper<VuruzEngine_GameObject>(NewGameObject("Hint"));
        level->blocker = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Blocker"), VO2ROD_CLASS(Game_EmptyComponent)));
        // The names matter: copies are found by the prefixes "Reward" and "Prize" in TearDown and
        // in the tests.
        level->rewardPrefab = Wrapper<VuruzEngine_GameObject>(NewGameObject("Reward"));
        level->prizePrefab = Wrapper<VuruzEngine_GameObject>(NewGameObject("Prize"));
        level->prizeParent = NewTransform("Prizes", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        s_Draws.clear();
        s_Asked.clear();
    }
    // Also runs when SetUp stopped early, which is fine here because the clones are searched by
    // name and the level is not touched.
    void TearDown() override
    {
        CountAndDestroyClones("Reward");
        CountAndDestroyClones("Prize");
        PieceSceneFixture::TearDown();
    }

    // Items standing in each container's slots once the moves are over.
    std::vector<int> CountsPerContainer()
    {
        // Slots lie at least 1 apart, so an item counts once at the most and one still on its way
        // counts nowhere. A sum below 8 means that some item is not in a slot.
        std::vector<int> counts(kContainers, 0);
        for (int i = 0; i < kItems; ++i)
        {
            const VuruzEngine_Vector3 at = Transform_get_position(List_get_Item(level->items, i));
            for (int c = 0; c < kContainers; ++c)
                for (int k = 0; k < 3; ++k)
                    if (Distance(at, VuruzEngine_Vector3{10.0f * c, k + 1.0f, 0.0f}) < 0.001f)
                        ++counts[c];
        }
        return counts;
    }
    // True only if all five choices agree. ChoicesEnabled(false) therefore means that every choice
    // is off, which is stronger than !ChoicesEnabled(true).
    bool ChoicesEnabled(bool enabled)
    {
        for (int c = 0; c < kContainers; ++c)
            if (Behaviour_get_enabled(List_get_Item(level->choices, c)) != enabled)
                return false;
        return true;
    }
    void DealAndSettle()
    {
        ShellGameLevel_Deal(level);
        Step(20);
    }

    Game_ShellGameLevel* level = nullptr;
};

// The seven draws in order: container 0 of five, three items out of 8, 7 and 6, then index 0 of
// the four containers left, which is container 1, and two items out of 5 and 4. The last three
// items go one each to the last three containers without a draw, since 3 + 2 + 1 + 1 + 1 uses up
// all eight.
TEST_F(ShellGameLevelTest, DealGivesThreeTwoAndOnesWithTheDrawsTheEngineWouldExclude)
{
    // Installed for this scope only, so that the seeded test can use the real generator.
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> draw{&ScriptedDraw};
    // Container 0 is the right one; container 1 is first of the four left.
    s_Draws = {0, 7, 0, 3, 0, 2, 3};
    DealAndSettle();
    EXPECT_EQ((std::vector<int>{3, 2, 1, 1, 1}), CountsPerContainer());
    EXPECT_EQ((Lines{"0..5", "0..8", "0..7", "0..6", "0..4", "0..5", "0..4"}), s_Asked);
    EXPECT_EQ(0, level->correct);
    EXPECT_TRUE(ChoicesEnabled(true));
}

TEST_F(ShellGameLevelTest, EverySeededDealPutsThreeItemsInTheRightContainer)
{
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        *GetScriptingRandom() = Rand{seed, 362436069u, 521288629u, 88675123u};
        // No choice is made between these deals, so no turn ends and clears the slots; the items
        // are put back by hand to start each seed alike.
        for (int i = 0; i < kItems; ++i)
            Transform_set_position(List_get_Item(level->items, i), VuruzEngine_Vector3{0.0f, 4.0f, 0.0f});
        DealAndSettle();
        std::vector<int> counts = CountsPerContainer();
        // Fatal because correct is the index used next, and it can be -1, as it is after a won
        // turn.
        ASSERT_GE(level->correct, 0);
        EXPECT_EQ(3, counts[level->correct]) << "seed " << seed;
        // Sorting loses which container is which, so it has to follow the check of the right one.
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ((std::vector<int>{1, 1, 1, 2, 3}), counts) << "seed " << seed;
    }
}

TEST_F(ShellGameLevelTest, AWrongChoiceResetsTheTurnAndSixRightOnesClearTheLevelOnce)
{
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> draw{&ScriptedDraw};
    // Container 2 is right, so choosing 4 below is a miss. The miss leaves correct at 2; the next
    // deal draws a container anew.
    s_Draws = {2, 0, 0, 0, 0, 0, 0};
    DealAndSettle();
    ShellGameLevel_Choose(level, 4);
    EXPECT_TRUE(ChoicesEnabled(false));
    Step(20); // the reset after 1 s
    EXPECT_EQ(0, level->turnsWon);
    EXPECT_EQ(2, level->correct);
    EXPECT_EQ(std::vector<int>(kContainers, 0), CountsPerContainer());
    EXPECT_TRUE(Behaviour_get_enabled(level->blocker));
    // Empties the record so that the check after the first won turn sees that turn's lines only.
    TakeRecord();

    for (int turn = 1; turn <= 6; ++turn)
    {
        s_Draws = {1, 0, 0, 0, 0, 0, 0};
        DealAndSettle();
        ShellGameLevel_Choose(level, 1);
        // The reward flies 1.5 s to its place, then the turn is won.
        Step(25);
        EXPECT_EQ(0, CountAndDestroyClones("Reward")) << "turn " << turn;
        ASSERT_EQ(turn, level->turnsWon);
        EXPECT_EQ(-1, level->correct);
        EXPECT_TRUE(Behaviour_get_enabled(level->blocker));
        // Turns one to five must record nothing. The sixth is left out, as it starts the clear
        // that the last line waits for.
        if (turn < 6)
        {
            EXPECT_EQ(Lines{}, TakeRecord()) << "turn " << turn;
        }
    }
    // One prize per won turn: the prizes stay, while each reward copy was already gone when its
    // turn was counted.
    EXPECT_EQ(6, CountAndDestroyClones("Prize"));
    EXPECT_GT(FramesUntil("event level_first_clear_Level20", 40), 0);
}

class ConfettiBurstLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_ConfettiBurstLevel); }
    const char* LevelScene() const override { return "Level21"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_ConfettiBurstLevel*>(m_Level);
        level->prefab = Wrapper<VuruzEngine_GameObject>(NewGameObject("Confetti"));
        level->minX = -2.0f;
        level->maxX = 2.0f;
        level->minY = 5.0f;
        level->maxY = 6.0f;
    }
    void TearDown() override
    {
        CountAndDestroyClones("Confetti");
        PieceSceneFixture::TearDown();
    }
    Game_ConfettiBurstLevel* level = nullptr;
};

// A count of zero still plays the sound and still clears the level, so the clear does not depend
// on a copy landing.
TEST_F(ConfettiBurstLevelTest, NoConfettiClearsTheLevelOnTheNextFrame)
{
    level->count = 0;
    ConfettiBurstLevel_Burst(level);
    EXPECT_EQ(0, CountAndDestroyClones("Confetti"));
    EXPECT_EQ(Lines{"play ConfettiBurst"}, ToolkitSounds());
    EXPECT_EQ(1, FramesUntil("event level_first_clear_Level21", 10));
}

TEST_F(ConfettiBurstLevelTest, EachCopyLandsInsideTheRangesBeforeTheClear)
{
    *GetScriptingRandom() = Rand{7u, 11u, 13u, 17u};
    level->count = 12;
    ConfettiBurstLevel_Burst(level);
    const int frames = FramesUntil("event level_first_clear_Level21", 40);
    // More than two frames shows that the clear waits for the copies, unlike the single frame with
    // a count of zero. The positions are read only after it, once the copies have landed.
    ASSERT_GT(frames, 2);
    dynamic_array<Object*> objects;
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
    int inside = 0;
    for (Object* object : objects)
        if (std::string(object->GetName()) == "Confetti(Clone)")
        {
            auto* transform =
                Wrapper<VuruzEngine_Transform>(*static_cast<GameObject*>(object)->QueryComponent<Transform>());
            const VuruzEngine_Vector3 at = Transform_get_position(transform);
            // The ranges include both ends, and z must be exactly 0.
            if (at.x >= -2.0f && at.x <= 2.0f && at.y >= 5.0f && at.y <= 6.0f && at.z == 0.0f)
                ++inside;
        }
    EXPECT_EQ(12, inside);
    // Twelve inside and twelve in total together prove that no further copy lies outside the
    // ranges.
    EXPECT_EQ(12, CountAndDestroyClones("Confetti"));
}
} // namespace

namespace
{
// Five targets, each with its animator and its touch; the draws come from the test.
class RandomOrderLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_RandomOrderLevel); }
    const char* LevelScene() const override { return "Level22"; }
    void SetUp() override
    {
        s_Draws = {0}; // the scene's own start
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_RandomOrderLevel*>(m_Level);
        level->doneObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Done", false));
        level->targetRotations = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 5);
        level->targetAnimators = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Animator), sizeof(void*), 5);
        level->targetBehaviours = List_New<VuruzEngine_Behaviour*>();
        for (int t = 0; t < 5; ++t)
        {
            // Rotations 10 degrees apart make the pointer readable: a z of 20 means target 2.
            ArrayItem<VuruzEngine_Vector3>(level->targetRotations, t) = VuruzEngine_Vector3{0.0f, 0.0f, 10.0f * t};
            // Kept in a member so that the pointer given to NewAnimator stays valid for the whole
            // test.
            labels[t] = "target" + std::to_string(t);
            ArrayItem<VuruzEngine_Animator*>(level->targetAnimators, t) = NewAnimator(labels[t].c_str());
            List_Add(level->targetBehaviours,
                     reinterpret_cast<VuruzEngine_Behaviour*>(
                         AddScript<Game_EmptyComponent>(NewGameObject("Target"), VO2ROD_CLASS(Game_EmptyComponent))));
        }
        level->pointerOne = NewTransform("PointerOne", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->pointerTwo = NewTransform("PointerTwo", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        // Drops the range logged by the scene's own start, so that a test sees its own draws only.
        s_Asked.clear();
    }
    bool Enabled(int target) { return Behaviour_get_enabled(List_get_Item(level->targetBehaviours, target)); }
    float PointedZ() { return Transform_get_eulerAngles(level->pointerOne).z; }

    Game_RandomOrderLevel* level = nullptr;
    std::string labels[5];
    // A member, not a local as in the dealing tests: it is installed when the fixture is
    // constructed, before SetUp, and so already answers the draw made by the scene's start.
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> draw{&ScriptedDraw};
};

// Each draw is an index into the targets still left. Index 2 of 0 1 2 3 4 gives target 2, then
// index 0 gives 0, 1, 3 and 4 in turn. The last target is drawn too, from "0..1", although only
// one is left.
TEST_F(RandomOrderLevelTest, FiveHitsInTheDrawnOrderClearTheLevelAndStillMarkTheLast)
{
    s_Draws = {2, 0, 0, 0, 0};
    RandomOrderLevel_Start(level);
    Step(20);
    EXPECT_NEAR(20.0f, PointedZ(), 1e-3f);
    for (int target : {2, 0, 1, 3})
        RandomOrderLevel_Pick(level, target);
    EXPECT_EQ((Lines{"0..5", "0..4", "0..3", "0..2", "0..1"}), s_Asked);
    EXPECT_EQ(4, level->current);
    // Discards the lines of the first four hits, so the mark found below must come from the last
    // one.
    Take();
    RandomOrderLevel_Pick(level, 4);
    EXPECT_TRUE(ActiveInHierarchy(level->doneObject));
    EXPECT_FALSE(Enabled(4));
    const Lines record = Take();
    EXPECT_NE(record.end(), std::find(record.begin(), record.end(), "target4 bool Hit on"));
    // 48 frames are 3 s at 16 frames a second.
    EXPECT_EQ(48, FramesUntil("event level_first_clear_Level22", 60));
}

// After hits on 2 and 0 the current target is 1, so picking 4 misses. All five targets return to
// the pool and index 3 gives target 3; a drawn target leaves the pool at once, hence four
// remaining.
TEST_F(RandomOrderLevelTest, AMissStartsANewOrderAndFreesTheTargetsHitSoFar)
{
    s_Draws = {2, 0, 0, 3};
    RandomOrderLevel_Start(level);
    RandomOrderLevel_Pick(level, 2);
    RandomOrderLevel_Pick(level, 0);
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(0));
    Take();
    ToolkitSounds();
    RandomOrderLevel_Pick(level, 4);
    EXPECT_EQ(3, level->current);
    EXPECT_EQ(4, List_get_Count(level->remaining));
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(Enabled(t)) << t;
    Lines record = Take();
    // Sorted because the order in which the targets are freed is not part of the check.
    std::sort(record.begin(), record.end());
    EXPECT_EQ((Lines{"stop OrderHit", "target0 bool Hit off", "target2 bool Hit off"}), record);
    EXPECT_EQ((Lines{"stop OrderHit 0.5"}), ToolkitSounds());
    Step(20);
    EXPECT_NEAR(30.0f, PointedZ(), 1e-3f);
    // -1 means that the event did not come. Sixty frames is longer than the 48 a finished order
    // takes.
    EXPECT_EQ(-1, FramesUntil("event level_first_clear_Level22", 60));
}
} // namespace
