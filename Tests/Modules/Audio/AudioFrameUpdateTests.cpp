/*
 * Drives the audio manager's DSP clock by hand and checks how pauses are taken out of DSP time,
 * what effects see after an update, and how close the fast power functions come to the exact ones.
 * Fixture tests call Start first, then move the clock in whole blocks through Pump, so expected
 * times are exact multiples of the buffer size. The maths tests need no manager.
 */
#include <cmath>
#include "Modules/Audio/Public/AudioFastMath.h"
#include "Modules/Audio/Public/AudioMasterDSP.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
class AudioFrameUpdate : public AudioTest
{
protected:
    void Start() { ASSERT_TRUE(m_Manager->InitFMOD(kOutputNoSound)); }
    double Seconds(uint64_t ticks) { return double(ticks) / m_Manager->GetOutputSampleRate(); }
    void Pump(unsigned blocks) { m_Manager->GetFMODSystem()->pump(blocks); }
};

TEST_F(AudioFrameUpdate, DSPTimeStandsStillWhilePausedAndGoesOnFromThere)
{
    Start();
    const uint64_t block = static_cast<uint64_t>(m_Manager->GetDSPBufferSize());
    Pump(4);
    EXPECT_DOUBLE_EQ(Seconds(4 * block), m_Manager->GetDSPTime());
    m_Manager->SetPause(true);
    Pump(3);
    EXPECT_DOUBLE_EQ(Seconds(4 * block), m_Manager->GetDSPTime());
    // The other pause overlapping the first counts the same ticks once.
    m_Manager->SetApplicationPause(true);
    // Ending one pause while the other still holds must not close the paused span. The next two
    // blocks therefore still count, giving 3 + 2 = 5.
    m_Manager->SetPause(false);
    Pump(2);
    EXPECT_DOUBLE_EQ(Seconds(4 * block), m_Manager->GetDSPTime());
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(5 * block, m_Manager->GetPausedDSPTicks());
    EXPECT_DOUBLE_EQ(Seconds(4 * block), m_Manager->GetDSPTime());
    Pump(1);
    EXPECT_DOUBLE_EQ(Seconds(5 * block), m_Manager->GetDSPTime());
    // The raw clock runs on through pauses: 4 + 3 + 2 + 1 = 10 blocks, of which 5 were paused.
    EXPECT_EQ(10 * block, m_Manager->GetDSPClock());
}

TEST_F(AudioFrameUpdate, SettingAPauseAgainChangesNothing)
{
    Start();
    Pump(1);
    m_Manager->SetPause(true);
    Pump(2);
    m_Manager->SetPause(true);  // must not restart the pause at the later clock
    Pump(2);
    m_Manager->SetPause(false);
    m_Manager->SetPause(false);
    // The pause opens at block 1 and closes at block 5. Restarting it at the second SetPause(true)
    // would give 2 blocks instead of 4, and the second SetPause(false) must add nothing.
    EXPECT_EQ(4u * m_Manager->GetDSPBufferSize(), m_Manager->GetPausedDSPTicks());
}

TEST_F(AudioFrameUpdate, PauseFromTheVeryFirstTickIsCounted)
{
    Start();
    // With the clock at 0, the pause starts at tick 0, so that value has to work as a real start
    // and not as a sign for "not paused".
    ASSERT_EQ(0u, m_Manager->GetDSPClock());
    m_Manager->SetApplicationPause(true);
    Pump(2);
    EXPECT_EQ(0.0, m_Manager->GetDSPTime());
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(2u * m_Manager->GetDSPBufferSize(), m_Manager->GetPausedDSPTicks());
    EXPECT_EQ(0.0, m_Manager->GetDSPTime());
}

TEST_F(AudioFrameUpdate, EffectsSeeTheRateAndTheApplicationPause)
{
    Start();
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    shared.flags = 1u << 5;  // a bit the update leaves alone
    m_Manager->SetApplicationPause(true);
    m_Manager->Update();
    EXPECT_EQ(static_cast<uint32_t>(m_Manager->GetOutputSampleRate()), shared.samplerate);
    EXPECT_EQ((1u << 5) | AudioEffectSharedState::kIsPlaying | AudioEffectSharedState::kIsPaused, shared.flags);
    m_Manager->SetApplicationPause(false);
    m_Manager->Update();
    EXPECT_EQ((1u << 5) | AudioEffectSharedState::kIsPlaying, shared.flags);
    // The shared state does not belong to the fixture, so the borrowed bit is cleared for whoever
    // uses it next.
    shared.flags = 0;
}

TEST(AudioFastMath, PowersStayCloseToTheExactOnes)
{
    for (float x : {0.001f, 0.37f, 1.0f, 1.5f, 2.0f, 3.9f, 1000.0f, 123456.0f})
        EXPECT_NEAR(std::log2(x), FastLog2(x), 0.01f) << x;
    // The error is taken as a ratio because the results run from about 1e-6 to 1e9, where one
    // absolute tolerance would not fit.
    for (float y : {-20.0f, -3.3f, -0.5f, 0.0f, 0.25f, 0.999f, 7.5f, 30.0f})
        EXPECT_NEAR(1.0f, FastExp2(y) / std::exp2(y), 0.01f) << y;
    EXPECT_EQ(1.0f, FastExp2(0.0f));
    EXPECT_EQ(8.0f, FastExp2(3.0f));
    // Far below the smallest exponent the result is zero, never a wrapped exponent.
    EXPECT_EQ(0.0f, FastExp2(-1000.0f));
    EXPECT_EQ(0.0f, FastExp2(-NAN));
    EXPECT_TRUE(std::isfinite(FastExp2(1000.0f)));
}

TEST(AudioFastMath, BlendAndDecibels)
{
    EXPECT_EQ(1.0f, FastBlendPower(0.3f, 0.0f));
    EXPECT_EQ(1.0f, FastBlendPower(0.3f, -2.0f));
    EXPECT_NEAR(0.3f, FastBlendPower(0.3f, 1.0f), 0.01f);
    // The curve is 1 - (1 - a)^(1 / b): 0.3 with 2 gives about 0.163, and with 1 it gives 0.3
    // back.
    EXPECT_NEAR(1.0f - std::pow(0.7f, 0.5f), FastBlendPower(0.3f, 2.0f), 0.01f);
    EXPECT_NEAR(1.0f, FastDecibelsToPowerRatio(0.0f), 1e-6f);
    EXPECT_NEAR(10.0f, FastDecibelsToPowerRatio(10.0f), 0.1f);
    EXPECT_NEAR(0.001f, FastDecibelsToPowerRatio(-30.0f), 0.00002f);
}
} // namespace
