/*
 * Exercises the coroutines of a behaviour: how they start, which pass of a frame resumes them, how
 * they wait for each other and how they end. NewSteps makes enumerators that log a line for each
 * step, so a test starts some on a runner, moves on by whole frames or single passes, and compares
 * the calls taken from the log and the number of coroutines left. A call hook, fed through
 * file-level statics, lets two tests act in the middle of an OnDisable or a step. A managed
 * coroutine object holds its record, so the tests that make one also release it.
 */
#include <cmath>
#include <functional>
#include <limits>
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/Coroutines.h"

namespace
{
class CoroutineTest : public BehaviourFixture
{
protected:
    MonoBehaviour& NewRunner(const char* name = "Player")
    {
        MonoBehaviour* runner = Load(NewGameObject(name), VO2ROD_CLASS(BehaviourTests_Runner));
        // Drops the calls logged while loading, so that a test's first reading starts with its own
        // actions.
        TakeCalls();
        return *runner;
    }
    static void SetNext(MonoBehaviour& behaviour, ScriptingObject* enumerator)
    {
        // The instance must be a Runner. Its Run method returns the enumerator stored here.
        reinterpret_cast<BehaviourTests_Runner*>(behaviour.GetInstance())->next = enumerator;
    }
    // "Run" started by name with its enumerator set first.
    static Coroutine* StartRun(MonoBehaviour& behaviour, ScriptingObject* enumerator, const char* method = "Run")
    {
        // Run picks the enumerator up when it is called, so it has to be set first. A later start
        // may overwrite it without disturbing the coroutine already running.
        SetNext(behaviour, enumerator);
        return behaviour.StartCoroutineByName(method, nullptr);
    }
    static ScriptingObject* NewYield(ScriptingClassPtr klass)
    {
        return scripting_object_new(klass);
    }
    static ScriptingObject* NewWaitForSeconds(float seconds)
    {
        ScriptingObject* wait = scripting_object_new(VO2ROD_CLASS(VuruzEngine_WaitForSeconds));
        // Written straight into the instance, as no managed constructor is called here.
        reinterpret_cast<VuruzEngine_WaitForSeconds*>(wait)->m_Seconds = seconds;
        return wait;
    }
};

TEST_F(CoroutineTest, UpdateCannotBeACoroutineButStartRunsAsOne)
{
    TestLogRecorder log;
    GameObject& gameObject = NewGameObject("Player");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_CoStart));
    // A list of n yielded values makes n + 1 steps: with one null, S 1 yields it and S 2 ends the
    // enumerator.
    reinterpret_cast<BehaviourTests_CoStart*>(behaviour->GetInstance())->next = NewSteps("S", {nullptr});
    EXPECT_EQ(std::vector<std::string>{"Script error (CoStart): Update() can not be a coroutine."}, log.Messages());
    EXPECT_EQ(nullptr, behaviour->GetMethod(kSlotUpdate));
    // With no Update method kept, the behaviour has no reason to be in the update list.
    EXPECT_FALSE(behaviour->GetUpdateNode().IsInList());

    // The first frame calls Start, and the enumerator it returns takes its first step within that
    // same frame.
    Frame();
    EXPECT_EQ(Calls{"S 1"}, TakeCalls());
    EXPECT_EQ(1u, CoroutineCount(*behaviour));
    Frame();
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(*behaviour));
    // Still the one message from loading: running frames does not repeat it.
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(CoroutineTest, ACoroutineThatYieldsNullOnceStepsAgainInTheNextFramesUpdatePassAndIsFreed)
{
    MonoBehaviour& runner = NewRunner();
    Coroutine* coroutine = StartRun(runner, NewSteps("S", {nullptr}));
    ASSERT_NE(nullptr, coroutine);
    // The first step runs inside the start call itself, before any pass.
    EXPECT_EQ((Calls{"Run", "S 1"}), TakeCalls());
    EXPECT_EQ(1u, CoroutineCount(runner));

    // Not in the frame that scheduled it, and not in a fixed pass.
    m_Calls->Update(DynamicPass);
    // Moves to a new frame and leaves the passes to the test, which can then run them one at a
    // time.
    NextFrame();
    m_Calls->Update(FixedPass);
    EXPECT_EQ(Calls{}, TakeCalls());
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

// Which delayed pass of the next frame resumes a coroutine, by what it yielded.
TEST_F(CoroutineTest, TheYieldedValueChoosesThePassThatResumes)
{
    const struct
    {
        const char* what;
        // A factory and not an object, so each yielded value is created just before its coroutine
        // starts.
        std::function<ScriptingObject*()> value;
        const char* pass;
    } cases[] = {
        {"null", []() -> ScriptingObject* { return nullptr; }, "update"},
        {"a plain object", []() -> ScriptingObject* { return reinterpret_cast<ScriptingObject*>(scripting_string_new("text")); }, "update"},
        {"WaitForFixedUpdate", [] { return NewYield(VO2ROD_CLASS(VuruzEngine_WaitForFixedUpdate)); }, "fixed"},
        {"WaitForEndOfFrame", [] { return NewYield(VO2ROD_CLASS(VuruzEngine_WaitForEndOfFrame)); }, "end of frame"},
        {"WaitForSeconds(0)", [] { return NewWaitForSeconds(0.0f); }, "update"},
    };
    MonoBehaviour& runner = NewRunner();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartRun(runner, NewSteps("S", {c.value()}));
        TakeCalls();
        NextFrame();
        std::string resumedIn;
        const std::pair<uint32_t, const char*> passes[] = {
            {FixedPass, "fixed"}, {DynamicPass, "update"}, {EndOfFramePass, "end of frame"}};
        for (const auto& pass : passes)
        {
            m_Calls->Update(pass.first);
            // Once the coroutine has ended, the later passes log nothing and leave the name alone.
            // If no pass resumes it, the name stays empty and the comparison fails.
            if (TakeCalls() == Calls{"S 2"})
                resumedIn = pass.second;
        }
        EXPECT_EQ(c.pass, resumedIn);
        EXPECT_EQ(0u, CoroutineCount(runner));
    }
}

