/*
 * Exercises how a GameObject keeps its component list, activation state, message mask, message
 * delivery and active-list membership in step. A test builds objects through the fixture, drives
 * an operation, then compares the component order read by index, the shared event log written by
 * the test classes, or the log records caught by a ContextLogRecorder. Set-up also writes to the
 * event log, because Attach goes through AddComponentAtEnd, which wakes the component; tests that
 * compare the whole log therefore clear it just before the operation. AppendComponentPair adds an
 * entry without waking it, which is how the consistency tests build broken lists for
 * CheckConsistency to repair.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/ObjectReferenceCollector.h"
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"

namespace
{
// The events that start with the prefix, in order.
std::vector<std::string> EventsStartingWith(const std::string& prefix)
{
    // The comparison starts at position 0 and clamps to the event's length, so an event shorter
    // than the prefix is a mismatch, not an error. With the prefix "a:", "a:OnLayersChanged" is
    // kept while "awake:a:8" is dropped, which lets a test ignore wake records.
    std::vector<std::string> events;
    for (const std::string& event : EventLog())
        if (event.compare(0, prefix.size(), prefix) == 0)
            events.push_back(event);
    return events;
}

// Copies the component addresses in index order, so one vector comparison checks identity, order
// and count together. The copy owns nothing, and its pointers go stale once a component is
// deleted.
std::vector<Vuruz::Component*> ListOf(const GameObject& gameObject)
{
    std::vector<Vuruz::Component*> components;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        components.push_back(&gameObject.GetComponentAtIndex(i));
    return components;
}

// The text contains both the object name and the class name, so a test comparing against it must
// name its object "Hero" and repeat a RecordingComponent.
const char* const kDuplicateAMessage =
    "Object GameObject (named 'Hero') has multiple entries of the same RecordingComponent component. Removing it!";
} // namespace

// --- Consistency ----------------------------------------------------------------------------------

TEST_F(GameObjectTest, DuplicateEntriesKeepTheFirstAndLogOncePerExtraEntry)
{
    struct Case
    {
        const char* layout; // T = transform, A and B = two components; repeated letters repeat an entry
        const char* expected;
        int duplicateLogs;
    };
    // One record is expected per extra entry, not per repeated component: "TAAA" has two surplus
    // As and gives 2, and "TABAB" has one surplus A and one surplus B and also gives 2. The "TAB"
    // row checks that a sound list is left as it was, without a record.
    const Case cases[] = {
        {"TAA", "TA", 1}, {"TAAA", "TA", 2}, {"TABA", "TAB", 1}, {"TABAB", "TAB", 2}, {"TAB", "TAB", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        // Created without a transform because the layout string supplies its own as T. A default
        // one would make two transforms and bring the merge handling into a test about duplicates.
        GameObject& hero = NewGameObject("Hero", false, false);
        TestTransform& t = NewComponent<TestTransform>();
        RecordingComponent& a = NewComponent<RecordingComponent>("a");
        SilentComponent& b = NewComponent<SilentComponent>();
        // The casts give the conditional expression a single type, Component&, since the classes
        // have just that base in common. A letter other than T or A yields b, so a new layout
        // letter needs its own branch here.
        auto pick = [&](char letter) -> Vuruz::Component& {
            return letter == 'T'   ? static_cast<Vuruz::Component&>(t)
                   : letter == 'A' ? static_cast<Vuruz::Component&>(a)
                                   : b;
        };
        for (const char* p = c.layout; *p != 0; ++p)
            hero.AppendComponentPair(pick(*p));

        // Started after the list is built, so that records posted during set-up cannot enter the
        // counts.
        ContextLogRecorder log;
        hero.CheckConsistency();

        std::vector<Vuruz::Component*> expected;
        for (const char* p = c.expected; *p != 0; ++p)
            expected.push_back(&pick(*p));
        EXPECT_EQ(expected, ListOf(hero));
        int duplicates = 0;
        for (const std::string& message : log.Messages())
            if (message.find("has multiple entries of the same") != std::string::npos)
                ++duplicates;
        EXPECT_EQ(c.duplicateLogs, duplicates);
        // The loop above counts matching texts; this compares the total, so an unrelated extra
        // record also fails the case.
        EXPECT_EQ(c.duplicateLogs, static_cast<int>(log.entries.size()));
    }
}

TEST_F(GameObjectTest, DuplicateMessageNamesGameObjectAndComponentClass)
{
    GameObject& hero = NewGameObject("Hero", true, false);
    RecordingComponent& a = NewComponent<RecordingComponent>("a");
    hero.AppendComponentPair(a);
    hero.AppendComponentPair(a);
    ContextLogRecorder log;
    hero.CheckConsistency();
    // This has to stop the test on failure, because the lines below read entry 0, which does not
    // exist in an empty vector.
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(kDuplicateAMessage, log.entries[0].message);
    EXPECT_EQ(kLogTypeError, LogTypeFromMode(log.entries[0].mode));
    EXPECT_EQ(hero.GetInstanceID(), log.entries[0].instanceID);
}

TEST_F(GameObjectTest, MissingTransformIsAddedAtIndexZeroWithOnlyItsOwnMessage)
{
    GameObject& hero = NewGameObject("Hero", false, false);
    RecordingComponent& a = NewComponent<RecordingComponent>("a");
    SilentComponent& b = NewComponent<SilentComponent>();
    hero.AppendComponentPair(a);
    hero.AppendComponentPair(b);

    ContextLogRecorder log;
    hero.CheckConsistency();

    // Comparing the whole message list also shows that filling in the transform sets off no second
    // complaint, for instance about a broken back reference on the new component.
    EXPECT_EQ(std::vector<std::string>{"Transform component could not be found on game object. Adding one!"},
              log.Messages());
    ASSERT_EQ(3u, hero.GetComponentCount());
    ASSERT_NE(nullptr, hero.GetTransformPtr());
    // The type is compared by record address. TestTransform is registered under the engine's
    // Transform record, so a component made from that record is what should appear here.
    EXPECT_EQ(&TypeRecords::Transform, hero.GetComponentAtIndex(0).GetType());
    EXPECT_EQ(&hero, hero.GetComponentAtIndex(0).GetGameObjectPtr());
    EXPECT_EQ(&a, &hero.GetComponentAtIndex(1));
    EXPECT_EQ(&b, &hero.GetComponentAtIndex(2));
}

TEST_F(GameObjectTest, TransformAndRectTransformMergeIntoOneRectTransformCarryingBothChildren)
{
    GameObject& holder = NewGameObject("Holder", false, false);
    RecordingComponent& a = NewComponent<RecordingComponent>("a");
    TestTransform& plain = NewComponent<TestTransform>();
    TestRectTransform& rect = NewComponent<TestRectTransform>();
    // A value other than the default 0 makes the copy visible: the surviving rect must end up with
    // 7.
    plain.localX = 7.0f;
    GameObject& child1 = NewGameObject("Child1", true, false);
    GameObject& child2 = NewGameObject("Child2", true, false);
    TransformOf(child1).SetParent(&plain);
    TransformOf(child2).SetParent(&rect);
    // The transforms are placed behind another component on purpose for the later list check: the
    // order goes in as a, plain, rect and must come out as rect, a, so the merged transform also
    // has to move to index 0.
    holder.AppendComponentPair(a);
    holder.AppendComponentPair(plain);
    holder.AppendComponentPair(rect);

    ContextLogRecorder log;
    holder.CheckConsistency();

    EXPECT_EQ(std::vector<std::string>{"GameObject has multiple Transform components! Merged into single one."},
              log.Messages());
    EXPECT_EQ((std::vector<Vuruz::Component*>{&rect, &a}), ListOf(holder));
    // One child came from each transform, so 2 means that rect kept its own child and took over
    // the one that belonged to plain.
    EXPECT_EQ(2u, rect.children.size());
    EXPECT_TRUE(plain.children.empty());
    EXPECT_EQ(7.0f, rect.localX);
    EXPECT_EQ(&rect, TransformOf(child1).parent);
    // The losing transform is detached but not deleted by the merge, which is why its fields can
    // still be read here.
    EXPECT_EQ(nullptr, plain.GetGameObjectPtr());
}

TEST_F(GameObjectTest, SecondTransformOfSameClassHandsOverChildrenOnly)
{
    GameObject& holder = NewGameObject("Holder", true, false);
    TestTransform& kept = TransformOf(holder);
    TestTransform& extra = NewComponent<TestTransform>();
    extra.localX = 3.0f;
    GameObject& child = NewGameObject("Child", true, false);
    TransformOf(child).SetParent(&extra);
    holder.AppendComponentPair(extra);

    holder.CheckConsistency();
    EXPECT_EQ(std::vector<Vuruz::Component*>{&kept}, ListOf(holder));
    EXPECT_EQ(std::vector<TestTransform*>{&TransformOf(child)}, kept.children);
    // With two transforms of the same class the first entry stays and the extra one's position is
    // dropped: 3 is not copied and the default 0 remains. That differs from the merge into a rect
    // transform, where 7 was carried over.
    EXPECT_EQ(0.0f, kept.localX);
}

TEST_F(GameObjectTest, PersistentGameObjectWithTwoTransformsIsLeftAlone)
{
    GameObject& prefab = NewGameObject("Prefab", true, false);
    TestTransform& extra = NewComponent<TestTransform>();
    prefab.AppendComponentPair(extra);
    // Set after the list is built and before the check. The flag changes the outcome from a merge
    // to a log record, with both entries left in the list.
    prefab.SetIsPersistent(true);

    ContextLogRecorder log;
    prefab.CheckConsistency();
    EXPECT_EQ(
        std::vector<std::string>{
            "Prefab has multiple Transform components! Removing them automatically would not be safe."},
        log.Messages());
    EXPECT_EQ(2u, prefab.GetComponentCount());
    prefab.SetIsPersistent(false);
}

TEST_F(GameObjectTest, BackReferencesAreRepairedOrForeignComponentsRemoved)
{
    GameObject& hero = NewGameObject("Hero", true, false);
    GameObject& other = NewGameObject("Other", true, false);
    RecordingComponent& orphan = NewComponent<RecordingComponent>("orphan");
    RecordingComponent& foreign = Attach<RecordingComponent>(other, "foreign");
    hero.AppendComponentPair(orphan);
    // AppendComponentPair points the component back at hero, so the reference has to be broken
    // after the append; done earlier, the append would undo it.
    orphan.SetGameObjectInternal(nullptr);
    hero.AppendComponentPair(foreign);
    // The append also redirected this component to hero. Pointing it back at other recreates a
    // component listed by one object while belonging to another, which is the case that leads to
    // removal instead of repair.
    foreign.SetGameObjectInternal(&other);

    ContextLogRecorder log;
    hero.CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{"Component (RecordingComponent) has a broken GameObject reference. Fixing!",
                                        "Failed to load component (RecordingComponent)! Removing it!"}),
              log.Messages());
    EXPECT_EQ(&hero, orphan.GetGameObjectPtr());
    // The orphan keeps its place after the transform, while the foreign entry is gone from hero.
    // Its back reference to its real owner is left alone, as the last check shows.
    EXPECT_EQ((std::vector<Vuruz::Component*>{hero.GetTransformPtr(), &orphan}), ListOf(hero));
    EXPECT_EQ(61, foreign.GetHideFlags());
    EXPECT_EQ(&other, foreign.GetGameObjectPtr());
}

TEST_F(GameObjectTest, EntryThatNamesNoObjectIsCleanedUp)
{
    GameObject& hero = NewGameObject("Hero", true, false);
    // Made by the factory alone: never registered, so its ID resolves to nothing.
    Object* ghost = TypeRecords::Component.GetFactory()(kMemBaseObject, kCreateObjectDefault);
    // The factory was called directly instead of through Produce, so the type index is filled in
    // by hand before the object is added to a list.
    ghost->SetRuntimeTypeIndexFromType();
    hero.AppendComponentPair(*static_cast<Vuruz::Component*>(ghost));

    ContextLogRecorder log;
    hero.CheckConsistency();
    EXPECT_EQ(std::vector<std::string>{"Component could not be loaded when loading game object. Cleaning up!"},
              log.Messages());
    EXPECT_EQ(1u, hero.GetComponentCount());
    // The consistency check drops the entry without freeing the object, so the test still has to
    // release the memory it got from the factory.
    DeleteObjectMemoryOnly(ghost);
}

// --- Activation -----------------------------------------------------------------------------------

TEST_F(GameObjectTest, ActivatingAParentRunsTheChildPassBeforeTheParentComponentLoop)
{
    GameObject& parent = NewGameObject("Parent", true, false);
    GameObject& child = NewGameObject("Child", true, false);
    GameObject& sleeper = NewGameObject("Sleeper", true, false);
    Attach<RecordingComponent>(parent, "parentA");
    Attach<RecordingComponent>(child, "childA");
    Attach<RecordingComponent>(sleeper, "sleeperA");
    TransformOf(child).SetParent(&TransformOf(parent));
    TransformOf(sleeper).SetParent(&TransformOf(parent));
    child.SetActive(true); // under an inactive parent: own flag only
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());

    EventLog().clear();
    parent.SetActive(true);
    // Transforms wake first (their own bucket), then the others in the order the pass met them.
    EXPECT_EQ((std::vector<std::string>{"awake:transform of Child:8", "awake:transform of Parent:8", "awake:childA:8",
                                        "awake:parentA:8"}),
              EventLog());
    EXPECT_TRUE(child.IsActive());
    // Activating the parent does not touch a child's own flag. Sleeper was never switched on, so
    // it stays inactive and none of its components appears in the log above.
    EXPECT_FALSE(sleeper.IsActive());

    EventLog().clear();
    parent.SetActive(false);
    // Deactivation is grouped by object, not by transform: Child finishes completely before Parent
    // starts. Waking, by contrast, put both transforms ahead of the other components.
    EXPECT_EQ((std::vector<std::string>{"deactivate:transform of Child:0", "deactivate:childA:0",
                                        "deactivate:transform of Parent:0", "deactivate:parentA:0"}),
              EventLog());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(child.IsInActiveList());
}

TEST_F(GameObjectTest, ComponentDestroyedByAnEarlierAwakeIsNotWoken)
{
    GameObject& hero = NewGameObject("Hero", true, false);
    RecordingComponent& killer = Attach<RecordingComponent>(hero, "killer");
    Attach<RecordingComponent>(hero, "victim");
    // Installed after Attach, because adding a component wakes it even on an inactive object and
    // the hook would otherwise run too early. The hook is a plain function pointer, so the lambda
    // cannot capture and must find the victim by index: transform 0, killer 1, victim 2.
    killer.onAwake = [](RecordingComponent& self)
    {
        GameObject& gameObject = self.GetGameObject();
        if (gameObject.GetComponentCount() < 3)
            return;
        Vuruz::Component& victim = gameObject.GetComponentAtIndex(2);
        // The entry leaves the list before the object is deleted, so the list never holds a
        // pointer to freed memory. The removal is also what makes killer log OnDidRemoveComponent.
        gameObject.RemoveComponentAtIndex(2);
        DeleteObject(&victim);
    };
    EventLog().clear();
    hero.SetActive(true);
    EXPECT_EQ((std::vector<std::string>{"awake:transform of Hero:8", "awake:killer:8", "killer:OnDidRemoveComponent"}),
              EventLog());
}

TEST_F(GameObjectTest, SetActiveUnderInactiveParentWakesNothing)
{
    GameObject& parent = NewGameObject("Parent", true, false);
    GameObject& child = NewGameObject("Child", true, false);
    Attach<RecordingComponent>(child, "childA");
    TransformOf(child).SetParent(&TransformOf(parent));
    parent.RefreshActivation(); // children changed: drop the cached state
    EventLog().clear();
    child.SetActive(true);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(GameObjectTest, ReactivationFromDeactivateIsRefusedButFromAwakeIsQuiet)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& a = Attach<RecordingComponent>(hero, "a");
    // The hook calls SetActive(true) from inside the pass that is switching the same object off,
    // which is the nested call under test.
    a.onDeactivate = [](RecordingComponent& self) { self.GetGameObject().SetActive(true); };
    {
        ContextLogRecorder log;
        hero.SetActive(false);
        EXPECT_EQ(std::vector<std::string>{"GameObject is already being activated or deactivated."}, log.Messages());
        // The nested request still sets the object's own flag although the activation itself is
        // refused, so the two answers differ here: self-active is true, active is false.
        EXPECT_TRUE(hero.IsSelfActive());
        EXPECT_FALSE(hero.IsActive());
    }
    // The hook has to go before the next SetActive(false), or it would switch the flag back on
    // again. After that call the object is plainly off, ready for the awake half of the test.
    a.onDeactivate = nullptr;
    hero.SetActive(false);
    a.onAwake = [](RecordingComponent& self) { self.GetGameObject().SetActive(true); };
    ContextLogRecorder log;
    hero.SetActive(true);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(hero.IsActive());
}

TEST_F(GameObjectTest, BeingDestroyedRefusesActivationAndSurvivesTheDeactivationPass)
{
    GameObject& hero = NewGameObject("Hero");
    // Marked before the deactivation, so the first check can show that the pass leaves the mark in
    // place. The later SetActive(true) depends on it for its refusal.
    hero.SetIsDestroying();
    hero.SetActive(false, kDeactivateGameObjectDestroyed);
    EXPECT_TRUE(hero.IsDestroying());
    ContextLogRecorder log;
    hero.SetActive(true);
    EXPECT_EQ(std::vector<std::string>{"GameObjects can not be made active when they are being destroyed."},
              log.Messages());
    EXPECT_FALSE(hero.IsSelfActive());
}

TEST_F(GameObjectTest, PersistentGameObjectIsNeverActive)
{
    GameObject& prefab = NewGameObject("Prefab", true, false);
    prefab.SetIsPersistent(true);
    prefab.SetActive(true);
    // The request is remembered in the object's own flag, but persistence keeps the effective
    // state off, so reading one is no substitute for reading the other.
    EXPECT_TRUE(prefab.IsSelfActive());
    EXPECT_FALSE(prefab.IsActive());
    prefab.SetIsPersistent(false);
}

// --- Component list -------------------------------------------------------------------------------

TEST_F(GameObjectTest, FinishAddingComponentWakesByActivityAndPassesHideFlags)
{
    struct Case
    {
        bool active;
        const char* expected;
    };
    // The number at the end of the record is the awake mode. A component added to an active object
    // is woken with 8, one added to an inactive object is still woken, but with 0.
    const Case cases[] = {{true, "awake:a:8"}, {false, "awake:a:0"}};
    for (const Case& c : cases)
    {
        GameObject& hero = NewGameObject("Hero", true, c.active);
        // Set before Attach, because the flags are handed to the component as it is added. 0x1FF
        // is cut down to 0x7F, and the component must receive the reduced value.
        hero.SetHideFlags(0x1FF); // only the low 7 bits are kept
        EventLog().clear();
        RecordingComponent& a = Attach<RecordingComponent>(hero, "a");
        EXPECT_EQ(std::vector<std::string>{c.expected}, EventLog());
        EXPECT_EQ(0x7F, hero.GetHideFlags());
        EXPECT_EQ(0x7F, a.GetHideFlags());
        EXPECT_EQ(&hero, a.GetGameObjectPtr());
    }
}

TEST_F(GameObjectTest, AddAtFrontAndAppendPairPlaceEntries)
{
    GameObject& hero = NewGameObject("Hero", false, false);
    RecordingComponent& a = NewComponent<RecordingComponent>("a");
    RecordingComponent& b = NewComponent<RecordingComponent>("b");
    hero.AddComponentAtEnd(a);
    hero.AddComponentAtFront(b);
    // The first two adds wake their components and write records. Clearing here makes the
    // empty-log check below speak for AppendComponentPair alone.
    EventLog().clear();
    SilentComponent& c = NewComponent<SilentComponent>();
    hero.AppendComponentPair(c);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ((std::vector<Vuruz::Component*>{&b, &a, &c}), ListOf(hero));
    EXPECT_EQ(&hero, c.GetGameObjectPtr());
    EXPECT_EQ(2, hero.GetComponentIndex(&c));
    // An entry that cannot be found gives -1, so a caller has to test the result before using it
    // as an index.
    EXPECT_EQ(-1, hero.GetComponentIndex(nullptr));
}

TEST_F(GameObjectTest, RemoveComponentAtIndexDetachesAndAnnouncesTheRemovedComponent)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& listener = Attach<RecordingComponent>(hero, "listener");
    RecordingComponent& removed = Attach<RecordingComponent>(hero, "removed");
    // The mask changed after the component was added, so hero does not know of it until
    // UpdateMessageMask collects the values again.
    removed.messageMask = 4;
    hero.UpdateMessageMask();
    EXPECT_EQ(4u, hero.GetMessageMask());
    EventLog().clear();

    // Index 2 is the removed component: the transform is 0 and listener is 1.
    hero.RemoveComponentAtIndex(2);
    EXPECT_EQ(nullptr, removed.GetGameObjectPtr());
    // The order matters: the remaining component hears of the removal first, then learns that the
    // mask fell from 4 to 0. The removed component gets neither record, as it is already detached.
    EXPECT_EQ((std::vector<std::string>{"listener:OnDidRemoveComponent", "mask:listener:0"}), EventLog());
    EXPECT_EQ(0u, hero.GetMessageMask());
    EXPECT_EQ(2u, hero.GetComponentCount());
    (void)listener;
}

TEST_F(GameObjectTest, MessageMaskIsTheUnionAndNotifiesOnlyOnChange)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& a = Attach<RecordingComponent>(hero, "a");
    RecordingComponent& b = Attach<RecordingComponent>(hero, "b");
    a.messageMask = 1;
    b.messageMask = 6;
    EventLog().clear();
    hero.UpdateMessageMask();
    // The masks are combined bit by bit: 1 | 6 = 7. Both components are told the combined value,
    // not their own.
    EXPECT_EQ(7u, hero.GetMessageMask());
    EXPECT_EQ((std::vector<std::string>{"mask:a:7", "mask:b:7"}), EventLog());
    EventLog().clear();
    hero.UpdateMessageMask();
    EXPECT_TRUE(EventLog().empty());
    // Once the object is being destroyed the mask drops from 7 to 0 without a notification,
    // although the value did change.
    hero.SetIsDestroying();
    hero.UpdateMessageMask();
    EXPECT_EQ(0u, hero.GetMessageMask());
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(GameObjectTest, TypeQueriesUseDerivedRangeOrExactIndex)
{
    GameObject& hero = NewGameObject("Hero");
    DerivedRecordingComponent& derived = Attach<DerivedRecordingComponent>(hero, "derived");
    RecordingComponent& base = Attach<RecordingComponent>(hero, "base");
    // Derived was attached first and counts as a RecordingComponent, so the range query stops
    // there. The exact query passes over it and returns base. Asking for the root Component class
    // gives the transform, since it sits at index 0.
    EXPECT_EQ(&derived, hero.QueryComponentByType(RecordingComponent::GetStaticType()));
    EXPECT_EQ(&base, hero.FindComponentOfExactType(RecordingComponent::GetStaticType()));
    EXPECT_EQ(hero.GetTransformPtr(), hero.QueryComponentByType(&TypeRecords::Component));
    EXPECT_EQ(nullptr, hero.QueryComponentByType(SilentComponent::GetStaticType()));
    EXPECT_EQ(&derived, hero.QueryComponent<DerivedRecordingComponent>());
}

TEST_F(GameObjectTest, ReplaceTransformSwapsEntryZeroAndDeletesTheOldOne)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& hero = NewGameObject("Hero");
    GameObject& child = NewGameObject("Child");
    TestTransform& old = TransformOf(hero);
    old.SetParent(&TransformOf(parent));
    TransformOf(child).SetParent(&old);
    old.localX = 2.5f;
    // Saved beforehand because the old transform is deleted by the replacement and cannot be read
    // afterwards. The ID is then used to show that it no longer resolves.
    const int32_t oldID = old.GetInstanceID();
    TestRectTransform& rect = NewComponent<TestRectTransform>();
    EventLog().clear();

    hero.ReplaceTransform(rect);
    EXPECT_EQ(&rect, hero.GetTransformPtr());
    EXPECT_EQ(nullptr, InstanceIDToObject(oldID));
    EXPECT_EQ(&TransformOf(parent), rect.parent);
    EXPECT_EQ(std::vector<TestTransform*>{&TransformOf(child)}, rect.children);
    EXPECT_EQ(2.5f, rect.localX);
    EXPECT_EQ((std::vector<std::string>{"awake:transform of Hero:8", "replaced"}), EventLog());
}

TEST_F(GameObjectTest, ComponentsInChildrenOrSelfHonourIncludeInactive)
{
    GameObject& root = NewGameObject("Root");
    GameObject& off = NewGameObject("Off", true, false);
    GameObject& grandchild = NewGameObject("Grandchild");
    TransformOf(off).SetParent(&TransformOf(root));
    TransformOf(grandchild).SetParent(&TransformOf(off));
    root.RefreshActivation();
    RecordingComponent& r = Attach<RecordingComponent>(root, "r");
    RecordingComponent& o = Attach<RecordingComponent>(off, "o");
    // Held by its base type, so a search for RecordingComponent must also find derived classes to
    // return this one.
    RecordingComponent& g = Attach<DerivedRecordingComponent>(grandchild, "g");

    struct Case
    {
        bool includeInactive;
        std::vector<Vuruz::Component*> expected;
    };
    // With inactive objects left out just r remains: Off is switched off, and Grandchild is
    // skipped with it even though its own flag is on, because its parent is not active.
    const Case cases[] = {{true, {&r, &o, &g}}, {false, {&r}}};
    for (const Case& c : cases)
    {
        dynamic_array<Vuruz::Component*> found(kMemTempAlloc);
        root.GetComponentsInChildrenOrSelf(c.includeInactive, RecordingComponent::GetStaticType(), found);
        EXPECT_EQ(c.expected, std::vector<Vuruz::Component*>(found.begin(), found.end()));
    }
}

TEST_F(GameObjectTest, ParentAndTransformLookUps)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    TransformOf(child).SetParent(&TransformOf(root));
    RecordingComponent& r = Attach<RecordingComponent>(root, "r");
    // Child has no RecordingComponent of its own, so the look-up has to climb to Root for the
    // answer.
    EXPECT_EQ(&r, GetComponentInParent(child, RecordingComponent::GetStaticType()));
    EXPECT_EQ(nullptr, GetComponentInParent(child, SilentComponent::GetStaticType()));
    EXPECT_EQ(child.GetTransformPtr(), GetTransformOfObject(&child));
    EXPECT_EQ(root.GetTransformPtr(), GetTransformOfObject(&r));
    // A component that belongs to no GameObject has no transform to report, so the result is null
    // just as it is for a null object.
    RecordingComponent& detached = NewComponent<RecordingComponent>();
    EXPECT_EQ(nullptr, GetTransformOfObject(&detached));
    EXPECT_EQ(nullptr, GetTransformOfObject(nullptr));
    EXPECT_EQ(-1, GetRootSceneHandle(child));
}

// --- Messages -------------------------------------------------------------------------------------

TEST_F(GameObjectTest, SetLayerOutOfRangeLogsAndKeepsTheLayer)
{
    GameObject& hero = NewGameObject("Hero");
    Attach<RecordingComponent>(hero, "a");
    hero.SetLayer(4);
    EXPECT_EQ(std::vector<std::string>{"a:OnLayersChanged"}, EventsStartingWith("a:"));
    EventLog().clear();
    // 32 is the first value past the range of 0 to 31, and 0xFFFFFFFF is what -1 becomes as a
    // uint32_t. A refused value must leave layer 4 in place and send no OnLayersChanged.
    for (uint32_t layer : {32u, 33u, 0xFFFFFFFFu})
    {
        ContextLogRecorder log;
        hero.SetLayer(layer);
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                  log.entries[0].message);
        EXPECT_EQ(0, log.entries[0].instanceID);
        EXPECT_EQ(4u, hero.GetLayer());
    }
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(GameObjectTest, HandlerThatDestroysItsGameObjectStopsTheSend)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& first = Attach<RecordingComponent>(hero, "first");
    Attach<RecordingComponent>(hero, "second");
    first.onMessage = [](RecordingComponent& self)
    {
        GameObject& gameObject = self.GetGameObject();
        // Walks backwards with the test placed before the decrement, so the unsigned index stops
        // at 0 without wrapping: for three components it visits 2, 1 and 0.
        for (size_t i = gameObject.GetComponentCount(); i-- > 0;)
        {
            Vuruz::Component& component = gameObject.GetComponentAtIndex(i);
            component.SetGameObjectInternal(nullptr);
            // The component whose handler is running is spared, because deleting it would destroy
            // the object that this code is executing in.
            if (&component != &self)
                DeleteObject(&component);
        }
        DeleteObject(&gameObject);
    };
    hero.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    // Hero no longer exists at this point, so the checks read the event log and do not touch the
    // object.
    EXPECT_EQ(std::vector<std::string>{"first:OnLayersChanged"}, EventsStartingWith("first:"));
    EXPECT_TRUE(EventsStartingWith("second:").empty());
}

namespace
{
// A managed wrapper as the runtime lays it out: a 16-byte header, then the pointer back.
struct FakeWrapper
{
    void* header[2];
    void* cachedPtr;
};
// The hooks are plain function pointers without a context argument, so the wrapper they serve has
// to be a global.
FakeWrapper s_Wrapper;

int64_t FakeNewHandle(ScriptingObjectPtr, ScriptingGCHandleWeakness)
{
    // A fixed value is enough, because FakeTarget ignores the handle and returns the same wrapper
    // each time. Nothing is allocated, which is why FakeFreeHandle has an empty body.
    return 1;
}
void FakeFreeHandle(int64_t) {}
ScriptingObjectPtr FakeTarget(int64_t)
{
    return reinterpret_cast<ScriptingObjectPtr>(&s_Wrapper);
}
} // namespace

TEST_F(GameObjectTest, SendStopsWhenTheWrapperLosesItsNativeObject)
{
    ScriptingRuntimeHooks hooks = {&FakeNewHandle, &FakeFreeHandle, &FakeTarget, nullptr};
    SetScriptingRuntimeHooks(hooks);
    GameObject& hero = NewGameObject("Hero");
    s_Wrapper.cachedPtr = &hero;
    hero.SetCachedScriptingObject(reinterpret_cast<ScriptingObjectPtr>(&s_Wrapper));
    RecordingComponent& first = Attach<RecordingComponent>(hero, "first");
    Attach<RecordingComponent>(hero, "second");
    // Clears the wrapper's pointer while hero itself stays alive. The send must therefore end
    // because of the wrapper, not because the native object has gone.
    first.onMessage = [](RecordingComponent&) { s_Wrapper.cachedPtr = nullptr; };

    hero.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    EXPECT_EQ((std::vector<std::string>{"first:OnLayersChanged"}), EventsStartingWith("first:"));
    EXPECT_TRUE(EventsStartingWith("second:").empty());

    // A later send without the wrapper change reaches everyone again.
    first.onMessage = nullptr;
    // The wrapper's pointer is still null, so the handle is released to detach hero from it;
    // otherwise the next send would be cut short as well.
    hero.GetCachedScriptingObjectHandle().Release();
    EventLog().clear();
    hero.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    EXPECT_EQ((std::vector<std::string>{"first:OnLayersChanged", "second:OnLayersChanged"}), EventLog());
    // The hooks are global state, so they are reset to empty to keep later tests from being served
    // this test's wrapper.
    SetScriptingRuntimeHooks(ScriptingRuntimeHooks{});
}

TEST_F(GameObjectTest, SendDuringAwakeWarnsAndStillDelivers)
{
    GameObject& hero = NewGameObject("Hero");
    Attach<RecordingComponent>(hero, "a");
    Attach<SilentComponent>(hero);
    EventLog().clear();
    ContextLogRecorder log;
    {
        // Adds the warning bit to the flags already in force instead of replacing them. The guard
        // lives in its own block, so the change is confined to this one send.
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kWarnOnSendMessage));
        hero.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    }
    EXPECT_EQ(std::vector<std::string>{"SendMessage cannot be called during Awake, CheckConsistency, or OnValidate"},
              log.Messages());
    EXPECT_EQ(std::vector<std::string>{"a:OnLayersChanged"}, EventLog());
}

TEST_F(GameObjectTest, SendWalksByIndexAndReReadsTheLength)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& first = Attach<RecordingComponent>(hero, "first");
    first.onMessage = [](RecordingComponent& self)
    {
        // Keeps the handler from adding forever: on the first visit there are two components and
        // one is added, on the second there are three and nothing happens.
        if (self.GetGameObject().GetComponentCount() < 3)
        {
            RecordingComponent* late = static_cast<RecordingComponent*>(Produce(RecordingComponent::GetStaticType(),
                                                                                RecordingComponent::GetStaticType(), 0,
                                                                                kMemBaseObject, kCreateObjectDefault));
            // The label must be set before the component is added, because adding wakes it and the
            // record "awake:late:8" takes the label from this field.
            late->label = "late";
            self.GetGameObject().AddComponentAtFront(*late);
        }
    };
    EventLog().clear();
    hero.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    // The new front entry pushed "first" to index 2, which the walk then visits once more; index 0
    // ("late") was already passed.
    EXPECT_EQ((std::vector<std::string>{"first:OnLayersChanged", "awake:late:8", "first:OnLayersChanged"}), EventLog());
}

TEST_F(GameObjectTest, WillHandleMessageAsksOnlyClassesWithTheBit)
{
    GameObject& hero = NewGameObject("Hero");
    Attach<SilentComponent>(hero);
    // Neither the transform nor SilentComponent handles this message, so the answer is false until
    // a RecordingComponent joins. The last check shows that the answer depends on the message as
    // well.
    EXPECT_FALSE(hero.WillHandleMessage(EngineMessages::OnLayersChanged));
    Attach<RecordingComponent>(hero, "a");
    EXPECT_TRUE(hero.WillHandleMessage(EngineMessages::OnLayersChanged));
    EXPECT_FALSE(hero.WillHandleMessage(EngineMessages::OnApplicationQuit));
}

TEST_F(GameObjectTest, SendToAllGameObjectsSkipsInactiveOnes)
{
    GameObject& on = NewGameObject("On");
    GameObject& off = NewGameObject("Off", true, false);
    Attach<RecordingComponent>(on, "on");
    Attach<RecordingComponent>(off, "off");
    EventLog().clear();
    SendMessageToAllGameObjects(EngineMessages::OnTransformParentChanged, MessageData());
    EXPECT_EQ(std::vector<std::string>{"on:OnTransformParentChanged"}, EventLog());
}

// --- Active lists, tags, properties ---------------------------------------------------------------

TEST_F(GameObjectTest, ActiveListsSplitByTagAndHoldOnlyActiveGameObjects)
{
    GameObject& untagged = NewGameObject("Untagged");
    GameObject& tagged = NewGameObject("Tagged", true, false);
    GameObject& sleeping = NewGameObject("Sleeping", true, false);
    tagged.SetTagInternal(7);
    sleeping.SetTagInternal(7);
    tagged.SetActive(true);

    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(7, found);
    EXPECT_EQ(std::vector<GameObject*>{&tagged}, std::vector<GameObject*>(found.begin(), found.end()));
    found.clear();
    FindGameObjectsWithTag(0, found);
    // Searching for tag 0 does not return the active object that was left untagged; such objects
    // are kept in the separate untagged list checked below.
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(untagged.IsInActiveList());
    EXPECT_FALSE(sleeping.IsInActiveList());
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    ASSERT_NE(nullptr, lists);
    EXPECT_EQ(&untagged, lists->untagged.GetNext()->GetData());
}

TEST_F(GameObjectTest, DeletingAnActiveGameObjectLeavesNoDanglingListEntry)
{
    GameObject& first = NewGameObject("First");
    GameObject& second = NewGameObject("Second");
    DeleteObject(&first);
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    EXPECT_EQ(&second, lists->untagged.GetNext()->GetData());
    // The list is circular and its head is a node too: after the one remaining entry the next step
    // leads back to the head. This shows that the deleted object's node was unlinked.
    EXPECT_EQ(&lists->untagged, lists->untagged.GetNext()->GetNext());
}

TEST_F(GameObjectTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    GameObject& disabled = NewGameObject("Disabled", true, false);
    GameObject& enabled = NewGameObject("Enabled", true, false);
    GameObject& untaggedCamera = NewGameObject("Untagged");
    disabled.SetTagInternal(5);
    enabled.SetTagInternal(5);
    Attach<TestCamera>(disabled).enabled = false;
    TestCamera& camera = Attach<TestCamera>(enabled);
    Attach<TestCamera>(untaggedCamera);
    // No camera qualifies yet: the two tagged ones sit on inactive objects, and the active one has
    // no tag.
    EXPECT_EQ(nullptr, FindMainCamera());
    // Activated ahead of the other one, yet its camera must be passed over because GetEnabled
    // returns false for it.
    disabled.SetActive(true);
    enabled.SetActive(true);
    EXPECT_EQ(&camera, FindMainCamera());
}

TEST_F(GameObjectTest, CopyBasicPropertiesCopiesFlagsAndNameAndClearsTheCache)
{
    GameObject& source = NewGameObject("Source");
    source.SetLayer(9);
    source.SetTagInternal(3);
    GameObject& target = NewGameObject("Target", true, false);
    // This read comes before the copy on purpose for the final check: it makes target work out its
    // inactive state, so a cached answer that survived the copy would show up as a failure there.
    EXPECT_FALSE(target.IsActive());
    source.CopyBasicProperties(target);
    EXPECT_EQ(9u, target.GetLayer());
    EXPECT_EQ(3, target.GetTag());
    EXPECT_STREQ("Source", target.GetName());
    EXPECT_TRUE(target.IsSelfActive());
    EXPECT_TRUE(target.IsActive());
}

TEST_F(GameObjectTest, ResetFieldsAndReportReferences)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& a = Attach<RecordingComponent>(hero, "a");
    hero.SetLayer(3);
    hero.SetTagInternal(2);
    hero.ResetFields();
    EXPECT_EQ(0u, hero.GetLayer());
    EXPECT_EQ(0, hero.GetTag());

    struct Collector : ObjectReferenceCollector
    {
        void ReportReference(int32_t instanceID) override { ids.push_back(instanceID); }
        std::vector<int32_t> ids;
    } collector;
    hero.ReportReferences(collector);
    // The references come out in list order, transform first. Both are still there after
    // ResetFields, which cleared the layer and tag but left the component list intact.
    EXPECT_EQ((std::vector<int32_t>{hero.GetTransformPtr()->GetInstanceID(), a.GetInstanceID()}), collector.ids);
    EXPECT_FALSE(hero.IsMarkedForStaticBatching());
}
