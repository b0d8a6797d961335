/*
 * Checks how messages reach managed behaviours: by method name through sending and broadcasting,
 * and as engine messages through their slots. The test classes record their calls, and TakeCalls
 * returns what was recorded and empties the record, so a test calls it once after its set-up to
 * drop what loading caused. Other tests cover how an argument is fitted to a parameter, what
 * happens when a receiver destroys the object, enumerators run as coroutines, and the lookup of
 * methods by name.
 */
#include <functional>
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptMethodCache.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
class ScriptMessageTest : public BehaviourFixture
{
protected:
    // The value's C++ type must have the size and layout of the class given, since boxing copies
    // raw bytes from its address: a float goes with System_Single, a double with System_Double.
    template <typename T> static ScriptingObject* Box(ScriptingClassPtr klass, T value)
    {
        return scripting_value_box(klass, &value);
    }
};

// How the one argument of SendMessage meets the method's parameter.
TEST_F(ScriptMessageTest, TheArgumentIsMatchedToTheParameterOrPassedByNameToTheManagedSide)
{
    const struct
    {
        const char* method;
        // Called when its row runs and not when the table is built, so no managed object has to
        // stay alive through the rows before it.
        std::function<ScriptingObject*()> argument;
        Calls calls;
        // Part of the one expected log message, or null if nothing may be logged. A row without
        // calls must set it, because the trace label falls back to it.
        const char* logged;
    } cases[] = {
        {"TakeInt", [] { return Box(VO2ROD_CLASS(System_Single), 2.9f); }, {"TakeInt 2"}, nullptr},
        {"TakeInt", [] { return Box(VO2ROD_CLASS(System_Single), -2.9f); }, {"TakeInt -2"}, nullptr},
        {"TakeInt", [] { return Box(VO2ROD_CLASS(System_Double), 7.99); }, {"TakeInt 7"}, nullptr},
        {"TakeInt", [] { return Box(VO2ROD_CLASS(System_Int32), 41); }, {"TakeInt 41"}, nullptr},
        // Out of the integer's range: a defined result, as the hardware conversion gives.
        {"TakeInt", [] { return Box(VO2ROD_CLASS(System_Double), 1e20); }, {"TakeInt -2147483648"}, nullptr},
        {"TakeFloat", [] { return Box(VO2ROD_CLASS(System_Double), 2.5); }, {"TakeFloat 2.5"}, nullptr},
        {"TakeDouble", [] { return Box(VO2ROD_CLASS(System_Int32), 3); }, {"TakeDouble 3"}, nullptr},
        {"TakeString", []() -> ScriptingObject* { return reinterpret_cast<ScriptingObject*>(scripting_string_new("hi")); }, {"TakeString hi"}, nullptr},
        {"TakeObject", [] { return Box(VO2ROD_CLASS(System_Int32), 1); }, {"TakeObject Int32"}, nullptr},
        // No argument is passed to a method without parameters.
        {"Ping", [] { return Box(VO2ROD_CLASS(System_Int32), 1); }, {"Ping"}, nullptr},
        // Not matched here: the managed side widens an int to a long ...
        {"TakeLong", [] { return Box(VO2ROD_CLASS(System_Int32), 7); }, {"TakeLong 7"}, nullptr},
        // ... and has no conversion of an int to a string.
        {"TakeString", [] { return Box(VO2ROD_CLASS(System_Int32), 5); }, {}, "MissingMethodException"},
        {"TakeInt",
         []() -> ScriptingObject* { return nullptr; },
         {},
         "Failed to call function TakeInt of class Runner\nCalling function TakeInt with no parameters but the "
         "function requires 1."},
        {"TakeTwo",
         [] { return Box(VO2ROD_CLASS(System_Int32), 1); },
         {},
         "Failed to call function TakeTwo of class Runner\nCalling function TakeTwo with 1 parameter but the function "
         "requires 2."},
    };
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* runner = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    // Drops the calls recorded while loading, which would otherwise be counted for the first row.
    TakeCalls();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.calls.empty() ? c.logged : c.calls[0]);
        TestLogRecorder log;
        // True even in the rows whose call fails: the result says that a script has a method of
        // this name, not that it ran. Fractions are cut towards zero on the way, so -2.9 arrives
        // as -2, not -3.
        EXPECT_TRUE(Scripting::SendScriptingMessage(gameObject, c.method, c.argument()));
        EXPECT_EQ(c.calls, TakeCalls());
        const std::vector<TestLogRecorder::Entry> entries = log.Entries();
        if (c.logged == nullptr)
            EXPECT_TRUE(entries.empty());
        else
        {
            ASSERT_EQ(1u, entries.size());
            EXPECT_NE(std::string::npos, entries[0].message.find(c.logged)) << entries[0].message;
            // The log entry carries the id of the behaviour, not that of its game object.
            EXPECT_EQ(runner->GetInstanceID(), entries[0].instanceID);
        }
    }
}