TEST_F(CoroutineTest, ANestedEnumeratorResumesItsParentOnceItEnds)
{
    const struct
    {
        const char* what;
        // What the nested enumerator yields. An empty list ends it in its first step.
        std::vector<ScriptingObject*> inner;
        Calls atStart;
        Calls nextFrame;
        Calls frameAfter;
    } cases[] = {
        // Ends within its first step: the parent waits for the next frame.
        {"ends at once", {}, {"Run", "O 1", "I 1"}, {"O 2"}, {}},
        // Pending: the parent steps right after the nested one's last step.
        {"yields once", {nullptr}, {"Run", "O 1", "I 1"}, {"I 2", "O 2"}, {}},
        // Cannot start (it throws in its first step): the parent is never resumed and goes.
        {"throws at once", {ThrowingStepMarker()}, {"Run", "O 1", "I 1"}, {}, {}},
    };
    // One runner serves all the cases, so each has to end with no coroutine left for the next to
    // start from nothing.
    MonoBehaviour& runner = NewRunner();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The outer enumerator yields the nested one itself, which is started during that step: I
        // 1 is logged before StartRun returns.
        StartRun(runner, NewSteps("O", {NewSteps("I", c.inner)}));
        EXPECT_EQ(c.atStart, TakeCalls());
        Frame();
        EXPECT_EQ(c.nextFrame, TakeCalls());
        Frame();
        EXPECT_EQ(c.frameAfter, TakeCalls());
        EXPECT_EQ(0u, CoroutineCount(runner));
    }
}

TEST_F(CoroutineTest, OnlyOneCoroutineMayWaitForAnother)
{
    TestLogRecorder log;
    MonoBehaviour& runner = NewRunner();
    Coroutine* awaited = StartRun(runner, NewSteps("A", {nullptr}));
    ASSERT_NE(nullptr, awaited);
    // Yielding this object waits for the coroutine that is already running, where yielding an
    // enumerator would start a new one.
    ScriptingObject* managed = CreateManagedCoroutine(awaited);
    ASSERT_NE(nullptr, managed);
    EXPECT_NE(nullptr, runner.StartCoroutineFromEnumerator(NewSteps("B", {managed})));
    // C takes its first step and only then finds that B already waits for A. Its start therefore
    // returns null, although C 1 has been logged.
    EXPECT_EQ(nullptr, runner.StartCoroutineFromEnumerator(NewSteps("C", {managed})));
    EXPECT_EQ((Calls{"Run", "A 1", "B 1", "C 1"}), TakeCalls());
    const std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
              "another coroutine!",
              entries[0].message);
    EXPECT_EQ(runner.GetInstanceID(), entries[0].instanceID);

    // A's last step resumes B within the same pass, so one frame logs both.
    Frame();
    EXPECT_EQ((Calls{"A 2", "B 2"}), TakeCalls());
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
    // The managed object kept the finished record; its finaliser lets it go.
    EXPECT_FALSE(awaited->IsInList());
    Coroutine::Release(awaited);
}

