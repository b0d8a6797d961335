/*
 * Runs behaviours backed by native test classes and checks which script messages they get, and in
 * what order, from loading through frames to destruction. The script methods write to one shared
 * call log; TakeCalls() returns and empties it, so each check covers what happened since the one
 * before, and a bare TakeCalls() drops messages that do not matter. Load puts a behaviour with a
 * script on a game object, Frame runs the delayed calls and update passes, and NewBehaviour gives
 * a behaviour on its own. Other tests cover assigning and copying scripts, names, missing scripts
 * and scriptable objects.
 */
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingObjectRules.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// A script whose Reset is inherited, beside a static method that a call by name must not reach.
namespace
{
struct BehaviourTests_ResetBase
{
    VuruzEngine_MonoBehaviour base;
};
struct BehaviourTests_ResetDerived
{
    // Holds the whole base struct, so the object is also laid out as a ResetBase and the inherited
    // Reset can run on it.
    BehaviourTests_ResetBase base;
};
void ResetBase_Reset(ScriptingObject*)
{
    BehaviourCallLog().push_back("Reset");
}
// Takes no self pointer, as it is registered as static. Its entry in the log would give away a
// call by name that reached it.
void ResetDerived_Announce()
{
    BehaviourCallLog().push_back("Announce");
}
} // namespace

// Reset is private and sits on the base class, so a search by name finds it only if it neither
// insists on public methods nor stops at the behaviour's own class.
VO2ROD_CLASS_BEGIN(BehaviourTests_ResetBase, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "ResetBase",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("Reset", ResetBase_Reset, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(BehaviourTests_ResetDerived, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "ResetDerived",
                   VO2ROD_DEF(BehaviourTests_ResetBase), kTypeAttrPublic)
    VO2ROD_METHOD("Announce", ResetDerived_Announce, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
std::string s_Console;
// Print hook with printf-style arguments. Each piece is cut to 511 characters by the buffer, and
// pieces are appended, so text printed in several parts is still compared as a whole.
bool RecordConsole(LogType, const char* format, va_list args)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_Console += buffer;
    return true;
}

class MonoBehaviourTest : public BehaviourFixture
{
protected:
    MonoScript* ScriptFor(ScriptingClassPtr klass)
    {
        // Looks among the scripts the current MonoManager knows and creates one only if none fits,
        // so a class that occurs in several rows of a table keeps a single script.
        MonoScript* script = FindMonoScriptForClass(GetMonoManager().GetScriptInstanceIDs(), klass);
        return script != nullptr ? script : CreateMonoScriptForClass(klass);
    }
};

TEST_F(MonoBehaviourTest, AnEnabledBehaviourOnAnActiveObjectGoesThroughItsWholeLife)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    EXPECT_EQ((Calls{"__internalAwake", "Awake", "OnEnableINTERNAL", "OnEnable"}), TakeCalls());

    // The first frame also delivers the delayed start: Main and Start come ahead of the first
    // FixedUpdate, and the second frame has neither.
    Frame();
    EXPECT_EQ((Calls{"Main", "Start", "FixedUpdate", "Update", "LateUpdate"}), TakeCalls());
    Frame();
    EXPECT_EQ((Calls{"FixedUpdate", "Update", "LateUpdate"}), TakeCalls());

    behaviour->SetEnabled(false);
    // The INTERNAL message encloses the script's own: it comes before OnEnable and after
    // OnDisable.
    EXPECT_EQ((Calls{"OnDisable", "OnDisableINTERNAL"}), TakeCalls());
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());

    behaviour->SetEnabled(true);
    EXPECT_EQ((Calls{"OnEnableINTERNAL", "OnEnable"}), TakeCalls());
    // An enabled behaviour hears both disable messages before OnDestroy; no separate
    // SetEnabled(false) is needed.
    DestroyObjectChecked(behaviour, false);
    EXPECT_EQ((Calls{"OnDisable", "OnDisableINTERNAL", "OnDestroy"}), TakeCalls());
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourTest, AnAwakeThatThrowsDisablesTheBehaviourBeforeOnEnable)
{
    TestLogRecorder log;
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_AwakeThrows));
    EXPECT_EQ(Calls{"Awake"}, TakeCalls());
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_FALSE(behaviour->IsAddedToManager());
    // Counted by text rather than by the number of entries, so other messages do not disturb the
    // test. The exception has to appear exactly once, under the behaviour's instance id.
    int exceptions = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.find("awake failed") != std::string::npos)
        {
            ++exceptions;
            EXPECT_EQ(behaviour->GetInstanceID(), entry.instanceID);
        }
    EXPECT_EQ(1, exceptions);
    // The behaviour was never added to its manager, so a frame sends it nothing, not even Start.
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

