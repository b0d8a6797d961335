/*
 * Follows a behaviour component through enabling, activation, removal and destruction, and checks
 * which per-frame calls the three behaviour managers then make. TestBehaviour lists itself in all
 * three managers and logs each call to s_Calls; Frame empties that log, runs the update manager
 * alone and returns what was logged. TearDown deletes the remaining objects, so tests may leave
 * theirs behind. Callbacks set on a behaviour let a test change the lists while a manager is
 * walking them.
 */
#include "Runtime/BaseClasses/Behaviour.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"

namespace
{
// Registered anew in each SetUp. GetType, GetStaticType and Produce all use this one record.
Vuruz::Type s_TestBehaviourType;
std::vector<std::string> s_Calls;

// The way a component leaves: optionally deactivated first (as component removal does), then taken
// off its game object and freed; without the deactivation only the node destructors unlink it.
void DestroyBehaviour(Behaviour& behaviour, bool deactivateFirst)
{
    if (deactivateFirst)
        behaviour.Deactivate(kDeactivateComponentRemoved);
    // The game object refers to its component, so that entry has to go before the memory does. A
    // behaviour without a game object skips this step.
    GameObject* owner = behaviour.GetGameObjectPtr();
    if (owner != nullptr)
        owner->RemoveComponentAtIndex(static_cast<size_t>(owner->GetComponentIndex(&behaviour)));
    DeleteObject(&behaviour);
}

// Joins all three managers under one execution order, the way the script behaviour does.
class TestBehaviour : public Behaviour
{
public:
    // Each node is bound to this behaviour; there is one per manager so that it can be listed in
    // all three at once.
    TestBehaviour(MemLabelId label, ObjectCreationMode mode)
        : Behaviour(label, mode), updateNode(this), fixedNode(this), lateNode(this)
    {
    }
    const Vuruz::Type* GetType() const override { return &s_TestBehaviourType; }
    static const Vuruz::Type* GetStaticType() { return &s_TestBehaviourType; }

    void Update() override { Called("update", onUpdate); }
    void FixedUpdate() override { Called("fixed", onUpdate); }
    void LateUpdate() override { Called("late", onUpdate); }
    // The base class sets its added flag before this call and clears it before RemoveFromManager,
    // as the two expectations record. executionOrder is read here, so a later change has no effect
    // until the behaviour is added again.
    void AddToManager() override
    {
        ++addCalls;
        EXPECT_TRUE(IsAddedToManager());
        GetBehaviourManager().AddBehaviour(updateNode, executionOrder);
        GetFixedBehaviourManager().AddBehaviour(fixedNode, executionOrder);
        GetLateBehaviourManager().AddBehaviour(lateNode, executionOrder);
    }
    void RemoveFromManager() override
    {
        ++removeCalls;
        EXPECT_FALSE(IsAddedToManager());
        updateNode.RemoveFromList();
        fixedNode.RemoveFromList();
        lateNode.RemoveFromList();
    }