TEST_F(CoroutineTest, YieldingAFinishedCoroutineResumesWithinTheSameStep)
{
    MonoBehaviour& runner = NewRunner();
    Coroutine* finished = StartRun(runner, NewSteps("A", {nullptr}));
    ASSERT_NE(nullptr, finished);
    // Made while A is still running, so that the record is held and outlives A's end.
    ScriptingObject* managed = CreateManagedCoroutine(finished);
    Frame();
    EXPECT_EQ((Calls{"Run", "A 1", "A 2"}), TakeCalls());
    // B's first step yields a coroutine that is already over, so its second step follows at once
    // and ends it. Nothing is left running, hence the null from a start that went through both
    // steps.
    EXPECT_EQ(nullptr, runner.StartCoroutineFromEnumerator(NewSteps("B", {managed})));
    EXPECT_EQ((Calls{"B 1", "B 2"}), TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
    // Gives up the hold taken by CreateManagedCoroutine.
    Coroutine::Release(finished);
}

TEST_F(CoroutineTest, WaitForSecondsWithNaNLogsAndWaitsUntilStopped)
{
    TestLogRecorder log;
    MonoBehaviour& runner = NewRunner();
    // The start still succeeds: the coroutine is kept, waiting, and merely logs the error.
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("S", {NewWaitForSeconds(std::numeric_limits<float>::quiet_NaN())})));
    const std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.",
              entries[0].message);
    EXPECT_EQ(runner.GetInstanceID(), entries[0].instanceID);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ((Calls{"Run", "S 1"}), TakeCalls());
    EXPECT_EQ(1u, CoroutineCount(runner));
    runner.StopAllCoroutines();
    EXPECT_EQ(0u, CoroutineCount(runner));
    // Stopping has to remove the scheduled wake-up along with the record, or a later pass would
    // call into a coroutine that is gone.
    EXPECT_FALSE(m_Calls->HasDelayedCall(runner.GetInstanceID(), &Coroutine::ContinueCoroutine, nullptr, nullptr));
}

