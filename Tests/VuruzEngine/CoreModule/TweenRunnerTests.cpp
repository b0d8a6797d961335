/*
 * Drives float and colour tweens through a runner and checks the values that reach a registered
 * managed listener. The listener functions append to s_Values and s_Colors, which SetUp empties;
 * TakeValues drains the floats, so an expectation covers what arrived since the last drain. A test
 * usually makes a host, binds a driver to it, starts a tween and calls Step to advance frames.
 * Running counts the coroutines of the newest host and so shows whether a tween is still alive.
 * Some tests leave out the host and call MoveNext on a routine directly.
 */
#include <gtest/gtest.h>
#include <gc/gc.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/TweenColor.h"
#include "VuruzEngine/CoreModule/TweenRunner.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"

namespace
{
// The header comes first so that the pointer from scripting_object_new can be reinterpreted as
// this type. What an instance hears goes to the static vectors below, not into the object.
struct TweenRunnerTests_Listener
{
    ScriptingObject header;
};

std::vector<float> s_Values;
std::vector<VuruzEngine_Color> s_Colors;

void Listener_Value(TweenRunnerTests_Listener*, float value) { s_Values.push_back(value); }
void Listener_Color(TweenRunnerTests_Listener*, VuruzEngine_Color value) { s_Colors.push_back(value); }
} // namespace

// Registers the listener under the method names that Heard looks up by string. The parameter type
// given here has to agree with the C++ function behind it, as System.Single does with float.
VO2ROD_CLASS_BEGIN(TweenRunnerTests_Listener, VUZ_TEST_IMAGE, "TweenRunnerTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Value", Listener_Value, "System.Void", "System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("Color", Listener_Color, "System.Void", "VuruzEngine.Color", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef VuruzEngine_UI_CoroutineTween_FloatTween FloatTween;
typedef VuruzEngine_UI_CoroutineTween_ColorTween ColorTween;
typedef std::vector<float> Values;

// With a frame of 0.25 s and a time scale of 0.5, one Step moves scaled time by 0.125 s and
// unscaled time by 0.25 s. A 0.5 s tween from 0 to 8 thus gains 2 per scaled frame and 4 per
// unscaled frame.
class TweenRunnerTest : public ClockedBehaviourFixture
{
protected:
    // Frames a quarter second apart at half speed: the scaled and unscaled clocks step by exact
    // binary fractions, so every applied value is exact.
    TweenRunnerTest() : ClockedBehaviourFixture(0.25, 0.5f) {}
    void SetUp() override
    {
        ClockedBehaviourFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it is checked
        // here before managed objects are created.
        if (HasFatalFailure())
            return;
        // The vectors are static and outlive a test, so values left by an earlier one must go.
        s_Values.clear();
        s_Colors.clear();
        listener = reinterpret_cast<TweenRunnerTests_Listener*>(
            scripting_object_new(VO2ROD_CLASS(TweenRunnerTests_Listener)));
    }
    // A behaviour whose coroutines run the tweens.
    VuruzEngine_MonoBehaviour* NewHost(bool active = true, const char* name = "Host")
    {
        MonoBehaviour* host = Load(NewGameObject(name, active), VO2ROD_CLASS(BehaviourTests_Runner));
        TakeCalls();
        // Running reads this pointer, so after a second call it counts the coroutines of the new
        // host only.
        hostBehaviour = host;
        return reinterpret_cast<VuruzEngine_MonoBehaviour*>(host->GetInstance());
    }
    // A null host skips TweenRunner_Init, which is how the tests get a runner that has none.
    template <typename T>
    TweenRunnerOf<T>* NewDriver(VuruzEngine_MonoBehaviour* host)
    {
        TweenRunnerOf<T>* driver = TweenRunner_New<T>();
        if (host != nullptr)
            TweenRunner_Init(driver, host);
        return driver;
    }
    // Builds a fresh event whose single listener is the fixture's object. T has to fit the named
    // method, float for "Value" and VuruzEngine_Color for "Color", because the cast hides a
    // mismatch from the compiler.
    template <typename T>
    VuruzEngine_Events_VuruzEvent_1<T>* Heard(const char* method)
    {
        VuruzEngine_Events_VuruzEvent_1<T>* event = VuruzEvent1_New<T>();
        const ScriptingMethod* found =
            scripting_class_get_method_from_name(VO2ROD_CLASS(TweenRunnerTests_Listener), method, -1);
        VuruzEvent1_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback_1<T>*>(ManagedDelegate::Create(
                                           EventCallbackRecords<T>::Class(), &listener->header, found)));
        return event;
    }
    // Works for tween types whose value member takes FloatTweenFields. Separate calls make
    // separate events that all report to s_Values, so two tweens can be told apart only by their
    // value ranges.
    template <typename Tween>
    Tween Fade(float from, float to, float duration, bool unscaled = false)
    {
        Tween tween{};
        tween.value = FloatTweenFields{Heard<float>("Value"), from, to, duration, unscaled};
        return tween;
    }
    static Values TakeValues()
    {
        Values values;
        values.swap(s_Values);
        return values;
    }
    size_t Running() { return CoroutineCount(*hostBehaviour); }

    TweenRunnerTests_Listener* listener = nullptr;
    MonoBehaviour* hostBehaviour = nullptr;
};

