/*
 * Drives a stroke controller over one line of five dots and one of three, and checks which dots
 * light, which sounds play and when the board is solved. The fixture builds controller and dots;
 * Draw taps dot items directly, Lit reads the result from their marks, and Sounds hands over what
 * was played since its last call. A stroke is opened by BeginStroke before its taps, except in the
 * touch test, where a dot reported under a new touch opens it. Marks and completed lines outlive a
 * stroke, so loops over several cases reset them between rounds.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/SequenceItem.h"
#include "Game/StrokeOrderController.h"
#include "Game/TouchQuery.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Game/TouchSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

const char* Text(size_t row)
{
    return g_StrokeOrderLiterals.Text(row);
}

class StrokeOrderTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        // A fatal assertion in the base returns from the base's SetUp only, so this one has to
        // stop itself.
        if (HasFatalFailure())
            return;
        m_Controller = BuildController<Game_StrokeOrderController>(VO2ROD_CLASS(Game_StrokeOrderController));
        // Must match the dots made below: five for line one, three for line two.
        m_Controller->lineOneCount = 5;
        m_Controller->lineTwoCount = 3;
        m_Success = &NewGameObject("Success", false);
        m_Controller->successObject = Managed(*m_Success);
        GameObject& driver = NewGameObject("Driver");
        m_Controller->tweenDriver = NewSceneTween(driver, "unused");
        m_SolvedTween = NewSceneTween(NewGameObject("Solved"), Text(kStrokeFirstBoardTween));
        // Pushed in ascending order from 1, so dot n of a line sits at index n - 1, which Draw and
        // Lit rely on.
        for (int32_t number = 1; number <= 5; ++number)
            m_Dots[0].push_back(NewDot(1, number));
        for (int32_t number = 1; number <= 3; ++number)
            m_Dots[1].push_back(NewDot(2, number));
        Step();
        for (auto& line : m_Dots)
            for (Dot& dot : line)
                dot.item->collider = AddScript<VuruzEngine_Behaviour>(*dot.object, VO2ROD_CLASS(BehaviourTests_Runner));
        // Drops whatever the set-up played, so a test's first call returns its own sounds alone.
        Sounds();
    }

    struct Dot
    {
        GameObject* object;
        GameObject* mark;
        Game_SequenceItem* item;
    };

    // The mark is tied to its dot by the parent link alone; no field set here points the item to
    // it. It starts inactive, which is how Lit recognises a dark dot.
    Dot NewDot(int32_t line, int32_t number)
    {
        const std::string name = "Dot" + std::to_string(line) + std::to_string(number);
        // Inactive until its line is set: enabling subscribes it to its line's reset.
        GameObject& dot = NewGameObject(name.c_str(), false);
        GameObject& mark = NewGameObject((name + "Mark").c_str(), false);
        Transform_SetParent(Wrapper<VuruzEngine_Transform>(*mark.QueryComponent<Transform>()),
                            Wrapper<VuruzEngine_Transform>(*dot.QueryComponent<Transform>()));
        auto* item = AddScript<Game_SequenceItem>(dot, VO2ROD_CLASS(Game_SequenceItem));
        item->group = line;
        item->number = number;
        dot.SetActive(true);
        return Dot{&dot, &mark, item};
    }

    // Line and numbers count from 1 and are not range-checked: Draw(2, {3}) taps m_Dots[1][2]. The
    // taps skip the touch table, so no finger position matters.
    void Draw(int32_t line, const std::vector<int32_t>& numbers)
    {
        for (int32_t number : numbers)
            SequenceItem_Tap(m_Dots[line - 1][number - 1].item);
    }

    // The lit dots of the line, as their numbers.
    std::vector<int32_t> Lit(int32_t line)
    {
        // Comes out in ascending order whatever the order of the taps, so the stroke 5, 4, 3, 2, 1
        // still reads {1, 2, 3, 4, 5}.
        std::vector<int32_t> lit;
        for (const Dot& dot : m_Dots[line - 1])
            if (dot.mark->IsActive())
                lit.push_back(dot.item->number);
        return lit;
    }

    Game_StrokeOrderController* m_Controller = nullptr;
    GameObject* m_Success = nullptr;
    Tweens_TweenAnimation* m_SolvedTween = nullptr;
    std::vector<Dot> m_Dots[2];
};

TEST_F(StrokeOrderTest, AStrokeFromAMiddleDotIsRejectedAtOnceAndLaterDotsWaitForTheNextTouch)
{
    StrokeOrderController_BeginStroke(m_Controller);
    Draw(1, {1, 2});
    // Begun without ending the first stroke; dots 1 and 2 must be dark as well after the next tap,
    // since the check wants the whole line empty.
    StrokeOrderController_BeginStroke(m_Controller);
    Draw(1, {3});
    EXPECT_TRUE(Lit(1).empty());
    // Dot 1 is a valid start, yet it stays dark: the stroke that failed at 3 ignores further dots
    // until another one begins.
    Draw(1, {1});
    EXPECT_TRUE(Lit(1).empty());
    EXPECT_TRUE(Sounds().size() == 2); // only the first stroke's two dots
}

// Either end starts a stroke; the other line then solves the board, with the first line still complete.
TEST_F(StrokeOrderTest, ADescendingStrokeCompletesTheLineLikeAnAscendingOne)
{
    const std::vector<int32_t> orders[] = {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}};
    for (const std::vector<int32_t>& order : orders)
    {
        SCOPED_TRACE(order.front());
        StrokeOrderController_ResetBoard(m_Controller);
        StrokeOrderController_BeginStroke(m_Controller);
        Draw(1, order);
        StrokeOrderController_EndStroke(m_Controller);
        EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5}), Lit(1));
        EXPECT_FALSE(m_Success->IsActive());
        EXPECT_EQ(Lines(5, Text(kStrokeDotSound)), Sounds());

        // Line one is still complete, so the third dot of line two solves the board at once,
        // before EndStroke.
        StrokeOrderController_BeginStroke(m_Controller);
        Draw(2, {3, 2, 1});
        EXPECT_TRUE(m_Success->IsActive());
        EXPECT_TRUE(Playing(m_SolvedTween));
        EXPECT_EQ((Lines{Text(kStrokeDotSound), Text(kStrokeDotSound), Text(kStrokeDotSound),
                         std::string(Text(kStrokeSuccessSound)) + " 1 1 0"}),
                  Sounds());
        StrokeOrderController_EndStroke(m_Controller);
        EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5}), Lit(1));
        // Darkens both lines for the next order; marks left lit by the ascending stroke could
        // satisfy the descending one's check without a tap.
        VuruzEvent_Invoke(m_Controller->LineOneReset);
        VuruzEvent_Invoke(m_Controller->LineTwoReset);
    }
}

// A swipe that begins on a dot: the dot reports in the touch's first frame, before the update sees the
// touch begin. That dot starts the stroke, and the update does not start it again.
TEST_F(StrokeOrderTest, ATouchThatBeginsOnAnEndDotCountsThatDot)
{
    // Its address identifies the touch, so began and ended must pass the same object.
    static const int finger = 0;
    const struct
    {
        int32_t first;
        std::vector<int32_t> rest;
        std::vector<int32_t> lit;
    } cases[] = {{1, {2, 3, 4, 5}, {1, 2, 3, 4, 5}}, {5, {4, 3, 2, 1}, {1, 2, 3, 4, 5}}, {3, {4, 5}, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        VuruzEvent_Invoke(m_Controller->LineOneReset);
        StrokeOrderController_ResetBoard(m_Controller);
        AddTouch(&finger, kGameTouchBegan, Vector3f(200.0f, 300.0f, 0.0f));
        GetTouchTable().Commit();
        Draw(1, {c.first});
        // Update now sees the began phase. Restarting the stroke here would forget the first dot,
        // and 2 after 1 would be judged as a middle start.
        StrokeOrderController_Update(m_Controller);
        Draw(1, c.rest);
        EXPECT_EQ(c.lit, Lit(1));
        EXPECT_EQ(!c.lit.empty(), m_Controller->lineOneComplete);
        AddTouch(&finger, kGameTouchEnded, Vector3f(200.0f, 300.0f, 0.0f));
        GetTouchTable().Commit();
        StrokeOrderController_Update(m_Controller);
    }
}

TEST_F(StrokeOrderTest, OneDotTwiceOrALetGoBeforeTheEndFailsTheStroke)
{
    StrokeOrderController_BeginStroke(m_Controller);
    Draw(1, {1, 2, 2});
    EXPECT_TRUE(Lit(1).empty());
    Draw(1, {3});
    EXPECT_TRUE(Lit(1).empty());

    StrokeOrderController_BeginStroke(m_Controller);
    Draw(2, {1, 2});
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Lit(2));
    StrokeOrderController_EndStroke(m_Controller);
    EXPECT_TRUE(Lit(2).empty());

    // A dot of the other line breaks the stroke too, and so does the blocker once a dot is lit.
    StrokeOrderController_BeginStroke(m_Controller);
    Draw(2, {1});
    Draw(1, {2});
    EXPECT_TRUE(Lit(2).empty());
    StrokeOrderController_EndStroke(m_Controller);
    StrokeOrderController_BeginStroke(m_Controller);
    // With no dot lit yet the blocker has no effect, so dot 1 still lights; the second call, with
    // one dot lit, clears it.
    StrokeOrderController_BreakStroke(m_Controller);
    Draw(1, {1});
    EXPECT_EQ((std::vector<int32_t>{1}), Lit(1));
    StrokeOrderController_BreakStroke(m_Controller);
    EXPECT_TRUE(Lit(1).empty());
}

TEST_F(StrokeOrderTest, TheBoardSolvedHandlerClearsTheLevelOnlyOnItsThirdCall)
{
    StrokeOrderController_BoardSolvedHandler(m_Controller);
    StrokeOrderController_BoardSolvedHandler(m_Controller);
    // -1 means no clear within the 40 frames watched.
    EXPECT_EQ(-1, FramesUntilCleared(40));
    EXPECT_FALSE(m_Success->IsActive());
    StrokeOrderController_BoardSolvedHandler(m_Controller);
    EXPECT_TRUE(m_Success->IsActive());
    EXPECT_EQ(24, FramesUntilCleared(40)); // 1.5 s of 1/16 s frames
    StrokeOrderController_BoardSolvedHandler(m_Controller);
    EXPECT_EQ(-1, FramesUntilCleared(40));
}

// The first two calls slide the board on, the third plays the final tweens, a fourth only counts.
TEST_F(StrokeOrderTest, TheStagesSlideTheBoardTwiceThenPlayTheFinalTweens)
{
    VuruzEngine_Transform* board = NewTransform("Board");
    m_Controller->board = board;
    Tweens_TweenAnimation* final = NewSceneTween(NewGameObject("Final"), Text(kStrokeFinalTween));
    StrokeOrderController_BeginStroke(m_Controller);
    Draw(1, {1, 2, 3, 4, 5});
    StrokeOrderController_AdvanceStage(m_Controller);
    EXPECT_EQ(1, m_Controller->stage);
    // Fifty frames of 1/16 s, 3.125 s in all, are enough for the slide to finish.
    Step(16 + 32 + 2);
    EXPECT_FLOAT_EQ(20.0f, Transform_get_position(board).x);
    EXPECT_FALSE(m_Controller->lineOneComplete); // the slide's end resets the board
    StrokeOrderController_AdvanceStage(m_Controller);
    Step(16 + 32 + 2);
    EXPECT_FLOAT_EQ(40.0f, Transform_get_position(board).x);
    EXPECT_FALSE(Playing(final));
    StrokeOrderController_AdvanceStage(m_Controller);
    EXPECT_EQ(2, m_Controller->stage);
    EXPECT_TRUE(Playing(final));
    // Set by hand to reach the call after the final one: the stage still goes up, from 3 to 4, but
    // the board stays at 40.
    m_Controller->stage = 3;
    StrokeOrderController_AdvanceStage(m_Controller);
    EXPECT_EQ(4, m_Controller->stage);
    Step(50);
    EXPECT_FLOAT_EQ(40.0f, Transform_get_position(board).x);
}
} // namespace
