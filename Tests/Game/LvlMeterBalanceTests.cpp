/*
 * Checks the meter level, in which action 0 raises a meter by 20 and actions 1 and 2 lower it, and
 * the way the meter passes 100 decides between winning and failing. A press acts at once, while
 * its evaluation and the return of the buttons need frames, so most tests go through Press, which
 * waits and hands back the animator lines of that press. The last test needs no scene: it reads
 * the game's content to confirm that the retry names the scene holding this level.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Game/LvlMeterBalance.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/BuildPaths/BuildPaths.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef std::vector<std::string> Lines;

const char* Text(size_t row)
{
    return g_LvlMeterBalanceLiterals.Text(row);
}

// Looks for a whole line at any position, so a test can ask for one line without fixing what else
// was recorded around it.
bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LvlMeterBalanceTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_LvlMeterBalance>(VO2ROD_CLASS(Game_LvlMeterBalance));
        m_Level->levelManager = m_Manager;
        m_Level->animator = RecordingAnimator();
        GameObject& creature = NewGameObject("Creature");
        m_Level->look = AddScript<SpineSkinSwitch>(creature, VO2ROD_CLASS(SpineSkinSwitch));
        m_Level->soundDelay = 0.25f;
        m_Level->counterA = NewCounter("CounterA");
        m_Level->counterB = NewCounter("CounterB");
        m_Level->counterC = NewCounter("CounterC");
        // The arrays hold null sprites, as only their lengths matter here. Twelve is also the
        // longest run of A presses in these tests, the one starting at -120.
        m_Level->spritesA = Uses(12);
        m_Level->spritesB = Uses(4);
        m_Level->spritesC = Uses(4);
        m_Level->buttonA = NewButton("ButtonA");
        m_Level->buttonB = NewButton("ButtonB");
        m_Level->buttonC = NewButton("ButtonC");
        m_Level->retryButton = NewButton("Retry");
        // Off from the start, so that finding it enabled later is proof of a failed round.
        Behaviour_set_enabled(m_Level->retryButton, false);
    }

    VuruzEngine_SpriteRenderer* NewCounter(const char* name)
    {
        GameObject& counter = CreateGameObject(name, "Transform", "SpriteRenderer", nullptr);
        // This object is created directly instead of through NewGameObject, because it needs a
        // SpriteRenderer, so its id is added to the fixture's list by hand.
        m_GameObjects.push_back(counter.GetInstanceID());
        return Wrapper<VuruzEngine_SpriteRenderer>(*counter.QueryComponent<SpriteRenderer>());
    }
    VuruzEngine_Behaviour* NewButton(const char* name)
    {
        return AddScript<VuruzEngine_Behaviour>(NewGameObject(name), VO2ROD_CLASS(BehaviourTests_Runner));
    }
    static ScriptingArray* Uses(int32_t count)
    {
        return ObjectArray(VO2ROD_CLASS(VuruzEngine_Sprite), std::vector<void*>(count, nullptr));
    }
    // One press and the wait until the buttons are back (the evaluation runs on the way).
    Lines Press(int32_t type)
    {
        LvlMeterBalance_Act(m_Level, type);
        Step(22);
        // Taking the record also empties it, so the lines of one press do not show up in the next.
        return TakeRecord();
    }

    Game_LvlMeterBalance* m_Level = nullptr;
};

// From 60 the first press takes 12 and leaves 48, the second takes 20 and leaves 28. The A brings
// it back to 48, and the next press leaves 28 again; a fifth off would have left 38.4.
TEST_F(LvlMeterBalanceTest, TheFirstBOrCTakesAFifthOffAndLaterOnesSubtractTwenty)
{
    for (int32_t type : {1, 2})
    {
        SCOPED_TRACE(type);
        // Both counts are reset, since the reduction by a fifth belongs to the first B or C of
        // either kind.
        m_Level->usesB = m_Level->usesC = 0;
        m_Level->meter = 60.0f;
        Press(type);
        EXPECT_FLOAT_EQ(48.0f, m_Level->meter);
        Press(type);
        EXPECT_FLOAT_EQ(28.0f, m_Level->meter);
        Press(0);
        EXPECT_FLOAT_EQ(48.0f, m_Level->meter);
        Press(type);
        EXPECT_FLOAT_EQ(28.0f, m_Level->meter);
    }
}

// The band is read before the change, with strict bounds.
TEST_F(LvlMeterBalanceTest, EachActionPlaysTheStateOfTheMetersBand)
{
    // The rows at 81.0 and 50.0 pin both rules. After an A they stand at 101 and 70, which would
    // be the high and the middle band, yet the middle and the low state are expected.
    const struct
    {
        float meter;
        size_t aState;
        size_t cState;
    } rows[] = {
        {81.5f, kMeterStateAHigh, kMeterStateCHigh},
        {81.0f, kMeterStateAMiddle, kMeterStateCMiddle},
        {50.5f, kMeterStateAMiddle, kMeterStateCMiddle},
        {50.0f, kMeterStateALow, kMeterStateCLow},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.meter);
        m_Level->meter = row.meter;
        LvlMeterBalance_Act(m_Level, 0);
        EXPECT_EQ(Lines{PlayLine(Text(row.aState))}, TakeRecord());
        // The A above has already added 20, so the meter is put back before C reads its band. One
        // use of C is preset to make this a later C.
        m_Level->meter = row.meter;
        m_Level->usesC = 1;
        LvlMeterBalance_Act(m_Level, 2);
        EXPECT_EQ(Lines{PlayLine(Text(row.cState))}, TakeRecord());
        // Lets the waits of both actions run out, so that they cannot reach into the next row.
        Step(22);
        TakeRecord();
    }
}

struct CrossingRow
{
    // Every start used is a multiple of 20 below 100, so the press before the last leaves the
    // meter at exactly 100.
    float start;
    int32_t presses; // the A that passes 100
    bool wins;
};

class LvlMeterBalanceCrossingTest : public LvlMeterBalanceTest, public ::testing::WithParamInterface<CrossingRow>
{
};

// Starting at -100 the meter reaches exactly 100 on the tenth A, which is not over, and passes it on
// the eleventh; the other starts pass 100 on another count and fail.
TEST_P(LvlMeterBalanceCrossingTest, OnlyPassingOneHundredOnTheEleventhAWins)
{
    const CrossingRow row = GetParam();
    m_Level->meter = row.start;
    // Assertions that end the test are used here, because after an early win or failure the
    // remaining presses would mean nothing.
    for (int32_t press = 1; press < row.presses; ++press)
    {
        const Lines record = Press(0);
        ASSERT_FALSE(Has(record, "bool Win on")) << press;
        ASSERT_FALSE(Has(record, PlayLine(Text(kMeterFailState)))) << press;
        ASSERT_TRUE(Behaviour_get_enabled(m_Level->buttonA)) << press;
    }
    // Drops the sounds of the earlier presses, so that a fail sound found below comes from the
    // last one.
    Sounds();
    const Lines last = Press(0);
    EXPECT_EQ(row.wins, Has(last, "bool Win on"));
    EXPECT_EQ(!row.wins, Has(last, PlayLine(Text(kMeterFailState))));
    EXPECT_EQ(!row.wins, Behaviour_get_enabled(m_Level->retryButton));
    // The buttons stay off: the stop of every routine took their return with it.
    EXPECT_FALSE(Behaviour_get_enabled(m_Level->buttonA));
    EXPECT_FALSE(Behaviour_get_enabled(m_Level->buttonC));
    EXPECT_EQ(!row.wins, Has(Sounds(), Text(kMeterFailSound)));
    const int frames = FramesUntilCleared(60);
    if (row.wins)
        EXPECT_GT(frames, 0);
    else
        EXPECT_EQ(-1, frames);
}

// From -100, eleven presses give 120; from -80, ten give 120; from -120, twelve give 120. The
// meter ends at the same value in all three, so the number of presses is what separates the win
// from the failures.
INSTANTIATE_TEST_SUITE_P(Starts, LvlMeterBalanceCrossingTest,
                         ::testing::Values(CrossingRow{-100.0f, 11, true}, CrossingRow{-80.0f, 10, false},
                                           CrossingRow{-120.0f, 12, false}));

// A retry plays the leave and reloads the named scene a second later, through the loader's delay.
TEST_F(LvlMeterBalanceTest, ARetryLeavesAndReloadsTheScene)
{
    LvlMeterBalance_Retry(m_Level);
    EXPECT_TRUE(Has(TakeRecord(), "trigger Leave"));
    // Sixteen frames are the one second, and the other ten leave room for the loader's own delay.
    Step(16 + 8 + 2);
    EXPECT_EQ(Lines{std::string("load ") + Text(kMeterReloadScene)}, TakeRecord());
}

// The retry reloads the level being played: the scene it names is the game's one with this script.
TEST(LvlMeterBalanceContentTest, TheRetryReloadsTheSceneThatHoldsTheMeterLevel)
{
    const std::filesystem::path scene =
        std::filesystem::path(VURUZ_GAME_CONTENT).parent_path() / "Scenes" / (std::string(Text(kMeterReloadScene)) + ".json");
    std::ifstream in(scene);
    ASSERT_TRUE(in.good()) << scene;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search is for exact text, including the single space after the colon, so it depends on
    // how the scene files are written.
    EXPECT_NE(std::string::npos, text.find("\"script\": \"LvlMeterBalance\"")) << scene;
}
} // namespace