// What loading sends, by the behaviour's enabled flag and its game object's state, and what
// enabling (or activating) it later adds.
TEST_F(MonoBehaviourTest, LoadingSendsAwakeAndEnableByEnabledAndActiveState)
{
    // The awake messages depend on the active state, the enable messages on both flags. For
    // {false, true} loading sends the two awake messages and SetEnabled(true) later adds the two
    // enable ones; for {true, false} loading sends nothing and SetActive(true) brings all four.
    const struct
    {
        bool enabled;
        bool active;
        Calls atLoad;
        Calls afterwards;
    } cases[] = {
        {true, true, {"__internalAwake", "Awake", "OnEnableINTERNAL", "OnEnable"}, {}},
        {false, true, {"__internalAwake", "Awake"}, {"OnEnableINTERNAL", "OnEnable"}},
        {true, false, {}, {"__internalAwake", "Awake", "OnEnableINTERNAL", "OnEnable"}},
        {false, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", active " << c.active);
        GameObject& gameObject = NewGameObject("Loaded", c.active);
        MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle), c.enabled);
        EXPECT_EQ(c.atLoad, TakeCalls());
        // With both flags off just this first branch runs: enabling a behaviour on an inactive
        // object sends nothing, which is why the fourth row expects an empty list twice.
        if (!c.enabled)
            behaviour->SetEnabled(true);
        else if (!c.active)
            gameObject.SetActive(true);
        EXPECT_EQ(c.afterwards, TakeCalls());
        DestroyObjectChecked(&gameObject, false);
        // The row's game object is already destroyed, so its entry, the last in the list, has to
        // go as well.
        m_GameObjects.pop_back();
        // Drops the messages of the destruction, which would otherwise count as the next row's
        // load messages.
        TakeCalls();
    }
}

TEST_F(MonoBehaviourTest, UpdateIsNotCalledWhileTheGameObjectIsInactive)
{
    GameObject& gameObject = NewGameObject("Player", false);
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    // Calls the slot directly instead of through Frame(), so the result does not depend on whether
    // the behaviour is in a manager's list.
    behaviour->CallUpdateMethod(kSlotUpdate);
    // The start step runs first; the update itself needs an active object.
    EXPECT_EQ((Calls{"Main", "Start"}), TakeCalls());
    // The start step is spent by now, so the same call sends nothing at all.
    behaviour->CallUpdateMethod(kSlotUpdate);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourTest, ABehaviourDisabledBeforeItsDelayedStartStartsOnlyWhenEnabledAgain)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    behaviour->SetEnabled(false);
    TakeCalls();
    // Runs the delayed calls alone, without the update passes of Frame(), so Update and its kin
    // cannot blur the result.
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(Calls{}, TakeCalls());
    behaviour->SetEnabled(true);
    TakeCalls();
    // The pass that stayed silent while the behaviour was disabled now delivers the start:
    // disabling put it off and did not use it up.
    m_Calls->Update(DynamicPass);
    EXPECT_EQ((Calls{"Main", "Start"}), TakeCalls());
}

// The script reacts from inside its own OnDestroy.
void PrepareAgainInOnDestroy(const char* message, ScriptingObject* self)
{
    // The hook gets the name of the message being sent and reacts to OnDestroy alone. At that
    // moment the wrapper still leads to the native object, which is what makes the cast usable.
    if (std::string(message) == "OnDestroy")
        static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(self))->PrepareForDestroy();
}
void DestroyAgainInOnDestroy(const char* message, ScriptingObject* self)
{
    // The same moment, but through the full destroy path, which refuses with a different error
    // than PrepareForDestroy().
    if (std::string(message) == "OnDestroy")
        DestroyObjectChecked(GetCachedPtrFromScriptingWrapper(self), false);
}

