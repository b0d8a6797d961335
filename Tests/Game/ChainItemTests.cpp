#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/ChainItem.h"
#include "Game/ChainStepItem.h"
#include "Game/EmptyComponent.h"
#include "Game/PieceScriptSteps.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

class ChainItemTest : public PieceSceneFixture
{
};

// The finish only sets the trigger; the reset puts back mark, component and flag, also when asked
// twice.
TEST_F(ChainItemTest, FinishSetsTheTriggerAndResetPutsTheItemBack)
{
    GameObject& itemObject = NewGameObject("Item");
    auto* item = AddScript<Game_ChainItem>(itemObject, VO2ROD_CLASS(Game_ChainItem));
    item->animator = NewAnimator("chain");
    item->mark = Wrapper<VuruzEngine_GameObject>(NewGameObject("Mark"));
    item->component = reinterpret_cast<VuruzEngine_Behaviour*>(
        AddScript<Game_EmptyComponent>(itemObject, VO2ROD_CLASS(Game_EmptyComponent), false));
    item->flag = true;
    Take();

    ChainItem_Finish(item);
    EXPECT_EQ((Lines{std::string("chain trigger ") + kChainItemFinishTrigger}), Take());
    EXPECT_TRUE(ActiveInHierarchy(item->mark));
    EXPECT_TRUE(item->flag);

    for (int i = 0; i < 2; ++i)
    {
        ChainItem_Reset(item);
        EXPECT_FALSE(ActiveInHierarchy(item->mark));
        EXPECT_TRUE(Behaviour_get_enabled(item->component));
        EXPECT_FALSE(item->flag);
    }
    EXPECT_TRUE(Take().empty());
}

// Begin shows the item at its place, reset hides it at home; a hidden item begins again.
TEST_F(ChainItemTest, AStepItemComesOutAtItsPlaceAndGoesHomeHidden)
{
    GameObject& itemObject = NewGameObject("Step", false);
    auto* item = AddScript<Game_ChainStepItem>(itemObject, VO2ROD_CLASS(Game_ChainStepItem));
    item->home = NewTransform("Home", VuruzEngine_Vector3{-4.0f, 1.0f, 0.0f});
    item->place = NewTransform("Place", VuruzEngine_Vector3{2.0f, 3.0f, 0.0f});
    VuruzEngine_GameObject* shown = Wrapper<VuruzEngine_GameObject>(itemObject);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ChainStepItem_Begin(item);
        EXPECT_TRUE(ActiveInHierarchy(shown));
        EXPECT_EQ(2.0f, Transform_get_position(TransformOf(item)).x);
        EXPECT_EQ(3.0f, Transform_get_position(TransformOf(item)).y);
        Step();
        ChainStepItem_Reset(item);
        EXPECT_FALSE(ActiveInHierarchy(shown));
        EXPECT_EQ(-4.0f, Transform_get_position(TransformOf(item)).x);
        EXPECT_EQ(1.0f, Transform_get_position(TransformOf(item)).y);
    }
}
} // namespace
