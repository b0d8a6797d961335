/*
 * Drives a delayed-call manager by hand and checks which callbacks run, in what order, and when
 * their user data is cleaned up. Time comes from a fake clock: Frame moves it and updates the time
 * manager, then the test picks a pass and calls Update on the manager, whose due callbacks append
 * their tags to a shared log. Nothing runs between those calls, so the log compared at each step
 * is the exact history so far. Callbacks are plain functions without captures, so the log, the
 * last object seen, the result to return and the manager live at file scope. The last tests cover
 * delayed object destruction, which goes through the same manager.
 */
#include "Runtime/Input/DelayedCallManager.h"
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Fixtures/Input/TestTimeManager.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// Seconds as the time manager sees them. SetUp puts it back to 100 and Frame moves it on, so no
// test depends on how fast it runs.
double s_Now = 0.0;
double FakeClock()
{
    return s_Now;
}

// What the callbacks saw, in order: "<tag>" per call, "~<tag>" per clean-up.
std::string s_Log;
Object* s_LastObject = nullptr;
DelayedCallManager* s_Manager = nullptr;
// What Record returns. A result of exactly 1 asks for the clean-up after a one-shot call; 0 and 2
// do not.
int s_Result = 0;

// Reads its user data as text, so each call scheduled with it needs a tag that is not null and
// outlives the call. The tests pass string literals.
int Record(Object* object, void* userData)
{
    s_LastObject = object;
    s_Log += static_cast<const char*>(userData);
    return s_Result;
}
// The trailing "!" tells its runs from those of Record. The cancel test expects no "!", because
// there the call is removed before it is due.
int Other(Object*, void* userData)
{
    s_Log += static_cast<const char*>(userData);
    s_Log += "!";
    return 0;
}
void Cleanup(void* userData)
{
    s_Log += "~";
    s_Log += static_cast<const char*>(userData);
}
// Match function for cancelling and searching: it compares the text, not the pointers, so equal
// tags match wherever they are stored. Both arguments must be non-null.
int SameText(void* recordData, void* data)
{
    return std::string(static_cast<const char*>(recordData)) == static_cast<const char*>(data) ? 1 : 0;
}
// Schedules "b" due at once; it must wait for a later pass.
int ScheduleAnother(Object*, void*)
{
    s_Log += "s";
    // Target 0 means no object, and the null clean-up keeps "~" out of the log.
    s_Manager->CallDelayed(&Record, 0, const_cast<char*>("b"), nullptr, DynamicPass, 0.0f, 0.0f);
    return 0;
}
int32_t s_CancelTarget = 0;
int CancelOther(Object*, void*)
{
    s_Log += "c";
    // With no match function, all of the target's Record calls go, whatever their user data.
    s_Manager->CancelCallDelayed(s_CancelTarget, &Record, nullptr, nullptr);
    return 0;
}

// Sets up the engine, a time manager, the manager under test and a separate object that calls can
// be aimed at. The target is apart from the manager so that a test can destroy it while its calls
// are still pending.
class DelayedCallManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 100.0;
        s_Log.clear();
        s_LastObject = nullptr;
        s_Result = 0;
        // Installed before the time manager is made, so that its readings come from s_Now from the
        // start.
        SetTimeSinceStartupFunction(&FakeClock);
        m_Time = RestartTestEngineWithTimeManager();
        ASSERT_NE(nullptr, m_Time);
        m_Calls = NewManager();
        ASSERT_NE(nullptr, m_Calls);
        // DestroyObjectDelayed is given no manager, so the one under test has to be the one in the
        // context.
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_Calls);
        s_Manager = m_Calls;
        // Any live object will do as a call's target.
        m_Target = NewManager();
        ASSERT_NE(nullptr, m_Target);
        m_Time->ResetTime(true);
        // Two frames of half a second: every test starts with s_Now at 101.
        Frame(0.5);
        Frame(0.5);
    }
    void TearDown() override
    {
        DeleteObject(m_Target);
        DeleteObject(m_Calls);
        DeleteObject(m_Time);
        CleanupObjectUnit();
        SetTimeSinceStartupFunction(nullptr);
    }
    static DelayedCallManager* NewManager()
    {
        return static_cast<DelayedCallManager*>(Produce(&TypeRecords::DelayedCallManager,
                                                        &TypeRecords::DelayedCallManager, 0, kMemManager,
                                                        kCreateObjectDefault));
    }
    // The clock has to move before Update, which would otherwise see no time pass. Delayed calls
    // are not run here; each test chooses its own passes.
    void Frame(double realSeconds)
    {
        s_Now += realSeconds;
        m_Time->Update();
    }
    // Schedules for m_Target with Cleanup attached, so a dropped or cancelled tag shows up as
    // "~tag". The const_cast only fits the void pointer; the callbacks never write through it.
    void Call(const char* tag, uint32_t mode, float delay, float rate = 0.0f, DelayedCallManager::Callback cb = &Record)
    {
        m_Calls->CallDelayed(cb, m_Target->GetInstanceID(), const_cast<char*>(tag), &Cleanup, mode, delay, rate);
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    Object* m_Target = nullptr;
};
} // namespace

