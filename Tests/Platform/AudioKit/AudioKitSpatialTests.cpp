/*
 * Checks how position, distance, spread and velocity change the mix of a 3D voice, and which voice
 * turns virtual when there are too few real ones. PlayIn3D starts a constant signal with its 3D
 * settings in place; the test then calls update, pumps a block, and reads the captured samples or
 * the channel's state. The table of SpatialCase rows drives the panning and distance test, while
 * AnswerRolloff stands in for a user's rolloff curve and notes the distance it was given.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

using namespace AudioKitTest;

namespace
{
float gRolloffAnswer = 1.0f;
// A negative value cannot be a distance, so it marks that the callback has not run.
float gRolloffDistance = -1.0f;

float AnswerRolloff(FMOD::Channel*, float distance)
{
    gRolloffDistance = distance;
    return gRolloffAnswer;
}

struct SpatialCase
{
    const char* name;
    FMOD_VECTOR position;
    float rolloffScale;
    bool callback;
    float panLevel;
    // The expected output samples, not gains: the source's 0.5 is already multiplied in.
    float left, right;
    // Last and with a default, so that rows without spread can leave it out.
    float spread = 0.0f;
};

// A constant 0.5 played in 3D with distances 1 to 100, listener at the origin looking along z.
FMOD::Channel* PlayIn3D(PumpedSystem& kit, const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, float panLevel)
{
    // With a constant source, an output sample shows the gain of its side directly, whichever
    // frame is read.
    static const std::vector<uint8_t> wav = MakeWav(std::vector<float>(48000, 0.5f), 1, 48000, 32, 3);
    FMOD::Sound* sound = kit.Memory(wav, kModeLoopOff | kMode3D);
    FMOD::Channel* channel = nullptr;
    // Paused until the 3D settings below are made, so no frame is mixed without them. The checks
    // are EXPECT because ASSERT can be used just in functions returning void.
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, true, &channel));
    EXPECT_EQ(0, channel->set3DMinMaxDistance(1.0f, 100.0f));
    EXPECT_EQ(0, channel->set3DPanLevel(panLevel));
    EXPECT_EQ(0, channel->set3DAttributes(&position, &velocity));
    EXPECT_EQ(0, channel->setPaused(false));
    return channel;
}
}

class AudioKitSpatial : public ::testing::TestWithParam<SpatialCase>
{
};

TEST_P(AudioKitSpatial, DistanceAndSideShapeTheMixAtTheNextUpdate)
{
    const SpatialCase& c = GetParam();
    PumpedSystem kit;
    // Both globals are shared by the cases, so they are set again for each run.
    gRolloffAnswer = 0.25f;
    gRolloffDistance = -1.0f;
    // A Doppler scale of 0 keeps pitch out of this test.
    ASSERT_EQ(0, kit.system->set3DSettings(0.0f, 1.0f, c.rolloffScale));
    if (c.callback)
    {
        ASSERT_EQ(0, kit.system->set3DRolloffCallback(AnswerRolloff));
    }
    const FMOD_VECTOR forward = {0.0f, 0.0f, 1.0f}, up = {0.0f, 1.0f, 0.0f}, still = {0.0f, 0.0f, 0.0f};
    ASSERT_EQ(0, kit.system->set3DListenerAttributes(0, &still, &still, &forward, &up));
    FMOD::Channel* channel = PlayIn3D(kit, c.position, still, c.panLevel);
    ASSERT_EQ(0, channel->set3DSpread(c.spread));
    // The 3D settings reach the mix through update, so it has to come before the pump.
    ASSERT_EQ(0, kit.system->update());
    ASSERT_EQ(0, kit.system->pump(1));
    const std::vector<float> out = kit.Captured();
    ASSERT_EQ(2048u, out.size());
    // Samples 200 and 201 are the left and right of frame 100.
    EXPECT_NEAR(c.left, out[200], 1e-6);
    EXPECT_NEAR(c.right, out[201], 1e-6);
    if (c.callback)
    {
        // The callback receives the straight-line distance from the listener, which stands at the
        // origin.
        EXPECT_FLOAT_EQ(std::sqrt(c.position.x * c.position.x + c.position.y * c.position.y + c.position.z * c.position.z), gRolloffDistance);
    }
}

// Past the minimum distance of 1 the gain is 1 / (1 + scale * (distance - 1)): at 10 with scale 1
// it is 0.1, giving 0.05, and with scale 0.5 it is 1 / 5.5. Pan level blends distance gain and
// side gain separately towards 2D. At level 0.5 with the callback's 0.25, the distance gain is (1
// + 0.25) / 2 = 0.625, so the right gets 0.5 * 0.625 = 0.3125, and the left, with side gain 0.5,
// gets 0.15625.
INSTANTIATE_TEST_SUITE_P(Cases, AudioKitSpatial,
                         ::testing::Values(SpatialCase{"RightAtTen", {10, 0, 0}, 1.0f, false, 1.0f, 0.0f, 0.05f},
                                           SpatialCase{"AheadAtTwo", {0, 0, 2}, 1.0f, false, 1.0f, 0.25f, 0.25f},
                                           SpatialCase{"InsideTheMinimumDistance", {0, 0, 0.5f}, 1.0f, false, 1.0f, 0.5f, 0.5f},
                                           SpatialCase{"LeftAtTenWithHalfRolloff", {-10, 0, 0}, 0.5f, false, 1.0f, 0.5f / 5.5f, 0.0f},
                                           SpatialCase{"CallbackGivesTheAttenuation", {10, 0, 0}, 1.0f, true, 1.0f, 0.0f, 0.125f},
                                           SpatialCase{"PanLevelZeroPlaysAsIn2D", {10, 0, 0}, 1.0f, false, 0.0f, 0.5f, 0.5f},
                                           SpatialCase{"PanLevelHalfBlends", {10, 0, 0}, 1.0f, true, 0.5f, 0.15625f, 0.3125f},
                                           // Spread at the right (RightAtTen is 0 degrees): the far side rises by spread / 360.
                                           SpatialCase{"RightAtTenSpread90", {10, 0, 0}, 1.0f, false, 1.0f, 0.0125f, 0.05f, 90.0f},
                                           SpatialCase{"RightAtTenSpread180", {10, 0, 0}, 1.0f, false, 1.0f, 0.025f, 0.05f, 180.0f},
                                           SpatialCase{"RightAtTenSpread360", {10, 0, 0}, 1.0f, false, 1.0f, 0.05f, 0.05f, 360.0f}),
                         [](const ::testing::TestParamInfo<SpatialCase>& info) { return std::string(info.param.name); });

TEST(AudioKitSpatialVoices, ApproachingVoiceRisesInPitchOnlyWithADopplerScale)
{
    // Scale 0 is the control: the same moving source must then play at its normal rate.
    const float scales[] = {0.0f, 1.0f};
    for (float scale : scales)
    {
        PumpedSystem kit;
        ASSERT_EQ(0, kit.system->set3DSettings(scale, 1.0f, 1.0f));
        // Ten units ahead and moving at 34 per second towards the listener. With scale 1, the
        // block should use about 1024 * 340 / 306 = 1138 source frames.
        FMOD::Channel* channel = PlayIn3D(kit, FMOD_VECTOR{0, 0, 10}, FMOD_VECTOR{0, 0, -34}, 1.0f);
        ASSERT_EQ(0, kit.system->update());
        ASSERT_EQ(0, kit.system->pump(1));
        unsigned position = 0;
        ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
        // 340 / (340 - 34) of the frames when the source closes in at a tenth of the speed of sound.
        EXPECT_NEAR(scale == 0.0f ? 1024.0 : 1024.0 * 340.0 / 306.0, double(position), 1.0) << scale;
    }
}

TEST(AudioKitSpatialVoices, FarVoiceGoesVirtualBeforeANearOne)
{
    PumpedSystem::Options options;
    // With one real voice for two channels, one of them has to turn virtual.
    options.realVoices = 1;
    PumpedSystem kit(options);
    const FMOD_VECTOR still = {0, 0, 0};
    // The far voice is started first, so the result cannot come from favouring the newest or the
    // first: it has to follow from the gains, 1/50 against 1.
    FMOD::Channel* far = PlayIn3D(kit, FMOD_VECTOR{0, 0, 50}, still, 1.0f);
    FMOD::Channel* near = PlayIn3D(kit, FMOD_VECTOR{0, 0, 1}, still, 1.0f);
    ASSERT_EQ(0, kit.system->update());
    ASSERT_EQ(0, kit.system->pump(1));
    // Each flag starts as the opposite of what is expected, so a value left unwritten fails.
    bool farVirtual = false, nearVirtual = true;
    ASSERT_EQ(0, far->isVirtual(&farVirtual));
    ASSERT_EQ(0, near->isVirtual(&nearVirtual));
    EXPECT_TRUE(farVirtual);
    EXPECT_FALSE(nearVirtual);
}