// With no duration to run through, the end value arrives once, while a timed run applies it twice.
// The extra Step shows that nothing was left to run later.
TEST_F(TweenRunnerTest, AZeroDurationAppliesTheEndValueInsideStartTweenAndStartsNothing)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
    TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 0.0f));
    EXPECT_EQ(Values{8.0f}, TakeValues());
    EXPECT_EQ(0u, Running());
    Step();
    EXPECT_EQ(Values{}, TakeValues());
}

// One timed run from 0 to 8 over 0.5 s. atPlay holds what arrives inside StartTween, before any
// Step.
struct RunCase
{
    const char* what;
    bool unscaled;
    Values atPlay;
    Values eachFrame; // one value per later step
};

// The end value comes twice: at the step that reaches the duration and at the next, which ends.
TEST_F(TweenRunnerTest, ARunAppliesTheEndValueAtTheDurationAndOnceMoreAtTheNextStep)
{
    // Scaled: 0.125 / 0.5 is a quarter, so StartTween itself gives 2 and the steps give 4, 6, 8
    // and 8. Unscaled: 0.25 / 0.5 is a half, so the start gives 4 and the steps 8 and 8.
    const RunCase cases[] = {
        {"scaled time", false, {2.0f}, {4.0f, 6.0f, 8.0f, 8.0f}},
        {"unscaled time", true, {4.0f}, {8.0f, 8.0f}},
    };
    for (const RunCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
        TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 0.5f, c.unscaled));
        EXPECT_EQ(c.atPlay, TakeValues());
        Values frames;
        for (size_t i = 0; i < c.eachFrame.size(); ++i)
        {
            // The coroutine still counts before the last step, although the end value has been
            // applied by then; that last step is what removes it.
            EXPECT_EQ(1u, Running()) << "before step " << i;
            Step();
            for (float value : TakeValues())
                frames.push_back(value);
        }
        EXPECT_EQ(c.eachFrame, frames);
        EXPECT_EQ(0u, Running());
        Step();
        EXPECT_EQ(Values{}, TakeValues());
    }
}

// On an active host this tween would begin at 2. Here the duration is skipped and StartTween
// applies the end value itself.
TEST_F(TweenRunnerTest, AnInactiveHostGetsTheEndValueAtOnceWithoutACoroutine)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost(false, "Sleeper"));
    CapturedLogRecords log;
    TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 0.5f));
    EXPECT_EQ(Values{8.0f}, TakeValues());
    EXPECT_EQ(0u, Running());
    // The host's refusal to start a coroutine on an inactive object is never reached.
    EXPECT_EQ(std::vector<std::string>{}, log.Messages());
}