// "c" is scheduled first but due last, so "ab" shows that time comes before scheduling order,
// while "a" and "b" with equal times keep theirs. After 0.1 s "c" still waits; after 0.3 s its
// 0.25 s have passed. "s" has been due all along but runs only in a StartupPass.
TEST_F(DelayedCallManagerTest, RunsDueCallsInTimeThenSchedulingOrderOnlyInMatchingPasses)
{
    EXPECT_EQ(m_Calls, &GetDelayedCallManager());
    Call("c", DynamicPass, 0.25f);
    Call("a", DynamicPass, 0.0f);
    Call("b", DynamicPass, 0.0f);
    Call("s", StartupPass, 0.0f);
    m_Calls->Update(FixedPass | EndOfFramePass);
    EXPECT_EQ("", s_Log);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("ab", s_Log);
    EXPECT_EQ(m_Target, s_LastObject);
    Frame(0.1);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("ab", s_Log) << "not due yet";
    Frame(0.2);
    m_Calls->Update(DynamicPass);
    m_Calls->Update(StartupPass);
    EXPECT_EQ("abcs", s_Log);
}

// Both early updates fall in the frame that scheduled the call, so even a zero delay must not let
// it run. Time alone would have let it through.
TEST_F(DelayedCallManagerTest, NotThisFrameWaitsForTheNextFrame)
{
    Call("n", DynamicPass | NotThisFrame, 0.0f);
    m_Calls->Update(DynamicPass);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("", s_Log);
    Frame(0.1);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("n", s_Log);
}

TEST_F(DelayedCallManagerTest, FixedPassCountsFromTheFixedClock)
{
    // The fixed clock lags the frame clock until the fixed steps catch up.
    Call("f", FixedPass, 0.0f);
    // One update follows each fixed step. The limit of 100 ends the loop should the steps never
    // catch up, and the single "f" shows that a rate of 0 does not repeat.
    int steps = 0;
    while (m_Time->StepFixedTime() && steps < 100)
    {
        m_Calls->Update(FixedPass);
        ++steps;
    }
    EXPECT_EQ("f", s_Log);
}

TEST_F(DelayedCallManagerTest, CleanupAfterOneShotOnlyWhenTheCallbackReturnsOne)
{
    struct Case
    {
        int result;
        const char* expected;
    };
    // The 2 shows that the result is compared with 1 and not merely tested for being non-zero.
    const Case cases[] = {{0, "x"}, {1, "x~x"}, {2, "x"}};
    for (const Case& c : cases)
    {
        s_Log.clear();
        s_Result = c.result;
        Call("x", DynamicPass, 0.0f);
        m_Calls->Update(DynamicPass);
        EXPECT_EQ(c.expected, s_Log) << "result " << c.result;
    }
}

