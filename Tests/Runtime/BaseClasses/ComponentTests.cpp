/*
 * Exercises components both attached to a game object and detached from one: defaults after
 * creation, naming, repair of a missing link, message delivery and reference reporting. The shared
 * fixture supplies the recording and silent component classes, and their callbacks append text to
 * EventLog(), which the tests compare in order. Attaching and activating can log events too, so
 * tests clear that log just before the step they measure. Log output is caught separately by a
 * ContextLogRecorder that lives for one scope.
 */
#include "Runtime/BaseClasses/Component.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/ObjectReferenceCollector.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"

// The alias gives these tests their own suite name while they use the GameObjectTest setup and
// teardown unchanged.
typedef GameObjectTest ComponentTest;

namespace
{
// Keeps reported instance IDs in call order, duplicates included, so a test can compare the exact
// list.
struct Collector : ObjectReferenceCollector
{
    void ReportReference(int32_t instanceID) override { ids.push_back(instanceID); }
    std::vector<int32_t> ids;
};
} // namespace

TEST_F(ComponentTest, FactoryMakesADetachedComponentWithTheDefaults)
{
    Object* object = Produce(&TypeRecords::Component, &TypeRecords::Component, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    Vuruz::Component& component = *static_cast<Vuruz::Component*>(object);
    EXPECT_EQ(&TypeRecords::Component, component.GetType());
    EXPECT_STREQ("Vuruz", component.GetType()->GetNamespace());
    EXPECT_EQ(2, component.GetType()->GetPersistentTypeID());
    EXPECT_EQ(nullptr, component.GetGameObjectPtr());
    EXPECT_EQ(0u, component.GetMessageMask());
    EXPECT_FALSE(component.SupportsEnabledFlag());
    // Without support for the enabled flag a component still counts as enabled.
    EXPECT_TRUE(component.GetEnabled());
    EXPECT_TRUE(component.IsDerivedFrom(&TypeRecords::EditorExtension));
}

TEST_F(ComponentTest, SetEnabledWarnsOnEveryCallAndChangesNothing)
{
    GameObject& hero = NewGameObject("Hero");
    Vuruz::Component& transform = *hero.GetTransformPtr();
    ContextLogRecorder log;
    transform.SetEnabled(false);
    // The repeat proves that the warning is not limited to the first call.
    transform.SetEnabled(false);
    ASSERT_EQ(2u, log.entries.size());
    for (const ContextLogRecorder::Entry& entry : log.entries)
    {
        EXPECT_EQ("Component of class 'Transform' does not support SetEnabled calls. Do not call SetEnabled on this "
                  "class.",
                  entry.message);
        EXPECT_EQ(kLogTypeWarning, LogTypeFromMode(entry.mode));
        // The warning carries no object context, so the ID is 0 although the component belongs to
        // a game object.
        EXPECT_EQ(0, entry.instanceID);
    }
    EXPECT_TRUE(transform.GetEnabled());
    EXPECT_EQ(&transform, hero.GetTransformPtr());
}

TEST_F(ComponentTest, NameComesFromTheGameObjectOrTheClass)
{
    TestTransform& detached = NewComponent<TestTransform>();
    EXPECT_STREQ("Transform", detached.GetName());
    detached.SetName("ignored"); // nothing to name without a game object
    EXPECT_STREQ("Transform", detached.GetName());

    GameObject& hero = NewGameObject("Hero");
    Vuruz::Component& transform = *hero.GetTransformPtr();
    EXPECT_STREQ("Hero", transform.GetName());
    // Naming an attached component renames its game object, which is where the name is kept.
    transform.SetName("Renamed");
    EXPECT_STREQ("Renamed", hero.GetName());
}

TEST_F(ComponentTest, CheckConsistencyAppendsAnUnlistedComponentAndWakesIt)
{
    struct Case
    {
        bool active;
        const char* expectedAwake;
    };
    // The number after the label is the awake mode: 8 when the game object is active, 0 when it is
    // not. The component is woken in both cases.
    const Case cases[] = {{true, "awake:lost:8"}, {false, "awake:lost:0"}};
    for (const Case& c : cases)
    {
        GameObject& hero = NewGameObject("Hero", true, c.active);
        // Takes index 1 behind the transform at 0, so a repaired component that is appended must
        // land at index 2.
        Attach<SilentComponent>(hero);
        RecordingComponent& lost = NewComponent<RecordingComponent>("lost");
        // Sets only the component's pointer to the game object. The game object's own list still
        // lacks the component, which is the one-sided link that CheckConsistency has to mend.
        lost.SetGameObjectInternal(&hero);
        EventLog().clear();
        ContextLogRecorder log;
        lost.CheckConsistency();
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("CheckConsistency: GameObject does not reference component RecordingComponent. Fixing.",
                  log.entries[0].message);
        EXPECT_EQ(hero.GetInstanceID(), log.entries[0].instanceID);
        EXPECT_EQ(2, hero.GetComponentIndex(&lost));
        EXPECT_EQ(std::vector<std::string>{c.expectedAwake}, EventLog());
    }
}

TEST_F(ComponentTest, CheckConsistencyLeavesListedAndDetachedComponentsAlone)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& listed = Attach<RecordingComponent>(hero, "listed");
    RecordingComponent& detached = NewComponent<RecordingComponent>("detached");
    ContextLogRecorder log;
    listed.CheckConsistency();
    detached.CheckConsistency();
    EXPECT_TRUE(log.entries.empty());
    // The two are the transform and "listed"; the detached component was not added anywhere.
    EXPECT_EQ(2u, hero.GetComponentCount());
}

TEST_F(ComponentTest, SendMessageToSelfReachesOnlyThisComponentAndOnlyWithTheBit)
{
    GameObject& hero = NewGameObject("Hero");
    RecordingComponent& a = Attach<RecordingComponent>(hero, "a");
    Attach<RecordingComponent>(hero, "b");
    SilentComponent& silent = Attach<SilentComponent>(hero);
    EventLog().clear();
    a.SendMessageToSelf(EngineMessages::OnLayersChanged, MessageData());
    // SilentComponent has no callback registered for this message, so nothing is logged.
    silent.SendMessageToSelf(EngineMessages::OnLayersChanged, MessageData());
    // The fixture registers no OnApplicationQuit callback for RecordingComponent, so "a" stays
    // quiet as well.
    a.SendMessageToSelf(EngineMessages::OnApplicationQuit, MessageData());
    EXPECT_EQ(std::vector<std::string>{"a:OnLayersChanged"}, EventLog());

    EventLog().clear();
    // The sender need not handle the message itself: it goes through the game object to the
    // components that do, in list order.
    silent.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    EXPECT_EQ((std::vector<std::string>{"a:OnLayersChanged", "b:OnLayersChanged"}), EventLog());
}

TEST_F(ComponentTest, DetachedComponentSendsNothingAndReportsNothing)
{
    RecordingComponent& detached = NewComponent<RecordingComponent>("detached");
    detached.SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    EXPECT_TRUE(EventLog().empty());
    Collector collector;
    detached.ReportReferences(collector);
    EXPECT_TRUE(collector.ids.empty());

    GameObject& hero = NewGameObject("Hero");
    hero.GetTransformPtr()->ReportReferences(collector);
    // The collector was still empty here, so the transform must report its game object once and
    // nothing else.
    EXPECT_EQ(std::vector<int32_t>{hero.GetInstanceID()}, collector.ids);
}