TEST_F(MonoBehaviourTest, DestroyingABehaviourFromItsOwnDestructionIsRefused)
{
    const struct
    {
        BehaviourCallHook hook;
        const char* error;
    } cases[] = {
        {&PrepareAgainInOnDestroy,
         "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"},
        {&DestroyAgainInOnDestroy,
         "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy."},
    };
    for (const auto& c : cases)
    {
        GameObject& gameObject = NewGameObject("Player");
        MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
        const int32_t id = behaviour->GetInstanceID();
        TakeCalls();
        TestLogRecorder log;
        // Set just for this one destruction. Left in place, the hook would also act on the
        // OnDestroy messages of objects destroyed later.
        SetBehaviourCallHook(c.hook);
        DestroyObjectChecked(behaviour, false);
        SetBehaviourCallHook(nullptr);
        // Each message arrives once: the refused attempt neither repeats OnDestroy nor stops the
        // destruction under way, after which the id leads to no object.
        EXPECT_EQ((Calls{"OnDisable", "OnDisableINTERNAL", "OnDestroy"}), TakeCalls());
        EXPECT_EQ(std::vector<std::string>{c.error}, log.Messages());
        EXPECT_EQ(nullptr, InstanceIDToObject(id));
        EXPECT_EQ(1u, gameObject.GetComponentCount());
    }
}

TEST_F(MonoBehaviourTest, TheAnimatedEnabledPropertySwitchesOutsideATinyBand)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    // Binding needs the exact name, upper and lower case included, and false as the second
    // argument.
    EXPECT_TRUE(MonoBehaviourPropertyBinding::CanBind("m_Enabled", false));
    EXPECT_FALSE(MonoBehaviourPropertyBinding::CanBind("m_Enabled", true));
    EXPECT_FALSE(MonoBehaviourPropertyBinding::CanBind("m_enabled", false));
    // The size of the value counts, not its sign: 0.0005 lies inside the band and gives false,
    // -0.002 lies outside and gives true. A plain test against zero would take 0.0005 for true,
    // and a test for "greater than" would take -0.002 for false.
    const struct
    {
        float value;
        bool enabled;
    } cases[] = {{0.0005f, false}, {0.002f, true}, {-0.0005f, false}, {-0.002f, true}, {0.0f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        MonoBehaviourPropertyBinding::SetValue(*behaviour, c.value);
        EXPECT_EQ(c.enabled, behaviour->GetEnabled()) << c.value;
        // Reading gives back the switch and not the number that was set: after 0.002 the value is
        // 1.
        EXPECT_EQ(c.enabled ? 1.0f : 0.0f, MonoBehaviourPropertyBinding::GetValue(*behaviour));
    }
}

TEST_F(MonoBehaviourTest, ScriptsAreAssignedOnlyWhereTheirKindFits)
{
    GameObject& gameObject = NewGameObject("Player");
    // On a game object Lifecycle fits and Settings does not. Without one, the script already set
    // decides: Settings may change to Data but not to Lifecycle, and Lifecycle may not change to
    // Data. With neither a game object nor a current script, Data is accepted.
    const struct
    {
        bool onGameObject;
        ScriptingClassPtr current;
        ScriptingClassPtr assigned;
        bool allowed;
    } cases[] = {
        {true, nullptr, VO2ROD_CLASS(BehaviourTests_Settings), false},
        {true, nullptr, VO2ROD_CLASS(BehaviourTests_Lifecycle), true},
        {false, VO2ROD_CLASS(BehaviourTests_Settings), VO2ROD_CLASS(BehaviourTests_Lifecycle), false},
        {false, VO2ROD_CLASS(BehaviourTests_Settings), VO2ROD_CLASS(BehaviourTests_Data), true},
        {false, VO2ROD_CLASS(BehaviourTests_Lifecycle), VO2ROD_CLASS(BehaviourTests_Data), false},
        {false, nullptr, VO2ROD_CLASS(BehaviourTests_Data), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(scripting_class_get_name(c.assigned));
        MonoBehaviour* behaviour = NewBehaviour();
        // Attached before any script is set, because sitting on a game object is part of what
        // decides the outcome.
        if (c.onGameObject)
            gameObject.AppendComponentPair(*behaviour);
        if (c.current != nullptr)
            SetScript(behaviour->GetManagedReference(), *behaviour, ScriptFor(c.current));
        MonoScript* script = ScriptFor(c.assigned);
        SetScript(behaviour->GetManagedReference(), *behaviour, script);
        // A refusal leaves id 0 and no instance even where a current script was set before, as in
        // the third and fifth rows: the behaviour does not fall back to the earlier script.
        EXPECT_EQ(c.allowed ? script->GetInstanceID() : 0, behaviour->GetManagedReference().GetScriptInstanceID());
        EXPECT_EQ(c.allowed, behaviour->GetInstance() != nullptr);
        TakeCalls();
    }
}

TEST_F(MonoBehaviourTest, AnAbstractScriptClassGetsNoInstance)
{
    TestLogRecorder log;
    MonoBehaviour* behaviour = NewBehaviour();
    // Unlike a constructor that throws, an abstract class makes the call itself fail, and the
    // behaviour is left without an instance.
    EXPECT_FALSE(SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, VO2ROD_CLASS(BehaviourTests_Abstract),
                                    nullptr));
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(std::vector<std::string>{"Can not create instance of abstract class 'Abstract'."}, log.Messages());
}