// With a rate of 0.5 the call runs at 0, is still waiting at 0.25 and runs again at 0.55. Record
// returns 0 throughout, so the one "~r" comes from dropping the call, not from its result.
TEST_F(DelayedCallManagerTest, RepeatingCallRearmsAndIsDroppedWithCleanupWhenItsObjectDies)
{
    Call("r", DynamicPass, 0.0f, 0.5f);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("r", s_Log);
    Frame(0.25);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("r", s_Log);
    Frame(0.3);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("rr", s_Log);
    EXPECT_TRUE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), &Record, nullptr, nullptr));

    DeleteObject(m_Target);
    // Keeps TearDown from deleting the object a second time.
    m_Target = nullptr;
    Frame(0.3);
    // Now 1.15 s after the start, past the next due time whether it counts from 0.5 or from 0.55.
    Frame(0.3);
    m_Calls->Update(DynamicPass);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("rr~r", s_Log) << "clean-up once, callback never";
}

TEST_F(DelayedCallManagerTest, CallWithoutObjectIsKeptAndRunsWithNullObject)
{
    // Starts as a real object, so that finding null afterwards proves the callback was passed
    // null.
    s_LastObject = m_Target;
    m_Calls->CallDelayed(&Record, 0, const_cast<char*>("o"), &Cleanup, DynamicPass, 0.0f, 0.0f);
    EXPECT_TRUE(m_Calls->HasDelayedCall(0, &Record, nullptr, nullptr));
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("o", s_Log);
    EXPECT_EQ(nullptr, s_LastObject);
    EXPECT_FALSE(m_Calls->HasDelayedCall(0, &Record, nullptr, nullptr));

    // No pass is named and the delay is far off, so only ClearAll can run this one.
    m_Calls->CallDelayed(&Record, 0, const_cast<char*>("q"), &Cleanup, CallOnClear, 100.0f, 0.0f);
    m_Calls->ClearAll();
    EXPECT_EQ("oq~q", s_Log) << "runs on clear too";
}

// Everything is due in 1 s and time stands still, so the log holds clean-ups alone. The first
// cancel picks "b" by its text; the pair form then removes what is left under either callback for
// that object.
TEST_F(DelayedCallManagerTest, CancelsByObjectCallbackAndMatch)
{
    const int32_t id = m_Target->GetInstanceID();
    Call("a", DynamicPass, 1.0f);
    Call("b", DynamicPass, 1.0f);
    Call("o", DynamicPass, 1.0f, 0.0f, &Other);
    m_Calls->CallDelayed(&Record, 0, const_cast<char*>("z"), &Cleanup, DynamicPass, 1.0f, 0.0f);

    m_Calls->CancelCallDelayed(id, &Record, &SameText, const_cast<char*>("b"));
    EXPECT_EQ("~b", s_Log);
    EXPECT_TRUE(m_Calls->HasDelayedCall(id, &Record, &SameText, const_cast<char*>("a")));
    EXPECT_FALSE(m_Calls->HasDelayedCall(id, &Record, &SameText, const_cast<char*>("b")));

    m_Calls->CancelCallDelayedPair(id, &Record, &Other);
    EXPECT_EQ("~b~a~o", s_Log);
    EXPECT_FALSE(m_Calls->HasDelayedCall(id, &Other, nullptr, nullptr));
    EXPECT_TRUE(m_Calls->HasDelayedCall(0, &Record, nullptr, nullptr)) << "other objects' calls stay";
}

// The new call is due at once, yet the running pass must skip it. Otherwise a callback that
// schedules itself again with no delay would keep the pass from ever ending.
TEST_F(DelayedCallManagerTest, CallScheduledDuringAPassWaitsForTheNextPass)
{
    m_Calls->CallDelayed(&ScheduleAnother, 0, nullptr, nullptr, DynamicPass, 0.0f, 0.0f);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("s", s_Log);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("sb", s_Log);
}

TEST_F(DelayedCallManagerTest, CancellingTheNextRecordFromACallbackStopsIt)
{
    // CancelOther is scheduled first and so runs first. It removes "n", the record the pass would
    // visit next, and "m" after it; the pass must go on without touching either.
    s_CancelTarget = m_Target->GetInstanceID();
    m_Calls->CallDelayed(&CancelOther, 0, nullptr, nullptr, DynamicPass, 0.0f, 0.0f);
    Call("n", DynamicPass, 0.0f);
    Call("m", DynamicPass, 0.0f);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("c~n~m", s_Log);
}