// The first tween is cut off at 4. Starting the second drops it without applying its 8 and at once
// applies the new first quarter, 100 + 0.25 * 100 = 125.
TEST_F(TweenRunnerTest, ANewTweenStopsTheRunningOneWithoutItsEndValue)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
    TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 0.5f));
    Step();
    EXPECT_EQ((Values{2.0f, 4.0f}), TakeValues());
    TweenRunner_StartTween(driver, Fade<FloatTween>(100.0f, 200.0f, 0.5f));
    EXPECT_EQ(Values{125.0f}, TakeValues());
    EXPECT_EQ(1u, Running());
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ((Values{150.0f, 175.0f, 200.0f, 200.0f}), TakeValues());
}

// Stopping neither jumps to the end value nor returns to the start: the 2 applied by StartTween
// stays the last value heard.
TEST_F(TweenRunnerTest, StopKeepsTheLastValueAndAnIdleStopDoesNothing)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
    TweenRunner_StopTween(driver);
    TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 0.5f));
    TweenRunner_StopTween(driver);
    // The runner lets go of the routine as well, so code that needs it after a stop has to keep
    // its own pointer first.
    EXPECT_EQ(nullptr, driver->m_Tween);
    EXPECT_EQ(0u, Running());
    Step();
    EXPECT_EQ(Values{2.0f}, TakeValues());
}

// The missing target is noticed inside StartTween, where the routine takes its first step, so no
// coroutine is left even before Step is called.
TEST_F(TweenRunnerTest, ATweenWithoutTargetEndsOnItsFirstStepApplyingNothing)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
    FloatTween tween = Fade<FloatTween>(0.0f, 8.0f, 0.5f);
    tween.value.m_Target = nullptr;
    TweenRunner_StartTween(driver, tween);
    EXPECT_EQ(0u, Running());
    Step();
    EXPECT_EQ(Values{}, TakeValues());
}

// With a live host a zero duration would deliver 8 at once, so the empty result shows that the
// missing host is dealt with before the end value is applied.
TEST_F(TweenRunnerTest, WithoutAHostStartTweenWarnsOnceAndAppliesNothing)
{
    TweenRunnerOf<FloatTween>* unattached = NewDriver<FloatTween>(nullptr);
    CapturedLogRecords log;
    TweenRunner_StartTween(unattached, Fade<FloatTween>(0.0f, 8.0f, 0.0f));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(0, log.Records()[0].mode & kLogModeScriptingWarning);
    EXPECT_EQ(Values{}, TakeValues());

    // A destroyed host compares equal to null as well.
    TweenRunnerOf<FloatTween>* orphaned = NewDriver<FloatTween>(NewHost());
    DestroyObjectChecked(hostBehaviour, false);
    // Dropping the first warning makes the count below stand for one StartTween again.
    log.Clear();
    TweenRunner_StartTween(orphaned, Fade<FloatTween>(0.0f, 8.0f, 0.0f));
    EXPECT_EQ(1u, log.Records().size());
    EXPECT_EQ(Values{}, TakeValues());
}

TEST_F(TweenRunnerTest, StoppingARoutineWithoutAHostRaisesNullReference)
{
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(nullptr);
    // The routine is placed by hand, since StartTween cannot run one without a host. Stopping then
    // needs the host, and its absence surfaces as a managed exception.
    driver->m_Tween = TweenRunner_MakeRoutine(Fade<FloatTween>(0.0f, 8.0f, 0.5f));
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { TweenRunner_StopTween(driver); }).klass);
}

// Steps the routines by hand, with no runner or host. After Dispose the FloatTween routine is
// finished, while the Typeset_FloatTween routine carries on as if Dispose had not been called.
TEST_F(TweenRunnerTest, ResetIsNotSupportedAndDisposeEndsOnlyTheManagedUIRoutines)
{
    TweenRoutineOf<FloatTween>* ui = TweenRunner_MakeRoutine(Fade<FloatTween>(0.0f, 8.0f, 0.5f));
    EXPECT_EQ("System.NotSupportedException", RaisedBy([&] { TweenRoutine_Reset(ui); }).klass);
    EXPECT_EQ(nullptr, TweenRoutine_get_Current(ui));
    TweenRoutine_Dispose(ui);
    EXPECT_FALSE(TweenRoutine_MoveNext(ui));

    TweenRoutineOf<Typeset_FloatTween>* text = TweenRunner_MakeRoutine(Fade<Typeset_FloatTween>(0.0f, 8.0f, 0.5f));
    TweenRoutine_Dispose(text);
    EXPECT_TRUE(TweenRoutine_MoveNext(text));
    // Nothing was drained after the first routine's MoveNext, so the single 2 also proves that the
    // disposed routine applied no value.
    EXPECT_EQ(Values{2.0f}, TakeValues());
}

