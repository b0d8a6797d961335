#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourInvoke.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
class MonoBehaviourApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The internal calls must be in the table before the runtime starts.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
    MonoBehaviour& NewRunner(const char* name = "Player", bool active = true)
    {
        MonoBehaviour* runner = Load(NewGameObject(name, active), VO2ROD_CLASS(BehaviourTests_Runner));
        TakeCalls();
        return *runner;
    }
    static VuruzEngine_MonoBehaviour* Managed(MonoBehaviour& behaviour)
    {
        return reinterpret_cast<VuruzEngine_MonoBehaviour*>(behaviour.GetInstance());
    }
    static void SetNext(MonoBehaviour& behaviour, ScriptingObject* enumerator)
    {
        reinterpret_cast<BehaviourTests_Runner*>(behaviour.GetInstance())->next = enumerator;
    }
    // A receiver that passes for a MonoBehaviour in managed code but is a Transform to the engine.
    VuruzEngine_MonoBehaviour* NotAScriptBehaviour()
    {
        GameObject& gameObject = NewGameObject("Plain");
        return reinterpret_cast<VuruzEngine_MonoBehaviour*>(GetOrCreateScriptingWrapper(gameObject.GetTransformPtr()));
    }
    static ScriptingString* Text(const char* text) { return scripting_string_new(text); }
};

TEST_F(MonoBehaviourApiTest, StartingOnAnInactiveGameObjectGivesNullAndLogsTheRefusal)
{
    MonoBehaviour& runner = NewRunner("Sleeper", false);
    CapturedLogRecords log;
    EXPECT_EQ(nullptr, MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("S", {nullptr})));
    SetNext(runner, NewSteps("N", {nullptr}));
    EXPECT_EQ(nullptr, MonoBehaviour_StartCoroutineByName(Managed(runner), Text("Run")));
    EXPECT_EQ((std::vector<std::string>{
                  "Coroutine couldn't be started because the the game object 'Sleeper' is inactive!",
                  "Coroutine 'Run' couldn't be started because the the game object 'Sleeper' is inactive!"}),
              log.Messages());
    for (const CapturedLogRecords::Record& record : log.Records())
    {
        EXPECT_EQ(runner.GetInstanceID(), record.instanceID);
        EXPECT_NE(0, record.mode & kLogModeError);
    }
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

TEST_F(MonoBehaviourApiTest, ACoroutineThatIsStillRunningComesBackAsAHandleThatStopsIt)
{
    MonoBehaviour& runner = NewRunner();
    // One that ends in its first step has no handle.
    EXPECT_EQ(nullptr, MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("Done", {})));
    VuruzEngine_Coroutine* handle = MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("S", {nullptr, nullptr}));
    ASSERT_NE(nullptr, handle);
    EXPECT_NE(0, handle->m_Ptr);
    EXPECT_EQ((Calls{"Done 1", "S 1"}), TakeCalls());
    MonoBehaviour_StopCoroutine(Managed(runner), handle);
    EXPECT_EQ(0u, CoroutineCount(runner));
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    // Stopping a handle whose coroutine has ended is harmless.
    MonoBehaviour_StopCoroutine(Managed(runner), handle);
    Coroutine_Finalize(handle);
}

TEST_F(MonoBehaviourApiTest, StoppingWithANullHandleDoesNothingInTheEngine)
{
    MonoBehaviour& runner = NewRunner();
    ASSERT_NE(nullptr, MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("S", {nullptr, nullptr})));
    TakeCalls();
    Binding::MonoBehaviour_StopCoroutineManaged::Call(runner.GetInstance(), nullptr);
    Binding::MonoBehaviour_StopCoroutineFromEnumeratorManaged::Call(runner.GetInstance(), nullptr);
    EXPECT_EQ(1u, CoroutineCount(runner));
    Frame();
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
}

