/*
 * Checks the level in which items are dragged one after another to the left or right side. A test
 * places an item at some x and reports the release; the level then sends it back, accepts it and
 * hands over the next, or unwinds what was sorted so far. The current index, the enabled drags and
 * the direction of the item tweens show which of these happened.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Game/LvlSortSides.h"
#include "Platform/Tweens/Tween.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
class LvlSortSidesTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Level = BuildController<Game_LvlSortSides>(VO2ROD_CLASS(Game_LvlSortSides));
        std::vector<void*> items, drags, tweens;
        for (int i = 0; i < 3; ++i)
        {
            GameObject& item = NewGameObject("Item");
            items.push_back(Wrapper<VuruzEngine_Transform>(*item.QueryComponent<Transform>()));
            m_Drags.push_back(AddScript<VuruzEngine_Behaviour>(item, VO2ROD_CLASS(BehaviourTests_Runner)));
            // The drags start disabled, so an enabled one shows that the level has handed that
            // item over.
            Behaviour_set_enabled(m_Drags.back(), false);
            drags.push_back(m_Drags.back());
            m_Tweens.push_back(NewSceneTween(NewGameObject("Sorted"), "sorted"));
            tweens.push_back(m_Tweens.back());
        }
        m_Items = items;
        m_Level->items = ObjectArray(VO2ROD_CLASS(VuruzEngine_Transform), items);
        m_Level->itemDrags = ObjectArray(VO2ROD_CLASS(VuruzEngine_Behaviour), drags);
        m_Level->itemTweens = ObjectArray(VO2ROD_CLASS(Tweens_TweenAnimation), tweens);
        // A 1 stands for the right side and a 0 for the left. Only element 0 is written, so items
        // 1 and 2 keep the new array's zero and belong left.
        m_Level->expectedSide = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t), 3);
        *static_cast<int32_t*>(scripting_array_element_address(m_Level->expectedSide, sizeof(int32_t), 0)) = 1;
        Step();
        // Hands over item 0, so the tests start with index 0 unless they set it themselves.
        LvlSortSides_NextItem(m_Level);
    }

    void Release(int index, float x)
    {
        // The level judges by the item's position, so that has to be set before the release is
        // reported.
        Transform_set_position(static_cast<VuruzEngine_Transform*>(m_Items[index]), VuruzEngine_Vector3{x, 0.0f, 0.0f});
        LvlSortSides_OnReleased(m_Level);
    }
    float XOf(int index) { return Transform_get_position(static_cast<VuruzEngine_Transform*>(m_Items[index])).x; }

    Game_LvlSortSides* m_Level = nullptr;
    std::vector<void*> m_Items;
    std::vector<VuruzEngine_Behaviour*> m_Drags;
    std::vector<Tweens_TweenAnimation*> m_Tweens;
};

// Between -2 and 2 (both ends included) the item goes back to the middle unjudged.
TEST_F(LvlSortSidesTest, AReleaseInTheMiddleBandGoesBackWithoutJudgement)
{
    for (float x : {2.0f, -2.0f, 0.5f})
    {
        SCOPED_TRACE(x);
        Release(0, x);
        EXPECT_EQ(0, m_Level->index);
        // The drag is off while the item travels back and on again once it has arrived, here
        // within ten frames.
        EXPECT_FALSE(Behaviour_get_enabled(m_Drags[0]));
        Step(10);
        EXPECT_FLOAT_EQ(0.0f, XOf(0));
        EXPECT_TRUE(Behaviour_get_enabled(m_Drags[0]));
    }
    EXPECT_FALSE(Playing(m_Tweens[0]));
}

// Item 0 belongs right and moves the turn on; item 1 belongs left, so right unwinds the sorted item.
TEST_F(LvlSortSidesTest, TheRightSideMovesOnAndAWrongSideUnwindsTheSortedItems)
{
    // An x of 3 lies beyond 2 and counts as right, which matches the 1 expected for item 0.
    Release(0, 3.0f);
    EXPECT_TRUE(Playing(m_Tweens[0]));
    EXPECT_EQ(1, m_Level->index);
    EXPECT_FALSE(Behaviour_get_enabled(m_Drags[0]));
    EXPECT_TRUE(Behaviour_get_enabled(m_Drags[1]));
    Step(2);
    Release(1, 3.0f); // item 1 belongs left
    // The unwinding starts in the same call: the index is back at 0 and the first tween already
    // runs backwards before a frame has passed.
    EXPECT_EQ(0, m_Level->index);
    EXPECT_TRUE(TweenAnimation_GetTween(m_Tweens[0])->IsBackwards());
    // Both items need to be back in the middle before the turn is given to item 0 again.
    Step(18);
    EXPECT_FLOAT_EQ(0.0f, XOf(0));
    EXPECT_FLOAT_EQ(0.0f, XOf(1));
    EXPECT_TRUE(Behaviour_get_enabled(m_Drags[0]));
    EXPECT_FALSE(Behaviour_get_enabled(m_Drags[1]));
}
// A release before the first item is handed over (the items' entry still playing) judges nothing and
// leaves every drag as it was.
TEST_F(LvlSortSidesTest, AReleaseBeforeTheFirstItemIsHandedOverIsNotJudged)
{
    // This is the state before NextItem has run. An index of -1 has no element in any of the
    // arrays, so the release has to stop before it looks one up.
    m_Level->index = -1;
    Behaviour_set_enabled(m_Drags[0], false);
    // At 3 the item would be right for its side, so the index alone can be what keeps it from
    // being judged.
    Transform_set_position(static_cast<VuruzEngine_Transform*>(m_Items[0]), VuruzEngine_Vector3{3.0f, 0.0f, 0.0f});
    EXPECT_NO_THROW(LvlSortSides_OnReleased(m_Level));
    EXPECT_EQ(-1, m_Level->index);
    EXPECT_FALSE(Playing(m_Tweens[0]));
    EXPECT_EQ(0, List_get_Count(m_Level->sorted));
    for (VuruzEngine_Behaviour* drag : m_Drags)
        EXPECT_FALSE(Behaviour_get_enabled(drag));
}

// The finale's scale step grows the finale object, a game object rather than a component, to full size.
TEST_F(LvlSortSidesTest, TheFinaleScaleStepGrowsTheFinaleObjectToFullSize)
{
    GameObject& finale = NewGameObject("Finale");
    Transform& transform = *finale.QueryComponent<Transform>();
    transform.SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    m_Level->finaleObject = Managed(finale);
    LvlSortSides_FinaleScale(m_Level);
    // No frame runs between the call and this check, so the call itself must set the scale.
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), transform.GetLocalScale());
}
} // namespace