TEST_F(MonoBehaviourTest, AScriptChangeSendsDisableAndEnableThroughTheTablesAndMovesTheLists)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    // One frame first, so that Main and Start are done and cannot mix with the messages of the
    // change.
    Frame();
    TakeCalls();
    // Leaving the update list means something below only if the behaviour was in it before.
    ASSERT_TRUE(behaviour->GetUpdateNode().IsInList());

    SetScript(behaviour->GetManagedReference(), *behaviour, ScriptFor(VO2ROD_CLASS(BehaviourTests_LateOnly)));
    EXPECT_EQ((Calls{"OnDisable", "OnDisableINTERNAL", "LateOnly.OnEnable"}), TakeCalls());
    // The list nodes have to follow the new class: just the late one is in use now, so the next
    // frame sends LateOnly.LateUpdate and nothing else.
    EXPECT_FALSE(behaviour->GetUpdateNode().IsInList());
    EXPECT_FALSE(behaviour->GetFixedUpdateNode().IsInList());
    EXPECT_TRUE(behaviour->GetLateUpdateNode().IsInList());
    Frame();
    EXPECT_EQ(Calls{"LateOnly.LateUpdate"}, TakeCalls());
}

TEST_F(MonoBehaviourTest, NamesComeFromTheGameObjectElseTheOwnName)
{
    MonoBehaviour* loose = NewBehaviour();
    const SerializableManagedRef& reference = loose->GetManagedReference();
    // A behaviour without a name and a null behaviour are described alike, so the text can go into
    // a message without a check.
    EXPECT_STREQ("(null)", reference.GetOwnerDescription(loose));
    EXPECT_STREQ("(null)", reference.GetOwnerDescription(nullptr));
    loose->SetName("Settings");
    EXPECT_STREQ("Settings", reference.GetOwnerDescription(loose));

    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* attached = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    // On a game object the name belongs to that object: this call turns "Player" into "Hero", and
    // the behaviour then reads "Hero" from it.
    attached->SetName("Hero");
    EXPECT_STREQ("Hero", gameObject.GetName());
    EXPECT_STREQ("Hero", attached->GetName());
}

TEST_F(MonoBehaviourTest, AMissingScriptIsReportedWithItsGameObjectWhilePlaying)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = NewBehaviour();
    gameObject.AppendComponentPair(*behaviour);
    TestLogRecorder log;
    // The same call is made twice, once while playing and once not. A single entry in the log
    // shows that the second one is silent.
    SetScript(behaviour->GetManagedReference(), *behaviour, nullptr);
    SetIsPlaying(false);
    SetScript(behaviour->GetManagedReference(), *behaviour, nullptr);
    // Set back before the first check, because a failing ASSERT leaves the test at once and would
    // skip it, so later tests would run as not playing.
    SetIsPlaying(true);
    const std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("The referenced script on this Behaviour (Game Object 'Player') is missing!", entries[0].message);
    EXPECT_EQ(behaviour->GetInstanceID(), entries[0].instanceID);
}