TEST_F(MonoBehaviourApiTest, TheArgumentChecksComeBeforeTheBehaviourCheck)
{
    MonoBehaviour& runner = NewRunner();
    VuruzEngine_MonoBehaviour* script = Managed(runner);
    VuruzEngine_MonoBehaviour* plain = NotAScriptBehaviour();
    ScriptingObject* steps = NewSteps("S", {nullptr});
    auto* handle = reinterpret_cast<VuruzEngine_Coroutine*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Coroutine)));
    const struct
    {
        const char* what;
        std::function<void(VuruzEngine_MonoBehaviour*)> call;
        const char* parameter;
    } nulls[] = {
        {"start by empty name", [](VuruzEngine_MonoBehaviour* self) { MonoBehaviour_StartCoroutineByName(self, Text("")); },
         "methodName"},
        {"start by null name", [](VuruzEngine_MonoBehaviour* self) { MonoBehaviour_StartCoroutineByName(self, nullptr); },
         "methodName"},
        {"start by null enumerator", [](VuruzEngine_MonoBehaviour* self) { MonoBehaviour_StartCoroutine(self, nullptr); },
         "routine"},
        {"stop by null enumerator",
         [](VuruzEngine_MonoBehaviour* self) { MonoBehaviour_StopCoroutineByEnumerator(self, nullptr); }, "routine"},
        {"stop by null handle", [](VuruzEngine_MonoBehaviour* self) { MonoBehaviour_StopCoroutine(self, nullptr); },
         "routine"},
    };
    for (const auto& c : nulls)
        for (VuruzEngine_MonoBehaviour* self : {script, plain})
        {
            SCOPED_TRACE(c.what);
            const RaisedException raised = RaisedBy([&] { c.call(self); });
            EXPECT_EQ("System.ArgumentNullException", raised.klass);
            EXPECT_EQ(c.parameter, raised.parameter);
        }

    const std::function<void()> refused[] = {
        [&] { MonoBehaviour_StartCoroutineByNameWithValue(plain, Text("Run"), nullptr); },
        [&] { MonoBehaviour_StartCoroutine(plain, steps); },
        [&] { MonoBehaviour_StopCoroutineByEnumerator(plain, steps); },
        [&] { MonoBehaviour_StopCoroutine(plain, handle); },
    };
    std::string message;
    for (const auto& call : refused)
    {
        const RaisedException raised = RaisedBy(call);
        EXPECT_EQ("System.ArgumentException", raised.klass);
        if (message.empty())
            message = raised.message;
        EXPECT_FALSE(raised.message.empty());
        EXPECT_EQ(message, raised.message);
    }
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(MonoBehaviourApiTest, InvokeRepeatingRefusesRatesUpToTheMinimumButZero)
{
    MonoBehaviour& runner = NewRunner();
    const struct
    {
        float rate;
        bool accepted;
    } cases[] = {
        {0.0f, true},
        {0.00001f, false},
        {0.0000101f, true},
        {0.000001f, false},
        {-1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), true},
        {0.5f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        const RaisedException raised =
            RaisedBy([&] { MonoBehaviour_InvokeRepeating(Managed(runner), Text("Ping"), 1.0f, c.rate); });
        EXPECT_EQ(c.accepted ? "" : "VuruzEngine.VuruzException", raised.klass);
        EXPECT_EQ(c.accepted, MonoBehaviour_IsInvoking(Managed(runner), Text("Ping")));
        MonoBehaviour_CancelInvokeAll(Managed(runner));
        EXPECT_FALSE(MonoBehaviour_IsInvokingAll(Managed(runner)));
    }
}

TEST_F(MonoBehaviourApiTest, InvokeCallsTheMethodOnceWhenDueAndCancellingByNameLeavesOthers)
{
    MonoBehaviour& runner = NewRunner();
    MonoBehaviour_Invoke(Managed(runner), Text("Ping"), 0.0f);
    MonoBehaviour_Invoke(Managed(runner), Text("Run"), 0.0f);
    EXPECT_TRUE(MonoBehaviour_IsInvoking(Managed(runner), Text("Ping")));
    EXPECT_FALSE(MonoBehaviour_IsInvoking(Managed(runner), Text("Pin")));
    EXPECT_FALSE(MonoBehaviour_IsInvoking(Managed(runner), nullptr));
    MonoBehaviour_CancelInvoke(Managed(runner), Text("Run"));
    MonoBehaviour_CancelInvoke(Managed(runner), nullptr);
    EXPECT_TRUE(MonoBehaviour_IsInvokingAll(Managed(runner)));
    EXPECT_EQ(Calls{}, TakeCalls());
    Frame();
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
    EXPECT_FALSE(MonoBehaviour_IsInvokingAll(Managed(runner)));
    // A name the script has no method for, and a null name, fall due quietly.
    CapturedLogRecords log;
    MonoBehaviour_Invoke(Managed(runner), Text("Missing"), 0.0f);
    MonoBehaviour_Invoke(Managed(runner), nullptr, 0.0f);
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_EQ(std::vector<std::string>{}, log.Messages());
}

