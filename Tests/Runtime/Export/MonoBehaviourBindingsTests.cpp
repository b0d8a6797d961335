/*
 * Calls the MonoBehaviour, ScriptableObject and Coroutine bindings directly, as managed code would
 * reach them, and checks return values, raised exceptions and the script methods that ran. The
 * behaviour tests start from NewRunner and hold both sides of the object: the native reference and
 * its managed wrapper. Delayed invocations run only when Frame is called, and TakeCalls hands over
 * the script calls recorded so far and empties the record. The order act, Frame, TakeCalls
 * therefore matters, because a forgotten TakeCalls would leak old entries into the next
 * expectation.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
class MonoBehaviourBindingsTest : public BehaviourFixture
{
protected:
    // Loads the scripted Runner class onto a fresh game object, then throws away whatever its
    // loading recorded, so a test's first TakeCalls shows only what the test itself caused.
    MonoBehaviour& NewRunner(const char* name = "Player")
    {
        MonoBehaviour* runner = Load(NewGameObject(name), VO2ROD_CLASS(BehaviourTests_Runner));
        TakeCalls();
        return *runner;
    }
    static ScriptingStringPtr Text(const char* text) { return scripting_string_new(text); }
};

TEST_F(MonoBehaviourBindingsTest, OnlyScriptBehavioursAreMonoBehaviours)
{
    MonoBehaviour& runner = NewRunner();
    EXPECT_EQ(1, InternalCalls::MonoBehaviour_IsObjectMonoBehaviour(runner.GetInstance()));
    EXPECT_EQ(0, InternalCalls::MonoBehaviour_IsObjectMonoBehaviour(
                     GetOrCreateScriptingWrapper(runner.GetGameObjectPtr()->GetTransformPtr())));
    // A null wrapper raises here instead of answering 0, so "not a MonoBehaviour" and "no object"
    // stay distinct results.
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { InternalCalls::MonoBehaviour_IsObjectMonoBehaviour(nullptr); }).klass);
    EXPECT_EQ("Runner", scripting_string_to_utf8(InternalCalls::MonoBehaviour_GetScriptClassName(runner.GetInstance())));
}

TEST_F(MonoBehaviourBindingsTest, TheInvocationCallsRefuseADestroyedBehaviour)
{
    MonoBehaviour& runner = NewRunner();
    // The wrapper has to be fetched before the destruction, since the runner reference dangles
    // afterwards while the managed object can still be passed to the calls.
    ScriptingObjectPtr wrapper = runner.GetInstance();
    DestroyObjectChecked(&runner, false);
    const std::function<void()> calls[] = {
        [&] { InternalCalls::MonoBehaviour_InvokeDelayed(wrapper, Text("Ping"), 0.0f, 0.0f); },
        [&] { InternalCalls::MonoBehaviour_CancelInvoke(wrapper, Text("Ping")); },
        [&] { InternalCalls::MonoBehaviour_Internal_CancelInvokeAll(wrapper); },
        [&] { InternalCalls::MonoBehaviour_IsInvoking(wrapper, Text("Ping")); },
        [&] { InternalCalls::MonoBehaviour_Internal_IsInvokingAll(wrapper); },
        [&] { InternalCalls::MonoBehaviour_StartCoroutineManaged2(wrapper, NewSteps("S", {nullptr})); },
        [&] { InternalCalls::MonoBehaviour_StopAllCoroutines(wrapper); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = RaisedBy(call);
        EXPECT_EQ("System.NullReferenceException", raised.klass);
        EXPECT_EQ("", raised.message);
    }
    // The refusals must also come before any script code runs: neither Ping nor the coroutine
    // steps may leave an entry.
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourBindingsTest, AnInvocationDueAfterItsBehaviourIsDestroyedCallsNothing)
{
    MonoBehaviour& runner = NewRunner();
    // A delay of zero still queues the call instead of running it on the spot. That leaves room to
    // destroy the behaviour before the frame that would have delivered it.
    InternalCalls::MonoBehaviour_InvokeDelayed(runner.GetInstance(), Text("Ping"), 0.0f, 0.0f);
    DestroyObjectChecked(&runner, false);
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourBindingsTest, ARepeatingInvocationRunsEachTimeUntilCancelled)
{
    MonoBehaviour& runner = NewRunner();
    // The last argument is the repeat rate in seconds. At 0.0000101 s, the 2 ms sleep further down
    // spans about 198 periods, so a repeat is certainly due by the next frame.
    InternalCalls::MonoBehaviour_InvokeDelayed(runner.GetInstance(), Text("Ping"), 0.0f, 0.0000101f);
    Frame();
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
    EXPECT_EQ(1, InternalCalls::MonoBehaviour_IsInvoking(runner.GetInstance(), Text("Ping")));
    // The clock is the real one: let more than the repeat rate pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Frame();
    const Calls calls = TakeCalls();
    // How many repeats one frame delivers depends on the real clock, so the test asks for at least
    // one and then compares with a list of that same length, for example three entries of "Ping"
    // for three calls.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(Calls(calls.size(), "Ping"), calls);
    InternalCalls::MonoBehaviour_CancelInvoke(runner.GetInstance(), Text("Ping"));
    // Ping was the only invocation pending, so cancelling it by name must also clear the answer
    // for the whole behaviour.
    EXPECT_EQ(0, InternalCalls::MonoBehaviour_Internal_IsInvokingAll(runner.GetInstance()));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourBindingsTest, UseGUILayoutIsStored)
{
    MonoBehaviour& runner = NewRunner();
    InternalCalls::MonoBehaviour_set_useGUILayout(runner.GetInstance(), 0);
    EXPECT_FALSE(runner.GetUseGUILayout());
    EXPECT_EQ(0, InternalCalls::MonoBehaviour_get_useGUILayout(runner.GetInstance()));
    // Any non-zero value counts as true: 2 goes in and the getter gives back 1, not the number
    // that was stored.
    InternalCalls::MonoBehaviour_set_useGUILayout(runner.GetInstance(), 2);
    EXPECT_EQ(1, InternalCalls::MonoBehaviour_get_useGUILayout(runner.GetInstance()));
}

TEST_F(MonoBehaviourBindingsTest, AScriptableObjectFromATypeIsAwakenedAndANullTypeGivesNull)
{
    EXPECT_EQ(nullptr, InternalCalls::ScriptableObject_CreateScriptableObjectInstanceFromType(nullptr));
    ScriptingObjectPtr created = InternalCalls::ScriptableObject_CreateScriptableObjectInstanceFromType(
        scripting_class_get_type_object(VO2ROD_CLASS(BehaviourTests_Data)));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Data), scripting_object_get_class(created));
    Object* native = GetCachedPtrFromScriptingWrapper(created);
    ASSERT_NE(nullptr, native);
    m_Loose.push_back(native->GetInstanceID());
    EXPECT_NE(0, native->GetInstanceID());
    // Checks the link in both directions: the wrapper leads to the native object, and that object
    // names the same wrapper as its instance.
    EXPECT_EQ(created, static_cast<MonoBehaviour*>(native)->GetInstance());
    EXPECT_EQ((Calls{"Data.Awake", "Data.OnEnable"}), TakeCalls());
}

TEST_F(MonoBehaviourBindingsTest, AScriptableObjectMadeWithNewIsWarnedAboutAndStillGetsItsNativeObject)
{
    // Allocating the managed object does not attach a native one; the binding called below does
    // that, and logs the warning while the capture is already in place.
    ScriptingObjectPtr instance = scripting_object_new(VO2ROD_CLASS(BehaviourTests_Data));
    CapturedLogRecords log;
    InternalCalls::ScriptableObject_CreateScriptableObject(instance);
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("Game.Data must be instantiated using the ScriptableObject.CreateInstance method instead of new Data.",
              log.Records()[0].message);
    EXPECT_EQ(kLogModeScriptingWarning, log.Records()[0].mode);
    Object* native = GetCachedPtrFromScriptingWrapper(instance);
    ASSERT_NE(nullptr, native);
    m_Loose.push_back(native->GetInstanceID());
    EXPECT_EQ(instance, static_cast<MonoBehaviour*>(native)->GetInstance());
    EXPECT_EQ((Calls{"Data.Awake", "Data.OnEnable"}), TakeCalls());
    // One that has its native object already is left alone.
    InternalCalls::ScriptableObject_CreateScriptableObject(instance);
    // The count is still 1, so the second call added no warning, and the unchanged pointer shows
    // that no second native object replaced the first.
    EXPECT_EQ(1u, log.Records().size());
    EXPECT_EQ(native, GetCachedPtrFromScriptingWrapper(instance));
}

TEST_F(MonoBehaviourBindingsTest, ReleasingAZeroRecordIsIgnored)
{
    // Zero stands for no coroutine record, so nothing may be queued for later release either.
    InternalCalls::Coroutine_ReleaseCoroutine(0);
    EXPECT_EQ(0u, Coroutine::GetDeferredReleaseCount());
}
} // namespace
