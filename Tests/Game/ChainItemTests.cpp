/*
 * Checks two chain items through the calls that drive them: one that finishes with an animator
 * trigger, and one that is shown at a place and later sent home. Both tests set up a state that
 * differs from the expected one, make the call, then read the scene objects back. Animator calls
 * are checked through the fixture's record, which Take empties.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/ChainFinishItem.h"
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

// The finish sets the trigger; the reset puts back the extra object, behaviour and flag, also when
// asked twice.
TEST_F(ChainItemTest, FinishSetsTheTriggerAndResetPutsTheItemBack)
{
    GameObject& itemObject = NewGameObject("Item");
    auto* item = AddScript<Game_ChainFinishItem>(itemObject, VO2ROD_CLASS(Game_ChainFinishItem));
    item->animator = NewAnimator("chain");
    item->extraObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Mark"));
    item->behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(
        AddScript<Game_EmptyComponent>(itemObject, VO2ROD_CLASS(Game_EmptyComponent), false));
    // The mark is active, the behaviour disabled and the flag set, the opposite of what a reset
    // must leave, so the checks below can't pass on untouched values.
    item->done = true;
    // Drops whatever the setup recorded, so the next Take holds the finish alone.
    Take();

    ChainFinishItem_Finish(item);
    EXPECT_EQ((Lines{std::string("chain trigger ") + kChainFinishTrigger}), Take());
    EXPECT_TRUE(ActiveInHierarchy(item->extraObject));
    EXPECT_TRUE(item->done);

    for (int i = 0; i < 2; ++i)
    {
        ChainFinishItem_ResetItem(item);
        EXPECT_FALSE(ActiveInHierarchy(item->extraObject));
        EXPECT_TRUE(Behaviour_get_enabled(item->behaviour));
        EXPECT_FALSE(item->done);
    }
    // Neither reset may drive the animator, so the record stays empty.
    EXPECT_TRUE(Take().empty());
}

// Starting shows the item at its place, a reset hides it where it stood; a hidden item starts again.
TEST_F(ChainItemTest, AStepItemComesOutAtItsPlaceAndGoesHomeHidden)
{
    GameObject& itemObject = NewGameObject("Step", false);
    auto* item = AddScript<Game_ChainStepItem>(itemObject, VO2ROD_CLASS(Game_ChainStepItem));
    Transform_set_position(TransformOf(item), VuruzEngine_Vector3{-4.0f, 1.0f, 0.0f});
    item->place = NewTransform("Place", VuruzEngine_Vector3{2.0f, 3.0f, 0.0f});
    VuruzEngine_GameObject* shown = Wrapper<VuruzEngine_GameObject>(itemObject);
    // The second round starts from the hidden state the first one left, and would fail if the
    // first start had replaced the remembered home of -4, 1 with the place at 2, 3.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ChainStepItem_StartStep(item);
        EXPECT_TRUE(ActiveInHierarchy(shown));
        EXPECT_EQ(2.0f, Transform_get_position(TransformOf(item)).x);
        EXPECT_EQ(3.0f, Transform_get_position(TransformOf(item)).y);
        Step();
        ChainStepItem_ResetStep(item);
        EXPECT_FALSE(ActiveInHierarchy(shown));
        EXPECT_EQ(-4.0f, Transform_get_position(TransformOf(item)).x);
        EXPECT_EQ(1.0f, Transform_get_position(TransformOf(item)).y);
    }
}
} // namespace