TEST_F(ScriptMessageTest, SendingReachesEveryScriptOfAnActiveGameObjectOnly)
{
    GameObject& gameObject = NewGameObject("Player");
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
    TakeCalls();
    EXPECT_TRUE(Scripting::SendScriptingMessage(gameObject, "Ping", nullptr));
    // Two calls from three scripts: Lifecycle has no method Ping and is passed over without an
    // error.
    EXPECT_EQ((Calls{"Ping", "Ping"}), TakeCalls());
    EXPECT_FALSE(Scripting::SendScriptingMessage(gameObject, "NoSuchMethod", nullptr));
    gameObject.SetActive(false);
    // Drops the calls that the deactivation may have caused, so that the last check sees only
    // those of the send.
    TakeCalls();
    EXPECT_FALSE(Scripting::SendScriptingMessage(gameObject, "Ping", nullptr));
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(ScriptMessageTest, BroadcastingReachesGrandchildren)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    GameObject& grandchild = NewGameObject("Grandchild");
    child.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), true);
    grandchild.QueryComponent<Transform>()->SetParent(child.QueryComponent<Transform>(), true);
    Load(grandchild, VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    // Sending stays on the object itself, and the root has no script. Broadcasting walks down the
    // hierarchy, so it finds the script two levels below.
    EXPECT_FALSE(Scripting::SendScriptingMessage(root, "Ping", nullptr));
    EXPECT_TRUE(Scripting::BroadcastScriptingMessage(root, "Ping", nullptr));
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
}

// Held in a global because the hook is a plain function and can carry no state of its own. It must
// be set before the hook is installed.
int32_t s_RootID = 0;
// Reacts to Ping alone, so that other calls made during the destruction do not start another one.
void DestroyRootOnPing(const char* message, ScriptingObject*)
{
    if (std::string(message) == "Ping")
        DestroyObjectChecked(InstanceIDToObjectMap::find(s_RootID), false);
}

TEST_F(ScriptMessageTest, ABroadcastWhoseReceiverDestroysTheRootEndsThere)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    child.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), true);
    Load(root, VO2ROD_CLASS(BehaviourTests_Runner));
    Load(root, VO2ROD_CLASS(BehaviourTests_Runner));
    Load(child, VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    s_RootID = root.GetInstanceID();
    SetBehaviourCallHook(&DestroyRootOnPing);
    // There are three receivers, two on the root and one on the child. The first destroys the
    // root, so the broadcast must touch neither the second script nor the child, yet it still
    // reports that the message was received.
    EXPECT_TRUE(Scripting::BroadcastScriptingMessage(root, "Ping", nullptr));
    // The hook is global too; left in place, it would act on the Ping of later tests.
    SetBehaviourCallHook(nullptr);
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(s_RootID));
}

TEST_F(ScriptMessageTest, AMessageMethodThatReturnsAnEnumeratorRunsAsACoroutineNamedAfterIt)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* runner = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    // The enumerator that Run will hand back. It has to be set before the message is sent.
    reinterpret_cast<BehaviourTests_Runner*>(runner->GetInstance())->next = NewSteps("S", {nullptr, nullptr});
    TakeCalls();
    EXPECT_TRUE(Scripting::SendScriptingMessage(gameObject, "Run", nullptr));
    // The first step runs within the send itself, and the next one waits for the following frame.
    EXPECT_EQ((Calls{"Run", "S 1"}), TakeCalls());
    Frame();
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
    // The coroutine can be stopped by this name because it was started from the method Run.
    runner->StopCoroutineByName("Run");
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_TRUE(runner->GetActiveCoroutines().IsEmptyList());
}