// Without the scripting host's copy hook the copy still takes the source's script, and with it an
// instance of its class, whether or not the behaviour sits on a game object.
TEST_F(MonoBehaviourTest, ACopyTakesTheScriptAndAnInstanceOfItsClass)
{
    for (bool onGameObject : {false, true})
    {
        SCOPED_TRACE(onGameObject ? "on a game object" : "alone");
        MonoBehaviour* source = nullptr;
        if (onGameObject)
            source = Load(NewGameObject("Player"), VO2ROD_CLASS(BehaviourTests_Lifecycle));
        else
        {
            source = NewBehaviour();
            ASSERT_TRUE(SetScriptFromClass(source->GetManagedReference(), *source,
                                           VO2ROD_CLASS(BehaviourTests_Lifecycle), nullptr));
        }
        ASSERT_NE(0, source->GetManagedReference().GetScriptInstanceID());
        TestLogRecorder log;
        Object* clone = CloneObject(source);
        ASSERT_NE(nullptr, clone);
        ASSERT_TRUE(clone->Is<MonoBehaviour>());
        MonoBehaviour& copy = *static_cast<MonoBehaviour*>(clone);
        // The copy was made by CloneObject and not by the fixture, so its id, or that of its game
        // object, is added to the fixture's lists by hand.
        if (onGameObject)
            m_GameObjects.push_back(copy.GetGameObjectPtr()->GetInstanceID());
        else
            m_Loose.push_back(copy.GetInstanceID());
        EXPECT_EQ(source->GetManagedReference().GetScriptInstanceID(),
                  copy.GetManagedReference().GetScriptInstanceID());
        EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Lifecycle), copy.GetClass());
        ASSERT_NE(nullptr, copy.GetInstance());
        // The copy needs an instance of its own; sharing the source's would put two native objects
        // behind one wrapper.
        EXPECT_NE(source->GetInstance(), copy.GetInstance());
        // The streamed text is evaluated only if the check fails, so the first message is not read
        // from an empty list.
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        TakeCalls();
    }
}

TEST_F(MonoBehaviourTest, AScriptableObjectHearsDisableBeforeUnloadAndDestroy)
{
    MonoBehaviour* data = NewBehaviour();
    ASSERT_TRUE(SetScriptFromClass(data->GetManagedReference(), *data, VO2ROD_CLASS(BehaviourTests_Data), nullptr));
    // There is no game object to load this behaviour onto, so its creation is finished directly
    // instead of through Load.
    FinishCreatedObject(*data, true);
    EXPECT_TRUE(IsScriptableObjectBehaviour(*data));
    EXPECT_EQ((Calls{"Data.Awake", "Data.OnEnable"}), TakeCalls());
    DestroyObjectChecked(data, false);
    EXPECT_EQ((Calls{"Data.OnDisable", "Data.OnDisableINTERNAL", "Data.OnDestroy"}), TakeCalls());

    // Unloaded as an asset: only the disable messages, then it is gone.
    MonoBehaviour* asset = NewBehaviour();
    ASSERT_TRUE(SetScriptFromClass(asset->GetManagedReference(), *asset, VO2ROD_CLASS(BehaviourTests_Data), nullptr));
    FinishCreatedObject(*asset, true);
    TakeCalls();
    // Taken before the unload, since the pointer must not be used afterwards; the id is enough to
    // look for the object.
    const int32_t assetID = asset->GetInstanceID();
    asset->SetIsPersistent(true);
    Scripting::UnloadAssetFromScripting(asset);
    EXPECT_EQ((Calls{"Data.OnDisable", "Data.OnDisableINTERNAL"}), TakeCalls());
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(assetID));
}

TEST_F(MonoBehaviourTest, WithoutTheGUIModuleOnGUIIsAnnouncedOnTheConsole)
{
    s_Console.clear();
    // The announcement comes while the behaviour loads, so the hook is in place for Load alone and
    // other console output stays out of the comparison.
    SetPrintHook(&RecordConsole);
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_WithGUI));
    SetPrintHook(nullptr);
    EXPECT_EQ("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n",
              s_Console);
    EXPECT_FALSE(behaviour->DoGUI(0, 0, 0));
}

TEST_F(MonoBehaviourTest, ACallByNameFindsAnInheritedInstanceMethodOnly)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_ResetDerived));
    TakeCalls();
    EXPECT_TRUE(behaviour->CallScriptMethodByName("Reset"));
    EXPECT_FALSE(behaviour->CallScriptMethodByName("Missing"));
    // Announce exists on the class but is static: the call returns false just as for an unknown
    // name, and the log check below confirms that it did not run.
    EXPECT_FALSE(behaviour->CallScriptMethodByName("Announce"));
    EXPECT_EQ(Calls({"Reset"}), TakeCalls());
}

TEST_F(MonoBehaviourTest, ABehaviourRefusesAGenericWrapperAndItsInstanceIsItsOwnWrapper)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Lifecycle), scripting_object_get_class(instance));
    EXPECT_EQ(behaviour, GetCachedPtrFromScriptingWrapper(instance));
    // Asking for a wrapper returns the script instance itself. A generic wrapper beside it would
    // give one behaviour two managed objects.
    EXPECT_EQ(instance, GetOrCreateScriptingWrapper(behaviour));
    DestroyObjectChecked(behaviour, false);
    // The managed object is still held here after its native side is gone. Destruction has cut the
    // link, so the wrapper leads to null and not to freed memory.
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(instance));
}
} // namespace