TEST_F(MonoBehaviourApiTest, StoppingByNameStopsTheOldestAndTheOtherOfThatNameRunsOn)
{
    MonoBehaviour& runner = NewRunner();
    SetNext(runner, NewSteps("X", {nullptr, nullptr}));
    ASSERT_NE(nullptr, MonoBehaviour_StartCoroutineByName(Managed(runner), Text("Run")));
    SetNext(runner, NewSteps("Y", {nullptr, nullptr}));
    ASSERT_NE(nullptr, MonoBehaviour_StartCoroutineByName(Managed(runner), Text("Run")));
    TakeCalls();
    MonoBehaviour_StopCoroutineByName(Managed(runner), Text("Run"));
    MonoBehaviour_StopCoroutineByName(Managed(runner), Text("NoSuchCoroutine"));
    MonoBehaviour_StopCoroutineByName(Managed(runner), nullptr);
    EXPECT_EQ(1u, CoroutineCount(runner));
    Frame();
    Frame();
    EXPECT_EQ((Calls{"Y 2", "Y 3"}), TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

TEST_F(MonoBehaviourApiTest, AFinalizerOffTheMainThreadLeavesTheReleaseToTheMainThread)
{
    MonoBehaviour& runner = NewRunner();
    VuruzEngine_Coroutine* handle = MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("S", {nullptr}));
    ASSERT_NE(nullptr, handle);
    Frame();
    EXPECT_EQ(0u, CoroutineCount(runner));
    // Handles that earlier tests left to the collector must not be finalised into the counts below.
    scripting_gc_wait_for_pending_finalizers();
    Coroutine::ProcessDeferredReleases();
    ASSERT_EQ(0u, Coroutine::GetDeferredReleaseCount());

    std::thread finalizer([handle] { Coroutine_Finalize(handle); });
    finalizer.join();
    EXPECT_EQ(0, handle->m_Ptr);
    EXPECT_EQ(1u, Coroutine::GetDeferredReleaseCount());
    // The next entry of the main thread into the coroutine API runs it.
    MonoBehaviour_StopAllCoroutines(Managed(runner));
    EXPECT_EQ(0u, Coroutine::GetDeferredReleaseCount());
}

TEST_F(MonoBehaviourApiTest, AHandleFinalizedWhileItsCoroutineRunsLeavesTheCoroutineRunning)
{
    MonoBehaviour& runner = NewRunner();
    VuruzEngine_Coroutine* handle = MonoBehaviour_StartCoroutine(Managed(runner), NewSteps("S", {nullptr, nullptr}));
    ASSERT_NE(nullptr, handle);
    std::thread finalizer([handle] { Coroutine_Finalize(handle); });
    finalizer.join();
    Frame();
    EXPECT_EQ(0u, Coroutine::GetDeferredReleaseCount());
    EXPECT_EQ(1u, CoroutineCount(runner));
    Frame();
    EXPECT_EQ((Calls{"S 1", "S 2", "S 3"}), TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

TEST_F(MonoBehaviourApiTest, EnabledAndActiveAndEnabledFollowTheEngine)
{
    MonoBehaviour& runner = NewRunner();
    auto* behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(runner.GetInstance());
    EXPECT_TRUE(Behaviour_get_enabled(behaviour));
    EXPECT_TRUE(Behaviour_get_isActiveAndEnabled(behaviour));
    Behaviour_set_enabled(behaviour, false);
    EXPECT_FALSE(runner.GetEnabled());
    EXPECT_FALSE(Behaviour_get_isActiveAndEnabled(behaviour));
    Behaviour_set_enabled(behaviour, true);
    runner.GetGameObjectPtr()->SetActive(false);
    EXPECT_TRUE(Behaviour_get_enabled(behaviour));
    EXPECT_FALSE(Behaviour_get_isActiveAndEnabled(behaviour));
}
} // namespace

TEST_F(MonoBehaviourApiTest, ANamedCallWhoseManagedInstanceIsGoneFallsDueQuietly)
{
    MonoBehaviour& gone = NewRunner("Gone");
    MonoBehaviour& kept = NewRunner("Kept");
    InvokeMethodDelayed(gone, "Ping", 0.0f, 0.0f);
    InvokeMethodDelayed(kept, "Ping", 0.0f, 0.0f);
    EXPECT_TRUE(IsInvokingMethod(gone, "Ping"));
    EXPECT_FALSE(IsInvokingMethod(gone, "Pin"));
    EXPECT_FALSE(IsInvokingMethod(gone, nullptr));
    EXPECT_TRUE(IsInvokingAnyMethod(gone));
    gone.ReleaseManagedInstance();
    CapturedLogRecords log;
    Frame();
    EXPECT_EQ(Calls{"Ping"}, TakeCalls()) << "only the kept behaviour's";
    EXPECT_FALSE(IsInvokingAnyMethod(gone));
    EXPECT_FALSE(IsInvokingAnyMethod(kept));
    EXPECT_EQ(std::vector<std::string>{}, log.Messages());
}