    std::string label;
    int32_t executionOrder = 0;
    int addCalls = 0;
    int removeCalls = 0;
    // Run after each per-frame call has been logged.
    std::function<void(TestBehaviour&)> onUpdate;
    // Destroyed, once, by the next per-frame call (which may be this behaviour's own).
    TestBehaviour* destroyOnUpdate = nullptr;
    bool deactivateBeforeDestroy = false;
    BaseBehaviourManager::BehaviourListNode updateNode;
    BaseBehaviourManager::BehaviourListNode fixedNode;
    BaseBehaviourManager::BehaviourListNode lateNode;

private:
    void Called(const char* what, const std::function<void(TestBehaviour&)>& then)
    {
        // Logged before anything else, so a behaviour that destroys itself in this call still
        // appears in the log.
        s_Calls.push_back(label + ":" + what);
        if (destroyOnUpdate != nullptr)
        {
            TestBehaviour* victim = destroyOnUpdate;
            // Cleared first because the member may be gone after the destruction, and so that the
            // next frame does not destroy the same object again.
            destroyOnUpdate = nullptr;
            // Last statement: the victim may be this very behaviour.
            DestroyBehaviour(*victim, deactivateBeforeDestroy);
            // Returning here keeps onUpdate, which may no longer exist, from being touched.
            return;
        }
        if (then)
            then(*this);
    }
};

class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kRegistered);
        // The test class has to be registered before InitializeAllTypes for that pass to include
        // it. Behaviour::InitializeClass further down creates the managers that AddToManager
        // needs.
        RegisterTestClass(s_TestBehaviourType, "TestBehaviour", 920001, &TypeRecords::Behaviour,
                          &NativeObjectFactory<TestBehaviour>, false, static_cast<int32_t>(sizeof(TestBehaviour)));
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        GameObject::InitializeClass();
        Behaviour::InitializeClass();
        s_Calls.clear();
    }

    void TearDown() override
    {
        // Objects are collected first and then deleted one by one, game objects and components
        // alike, so deleting one must not free another in the list. The class clean-up comes
        // afterwards, in the reverse order of SetUp.
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DeleteObject(leftovers[i]);
        Behaviour::CleanupClass();
        GameObject::CleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
        s_Calls.clear();
    }

    GameObject& NewGameObject(bool active = true)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        // A produced game object starts inactive, so passing false gives one whose behaviours stay
        // out of the managers.
        if (active)
            gameObject->SetActive(true);
        return *gameObject;
    }

    static TestBehaviour& NewBehaviour(const char* label, int32_t executionOrder = 0)
    {
        TestBehaviour* behaviour = static_cast<TestBehaviour*>(
            Produce(&TypeRecords::Behaviour, &s_TestBehaviourType, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->label = label;
        behaviour->executionOrder = executionOrder;
        return *behaviour;
    }

    // A behaviour on its own active game object.
    TestBehaviour& AddedBehaviour(const char* label, int32_t executionOrder = 0)
    {
        TestBehaviour& behaviour = NewBehaviour(label, executionOrder);
        // Attaching to an active game object awakes the behaviour, so it is in the managers on
        // return, with addCalls at 1.
        NewGameObject().AddComponentAtEnd(behaviour);
        return behaviour;
    }

    static std::vector<std::string> Frame()
    {
        s_Calls.clear();
        GetBehaviourManager().Update();
        return s_Calls;
    }

    typedef std::vector<std::string> Calls;
};

// --- Behaviour --------------------------------------------------------------------------------------

TEST_F(BehaviourTest, IsAbstractAndStartsEnabledButNotAdded)
{
    EXPECT_EQ(nullptr,
              Produce(&TypeRecords::Behaviour, &TypeRecords::Behaviour, 0, kMemBaseObject, kCreateObjectDefault));
    TestBehaviour& behaviour = NewBehaviour("a");
    EXPECT_TRUE(behaviour.SupportsEnabledFlag());
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(behaviour.Is<Behaviour>());
    EXPECT_EQ(&TypeRecords::Behaviour, Behaviour::GetStaticType());
}

// Being enabled and being added are separate: here a behaviour is added once it is enabled and its
// game object is active. Deactivating the object removes it but keeps the enabled flag, so a later
// activation can add it again.
TEST_F(BehaviourTest, EnabledBehaviourOnInactiveGameObjectIsNotAdded)
{
    GameObject& gameObject = NewGameObject(false);
    TestBehaviour& behaviour = NewBehaviour("a");
    gameObject.AddComponentAtEnd(behaviour);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(0, behaviour.addCalls);
    EXPECT_EQ(Calls{}, Frame());

    gameObject.SetActive(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{"a:update"}, Frame());

    gameObject.SetActive(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_EQ(1, behaviour.removeCalls);
    EXPECT_EQ(Calls{}, Frame());
}

TEST_F(BehaviourTest, SetEnabledAddsAndRemovesOncePerChange)
{
    struct Step
    {
        bool enabled;
        bool added;
        int addCalls;
        int removeCalls;
    };
    // Repeating a value changes nothing, not even the call counts.
    const Step steps[] = {{false, false, 1, 1}, {false, false, 1, 1}, {true, true, 2, 1},
                          {true, true, 2, 1},   {false, false, 2, 2}, {true, true, 3, 2}};
    // The expected counts are totals. Attaching makes addCalls 1, the first disable makes
    // removeCalls 1, the first enable takes addCalls to 2, and the last row ends at 3 and 2.
    TestBehaviour& behaviour = AddedBehaviour("a");
    ASSERT_TRUE(behaviour.IsAddedToManager());
    ASSERT_EQ(1, behaviour.addCalls);
    for (const Step& step : steps)
    {
        behaviour.SetEnabled(step.enabled);
        EXPECT_EQ(step.enabled, behaviour.GetEnabled());
        EXPECT_EQ(step.added, behaviour.IsAddedToManager());
        EXPECT_EQ(step.addCalls, behaviour.addCalls);
        EXPECT_EQ(step.removeCalls, behaviour.removeCalls);
    }
}

// With no game object there is no active state to combine with the flag, so neither SetEnabled nor
// the awake may call the manager hooks.
TEST_F(BehaviourTest, WithoutGameObjectOnlyTheFlagChanges)
{
    TestBehaviour& behaviour = NewBehaviour("a");
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    behaviour.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(0, behaviour.addCalls);
    EXPECT_EQ(0, behaviour.removeCalls);
}

TEST_F(BehaviourTest, EnablingAnEnabledBehaviourDoesNotAddItBehindTheActivationPass)
{
    GameObject& gameObject = NewGameObject();
    TestBehaviour& behaviour = NewBehaviour("a");
    // The pair only: no awake, so nothing has registered the behaviour yet.
    gameObject.AppendComponentPair(behaviour);
    // The flag is true already, so the call does nothing, although the behaviour is attached to an
    // active object and not yet added. Adding is left to the awake, which keeps updates from
    // arriving ahead of the activation.
    behaviour.SetEnabled(true);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{}, Frame());

    behaviour.AwakeFromLoad(kAwakeFromLoadActivation);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    // A second awake finds it added already.
    behaviour.AwakeFromLoad(kAwakeFromLoadActivation);
    EXPECT_EQ(1, behaviour.addCalls);
    EXPECT_EQ(Calls{"a:update"}, Frame());
}

// Deactivation clears the added state but not the enabled flag. The second call finds nothing to
// remove and leaves removeCalls at 1.
TEST_F(BehaviourTest, DeactivateRemovesOnlyAnAddedBehaviourWhateverTheOperation)
{
    const DeactivateOperation operations[] = {kDeactivateMadeInactive, kDeactivateComponentRemoved,
                                              kDeactivateGameObjectDestroyed};
    for (DeactivateOperation operation : operations)
    {
        TestBehaviour& behaviour = AddedBehaviour("a");
        behaviour.Deactivate(operation);
        EXPECT_FALSE(behaviour.IsAddedToManager());
        EXPECT_TRUE(behaviour.GetEnabled());
        EXPECT_EQ(1, behaviour.removeCalls);
        behaviour.Deactivate(operation);
        EXPECT_EQ(1, behaviour.removeCalls);
        // Behaviours from earlier passes are still alive, but they have left the lists, so the
        // frame stays empty.
        EXPECT_EQ(Calls{}, Frame());
    }
}

TEST_F(BehaviourTest, UpdateEnabledStateFollowsActiveAndEnabled)
{
    struct Case
    {
        bool enabled;
        bool active;
        bool added;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        TestBehaviour& behaviour = NewBehaviour("a");
        behaviour.SetEnabled(c.enabled);
        // The active state comes from the argument, so no game object is needed: true and true
        // adds, the other three rows do not. The call with false afterwards removes just what was
        // added.
        behaviour.UpdateEnabledState(c.active);
        EXPECT_EQ(c.added, behaviour.IsAddedToManager());
        EXPECT_EQ(c.added ? 1 : 0, behaviour.addCalls);
        behaviour.UpdateEnabledState(false);
        EXPECT_FALSE(behaviour.IsAddedToManager());
        EXPECT_EQ(c.added ? 1 : 0, behaviour.removeCalls);
    }
}

// --- Managers -----------------------------------------------------------------------------------------

TEST_F(BehaviourTest, CallsInExecutionOrderThenInOrderAdded)
{
    AddedBehaviour("last", 100);
    AddedBehaviour("a", 0);
    AddedBehaviour("first", -100);
    AddedBehaviour("b", 0);
    // Indices are walked in rising order, -100, 0, 100, and within index 0 by time of adding, so a
    // precedes b. The second frame shows that a walk leaves the order as it found it.
    const Calls expected = {"first:update", "a:update", "b:update", "last:update"};
    EXPECT_EQ(expected, Frame());
    EXPECT_EQ(expected, Frame());
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    struct Case
    {
        // A function pointer, so each manager is fetched when its row runs. The lambdas spell out
        // the base return type because the pointer type demands an exact match.
        BaseBehaviourManager& (*manager)();
        const char* call;
    };
    const Case cases[] = {
        {[]() -> BaseBehaviourManager& { return GetBehaviourManager(); }, "a:update"},
        {[]() -> BaseBehaviourManager& { return GetFixedBehaviourManager(); }, "a:fixed"},
        {[]() -> BaseBehaviourManager& { return GetLateBehaviourManager(); }, "a:late"},
    };
    AddedBehaviour("a");
    for (const Case& c : cases)
    {
        s_Calls.clear();
        c.manager().Update();
        EXPECT_EQ(Calls{c.call}, s_Calls);
    }
}

// late sits at index 50, which the walk has not reached when enabler runs, and must still wait for
// the next frame. same then follows enabler because adding puts it at the end of index 0.
TEST_F(BehaviourTest, BehaviourEnabledDuringTheWalkIsFirstCalledNextFrame)
{
    TestBehaviour& late = AddedBehaviour("late", 50);
    TestBehaviour& same = AddedBehaviour("same", 0);
    late.SetEnabled(false);
    same.SetEnabled(false);
    TestBehaviour& enabler = AddedBehaviour("enabler", 0);
    enabler.onUpdate = [&](TestBehaviour&)
    {
        late.SetEnabled(true);
        same.SetEnabled(true);
    };
    EXPECT_EQ(Calls{"enabler:update"}, Frame());
    enabler.onUpdate = nullptr;
    EXPECT_EQ((Calls{"enabler:update", "same:update", "late:update"}), Frame());
}

// Disabling first comes too late for this frame, as it has been called; third has not had its turn
// and is dropped from the walk at once.
TEST_F(BehaviourTest, DisabledBeforeItsTurnIsSkippedAfterItIsCalledOnce)
{
    TestBehaviour& first = AddedBehaviour("first");
    TestBehaviour& second = AddedBehaviour("second");
    TestBehaviour& third = AddedBehaviour("third");
    second.onUpdate = [&](TestBehaviour&)
    {
        first.SetEnabled(false);
        third.SetEnabled(false);
    };
    EXPECT_EQ((Calls{"first:update", "second:update"}), Frame());
    EXPECT_EQ((Calls{"second:update"}), Frame());
}

TEST_F(BehaviourTest, BehaviourThatReEnablesItselfMovesBehindItsIndex)
{
    AddedBehaviour("before", -1);
    TestBehaviour& self = AddedBehaviour("self");
    AddedBehaviour("other");
    AddedBehaviour("after", 1);
    self.onUpdate = [](TestBehaviour& me)
    {
        // addCalls is 1 on the first call and 2 after the re-enable, so the move happens once.
        if (me.addCalls > 1)
            return;
        me.SetEnabled(false);
        me.SetEnabled(true);
    };
    // self now stands behind other, ahead of the walk, yet must not be called a second time in
    // this frame.
    EXPECT_EQ((Calls{"before:update", "self:update", "other:update", "after:update"}), Frame());
    EXPECT_EQ((Calls{"before:update", "other:update", "self:update", "after:update"}), Frame());
}

TEST_F(BehaviourTest, ReAddingUnderAnotherIndexMovesTheNode)
{
    AddedBehaviour("a", 0);
    TestBehaviour& b = AddedBehaviour("b", 0);
    EXPECT_EQ((Calls{"a:update", "b:update"}), Frame());
    // Changing the field alone moves nothing; removing and adding again puts b under -5, ahead of
    // index 0.
    b.executionOrder = -5;
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_EQ((Calls{"b:update", "a:update"}), Frame());
}

TEST_F(BehaviourTest, WalksOverNoEntriesOrOnlyEmptyListsCallNothing)
{
    EXPECT_EQ(Calls{}, Frame());
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    TestBehaviour& a = AddedBehaviour("a", 7);
    a.SetEnabled(false); // its index keeps its (now empty) lists
    EXPECT_EQ(Calls{}, Frame());
    a.SetEnabled(true);
    EXPECT_EQ(Calls{"a:update"}, Frame());
}

TEST_F(BehaviourTest, DestroyingBehavioursDuringTheWalkIsSafe)
{
    // Run under AddressSanitizer too: the victim's nodes and memory are gone while the walk goes on.
    enum Victim
    {
        kSelf,
        kEarlier,
        kLater,
    };
    struct Case
    {
        Victim victim;
        bool deactivateFirst;
        Calls thisFrame;
        Calls nextFrame;
    };
    // An earlier victim has been called already, and a killer logs itself before it dies, so all
    // three names appear; a later victim is gone before its turn and is missing at once. The rows
    // without deactivation rely on the node destructors for unlinking.
    const Case cases[] = {
        {kSelf, true, {"earlier:update", "killer:update", "later:update"}, {"earlier:update", "later:update"}},
        {kSelf, false, {"earlier:update", "killer:update", "later:update"}, {"earlier:update", "later:update"}},
        {kEarlier, true, {"earlier:update", "killer:update", "later:update"}, {"killer:update", "later:update"}},
        {kEarlier, false, {"earlier:update", "killer:update", "later:update"}, {"killer:update", "later:update"}},
        {kLater, true, {"earlier:update", "killer:update"}, {"earlier:update", "killer:update"}},
        {kLater, false, {"earlier:update", "killer:update"}, {"earlier:update", "killer:update"}},
    };
    for (const Case& c : cases)
    {
        TestBehaviour& earlier = AddedBehaviour("earlier", -1);
        TestBehaviour& killer = AddedBehaviour("killer");
        TestBehaviour& later = AddedBehaviour("later", 1);
        killer.destroyOnUpdate = c.victim == kSelf ? &killer : c.victim == kEarlier ? &earlier : &later;
        killer.deactivateBeforeDestroy = c.deactivateFirst;
        EXPECT_EQ(c.thisFrame, Frame());
        EXPECT_EQ(c.nextFrame, Frame());
        // A repeated frame shows that the destruction happened once and left the lists walkable.
        EXPECT_EQ(c.nextFrame, Frame());

        // Clears the survivors and game objects so that the next case starts with its own three
        // behaviours. The empty frame below shows that deletion also took the survivors out of the
        // lists.
        dynamic_array<Object*> all(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, all, false);
        for (size_t i = 0; i < all.size(); ++i)
            DeleteObject(all[i]);
        EXPECT_EQ(Calls{}, Frame());
    }
}

TEST_F(BehaviourTest, BehavioursOutlivingTheirManagersCanStillLeave)
{
    TestBehaviour& leaving = AddedBehaviour("a");
    TestBehaviour& dying = AddedBehaviour("b");
    TestBehaviour& staying = AddedBehaviour("c");
    // Class clean-up frees the list heads while the nodes are still listed.
    Behaviour::CleanupClass();
    // No manager exists at this point. Removal has to work on the nodes alone, here through
    // SetEnabled and, for dying, through the node destructors.
    leaving.SetEnabled(false);
    EXPECT_FALSE(leaving.updateNode.IsInList());
    DestroyBehaviour(dying, false);

    Behaviour::InitializeClass();
    // staying still counts as added, but the new managers start empty and do not know it. It takes
    // a disable and an enable to list it again.
    EXPECT_EQ(Calls{}, Frame());
    staying.SetEnabled(false);
    staying.SetEnabled(true);
    EXPECT_EQ(Calls{"c:update"}, Frame());
}

TEST_F(BehaviourTest, ClassHooksCreateAndDestroyTheManagers)
{
    // SetUp has already created the managers, so they are removed first; the type manager's call
    // then has to be what creates them.
    Behaviour::CleanupClass();
    TypeManager::Get().CallInitializeClass();
    TestBehaviour& behaviour = AddedBehaviour("a");
    EXPECT_EQ(Calls{"a:update"}, Frame());
    behaviour.SetEnabled(false);
    // TearDown runs Behaviour::CleanupClass once more after this, so that function has to accept
    // managers that are already gone.
    TypeManager::Get().CallCleanupClass();
}
} // namespace