TEST_F(CoroutineTest, StoppingByNameStopsTheOldestOfThatNameAndLeavesEveryOtherRunning)
{
    MonoBehaviour& runner = NewRunner();
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("X", {nullptr, nullptr})));
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("Y", {nullptr, nullptr})));
    // X and Y both run under the name Run and Z under RunAgain. Stopping Run takes X, the first
    // one started, and leaves two.
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("Z", {nullptr, nullptr}), "RunAgain"));
    TakeCalls();
    runner.StopCoroutineByName("Run");
    EXPECT_EQ(2u, CoroutineCount(runner));
    Frame();
    EXPECT_EQ((Calls{"Y 2", "Z 2"}), TakeCalls());
    Frame();
    EXPECT_EQ((Calls{"Y 3", "Z 3"}), TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

TEST_F(CoroutineTest, StoppingByNameCancelsTheNestedCoroutineThatTheStoppedOneAwaits)
{
    MonoBehaviour& runner = NewRunner();
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("O", {NewSteps("I", {nullptr, nullptr})})));
    ASSERT_NE(nullptr, StartRun(runner, NewSteps("Y", {nullptr})));
    TakeCalls();
    runner.StopCoroutineByName("Run");
    EXPECT_EQ(1u, CoroutineCount(runner));
    Frame();
    Frame();
    EXPECT_EQ(Calls{"Y 2"}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

TEST_F(CoroutineTest, StoppingAWaitingCoroutineCancelsTheNestedOneItWaitsFor)
{
    MonoBehaviour& runner = NewRunner();
    ScriptingObject* inner = NewSteps("I", {nullptr, nullptr});
    Coroutine* outer = runner.StartCoroutineFromEnumerator(NewSteps("O", {inner}));
    ASSERT_NE(nullptr, outer);
    // The nested enumerator has a record of its own, so one start counts as two.
    EXPECT_EQ(2u, CoroutineCount(runner));
    // Stopping the outer one cancels the nested one's wake-ups too.
    runner.StopCoroutine(outer);
    EXPECT_EQ(0u, CoroutineCount(runner));
    Frame();
    Frame();
    EXPECT_EQ((Calls{"O 1", "I 1"}), TakeCalls());
}

TEST_F(CoroutineTest, AnExceptionInMoveNextEndsTheCoroutine)
{
    TestLogRecorder log;
    MonoBehaviour& runner = NewRunner();
    // Fails in its second step, so the start itself succeeds and returns a coroutine.
    EXPECT_NE(nullptr, StartRun(runner, NewSteps("S", {nullptr, ThrowingStepMarker()})));
    Coroutine* record = nullptr;
    // Fails in its first step, so the start reports false and hands out no record.
    EXPECT_FALSE(runner.CreateCoroutine(NewSteps("T", {ThrowingStepMarker()}), nullptr, &record));
    EXPECT_EQ(nullptr, record);
    Frame();
    Frame();
    EXPECT_EQ((Calls{"Run", "S 1", "T 1", "S 2"}), TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
    // Counts the matching messages and passes over whatever else is logged. One is expected from S
    // 2 and one from T 1.
    int failures = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.find("step failed") != std::string::npos)
        {
            ++failures;
            EXPECT_EQ(runner.GetInstanceID(), entry.instanceID);
        }
    EXPECT_EQ(2, failures);
}

// Refused starts: on an inactive game object, and from inside its deactivation.
MonoBehaviour* s_Runner = nullptr;
// Read by the hook below, so both this and the runner must be set before the hook is installed.
ScriptingObject* s_Steps = nullptr;
bool s_ByMethod = false;
// Acts on the OnDisable message, which arrives while SetActive(false) is still at work, and so
// tries to start a coroutine in the middle of the deactivation.
void StartFromOnDisable(const char* message, ScriptingObject*)
{
    if (std::string(message) != "OnDisable")
        return;
    reinterpret_cast<BehaviourTests_Runner*>(s_Runner->GetInstance())->next = s_Steps;
    // Going through the method gives the error a name to report, 'Run'. An enumerator started
    // directly has none, so its message leaves the name out.
    if (s_ByMethod)
        s_Runner->CallMethodOrStartCoroutine(
            scripting_class_get_method_from_name(VO2ROD_CLASS(BehaviourTests_Runner), "Run", 0));
    else
        s_Runner->CreateCoroutine(s_Steps, nullptr, nullptr);
}

TEST_F(CoroutineTest, StartsAreRefusedOnInactiveAndDeactivatingGameObjects)
{
    const struct
    {
        bool deactivating;
        bool byMethod;
        const char* error;
    } cases[] = {
        {false, true, "Coroutine 'Run' couldn't be started because the the game object 'Player' is inactive!"},
        {false, false, "Coroutine couldn't be started because the the game object 'Player' is inactive!"},
        {true, true, "Coroutine 'Run' couldn't be started because the game object 'Player' is being deactivated!"},
        {true, false, "Coroutine couldn't be started because the game object 'Player' is being deactivated!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error);
        GameObject& gameObject = NewGameObject("Player");
        MonoBehaviour* runner = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
        // This second behaviour logs the OnDisable message that the hook waits for.
        Load(gameObject, VO2ROD_CLASS(BehaviourTests_Lifecycle));
        TakeCalls();
        // Recording begins after the loading, so the refusal has to be the single entry.
        TestLogRecorder log;
        if (c.deactivating)
        {
            s_Runner = runner;
            s_Steps = NewSteps("S", {nullptr});
            s_ByMethod = c.byMethod;
            // Installed just around the deactivation, so that no other call sets off a start.
            SetBehaviourCallHook(&StartFromOnDisable);
            gameObject.SetActive(false);
            SetBehaviourCallHook(nullptr);
            s_Steps = nullptr;
        }
        else
        {
            gameObject.SetActive(false);
            SetNext(*runner, NewSteps("S", {nullptr}));
            if (c.byMethod)
                EXPECT_EQ(nullptr, runner->StartCoroutineByName("Run", nullptr));
            else
                EXPECT_EQ(nullptr, runner->StartCoroutineFromEnumerator(NewSteps("S", {nullptr})));
        }
        const std::vector<TestLogRecorder::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(c.error, entries[0].message);
        EXPECT_EQ(runner->GetInstanceID(), entries[0].instanceID);
        EXPECT_EQ(0u, CoroutineCount(*runner));
        // Other calls, such as OnDisable, may be in the log. What must not be there is the
        // enumerator's first step.
        for (const std::string& call : TakeCalls())
            EXPECT_NE("S 1", call);
    }
}

// A step that destroys its own behaviour: the record outlives the behaviour until its step ends.
int32_t s_DestroyedID = 0;
// Destroys the behaviour from within the enumerator's second step, while the coroutine that
// belongs to it is still being stepped.
void DestroyRunnerInSecondStep(const char* message, ScriptingObject*)
{
    if (std::string(message) == "D 2")
        DestroyObjectChecked(InstanceIDToObjectMap::find(s_DestroyedID), false);
}

TEST_F(CoroutineTest, AStepThatDestroysItsBehaviourEndsTheCoroutineSafely)
{
    const bool nested[] = {false, true};
    for (bool withNested : nested)
    {
        SCOPED_TRACE(withNested ? "waited for by a parent" : "alone");
        MonoBehaviour& runner = NewRunner();
        // Has three steps, so a third one is still to come when the second destroys the behaviour.
        ScriptingObject* steps = NewSteps("D", {nullptr, nullptr});
        if (withNested)
            ASSERT_NE(nullptr, runner.StartCoroutineFromEnumerator(NewSteps("P", {steps})));
        else
            ASSERT_NE(nullptr, runner.StartCoroutineFromEnumerator(steps));
        // The id is noted in advance, because the runner reference is dead once the frame below
        // has run.
        s_DestroyedID = runner.GetInstanceID();
        SetBehaviourCallHook(&DestroyRunnerInSecondStep);
        Frame();
        SetBehaviourCallHook(nullptr);
        EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(s_DestroyedID));
        // A further frame, in which a wake-up left behind would show.
        Frame();
        const Calls calls = TakeCalls();
        // Neither D 3 nor a second step of the waiting parent may follow the destruction.
        EXPECT_EQ("D 2", calls.back());
    }
}

TEST_F(CoroutineTest, DeactivatingStopsEveryCoroutineOfTheBehaviour)
{
    MonoBehaviour& runner = NewRunner();
    StartRun(runner, NewSteps("X", {nullptr, nullptr}));
    runner.StartCoroutineFromEnumerator(NewSteps("O", {NewSteps("I", {nullptr})}));
    // X, O and the nested I.
    EXPECT_EQ(3u, CoroutineCount(runner));
    runner.GetGameObject().SetActive(false);
    EXPECT_EQ(0u, CoroutineCount(runner));
    // Activating the object again must not bring the stopped coroutines back.
    runner.GetGameObject().SetActive(true);
    TakeCalls();
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(CoroutineTest, AnEnumeratorWithoutMoveNextCannotStart)
{
    TestLogRecorder log;
    MonoBehaviour& runner = NewRunner();
    // A string is a valid managed object without a MoveNext, so the start fails before any step.
    EXPECT_EQ(nullptr, StartRun(runner, reinterpret_cast<ScriptingObject*>(scripting_string_new("not an enumerator"))));
    EXPECT_EQ(std::vector<std::string>{"Coroutine 'Run' couldn't be started!"}, log.Messages());
    EXPECT_EQ(0u, CoroutineCount(runner));
}

// No finalizer runs once the runtime stops, so the records that managed objects still hold are freed
// then; the objects stop pointing at them, and a record still running goes with its last count.
TEST_F(CoroutineTest, StoppingTheRuntimeFreesTheRecordsManagedObjectsStillHold)
{
    MonoBehaviour& runner = NewRunner();
    Coroutine* finished = StartRun(runner, NewSteps("A", {nullptr}));
    ASSERT_NE(nullptr, finished);
    ScriptingObject* done = CreateManagedCoroutine(finished);
    Frame();
    EXPECT_EQ((Calls{"Run", "A 1", "A 2"}), TakeCalls());
    // The long wait keeps B pending, so its record is held by the runner as well as by its managed
    // object. A's finished record is held by its managed object alone.
    Coroutine* waiting = runner.StartCoroutineFromEnumerator(NewSteps("B", {NewWaitForSeconds(1000.0f)}));
    ASSERT_NE(nullptr, waiting);
    ScriptingObject* running = CreateManagedCoroutine(waiting);
    EXPECT_EQ(1u, CoroutineCount(runner));

    StopScriptingRuntime();
    EXPECT_EQ(nullptr, GetCoroutineFromManaged(done));
    EXPECT_EQ(nullptr, GetCoroutineFromManaged(running));
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // B's record outlives the stop, because the runner still holds it and counts it until
    // StopAllCoroutines.
    EXPECT_EQ(1u, CoroutineCount(runner));
    runner.StopAllCoroutines();
    EXPECT_EQ(0u, CoroutineCount(runner));
    // The finalizers of both objects, as they would run after the restart.
    Coroutine::Release(GetCoroutineFromManaged(done));
    // Both objects were detached by the stop, so these calls pass null and must do nothing.
    Coroutine::Release(GetCoroutineFromManaged(running));
}
} // namespace
