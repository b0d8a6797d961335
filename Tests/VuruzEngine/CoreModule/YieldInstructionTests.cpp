/*
 * Checks the realtime wait in two ways: by polling it directly, and by yielding it from a
 * coroutine driven frame by frame. The fixture routes the realtime clock to a plain variable, so
 * time moves only when a test assigns it. A wait takes its deadline from that clock, which is why
 * the tests change time and run frames as separate steps.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Mono/Coroutine.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
float s_RealTime = 0.0f;

float FakeRealtimeSinceStartup()
{
    return s_RealTime;
}

class YieldInstructionTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // Every test starts at 10 seconds, so a wait of 2 is due at 12 and a wait of 1 at 11.
        s_RealTime = 10.0f;
    }
    static VuruzEngine_WaitForRealtimeSeconds* NewRealtimeWait(float seconds)
    {
        auto* wait = reinterpret_cast<VuruzEngine_WaitForRealtimeSeconds*>(
            scripting_object_new(VO2ROD_CLASS(VuruzEngine_WaitForRealtimeSeconds)));
        WaitForRealtimeSeconds_ctor(wait, seconds);
        return wait;
    }
    // As a member it is built before SetUp runs, so the clock is already fake when the base
    // fixture starts.
    ScopedInternalCallSlot<Binding::Time_get_realtimeSinceStartup> m_Clock{&FakeRealtimeSinceStartup};
};

TEST_F(YieldInstructionTest, ARealtimeWaitYieldedTwiceWaitsTheFullTimeBothTimes)
{
    VuruzEngine_WaitForRealtimeSeconds* wait = NewRealtimeWait(2.0f);
    auto* polling = &wait->base;
    const struct
    {
        float now;
        bool waiting;
    } polls[] = {{10.0f, true}, {11.5f, true}, {12.0f, false}, {12.0f, true}, {13.9f, true}, {14.0f, false}};
    // The first poll at 10 sets the deadline to 12, and the poll at 12 ends the wait. Polling
    // again at 12 starts a new one due at 14, so 13.9 still waits and 14 ends it.
    for (const auto& poll : polls)
    {
        SCOPED_TRACE(poll.now);
        s_RealTime = poll.now;
        EXPECT_EQ(poll.waiting, PollingYieldInstruction_MoveNext(polling));
    }
    // A finished wait goes back to -1, which lets the same object be yielded again.
    EXPECT_EQ(-1.0f, wait->m_WaitUntilTime);
}

TEST_F(YieldInstructionTest, ACoroutineYieldingAPollingWaitResumesOnceTheWaitIsOver)
{
    MonoBehaviour* runner = Load(NewGameObject("Player"), VO2ROD_CLASS(BehaviourTests_Runner));
    // Drops the calls recorded while loading, so the later comparisons see only the coroutine's
    // steps.
    TakeCalls();
    auto* self = reinterpret_cast<VuruzEngine_MonoBehaviour*>(runner->GetInstance());
    ScriptingObject* wait = reinterpret_cast<ScriptingObject*>(NewRealtimeWait(1.0f));
    ASSERT_NE(nullptr, MonoBehaviour_StartCoroutine(self, NewSteps("S", {wait})));
    EXPECT_EQ(Calls{"S 1"}, TakeCalls());
    Frame();
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());
    s_RealTime = 11.0f;
    Frame();
    // The second frame shows that the coroutine resumes once and does not run again after its end.
    Frame();
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(*runner));
}

TEST_F(YieldInstructionTest, APollingWaitThatIsOverAtOnceResumesInTheNextFrame)
{
    MonoBehaviour* runner = Load(NewGameObject("Player"), VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    auto* self = reinterpret_cast<VuruzEngine_MonoBehaviour*>(runner->GetInstance());
    // A zero wait is over at its first poll, yet the second step still needs a frame and does not
    // run inside StartCoroutine.
    ScriptingObject* wait = reinterpret_cast<ScriptingObject*>(NewRealtimeWait(0.0f));
    ASSERT_NE(nullptr, MonoBehaviour_StartCoroutine(self, NewSteps("S", {wait})));
    EXPECT_EQ(Calls{"S 1"}, TakeCalls());
    Frame();
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
}
} // namespace
