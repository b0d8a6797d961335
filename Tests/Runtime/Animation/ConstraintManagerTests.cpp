#include "Runtime/Animation/ConstraintManager.h"
#include <gtest/gtest.h>
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
TEST(ConstraintManager, InstallsItsStepWhileItLivesAndFindsNothingToConstrain)
{
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate];
    CleanupConstraintManager();
    EXPECT_EQ(nullptr, slot);
    ConstraintManager& manager = GetConstraintManager();
    ASSERT_NE(nullptr, slot);
    // A pending behaviour is integrated by the step; it is no constraint, so nothing is collected.
    BaseBehaviourManager::BehaviourListNode node(nullptr);
    manager.AddBehaviour(node, 0);
    slot();
    EXPECT_EQ(0u, manager.GetLastCollectedCount());
    node.RemoveFromList();
    CleanupConstraintManager();
    EXPECT_EQ(nullptr, slot);
}
} // namespace