TEST_F(ScriptMessageTest, MethodsAreFoundOncePerClassAndNameUntilTheManagedCachesGo)
{
    ScriptingClassPtr runner = VO2ROD_CLASS(BehaviourTests_Runner);
    ScriptingMethodPtr ping = GetScriptMethodByName(runner, "Ping");
    ASSERT_NE(nullptr, ping);
    EXPECT_EQ(ping, GetScriptMethodByName(runner, "Ping"));
    EXPECT_EQ(nullptr, GetScriptMethodByName(runner, "Pong"));
    // Inherited methods are found; the same name in another class is another entry.
    EXPECT_NE(nullptr, GetScriptMethodByName(VO2ROD_CLASS(BehaviourTests_Derived), "OnDestroy"));
    EXPECT_EQ(nullptr, GetScriptMethodByName(VO2ROD_CLASS(BehaviourTests_Lifecycle), "Ping"));
    // Releasing the caches drops the stored lookups but not the classes, so searching again must
    // give the same method.
    GetGlobalCallbacks().releaseManagedCaches.Invoke();
    EXPECT_EQ(ping, GetScriptMethodByName(runner, "Ping"));
}

// Engine messages reach scripts through their message slots; option bit 2 keeps a message from
// disabled behaviours.
TEST_F(ScriptMessageTest, EngineMessagesReachScriptsByTheirOptions)
{
    const struct
    {
        const EngineMessage* message;
        MessageData data;
        bool enabled;
        Calls calls;
    } cases[] = {
        {&EngineMessages::OnPreCull, MessageData(), true, {"OnPreCull"}},
        {&EngineMessages::OnPreCull, MessageData(), false, {}},
        {&EngineMessages::OnApplicationQuit, MessageData(), false, {"OnApplicationQuit"}},
        {&EngineMessages::OnApplicationPause, MessageData::FromBool(&TypeRecords::PseudoType_bool, true), true,
         {"OnApplicationPause true"}},
        {&EngineMessages::OnLevelWasLoaded, MessageData::FromInt(&TypeRecords::PseudoType_int, 12), false,
         {"OnLevelWasLoaded 12"}},
    };
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* heeder = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Heeder));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message->GetName());
        heeder->SetEnabled(c.enabled);
        // Holds for disabled rows too: whether a script has the message does not depend on its
        // being enabled. The option is applied on sending, so OnPreCull is held back from a
        // disabled script while OnApplicationQuit still arrives.
        EXPECT_TRUE(heeder->CanHandleEngineMessage(c.message->GetMessageID()));
        gameObject.SendMessageAny(*c.message, c.data);
        EXPECT_EQ(c.calls, TakeCalls());
    }
    EXPECT_FALSE(heeder->CanHandleEngineMessage(EngineMessages::OnBecameVisible.GetMessageID()));
}

TEST_F(ScriptMessageTest, TheSupportedMessagesMaskHoldsTheMaskTrackedScriptMessagesOnly)
{
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* heeder = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Heeder));
    const int32_t id = EngineMessages::OnWillRenderObject.GetMessageID();
    ASSERT_GE(id, 0);
    // The mask has 32 bits, so the id is reduced modulo 32; an id of 35, for example, would give
    // bit 3.
    const uint32_t bit = 1u << (static_cast<uint32_t>(id) % 32u);
    // OnPreCull and the application messages are not mask-tracked.
    EXPECT_EQ(bit, heeder->GetSupportedMessages());
    // Only this bit is compared, since other components of the object may add their own bits to
    // its mask.
    EXPECT_EQ(bit, gameObject.GetMessageMask() & bit);
    MonoBehaviour* runner = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    EXPECT_EQ(0u, runner->GetSupportedMessages());
}
} // namespace
