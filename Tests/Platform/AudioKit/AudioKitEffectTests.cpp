/*
 * Plays short generated sounds through the built-in audio effects and the global reverb, and
 * compares the captured output with computed values. Nothing is mixed until pump is called, and it
 * advances by blocks of 1024 frames, so a test can finish its routing first and then predict the
 * output frame by frame. Captured audio is interleaved stereo; the helpers keep the left channel.
 * The effect tests route a channel through a group that carries the effect, while the reverb tests
 * play into the master group and set the channel's send level.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include "Platform/AudioKit/BuiltinEffects.h"

#include <gtest/gtest.h>

using namespace AudioKitTest;

namespace
{
// Plays `samples` (mono, 48 kHz) through a group carrying `effect`; returns the left output.
std::vector<float> ThroughEffect(PumpedSystem& kit, FMOD::DSP* effect, const std::vector<float>& samples, unsigned blocks)
{
    // Static so that the bytes stay in place after the return, while the caller's system still
    // holds the sound. The next call overwrites them.
    static std::vector<uint8_t> wav;
    // Format 3 with 32 bits is IEEE float in a WAV file, so the samples reach the mixer without
    // rounding.
    wav = MakeWav(samples, 1, 48000, 32, 3);
    FMOD::Sound* sound = kit.Memory(wav);
    FMOD::ChannelGroup* group = nullptr;
    EXPECT_EQ(0, kit.system->createChannelGroup("Fx", &group));
    if (effect != nullptr)
    {
        EXPECT_EQ(0, group->addDSP(effect, nullptr));
    }
    FMOD::Channel* channel = nullptr;
    // Starts paused, so the channel is already in the group when its first frame is mixed.
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, true, &channel));
    EXPECT_EQ(0, channel->setChannelGroup(group));
    EXPECT_EQ(0, channel->setPaused(false));
    EXPECT_EQ(0, kit.system->pump(blocks));
    const std::vector<float> out = kit.Captured();
    std::vector<float> left(out.size() / 2);
    for (size_t n = 0; n < left.size(); ++n)
        left[n] = out[n * 2];
    return left;
}

// Covers the half-open range from..to; to must be greater than from and no larger than the vector.
double Rms(const std::vector<float>& s, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += double(s[n]) * double(s[n]);
    return std::sqrt(sum / double(to - from));
}

// The pairs are parameter index and value, set in the order given.
FMOD::DSP* ByType(PumpedSystem& kit, int type, std::initializer_list<std::pair<int, float>> parameters)
{
    FMOD::DSP* dsp = nullptr;
    EXPECT_EQ(0, kit.system->createDSPByType(type, &dsp));
    for (const auto& p : parameters)
        EXPECT_EQ(0, dsp->setParameter(p.first, p.second));
    return dsp;
}
}

TEST(AudioKitEffects, EachTypeHasItsNameAndClampedParameters)
{
    PumpedSystem kit;
    struct Case
    {
        int type;
        const char* name;
        int parameters;
    };
    const Case cases[] = {{kDSPTypeMixer, "Mixer", 0}, {kDSPTypeLowpass, "Lowpass", 2}, {kDSPTypeHighpass, "Highpass", 2}, {kDSPTypeEcho, "Echo", 4}, {kDSPTypeDistortion, "Distortion", 1}, {kDSPTypeParamEQ, "ParamEQ", 3}, {kDSPTypeReverb, "Reverb", 4}};
    for (const Case& c : cases)
    {
        FMOD::DSP* dsp = nullptr;
        ASSERT_EQ(0, kit.system->createDSPByType(c.type, &dsp)) << c.name;
        char name[32] = {};
        ASSERT_EQ(0, dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr));
        EXPECT_STREQ(c.name, name);
        // Starts at -1 so that a call which leaves it unwritten cannot pass for the mixer's count
        // of 0.
        int count = -1;
        ASSERT_EQ(0, dsp->getNumParameters(&count));
        EXPECT_EQ(c.parameters, count) << c.name;
        int type = 0;
        dsp->getType(&type);
        EXPECT_EQ(c.type, type);
        if (count > 0)
        {
            // Out of range is clamped; not a number is refused.
            float value = 0.0f;
            ASSERT_EQ(0, dsp->setParameter(0, 1e9f));
            ASSERT_EQ(0, dsp->getParameter(0, &value, nullptr, 0));
            const AudioKitDSPParameterDesc* table = AudioKitEffect::Parameters(c.type, nullptr);
            EXPECT_EQ(table[0].max, value) << c.name;
            EXPECT_EQ(kAudioErrInvalidFloat, dsp->setParameter(0, std::nanf("")));
        }
        // The count is the first index past the end; for the mixer, which has no parameters, that
        // is 0.
        EXPECT_EQ(kAudioErrInvalidParam, dsp->setParameter(count, 0.0f)) << c.name;
    }
    // 0 and kDSPTypeCount are checked as the values on either side of the accepted types.
    const int unknown[] = {0, kDSPTypeCount, 999, -1};
    for (int type : unknown)
    {
        FMOD::DSP* dsp = nullptr;
        EXPECT_EQ(kAudioErrInvalidParam, kit.system->createDSPByType(type, &dsp)) << type;
    }
}

struct FilterCase
{
    const char* name;
    int type;
    std::vector<std::pair<int, float>> parameters;
    double frequency;
    double minRatio, maxRatio;  // output RMS over input RMS
};

class AudioKitFilters : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(AudioKitFilters, ShapeTheSpectrum)
{
    const FilterCase& c = GetParam();
    PumpedSystem kit;
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(0, kit.system->createDSPByType(c.type, &dsp));
    for (const auto& p : c.parameters)
        ASSERT_EQ(0, dsp->setParameter(p.first, p.second));
    const std::vector<float> input = Sine(c.frequency, 0.5, 48000, 48000);
    const std::vector<float> out = ThroughEffect(kit, dsp, input, 4);
    // The first 1024 frames are left out so that the filter can settle. The four pumped blocks
    // give 4096 frames, just enough for the window, and the input is measured over the same
    // frames.
    const double ratio = Rms(out, 1024, 4096) / Rms(input, 1024, 4096);
    EXPECT_GE(ratio, c.minRatio);
    EXPECT_LE(ratio, c.maxRatio);
}

// Parameter 0 is the cut-off or centre frequency in Hz, and parameter 2 of the EQ is a linear
// gain, so 2.0 should double the level at the centre. The filter limits leave some tolerance, but
// the mixer has to match exactly.
INSTANTIATE_TEST_SUITE_P(Cases, AudioKitFilters,
                         ::testing::Values(FilterCase{"LowpassKeepsTheLows", kDSPTypeLowpass, {{0, 1000.0f}}, 100.0, 0.97, 1.03},
                                           FilterCase{"LowpassCutsTheHighs", kDSPTypeLowpass, {{0, 1000.0f}}, 10000.0, 0.0, 0.02},
                                           FilterCase{"HighpassCutsTheLows", kDSPTypeHighpass, {{0, 2000.0f}}, 100.0, 0.0, 0.01},
                                           FilterCase{"HighpassKeepsTheHighs", kDSPTypeHighpass, {{0, 2000.0f}}, 15000.0, 0.97, 1.03},
                                           FilterCase{"EqRaisesItsBand", kDSPTypeParamEQ, {{0, 1000.0f}, {2, 2.0f}}, 1000.0, 1.95, 2.05},
                                           FilterCase{"EqLeavesFarBands", kDSPTypeParamEQ, {{0, 1000.0f}, {2, 2.0f}}, 15000.0, 0.97, 1.05},
                                           FilterCase{"MixerPassesThrough", kDSPTypeMixer, {}, 1000.0, 1.0, 1.0}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(AudioKitEffects, EchoRepeatsAtItsDelayWithFeedback)
{
    PumpedSystem kit;
    // In order: delay in milliseconds, feedback, dry level and wet level.
    FMOD::DSP* echo = ByType(kit, kDSPTypeEcho, {{0, 10.0f}, {1, 0.5f}, {2, 1.0f}, {3, 0.5f}});
    std::vector<float> click(4096, 0.0f);
    click[0] = 1.0f;
    const std::vector<float> out = ThroughEffect(kit, echo, click, 2);
    // 10 ms is 480 frames: the click, then repeats at the wet level, each half the one before.
    for (size_t n = 0; n < 2048; ++n)
    {
        // Frame 0 gives the dry 1.0, frame 480 gives 0.5, frame 960 gives 0.25 and frame 1440
        // gives 0.125. The frames between them must be silent.
        const float expected = n == 0 ? 1.0f : n % 480 == 0 ? 0.5f * std::pow(0.5f, float(n / 480 - 1)) : 0.0f;
        ASSERT_FLOAT_EQ(expected, out[n]) << n;
    }
}

TEST(AudioKitEffects, DistortionClipsSoftlyAndLevelZeroIsClean)
{
    const float levels[] = {0.0f, 0.5f};
    for (float level : levels)
    {
        // A new system for each level, so that the captured output starts empty and frame 100
        // belongs to this pass.
        PumpedSystem kit;
        FMOD::DSP* distortion = ByType(kit, kDSPTypeDistortion, {{0, level}});
        const std::vector<float> out = ThroughEffect(kit, distortion, std::vector<float>(2048, 0.5f), 1);
        // Drive 2 at level 0.5: 0.5 * 3 / (1 + 2 * 0.5).
        EXPECT_FLOAT_EQ(level == 0.0f ? 0.5f : 0.75f, out[100]) << level;
    }
}

TEST(AudioKitEffects, BypassedEffectPassesItsInput)
{
    PumpedSystem kit;
    FMOD::DSP* distortion = ByType(kit, kDSPTypeDistortion, {{0, 0.5f}});
    ASSERT_EQ(0, distortion->setBypass(true));
    const std::vector<float> out = ThroughEffect(kit, distortion, std::vector<float>(2048, 0.5f), 1);
    // With the effect running this would be 0.75, as in the test above.
    EXPECT_EQ(0.5f, out[100]);
}

namespace
{
// Climbs from the master group's head to the unit it feeds and searches that unit's inputs by
// name, since the reverb sits beside the master group there. Returns null if it is not found. A
// reverb that has been rerouted is no longer among these inputs, so fetch it before changing its
// connections.
FMOD::DSP* GlobalReverb(PumpedSystem& kit)
{
    FMOD::DSP* head = nullptr;
    kit.master->getDSPHead(&head);
    FMOD::DSP* output = nullptr;
    head->getOutput(0, &output, nullptr);
    int count = 0;
    output->getNumInputs(&count);
    for (int i = 0; i < count; ++i)
    {
        FMOD::DSP* unit = nullptr;
        output->getInput(i, &unit, nullptr);
        char name[32] = {};
        unit->getInfo(name, nullptr, nullptr, nullptr, nullptr);
        if (std::string(name) == "SFX Reverb")
            return unit;
    }
    return nullptr;
}

// A click into the master group, with the channel's reverb send and direct levels in millibels.
std::vector<float> ClickWithRoom(PumpedSystem& kit, int room, unsigned blocks, int direct = 0)
{
    static std::vector<uint8_t> wav;
    std::vector<float> click(1024, 0.0f);
    // Placed at frame 10 and not at 0, so the checks also see silence ahead of the click.
    click[10] = 1.0f;
    wav = MakeWav(click, 1, 48000, 32, 3);
    FMOD::Sound* sound = kit.Memory(wav);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, true, &channel));
    // Levels are in hundredths of a decibel: 0 leaves the signal as it is, and -2000 is -20 dB, a
    // factor of 0.1.
    FMOD_REVERB_CHANNELPROPERTIES properties = {};
    properties.room = room;
    properties.direct = direct;
    EXPECT_EQ(0, channel->setReverbProperties(&properties));
    EXPECT_EQ(0, channel->setPaused(false));
    EXPECT_EQ(0, kit.system->pump(blocks));
    const std::vector<float> out = kit.Captured();
    std::vector<float> left(out.size() / 2);
    for (size_t n = 0; n < left.size(); ++n)
        left[n] = out[n * 2];
    return left;
}
}

TEST(AudioKitGlobalReverb, SilentUntilGivenALevel)
{
    PumpedSystem kit;
    ASSERT_NE(nullptr, GlobalReverb(kit));
    // The channel sends at full level, so the silence around the click must come from the reverb's
    // own default level.
    const std::vector<float> out = ClickWithRoom(kit, 0, 4);
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(n == 10 ? 1.0f : 0.0f, out[n]) << n;
}

TEST(AudioKitGlobalReverb, SendsGrowATailThatDecaysApartFromTheDirectPath)
{
    const struct
    {
        int room, direct;
        float click;
        // The cases are both paths open, send closed, direct path closed, and both at a tenth. At
        // -10000 a path has to be fully silent, not just very quiet.
        bool tail;
    } cases[] = {{0, 0, 1.0f, true}, {-10000, 0, 1.0f, false}, {0, -10000, 0.0f, true}, {-2000, -2000, 0.1f, true}};
    for (const auto& c : cases)
    {
        PumpedSystem kit;
        FMOD::DSP* reverb = GlobalReverb(kit);
        ASSERT_EQ(0, reverb->setParameter(kReverbWetLevel, 0.0f));
        ASSERT_EQ(0, reverb->setParameter(kReverbDecayTime, 0.5f));
        // 48 blocks are 49152 frames, enough for the late window, which ends at frame 34624.
        const std::vector<float> out = ClickWithRoom(kit, c.room, 48, c.direct);
        // The first block is the direct click alone: the reverb hears a block's sends the block after.
        for (size_t n = 0; n < 1024; ++n)
            ASSERT_FLOAT_EQ(n == 10 ? c.click : 0.0f, out[n]) << n << " room " << c.room;
        // Both windows last 9600 frames, or 0.2 s, and the second begins 24000 frames, or 0.5 s,
        // after the first. Starting at 1024 keeps the direct click out of the measurement.
        const double early = Rms(out, 1024, 1024 + 9600);
        const double late = Rms(out, 1024 + 24000, 1024 + 33600);
        if (!c.tail)
        {
            // With the send closed nothing may reach the reverb, so the result has to be exactly
            // zero.
            EXPECT_EQ(0.0, early);
            continue;
        }
        EXPECT_GT(early, 1e-5) << c.room;
        // Half a second later the tail has fallen by far more than half (60 dB per 0.5 s).
        EXPECT_LT(late, early * 0.01) << c.room;
    }
}

TEST(AudioKitGlobalReverb, StillHeardWhenRoutedBelowTheMasterUnit)
{
    PumpedSystem kit;
    FMOD::DSP* reverb = GlobalReverb(kit);
    ASSERT_EQ(0, reverb->setParameter(kReverbWetLevel, 0.0f));
    // What the engine's reroute does: the reverb feeds the master group's mix instead of the output.
    FMOD::DSP* head = nullptr;
    kit.master->getDSPHead(&head);
    FMOD::DSP* mix = nullptr;
    ASSERT_EQ(0, head->getInput(0, &mix, nullptr));
    // Drops only the outputs. The inputs stay connected, because the channel sends arrive through
    // them.
    ASSERT_EQ(0, reverb->disconnectAll(false, true));
    ASSERT_EQ(0, mix->addInput(reverb, nullptr));
    const std::vector<float> out = ClickWithRoom(kit, 0, 4);
    // The click lies in the first block, so any level measured from frame 1024 on comes from the
    // reverb.
    EXPECT_GT(Rms(out, 1024, 4096), 1e-4);
}
