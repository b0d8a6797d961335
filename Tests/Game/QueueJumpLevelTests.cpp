/*
 * Tests the queue level, where tapping a character moves it forward, lets it leave or is refused.
 * The fixture builds slots, exits and a waypoint by hand after the level has been set up, and
 * StandInLine then fills the level's lists with five characters. The tests tap through
 * QueueJumpLevel_OnCharacterTapped, step frames until the moves have settled, and compare the line
 * with the expected order. They call QueueJumpLevel_OnLeft themselves to finish a departure. A
 * reset and the finale after the third queue are tested on the same scene.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>
#include "Game/EmptyComponent.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/QueueJumpLevel.h"
#include "Game/SmoothFollow.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Five characters standing at their slots, slot s at x = -2 s; the exits stand far off to the right.
class QueueJumpLevelTest : public PieceSceneFixture
{
protected:
    static constexpr int kSlots = 5;

    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_QueueJumpLevel); }
    // The scene name also appears in the clear event that the last test waits for.
    const char* LevelScene() const override { return "Level40"; }

    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it is checked
        // here before m_Level is used.
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_QueueJumpLevel*>(m_Level);
        ASSERT_NE(nullptr, level->line);
        level->slots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), kSlots);
        for (int s = 0; s < kSlots; ++s)
            ArrayItem<VuruzEngine_Transform*>(level->slots, s) =
                NewTransform("Slot", VuruzEngine_Vector3{SlotX(s), 0.0f, 0.0f});
        // The exits stand at x = 30, 31 and 32, well away from the slots at 0 to -8.
        level->exits = scripting_array_new(VO2ROD_CLASS(Tweens_TweenAnimation), sizeof(void*), 3);
        for (int k = 0; k < 3; ++k)
        {
            GameObject& exit = NewGameObject("Exit");
            Transform_set_position(Wrapper<VuruzEngine_Transform>(*exit.QueryComponent<Transform>()),
                                   VuruzEngine_Vector3{30.0f + k, 0.0f, 0.0f});
            ArrayItem<Tweens_TweenAnimation*>(level->exits, k) = NewSceneTween(exit, "exit");
        }
        // The waypoints are stored as values and not as references, so the element size is that of
        // the vector.
        level->waypoints = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 1);
        ArrayItem<VuruzEngine_Vector3>(level->waypoints, 0) = VuruzEngine_Vector3{5.0f, 0.0f, 0.0f};
        level->blocker = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Blocker"), VO2ROD_CLASS(Game_EmptyComponent), false));
    }
    static float SlotX(int slot) { return -2.0f * slot; }

    // The queue as it came in, with these kinds; named by their first slot.
    void StandInLine(const std::vector<int32_t>& kinds)
    {
        for (int s = 0; s < kSlots; ++s)
        {
            // The name keeps the first slot, so "C3" is still "C3" after it has jumped to another
            // place.
            const std::string name = "C" + std::to_string(s);
            GameObject& character = NewGameObject(name.c_str());
            auto* walker = AddScript<Game_QueueWalker>(character, VO2ROD_CLASS(Game_QueueWalker));
            walker->walkAnimator = NewAnimator("walk");
            walker->seatAnimator = NewAnimator("seat");
            walker->walkingForm = Wrapper<VuruzEngine_GameObject>(NewGameObject("Walking"));
            // Starts inactive while the walking form is active, since the characters begin on
            // their feet.
            walker->seatedForm = Wrapper<VuruzEngine_GameObject>(NewGameObject("Seated", false));
            walker->tapBehaviour = reinterpret_cast<VuruzEngine_Behaviour*>(
                AddScript<Game_EmptyComponent>(character, VO2ROD_CLASS(Game_EmptyComponent), false));
            walker->follow = AddScript<SmoothFollow>(character, VO2ROD_CLASS(SmoothFollow), false);
            walker->state = kinds[s];
            walker->queueIndex = s;
            Transform_set_position(TransformOf(walker), VuruzEngine_Vector3{SlotX(s), 0.0f, 0.0f});
            // The same walker goes into three lists. The level takes characters out of line as
            // they leave, while savedLine keeps the order in which they came.
            List_Add(level->line, walker);
            List_Add(level->savedLine, walker);
            List_Add(level->spawned, walker);
        }
        // Makes the characters tappable; the step and Take then clear what the setup recorded, so
        // tests see only their own sounds and triggers.
        QueueJumpLevel_EnableAll(level);
        Step();
        Take();
    }
    // Looks in savedLine, so a character can be found by its first slot even after it has left the
    // line.
    Game_QueueWalker* Character(int first) { return List_get_Item(level->savedLine, first); }
    // The line's names in order, each with its index and, once settled, its slot by x.
    Lines LineNow()
    {
        Lines names;
        for (int i = 0; i < List_get_Count(level->line); ++i)
        {
            Game_QueueWalker* walker = List_get_Item(level->line, i);
            const float x = Transform_get_position(TransformOf(walker)).x;
            // Adding 0.5 before the cut to an integer rounds to the nearest slot: x = -4 gives 2.5
            // and so 2, and x = -3.9 gives 2.45 and also 2.
            names.push_back(NameOf(walker) + " " + std::to_string(walker->queueIndex) + " " +
                            std::to_string(static_cast<int>(-x / 2.0f + 0.5f)));
        }
        return names;
    }
    static std::string NameOf(Game_QueueWalker* walker)
    {
        return std::string(GameObjectName(walker));
    }
    static std::string GameObjectName(Game_QueueWalker* walker);
    // Each character has its own touch behaviour; the tests look at one of them to see whether the
    // line accepts taps.
    bool TouchEnabled(int first) { return Behaviour_get_enabled(Character(first)->tapBehaviour); }

    Game_QueueJumpLevel* level = nullptr;
};

std::string QueueJumpLevelTest::GameObjectName(Game_QueueWalker* walker)
{
    auto* object = reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(walker));
    return scripting_string_to_utf8(EngineObject_get_name(object));
}

// One tap and its outcome. The position in kinds is the first slot of that character.
struct TapRow
{
    const char* what;
    std::vector<int32_t> kinds;
    int tapped; // first slot of the tapped character
    Lines line; // "name index slot" after the moves
    bool leaves;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of TapRow. Failures
// then show the description instead of raw bytes.
void PrintTo(const TapRow& row, std::ostream* out)
{
    *out << row.what;
}

class QueueJumpTapTest : public QueueJumpLevelTest, public ::testing::WithParamInterface<TapRow>
{
};

TEST_P(QueueJumpTapTest, MovesTheTappedCharacterAndShiftsThoseBetween)
{
    const TapRow& row = GetParam();
    StandInLine(row.kinds);
    QueueJumpLevel_OnCharacterTapped(level, Character(row.tapped));
    // Touch is off and moved is set right after the tap in each row, including those where the tap
    // is refused.
    EXPECT_FALSE(TouchEnabled(0));
    EXPECT_TRUE(level->moved);
    // 24 frames are enough for the walks to end, so the slots read from x are final.
    Step(24);
    EXPECT_EQ(row.line, LineNow());
    EXPECT_EQ(row.leaves, level->leaving == Character(row.tapped));
    // The departure makes the one sound; jumps and refusals make none.
    EXPECT_EQ(row.leaves ? 1 : 0, static_cast<int>(ToolkitSounds().size()));
}

// The rows follow index minus kind. Kind 2 at 3 goes to 1, and kind 1 at 4 goes to 3. A result of
// 0 means leaving, as for kind 2 at 2, and a negative one is refused, as for kind 2 at 1. Kind 0
// at 1 would stay where it is and is refused too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QueueJumpTapTest,
    ::testing::Values(
        TapRow{"kind 2 at 3 jumps to 1", {0, 0, 0, 2, 0}, 3, {"C0 0 0", "C3 1 1", "C1 2 2", "C2 3 3", "C4 4 4"}, false},
        TapRow{"kind 1 at 4 jumps to 3", {0, 0, 0, 0, 1}, 4, {"C0 0 0", "C1 1 1", "C2 2 2", "C4 3 3", "C3 4 4"}, false},
        TapRow{"kind 1 at 0 refuses", {1, 0, 0, 0, 0}, 0, {"C0 0 0", "C1 1 1", "C2 2 2", "C3 3 3", "C4 4 4"}, false},
        TapRow{"kind 2 at 1 refuses", {0, 2, 0, 0, 0}, 1, {"C0 0 0", "C1 1 1", "C2 2 2", "C3 3 3", "C4 4 4"}, false},
        TapRow{"kind 0 at 1 refuses", {1, 0, 0, 0, 0}, 1, {"C0 0 0", "C1 1 1", "C2 2 2", "C3 3 3", "C4 4 4"}, false},
        TapRow{"kind 1 at 1 leaves", {0, 1, 0, 0, 0}, 1, {"C0 0 0", "C2 1 1", "C3 2 2", "C4 3 3"}, true},
        TapRow{"kind 2 at 2 leaves", {0, 0, 2, 0, 0}, 2, {"C0 0 0", "C1 1 1", "C3 2 2", "C4 3 3"}, true}));

TEST_F(QueueJumpLevelTest, AResetBringsBackThoseWhoLeftOneByOneInTheOrderTheQueueCameIn)
{
    StandInLine({0, 1, 0, 0, 0});
    QueueJumpLevel_OnCharacterTapped(level, Character(1));
    Step(24);
    QueueJumpLevel_OnLeft(level);
    EXPECT_TRUE(Character(1)->seated);
    EXPECT_TRUE(TouchEnabled(0));
    // Character 0 has kind 0 and stands in front, so 0 - 0 = 0 and it leaves as well. That makes
    // two absent characters for the reset to bring back.
    QueueJumpLevel_OnCharacterTapped(level, Character(0));
    Step(24);
    QueueJumpLevel_OnLeft(level);
    ASSERT_EQ(3, List_get_Count(level->line));

    QueueJumpLevel_ResetQueue(level);
    EXPECT_FALSE(level->moved);
    EXPECT_FALSE(Character(0)->seated);
    EXPECT_TRUE(Character(1)->seated); // its turn comes a quarter second later
    // Four frames are the quarter second between two returns.
    Step(4);
    EXPECT_FALSE(Character(1)->seated);
    // Both walk the way back in; the others had stepped forward and return to their own slots.
    Step(80);
    EXPECT_EQ((Lines{"C0 0 0", "C1 1 1", "C2 2 2", "C3 3 3", "C4 4 4"}), LineNow());
    EXPECT_TRUE(TouchEnabled(0));
    // A second reset with nothing moved does nothing.
    QueueJumpLevel_DisableAll(level);
    // The first reset cleared moved, so this one must stop early. Touch was switched off just
    // before, and a reset that ran would switch it on again.
    QueueJumpLevel_ResetQueue(level);
    Step(4);
    EXPECT_FALSE(TouchEnabled(0));
}

TEST_F(QueueJumpLevelTest, AfterTheThirdQueueTheFinaleRunsAndTheLevelClears)
{
    StandInLine({0, 0, 0, 0, 0});
    GameObject& finaleObject = NewGameObject("Finale");
    level->finale = AddScript<Game_QueueFinale>(finaleObject, VO2ROD_CLASS(Game_QueueFinale));
    level->finale->animator = NewAnimator("finale");
    level->finale->component = reinterpret_cast<VuruzEngine_Behaviour*>(
        AddScript<Game_EmptyComponent>(finaleObject, VO2ROD_CLASS(Game_EmptyComponent), false));
    // Two queues count as done, so emptying this one brings the number to 3 and starts the finale.
    level->queueNumber = 2;
    for (int s = 0; s < kSlots; ++s)
    {
        // The front character is tapped each time; with kind 0 at index 0 it leaves at once, and
        // OnLeft completes the departure without any frames in between.
        QueueJumpLevel_OnCharacterTapped(level, List_get_Item(level->line, 0));
        QueueJumpLevel_OnLeft(level);
    }
    EXPECT_EQ(0, List_get_Count(level->line));
    EXPECT_EQ(3, level->queueNumber);
    EXPECT_TRUE(Behaviour_get_enabled(level->finale->component));
    const Lines record = Take();
    EXPECT_EQ(1, static_cast<int>(std::count(record.begin(), record.end(), "finale trigger Finale")));
    // The clear must come within 60 frames but not before the 41st. A clear that never comes gives
    // -1 and fails the same check.
    EXPECT_GT(FramesUntil("event level_first_clear_Level40", 60), 40);
    Step(4);
    // The line stays empty some frames later, so no fourth queue walks in after the finale.
    EXPECT_EQ(0, List_get_Count(level->line));
}
} // namespace