// The mode picks the channels that move to the target; the others keep the start colour.
struct ColorCase
{
    const char* what;
    int32_t mode;
    VuruzEngine_Color expected;
};

TEST_F(TweenRunnerTest, AColourTweenEndsOnTheChannelsItsModeNames)
{
    // Start and target differ in all four channels, so a channel taken from the wrong colour shows
    // up.
    const VuruzEngine_Color start{0.0f, 0.25f, 0.5f, 1.0f};
    const VuruzEngine_Color target{1.0f, 0.75f, 0.0f, 0.0f};
    const ColorCase cases[] = {
        {"all", kColorTweenAll, target},
        {"colour only", kColorTweenRGB, {1.0f, 0.75f, 0.0f, 1.0f}},
        {"alpha only", kColorTweenAlpha, {0.0f, 0.25f, 0.5f, 0.0f}},
    };
    TweenRunnerOf<ColorTween>* driver = NewDriver<ColorTween>(NewHost());
    for (const ColorCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_Colors.clear();
        // A zero duration yields the end colour alone and leaves nothing running, so one driver
        // can serve all the cases.
        TweenRunner_StartTween(driver, ColorTween{Heard<VuruzEngine_Color>("Color"), start, target, c.mode, 0.0f, false});
        ASSERT_EQ(1u, s_Colors.size());
        EXPECT_EQ(c.expected.r, s_Colors[0].r);
        EXPECT_EQ(c.expected.g, s_Colors[0].g);
        EXPECT_EQ(c.expected.b, s_Colors[0].b);
        EXPECT_EQ(c.expected.a, s_Colors[0].a);
    }
}

// Steady frames of a running tween take no engine memory and no managed memory: neither the host's
// step of the coroutine nor the routine's own step allocates.
TEST_F(TweenRunnerTest, SteadyFramesOfARunningTweenAllocateNothing)
{
    HeapAllocationCounter::InstallMemoryManager();
    TweenRunnerOf<FloatTween>* driver = NewDriver<FloatTween>(NewHost());
    // At 0.125 s per frame, 1000 s lasts 8000 frames, so the tween cannot end while it is being
    // measured.
    TweenRunner_StartTween(driver, Fade<FloatTween>(0.0f, 8.0f, 1000.0f));
    // This frame runs outside the counter, so work done only at the start is not charged to steady
    // frames.
    Step();
    int64_t engineBlocks = 0;
    size_t frameBytes = 0;
    // What the listener records is the test's, not the frames'.
    s_Values.reserve(s_Values.size() + 8);
    {
        HeapAllocationCounter counter;
        // The collector's figure is a running total that a collection does not lower, so the
        // difference cannot be hidden by memory freed meanwhile.
        const size_t before = GC_get_total_bytes();
        for (int i = 0; i < 8; ++i)
            Step();
        frameBytes = GC_get_total_bytes() - before;
        engineBlocks = counter.GetCount();
    }
    EXPECT_EQ(0, engineBlocks);
    EXPECT_EQ(0u, frameBytes);
    // One value from StartTween, one from the uncounted step and eight from the measured ones make
    // ten. A tween that had died early would otherwise pass as free of allocations.
    ASSERT_EQ(10u, TakeValues().size()) << "the tween ran every frame";

    // Taken before StopTween sets m_Tween to null. The loop below then measures the routine
    // without the host's coroutine step.
    TweenRoutineOf<FloatTween>* routine = driver->m_Tween;
    TweenRunner_StopTween(driver);
    const size_t managedBefore = GC_get_total_bytes();
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(TweenRoutine_MoveNext(routine));
    EXPECT_EQ(0u, GC_get_total_bytes() - managedBefore);
    EXPECT_EQ(8u, TakeValues().size());
}
} // namespace