// Neither call is near its 10 s. "k" runs and is cleaned up at once, while "d" gets its clean-up
// without running.
TEST_F(DelayedCallManagerTest, ClearAllRunsOnlyCallOnClearCallbacksAndEveryCleanup)
{
    Call("k", DynamicPass | CallOnClear, 10.0f);
    Call("d", DynamicPass, 10.0f);
    m_Calls->ClearAll();
    EXPECT_EQ("k~k~d", s_Log);
    EXPECT_FALSE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), &Record, nullptr, nullptr));
}

TEST_F(DelayedCallManagerTest, DestroyObjectDelayedByZeroSecondsDestroysInTheNextFrameOrAtClear)
{
    Object* passed = NewManager();
    Object* cleared = NewManager();
    // The IDs are taken now because the pointers may not be followed once the objects are gone;
    // looking up a destroyed object's ID gives null.
    const int32_t passedID = passed->GetInstanceID();
    const int32_t clearedID = cleared->GetInstanceID();
    DestroyObjectDelayed(passed, 0.0f);

    m_Calls->Update(StartupPass);
    EXPECT_EQ(passed, InstanceIDToObject(passedID));
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(nullptr, InstanceIDToObject(passedID));

    // A long delay that never comes due: shutdown clearing still destroys the object.
    DestroyObjectDelayed(cleared, 1000.0f);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(cleared, InstanceIDToObject(clearedID));
    m_Calls->ClearAll();
    EXPECT_EQ(nullptr, InstanceIDToObject(clearedID));
}

// The fixed clock trails the frame clock until the fixed steps catch up: a destroy asked for in a
// frame counts its delay from that frame's time, never from the fixed clock's, so it never runs early.
TEST_F(DelayedCallManagerTest, DestroyObjectDelayedCountsFromTheCallersClock)
{
    for (int i = 0; i < 10; ++i)
        Frame(0.05);
    Object* doomed = NewManager();
    const int32_t doomedID = doomed->GetInstanceID();
    // Makes sure the fixed clock trails by more than the delay. A due time counted from it would
    // then already have passed, and the first update below would destroy the object too early.
    ASSERT_LT(m_Time->GetFixedTime().m_CurFrameTime + 0.25, m_Time->GetCurTime());
    const double asked = m_Time->GetCurTime();
    DestroyObjectDelayed(doomed, 0.25f);
    while (m_Time->GetCurTime() < asked + 0.25)
    {
        // Both passes are offered in each frame, so that an early destroy would show in either.
        m_Calls->Update(FixedPass | DynamicPass);
        ASSERT_EQ(doomed, InstanceIDToObject(doomedID)) << "at " << m_Time->GetCurTime() - asked << " s";
        Frame(0.05);
    }
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(nullptr, InstanceIDToObject(doomedID));
}

// NaN compares false with every number, so a due time computed from it has no place in a sorted
// order. The first run has an ordinary due time; the repeat must neither run nor hold up "a" and
// "b".
TEST_F(DelayedCallManagerTest, ARepeatRateOfNaNRunsOnceAndLeavesTheOtherCallsInOrder)
{
    Call("n", DynamicPass, 0.0f, std::numeric_limits<float>::quiet_NaN());
    Call("a", DynamicPass, 0.1f);
    Call("b", DynamicPass, 0.2f);
    m_Calls->Update(DynamicPass);
    EXPECT_EQ("n", s_Log);
    // Three frames for delays of 0.1 and 0.2: as floats these lie slightly above the decimal
    // values, so a call may come due one frame later than the sums suggest.
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(0.1);
        m_Calls->Update(DynamicPass);
    }
    EXPECT_EQ("nab", s_Log);
    // It waits for ever, but can still be found and cancelled.
    EXPECT_TRUE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), &Record, nullptr, nullptr));
    m_Calls->CancelCallDelayed(m_Target->GetInstanceID(), &Record, nullptr, nullptr);
    EXPECT_FALSE(m_Calls->HasDelayedCall(m_Target->GetInstanceID(), &Record, nullptr, nullptr));
}
