/*
 * Lets short systems run out and checks what their stop action does: 1 deactivates the game
 * object, 2 destroys it through a delayed call and 3 sends the stopped message. The fixture counts
 * those messages with a registered callback and puts its own delayed-call manager in the context,
 * so a test decides when delayed calls run.
 */
#include <string>
#include <vector>
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
// Global because the callback is a plain function; SetUp zeroes it so that counts do not carry
// over between tests.
int s_Stopped = 0;

void CountStopped(Vuruz::Component*, int32_t, const MessageData&)
{
    ++s_Stopped;
}

class ParticleStopActionTest : public ParticleFrameTest
{
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(&TypeRecords::ParticleSystem, EngineMessages::OnParticleSystemStopped,
                                        &CountStopped, nullptr);
        handler.Initialize();
        s_Stopped = 0;
        m_Calls = static_cast<DelayedCallManager*>(Produce(&TypeRecords::DelayedCallManager,
                                                           &TypeRecords::DelayedCallManager, 0, kMemManager,
                                                           kCreateObjectDefault));
        m_PreviousCalls = GetManagerFromContext(ManagerContext::kDelayedCallManager);
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_Calls);
    }
    void TearDown() override
    {
        // The earlier manager goes back before m_Calls is deleted, so the context is not left
        // pointing at a deleted object.
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_PreviousCalls);
        DeleteObject(m_Calls);
        ParticleFrameTest::TearDown();
    }

    // A non-looping system of 0.2 s that emits nothing: it stops at the end of its duration.
    ParticleSystem& NewShortSystem(int32_t stopAction)
    {
        ParticleSystem& system = NewEmitter("short");
        system.GetReadOnlyState().looping = false;
        system.GetReadOnlyState().lengthInSec = 0.2f;
        system.GetReadOnlyState().stopAction = stopAction;
        system.Play();
        return system;
    }

    DelayedCallManager* m_Calls = nullptr;
    Object* m_PreviousCalls = nullptr;
};
} // namespace

TEST_F(ParticleStopActionTest, AStoppedEmptySystemAppliesItsStopActionOnceAtTheEndOfTheFrame)
{
    ParticleSystem& callback = NewShortSystem(3);
    // Five frames of 0.1 s run well past the 0.2 s duration, so a message sent again on a later
    // frame would push the count above 1.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(1, s_Stopped);
    EXPECT_EQ(kParticleSystemStopped, callback.GetState().playState);
    EXPECT_EQ(-1, callback.GetManagerIndex());

    ParticleSystem& disable = NewShortSystem(1);
    GameObject& disabled = *disable.GetGameObjectPtr();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_FALSE(disabled.IsActive());

    ParticleSystem& destroy = NewShortSystem(2);
    // The ID is taken while the object is alive, because the reference cannot be used to ask
    // whether it is gone.
    const int32_t destroyed = destroy.GetGameObjectPtr()->GetInstanceID();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    // Frame does not run delayed calls, so the object outlives the stop until the manager's Update
    // below.
    EXPECT_NE(nullptr, InstanceIDToObject(destroyed));
    m_Calls->Update(DynamicPass);
    EXPECT_EQ(nullptr, InstanceIDToObject(destroyed));
}

TEST_F(ParticleStopActionTest, NoStopActionOutsideAPlayerAndAnUnknownOneIsReported)
{
    ParticleSystem& system = NewShortSystem(7);
    // Recording starts after the system is created, so messages from its creation are not counted.
    TestLogRecorder log;
    SetIsPlaying(false);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_TRUE(log.Messages().empty());
    SetIsPlaying(true);
    // The system has already run out once; it has to play through again to reach its stop action,
    // this time in a player.
    system.GetState().needRestart = true;
    system.Play();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    // Comparing the whole list also proves that the report comes once, not on every frame after
    // the stop.
    EXPECT_EQ(std::vector<std::string>{"Unexpected ParticleSystemStopAction"}, log.Messages());
}
