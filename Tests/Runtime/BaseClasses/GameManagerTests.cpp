/*
 * Tests the link between manager objects and the slots of the manager context. Destroying a
 * manager has to empty the slots that point at it and leave the others alone. The last test checks
 * that managers are named after their class and sit under the right base type, global or per
 * scene.
 */
#include "Runtime/BaseClasses/GameManager.h"
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/BaseClasses/ManagerTestSupport.h"

namespace
{
class GameManagerTest : public ManagerContextTest
{
};
} // namespace

TEST_F(GameManagerTest, DestroyingAManagerEmptiesExactlyItsSlots)
{
    GameManager* first = Make<FakeGlobalManager>(&TypeRecords::TimeManager);
    GameManager* other = Make<FakeGlobalManager>(&TypeRecords::InputManager);
    // One manager fills two slots here, so clearing must look at more than the slot that belongs
    // to its class.
    SetManagerPtrInContext(ManagerContext::kTimeManager, first);
    SetManagerPtrInContext(ManagerContext::kAudioManager, first);
    SetManagerPtrInContext(ManagerContext::kInputManager, other);

    DeleteObject(first);
    EXPECT_FALSE(IsManagerContextSlotSet(ManagerContext::kTimeManager));
    EXPECT_FALSE(IsManagerContextSlotSet(ManagerContext::kAudioManager));
    EXPECT_EQ(other, GetManagerFromContext(ManagerContext::kInputManager));
}

TEST_F(GameManagerTest, ALaterManagerOfTheSameClassOutlivesTheFirst)
{
    GameManager* first = Make<FakeGlobalManager>(&TypeRecords::TimeManager);
    GameManager* second = Make<FakeGlobalManager>(&TypeRecords::TimeManager);
    SetManagerPtrInContext(ManagerContext::kTimeManager, first);
    // Overwrites the slot while the first manager is still alive.
    SetManagerPtrInContext(ManagerContext::kTimeManager, second);

    // The slot now holds the second manager, so the first must not clear it although both have the
    // same class. Slots are matched by pointer, not by type.
    DeleteObject(first);
    EXPECT_EQ(second, GetManagerFromContext(ManagerContext::kTimeManager));
    DeleteObject(second);
    EXPECT_FALSE(IsManagerContextSlotSet(ManagerContext::kTimeManager));
}

TEST_F(GameManagerTest, ManagersAreNamedAfterTheirClass)
{
    struct Case
    {
        const Vuruz::Type* type;
        bool perScene;
        const char* name;
    };
    const Case cases[] = {
        {&TypeRecords::TimeManager, false, "TimeManager"},
        {&TypeRecords::PlayerSettings, false, "PlayerSettings"},
        {&TypeRecords::RenderSettings, true, "RenderSettings"},
        {&TypeRecords::LightmapSettings, true, "LightmapSettings"},
    };
    for (const Case& c : cases)
    {
        // Both branches are cast to the shared base because the conditional operator needs one
        // common type, and the two fake classes are different pointer types.
        GameManager* manager = c.perScene ? static_cast<GameManager*>(Make<FakeLevelManager>(c.type))
                                          : static_cast<GameManager*>(Make<FakeGlobalManager>(c.type));
        EXPECT_STREQ(c.name, manager->GetName());
        // Holds for global and per-scene managers alike.
        EXPECT_TRUE(manager->ShouldIgnoreInGarbageDependencyTracking());
        EXPECT_TRUE(manager->IsDerivedFrom(c.perScene ? LevelGameManager::GetStaticType()
                                                      : GlobalGameManager::GetStaticType()));
        EXPECT_TRUE(manager->Is<GameManager>());
    }
    EXPECT_EQ(&TypeRecords::GameManager, GameManager::GetStaticType());
    EXPECT_EQ(&TypeRecords::GlobalGameManager, GlobalGameManager::GetStaticType());
    EXPECT_EQ(&TypeRecords::LevelGameManager, LevelGameManager::GetStaticType());
}
