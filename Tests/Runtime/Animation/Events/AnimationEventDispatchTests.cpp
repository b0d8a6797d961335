/*
 * Exercises the delivery of animation events to script behaviours. Two small script classes are
 * declared whose methods are plain native functions, and each function appends a line of text to
 * one shared list. A test builds a game object with these behaviours, dispatches an event or lets
 * a clip fire one, then compares the list with the calls it expects, in order. The fixture sets up
 * the scripting runtime and the script manager before each test, and afterwards destroys the
 * created objects while that manager still exists.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationEventManaged.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Format.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

#define VUZ_EVENT_TEST_IMAGE "AnimationEventTests.dll"

namespace
{
// File-wide because the native functions below are free functions that cannot reach the fixture.
// It has to be cleared before each dispatch whose calls are compared, or older entries would be
// counted too.
std::vector<std::string> s_Calls;

void FirstOnHit(ScriptingObject*, float value)
{
    s_Calls.push_back(FormatString("First.OnHit %g", value).c_str());
}
void SecondOnHit(ScriptingObject*, float value)
{
    s_Calls.push_back(FormatString("Second.OnHit %g", value).c_str());
}
// Two integers are a parameter list that the dispatch refuses for an event. The entry pushed here
// should therefore never appear in a test's expected calls.
void FirstBad(ScriptingObject*, int32_t, int32_t)
{
    s_Calls.push_back("First.Bad");
}
void SecondBad(ScriptingObject*, int32_t value)
{
    s_Calls.push_back(FormatString("Second.Bad %d", value).c_str());
}
void SecondText(ScriptingObject*, ScriptingString* text)
{
    s_Calls.push_back("Second.Text " + scripting_string_to_utf8(text));
}
// Receives the whole managed event instead of one parameter. The cast gives access to its fields,
// so the text shows whether the time, the integer and the animator state were carried over from
// the native event.
void SecondWhole(ScriptingObject*, ScriptingObject* event)
{
    const auto* managed = reinterpret_cast<VuruzEngine_AnimationEvent*>(event);
    s_Calls.push_back(FormatString("Second.Whole %g %d %d", managed->m_Time, managed->m_IntParameter,
                                   managed->m_AnimatorStateInfo.m_FullPath)
                          .c_str());
}
} // namespace

struct EventTests_First
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(EventTests_First);
struct EventTests_Second
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(EventTests_Second);

VO2ROD_CLASS_BEGIN(EventTests_First, VUZ_EVENT_TEST_IMAGE, "Game", "First", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("OnHit", FirstOnHit, "System.Void", "System.Single", kMethodAttrPublic);
    // The same method name is declared with different parameters in the two classes, so one event
    // name meets a signature that fails and one that works.
    VO2ROD_METHOD("Bad", FirstBad, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(EventTests_Second, VUZ_EVENT_TEST_IMAGE, "Game", "Second", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("OnHit", SecondOnHit, "System.Void", "System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("Bad", SecondBad, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Text", SecondText, "System.Void", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("Whole", SecondWhole, "System.Void", "VuruzEngine.AnimationEvent", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class AnimationEventDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links the transform class, which every game object starts with.
        ASSERT_EQ(&TypeRecords::Transform, Transform::GetStaticType());
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // Once per object model: another fixture of the program may have built a new one since.
        static int s_ClassesInitializedFor = 0;
        // The static keeps its value across tests, although gtest makes a new fixture object for
        // each of them. Class initialization is thus repeated only when the build count has
        // changed.
        if (s_ClassesInitializedFor != ScriptingTestObjectModelBuilds())
        {
            s_ClassesInitializedFor = ScriptingTestObjectModelBuilds();
            TypeManager::Get().CallInitializeClass();
        }
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_EVENT_TEST_IMAGE,
                                                  VUZ_ANIMATION_MODULE_IMAGE},
                                                 {0, 2, 0, 0}));
        SetIsPlaying(true);
        s_Calls.clear();
    }
    void TearDown() override
    {
        // Ids are kept instead of pointers, so an object that is already gone is simply not found
        // and is skipped.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        // The scripts made for classes without one outlive the manager that lists them.
        for (int32_t id : m_Scripts)
            if (Object* script = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(script, false);
        // Switched back only after the objects are destroyed, so they go away in the same playing
        // state in which they were created.
        SetIsPlaying(false);
        DestroyTestMonoManager();
    }

    GameObject& NewGameObject()
    {
        GameObject& gameObject = CreateGameObject("Animated", "Transform", nullptr);
        m_Objects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // Builds a behaviour by hand in a fixed order: create the component, attach it to the game
    // object, enable it, give it its script class, and awake it last, when all of that is in
    // place.
    MonoBehaviour& Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        core::string error;
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
        gameObject.AppendComponentPair(behaviour);
        behaviour.SetEnabled(true);
        // Must be asked before the script is set. That step can make a script for the class, and
        // afterwards an old one and a new one would look alike.
        const bool listed = FindMonoScriptForClass(klass) != nullptr;
        SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
        // Only a script that this call brought into being is noted for TearDown. An id of 0 means
        // that the behaviour has no script.
        if (!listed && behaviour.GetManagedReference().GetScriptInstanceID() != 0)
            m_Scripts.push_back(behaviour.GetManagedReference().GetScriptInstanceID());
        behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return behaviour;
    }
    // Fills the float, integer and string parameters at once, so the receiving method's signature
    // decides which one is seen: 2.5 for OnHit, 7 for Bad, the text for Text. The time keeps its
    // default.
    static AnimationEvent Event(const char* name)
    {
        AnimationEvent event;
        event.functionName = name;
        event.floatParameter = 2.5f;
        event.intParameter = 7;
        event.data = "a string longer than fifteen";
        return event;
    }

    std::vector<int32_t> m_Objects;
    std::vector<int32_t> m_Scripts;
};
} // namespace

TEST_F(AnimationEventDispatchTest, EveryBehaviourWithTheMethodHearsItInComponentOrder)
{
    GameObject& gameObject = NewGameObject();
    MonoBehaviour& first = Add(gameObject, VO2ROD_CLASS(EventTests_First));
    Add(gameObject, VO2ROD_CLASS(EventTests_Second));
    AnimationEvent event = Event("OnHit");
    // The dispatch is handed the first behaviour only, yet the second one hears the event as well,
    // because the receivers are looked for on the whole game object.
    EXPECT_TRUE(DispatchAnimationEvent(event, first, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"First.OnHit 2.5", "Second.OnHit 2.5"}), s_Calls);
    EXPECT_EQ(nullptr, event.animatorStateInfo) << "the senders are cleared after the call";

    s_Calls.clear();
    AnimationEvent text = Event("Text");
    // Only the second class has this method. The first is passed over without an entry and without
    // making the dispatch fail.
    EXPECT_TRUE(DispatchAnimationEvent(text, first, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Second.Text a string longer than fifteen"}), s_Calls);

    s_Calls.clear();
    AnimationEvent whole = Event("Whole");
    AnimatorStateInfo state;
    state.fullPathHash = 42;
    AnimatorClipInfo clip;
    EXPECT_TRUE(DispatchAnimationEvent(whole, first, nullptr, &state, &clip));
    // The three numbers are the event's untouched time 0, its integer 7, and the path hash 42
    // taken from the state passed to the dispatch.
    EXPECT_EQ((std::vector<std::string>{"Second.Whole 0 7 42"}), s_Calls);

    s_Calls.clear();
    AnimationEvent missing = Event("Nobody");
    EXPECT_TRUE(DispatchAnimationEvent(missing, first, nullptr, nullptr, nullptr)) << "no receiver is no failure";
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(AnimationEventDispatchTest, ABadSignatureIsLoggedForThatBehaviourAndTheOthersStillRun)
{
    GameObject& gameObject = NewGameObject();
    MonoBehaviour& first = Add(gameObject, VO2ROD_CLASS(EventTests_First));
    Add(gameObject, VO2ROD_CLASS(EventTests_Second));
    // Created after the behaviours are added, so that the single entry expected below can only
    // come from what follows.
    TestLogRecorder log;
    AnimationEvent event = Event("Bad");
    EXPECT_TRUE(DispatchAnimationEvent(event, first, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Second.Bad 7"}), s_Calls);
    // Stops the test here if the count differs, since the lines below read entry 0.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(std::string(FormatString(kAnimationEventSignatureError, "Bad", "First").c_str()),
              log.Entries()[0].message);
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);
}

TEST_F(AnimationEventDispatchTest, AnInactiveGameObjectHearsNothing)
{
    GameObject& gameObject = NewGameObject();
    MonoBehaviour& first = Add(gameObject, VO2ROD_CLASS(EventTests_First));
    gameObject.SetActive(false);
    AnimationEvent event = Event("OnHit");
    // An inactive object gives false, unlike an active one without a receiver, for which the
    // dispatch returns true.
    EXPECT_FALSE(DispatchAnimationEvent(event, first, nullptr, nullptr, nullptr));
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(AnimationEventDispatchTest, AClipFiresItsEventsOfTheWindowOnTheTarget)
{
    GameObject& gameObject = NewGameObject();
    MonoBehaviour& first = Add(gameObject, VO2ROD_CLASS(EventTests_First));
    AnimationClip& clip = *static_cast<AnimationClip*>(Produce(AnimationClip::GetStaticType(),
                                                               AnimationClip::GetStaticType(), 0, kMemAnimation,
                                                               kCreateObjectDefault));
    // Noted like a game object, so that TearDown destroys the clip too.
    m_Objects.push_back(clip.GetInstanceID());
    AnimationClipDescription d;
    d.bakeMuscleClip = true;
    // One curve with keys at 0 and 1 gives the clip a span in which the event time of 0.75 lies.
    d.floatCurves = {{"x", "a", -1, {{0, 0}, {1, 1}}}};
    AnimationClipDescription::Event hit;
    hit.time = 0.75f;
    hit.functionName = "OnHit";
    hit.floatParameter = 1.5f;
    d.events = {hit};
    std::string error;
    ASSERT_TRUE(FillAnimationClip(d, clip, error)) << error;
    // The window runs from 0.5 to 1.0, so the event at 0.75 falls inside and fires once. Its
    // parameter is 1.5, not the helper's 2.5, which shows that the value comes from the clip.
    AnimationEventWindow window;
    window.previousTime = 0.5f;
    window.currentTime = 1.0f;
    clip.FireAnimationEvents(window, first);
    EXPECT_EQ((std::vector<std::string>{"First.OnHit 1.5"}), s_Calls);
}
