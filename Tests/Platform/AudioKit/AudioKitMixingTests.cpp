/*
 * Plays synthesised sounds through a PumpedSystem and compares the captured samples, channel
 * positions and DSP clock with values worked out by hand. Output advances by whole blocks when a
 * test calls pump, so a setting made between two pumps applies from a known frame. The captured
 * output is interleaved stereo, with frame n at out[n * 2] for the left and out[n * 2 + 1] for the
 * right, and a block is 1024 frames unless the options change it. Many tests share the sine of
 * SineWav, and several start it through PlayInHalfGroup. Other tests inspect the DSP graph around
 * the master group, or attach a recording device and compare what it heard with the capture.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace AudioKitTest;

namespace
{
// A file that cannot be opened gives an empty vector, the same as an empty file, so a caller sees
// the failure when it decodes the bytes. The loop ends at the first read that delivers nothing,
// and a short last chunk is still appended.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return bytes;
    uint8_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return bytes;
}

// One second of a 1000 Hz mono float sine with amplitude 0.5. At 48000 Hz a period is exactly 48
// frames, which makes the expected value of any output frame easy to compute.
const std::vector<uint8_t>& SineWav()
{
    // Built on the first call and shared by the tests after it, so it must stay const.
    static const std::vector<uint8_t> wav = MakeWav(Sine(1000.0, 0.5, 48000, 48000), 1, 48000, 32, 3);
    return wav;
}

// Plays the sine at channel volume 0.5 in a group of volume 0.5.
FMOD::Channel* PlayInHalfGroup(PumpedSystem& kit, FMOD::ChannelGroup** groupOut)
{
    FMOD::Sound* sound = kit.Memory(SineWav());
    FMOD::ChannelGroup* group = nullptr;
    kit.system->createChannelGroup("Music", &group);
    group->setVolume(0.5f);
    FMOD::Channel* channel = nullptr;
    // Started paused, so that the group and both volumes are in place before the first frame is
    // mixed. Without that, the opening samples could carry the wrong gain.
    kit.system->playSound(kChannelFree, sound, true, &channel);
    channel->setChannelGroup(group);
    channel->setVolume(0.5f);
    channel->setPaused(false);
    if (groupOut != nullptr)
        *groupOut = group;
    return channel;
}
}

TEST(AudioKitMixing, SineThroughChannelAndGroupVolumesIntoWavFile)
{
    const std::string path = TempPath("sine.wav");
    {
        PumpedSystem::Options options;
        options.output = kOutputWavWriter;
        options.wavPath = path;
        PumpedSystem kit(options);
        ASSERT_EQ(0, kit.init);
        ASSERT_NE(nullptr, PlayInHalfGroup(kit, nullptr));
        ASSERT_EQ(0, kit.system->pump(4));
        // The output file is read after close has returned and the system is gone, so the writer
        // has finished with it by then.
        ASSERT_EQ(0, kit.system->close());
    }
    std::vector<uint8_t> bytes = ReadAll(path);
    // Removed before the decoding checks, because a failed ASSERT leaves the test at once and
    // would leave the file behind.
    std::remove(path.c_str());
    DecodedPcm pcm;
    ASSERT_EQ(0, WavReader::Decode(bytes.data(), bytes.size(), pcm));
    ASSERT_EQ(2, pcm.channels);
    ASSERT_EQ(kFormatPcmFloat, pcm.format);
    // Four pumps of 1024 frames each.
    ASSERT_EQ(4096u, pcm.frames);
    for (unsigned n = 0; n < pcm.frames; ++n)
    {
        // The sine's amplitude 0.5 times channel volume 0.5 times group volume 0.5 gives 0.125.
        // The mono source must reach both sides at that full level.
        const double expected = 0.125 * std::sin(2.0 * M_PI * 1000.0 * n / 48000.0);
        ASSERT_NEAR(expected, pcm.samples[n * 2], 1e-6) << n;
        ASSERT_NEAR(expected, pcm.samples[n * 2 + 1], 1e-6) << n;
    }
}

TEST(AudioKitMixing, MutedGroupIsExactSilenceAndKeepsAdvancing)
{
    PumpedSystem kit;
    FMOD::ChannelGroup* group = nullptr;
    FMOD::Channel* channel = PlayInHalfGroup(kit, &group);
    ASSERT_EQ(0, group->setMute(true));
    ASSERT_EQ(0, kit.system->pump(2));
    // Compared for equality and not with a tolerance, since muting must give true zeros and not
    // merely very quiet samples.
    for (float s : kit.Captured())
        ASSERT_EQ(0.0f, s);
    unsigned position = 0;
    ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    // Two blocks of 1024 frames were consumed although nothing was heard: muting, unlike pausing,
    // does not hold the cursor.
    EXPECT_EQ(2048u, position);
}

TEST(AudioKitMixing, PausedChannelOrGroupHoldsItsPosition)
{
    PumpedSystem kit;
    FMOD::ChannelGroup* group = nullptr;
    FMOD::Channel* channel = PlayInHalfGroup(kit, &group);
    ASSERT_EQ(0, kit.system->pump(1));
    ASSERT_EQ(0, channel->setPaused(true));
    ASSERT_EQ(0, kit.system->pump(3));
    unsigned position = 0;
    ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    // One block played before the pause, and the three pumped after it must not move the cursor.
    EXPECT_EQ(1024u, position);
    // A paused parent holds every channel below it.
    ASSERT_EQ(0, channel->setPaused(false));
    FMOD::ChannelGroup* outer = nullptr;
    ASSERT_EQ(0, kit.system->createChannelGroup("Outer", &outer));
    // The channel and its own group are both running from here on, so just the pause two levels up
    // can hold the position.
    ASSERT_EQ(0, outer->addGroup(group));
    ASSERT_EQ(0, outer->setPaused(true));
    ASSERT_EQ(0, kit.system->pump(2));
    ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(1024u, position);
    std::vector<float> out = kit.Captured();
    // Sound is expected in the first block alone, which fills 1024 * 2 samples. The other five
    // blocks, three with the channel paused and two with the outer group paused, must be zeros.
    for (size_t i = 1024 * 2; i < out.size(); ++i)
        ASSERT_EQ(0.0f, out[i]);
}

TEST(AudioKitMixing, GroupVolumeAndPitchComposeDownTheTree)
{
    PumpedSystem kit;
    FMOD::ChannelGroup* group = nullptr;
    FMOD::Channel* channel = PlayInHalfGroup(kit, &group);
    FMOD::ChannelGroup* outer = nullptr;
    ASSERT_EQ(0, kit.system->createChannelGroup("Outer", &outer));
    ASSERT_EQ(0, outer->addGroup(group));
    ASSERT_EQ(0, outer->setVolume(0.5f));
    ASSERT_EQ(0, outer->setPitch(2.0f));
    // The audibility factor ranks voices only; it never scales the signal.
    ASSERT_EQ(0, outer->setAudibilityFactor(0.01f));
    ASSERT_EQ(0, kit.system->pump(1));
    std::vector<float> out = kit.Captured();
    // The gain is sample 0.5 times channel 0.5 times group 0.5 times outer 0.5, which is 0.0625.
    // Pitch 2 turns the 1000 Hz sine into 2000 Hz, and as the step is exactly two source frames,
    // each output frame falls on a whole source frame and needs no interpolation.
    for (unsigned n = 0; n < 1024; ++n)
        ASSERT_NEAR(0.0625 * std::sin(2.0 * M_PI * 2000.0 * n / 48000.0), out[n * 2], 1e-6) << n;
    unsigned position = 0;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    // 1024 output frames at a step of two source frames. The position counts frames of the source
    // and not of the output.
    EXPECT_EQ(2048u, position);
    // A group cannot be put below its own child.
    EXPECT_EQ(kAudioErrInvalidParam, group->addGroup(outer));
}

TEST(AudioKitMixing, DoubleFrequencyDoublesThePitch)
{
    PumpedSystem kit;
    FMOD::Sound* sound = kit.Memory(SineWav());
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    float frequency = 0;
    ASSERT_EQ(0, channel->getFrequency(&frequency));
    // A new channel starts at the rate of its sound.
    EXPECT_EQ(48000.0f, frequency);
    ASSERT_EQ(0, channel->setFrequency(96000.0f));
    // At 96000 Hz on a 48000 Hz output, the 4096 frames pumped here use 8192 source frames, well
    // inside the sound's 48000, so the end is not reached.
    ASSERT_EQ(0, kit.system->pump(4));
    std::vector<float> out = kit.Captured();
    ASSERT_EQ(4096u * 2, out.size());
    for (unsigned n = 0; n < 4096; ++n)
        ASSERT_NEAR(0.5 * std::sin(2.0 * M_PI * 2000.0 * n / 48000.0), out[n * 2], 1e-6) << n;
}

TEST(AudioKitMixing, SoundAt44100AdvancesByItsRate)
{
    PumpedSystem::Options options;
    options.blockLength = 960;  // 50 blocks are exactly one second of output
    PumpedSystem kit(options);
    // Three seconds of source for two seconds of playing, so the cursor is still moving at the
    // last check.
    FMOD::Sound* sound = kit.Memory(MakeWav(Sine(440.0, 0.5, 44100, 3 * 44100), 1, 44100, 16, 1));
    ASSERT_NE(nullptr, sound);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    for (int second = 1; second <= 2; ++second)
    {
        // 50 blocks of 960 frames are 48000 output frames, in which a 44100 Hz sound must advance
        // by 44100 frames. The tolerance of one frame allows for the fractional part of the
        // cursor.
        ASSERT_EQ(0, kit.system->pump(50));
        unsigned position = 0;
        ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
        EXPECT_NEAR(44100.0 * second, double(position), 1.0);
    }
    // Linear interpolation between neighbouring frames: output frame 1 sits 0.91875 of the way
    // from source frame 0 to 1.
    std::vector<float> out = kit.Captured();
    // Source frame 1 after its trip through 16 bits: 0.5 * sin(2 * pi * 440 / 44100) is about
    // 0.03132, which scales by 32767 and rounds to 1026, and 1026 / 32768 is about 0.03131. Source
    // frame 0 is zero, so the interpolated value is just 0.91875 of this, about 0.02877.
    const float s1 = float(int16_t(std::lround(0.5 * std::sin(2.0 * M_PI * 440.0 / 44100.0) * 32767.0))) / 32768.0f;
    EXPECT_NEAR(s1 * 0.91875f, out[2], 1e-5);
}

TEST(AudioKitMixing, PanKeepsFullAmplitudeAtCentreAndFadesTheFarSide)
{
    struct Case
    {
        float pan, left, right;
    };
    // The near side stays at 1 and the far side falls in a straight line: pan 0.5 leaves the left
    // at 1 - 0.5 = 0.5 and the right at 1. At the centre both sides are at 1, without the usual
    // drop of a constant-power law.
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f}};
    // A constant signal makes any output sample equal to 0.5 times the gain of its side, so one
    // frame is enough to check.
    std::vector<float> dc(4096, 0.5f);
    for (const Case& c : cases)
    {
        // A new system for each case, so that the capture starts with that case's own output.
        PumpedSystem kit;
        FMOD::Sound* sound = kit.Memory(MakeWav(dc, 1, 48000, 32, 3));
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
        ASSERT_EQ(0, channel->setPan(c.pan));
        ASSERT_EQ(0, kit.system->pump(1));
        std::vector<float> out = kit.Captured();
        // Samples 10 and 11 are the left and right of frame 5.
        EXPECT_FLOAT_EQ(0.5f * c.left, out[10]) << c.pan;
        EXPECT_FLOAT_EQ(0.5f * c.right, out[11]) << c.pan;
    }
}

TEST(AudioKitMixing, DSPClockCountsBlocksAndSplitsPastThirtyTwoBits)
{
    PumpedSystem::Options options;
    // One block short of 2^32, so the first pump carries into the high word: 0xFFFFFC00 + 0x400
    // gives high 1 and low 0.
    options.startClock = (uint64_t(1) << 32) - 1024;
    PumpedSystem kit(options);
    // Seeded with a value that none of the checks expects, so an output left unwritten cannot
    // pass.
    unsigned hi = 9, lo = 9;
    ASSERT_EQ(0, kit.system->getDSPClock(&hi, &lo));
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(0xFFFFFC00u, lo);
    ASSERT_EQ(0, kit.system->pump(1));
    kit.system->getDSPClock(&hi, &lo);
    EXPECT_EQ(1u, hi);
    EXPECT_EQ(0u, lo);
    ASSERT_EQ(0, kit.system->pump(3));
    kit.system->getDSPClock(&hi, &lo);
    EXPECT_EQ(1u, hi);
    // Three more blocks of 1024, with the high word unchanged.
    EXPECT_EQ(3072u, lo);
}

TEST(AudioKitMixing, StartDelayOnTheDSPClockLeavesEarlierFramesSilent)
{
    PumpedSystem::Options options;
    options.startClock = (uint64_t(1) << 32) - 2048;  // the delay straddles the 32-bit split
    PumpedSystem kit(options);
    FMOD::Sound* sound = kit.Memory(SineWav());
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, true, &channel));
    unsigned hi = 0, lo = 0;
    kit.system->getDSPClock(&hi, &lo);
    // The clock reads 2^32 - 2048 here, so the start is 2^32 + 2752: high word 1, low word 2752.
    // Adding to the low word alone would lose the carry.
    const uint64_t start = ((uint64_t(hi) << 32) | lo) + 4800;
    ASSERT_EQ(0, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start)));
    // Unpaused after the delay is set, so that no frame is played before the start clock is known
    // to the channel.
    ASSERT_EQ(0, channel->setPaused(false));
    ASSERT_EQ(0, kit.system->pump(8));
    std::vector<float> out = kit.Captured();
    // 4800 is 4 * 1024 + 704, so the voice has to begin inside the fifth block and not at a block
    // edge.
    for (unsigned n = 0; n < 4800; ++n)
        ASSERT_EQ(0.0f, out[n * 2]) << n;
    // The sine starts from its own frame 0 at the start clock; the waiting time must not use up
    // any source frames.
    for (unsigned n = 4800; n < 8192; ++n)
        ASSERT_NEAR(0.5 * std::sin(2.0 * M_PI * 1000.0 * (n - 4800) / 48000.0), out[n * 2], 1e-6) << n;
    unsigned dhi = 0, dlo = 0;
    ASSERT_EQ(0, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &dhi, &dlo));
    EXPECT_EQ(unsigned(start >> 32), dhi);
    EXPECT_EQ(unsigned(start), dlo);
}

TEST(AudioKitMixing, EndDelayStopsTheVoiceAtThatClock)
{
    PumpedSystem kit;
    FMOD::Sound* sound = kit.Memory(SineWav());
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    // The end clock counts from this system's clock at 0. 1500 is 1024 + 476, so the voice must
    // stop partway through the second block.
    ASSERT_EQ(0, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 1500));
    ASSERT_EQ(0, kit.system->pump(3));
    std::vector<float> out = kit.Captured();
    // Frame 1499 is 11 frames into a 48-frame period, close to the peak of the sine, so a zero
    // here would mean the voice stopped too early.
    EXPECT_NE(0.0f, out[1499 * 2]);
    for (unsigned n = 1500; n < 3072; ++n)
        ASSERT_EQ(0.0f, out[n * 2]) << n;
    bool playing = true;
    ASSERT_EQ(0, channel->isPlaying(&playing));
    // Reaching the end clock finishes the channel for good; it is not just silenced.
    EXPECT_FALSE(playing);
}

TEST(AudioKitMixing, LoopingSoundWrapsAtItsLoopPoints)
{
    PumpedSystem kit;
    // Sample i holds i / 128, which a float stores exactly, so an output value tells which source
    // frame it came from.
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[size_t(i)] = float(i) / 128.0f;
    FMOD::Sound* sound = kit.Memory(MakeWav(ramp, 1, 48000, 32, 3), kModeLoopNormal);
    // Both loop points are inclusive, so the loop is the ten frames 10 to 19.
    ASSERT_EQ(0, sound->setLoopPoints(10, FMOD_TIMEUNIT_PCM, 19, FMOD_TIMEUNIT_PCM));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    ASSERT_EQ(0, kit.system->pump(1));
    std::vector<float> out = kit.Captured();
    // Frames 0 to 19 play straight through, then output frame 20 goes back to source frame 10.
    // Output frame 1015 is 995 frames after that wrap, and 995 modulo 10 is 5, which gives source
    // frame 15.
    EXPECT_FLOAT_EQ(19.0f / 128.0f, out[19 * 2]);
    EXPECT_FLOAT_EQ(10.0f / 128.0f, out[20 * 2]);
    EXPECT_FLOAT_EQ(15.0f / 128.0f, out[1015 * 2]);
}

TEST(AudioKitMixing, ReverbUnitSitsBesideTheMasterHeadForTheRerouteWalk)
{
    PumpedSystem kit;
    FMOD::DSP* head = nullptr;
    ASSERT_EQ(0, kit.master->getDSPHead(&head));
    FMOD::DSP* parent = nullptr;
    // The unit above the master head mixes two inputs: the head's branch and, at index 1, the
    // reverb.
    ASSERT_EQ(0, head->getOutput(0, &parent, nullptr));
    int inputs = 0;
    ASSERT_EQ(0, parent->getNumInputs(&inputs));
    ASSERT_EQ(2, inputs);
    FMOD::DSP* reverb = nullptr;
    ASSERT_EQ(0, parent->getInput(1, &reverb, nullptr));
    char name[32] = {};
    ASSERT_EQ(0, reverb->getInfo(name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("SFX Reverb", name);
    // The walk: a unit added to the master sits between the head and the group's mix.
    AudioKitDSPDescription description = {};
    std::strcpy(description.name, "MasterDSP");
    FMOD::DSP* masterDsp = nullptr;
    ASSERT_EQ(0, kit.system->createDSP(&description, &masterDsp));
    ASSERT_EQ(0, kit.master->addDSP(masterDsp, nullptr));
    FMOD::DSP* below = nullptr;
    ASSERT_EQ(0, head->getInput(0, &below, nullptr));
    EXPECT_EQ(masterDsp, below);
    FMOD::DSP* target = nullptr;
    // The unit feeding masterDsp. The reverb is about to become another input of it, which places
    // the reverb's signal ahead of masterDsp.
    ASSERT_EQ(0, below->getInput(0, &target, nullptr));
    // Cuts the reverb's outputs and keeps its inputs, so the parent's input count falls from 2 to
    // 1 and the reverb is not heard twice.
    ASSERT_EQ(0, reverb->disconnectAll(false, true));
    ASSERT_EQ(0, target->addInput(reverb, nullptr));
    ASSERT_EQ(0, parent->getNumInputs(&inputs));
    EXPECT_EQ(1, inputs);
    // The rewired graph must still mix a block.
    ASSERT_EQ(0, kit.system->pump(1));
}

namespace
{
// A sound device that keeps what it is told.
struct RecordingDevice : AudioKitDevice
{
    // The answer Open gives; a test clears it to play a device that refuses.
    bool accepts = true;
    int opens = 0, closes = 0, rate = 0, channels = 0;
    std::vector<float> heard;
    bool Open(int openRate, int openChannels) override
    {
        ++opens;
        // The format is noted even when the answer is a refusal, so a test can check what was
        // offered.
        rate = openRate;
        channels = openChannels;
        return accepts;
    }
    void Write(const float* samples, unsigned frames) override
    {
        // The samples are interleaved, so the count is frames times the channels given to Open.
        // Open must come first: with channels still 0, nothing would be kept.
        heard.insert(heard.end(), samples, samples + size_t(frames) * size_t(channels));
    }
    void Close() override { ++closes; }
};
}

// A device hears every block the output does, in the system's format, and closes with the system; one
// that refuses to open hears nothing and the output mixes on.
TEST(AudioKitMixing, ADeviceHearsTheOutputsBlocksUnlessItRefusesToOpen)
{
    for (const bool accepts : {true, false})
    {
        SCOPED_TRACE(accepts);
        // Declared outside the block of the system, which holds a pointer to it, so that it
        // outlives the system and its counts can be read afterwards.
        RecordingDevice device;
        device.accepts = accepts;
        std::vector<float> captured;
        {
            PumpedSystem::Options options;
            options.device = &device;
            PumpedSystem kit(options);
            ASSERT_EQ(0, kit.init);
            ASSERT_NE(nullptr, PlayInHalfGroup(kit, nullptr));
            ASSERT_EQ(0, kit.system->pump(3));
            captured = kit.Captured();
            ASSERT_EQ(0, kit.system->close());
            // A second close succeeds too, and the count of device closes below shows that neither
            // it nor the end of the system closes the device again.
            EXPECT_EQ(0, kit.system->close());
        }
        EXPECT_EQ(1, device.opens);
        EXPECT_EQ(48000, device.rate);
        EXPECT_EQ(2, device.channels);
        ASSERT_EQ(3u * 1024u * 2u, captured.size());
        // Sample 100 is the left of frame 50, away from the sine's zero crossings. It shows that
        // the capture has sound in it, so the comparison below is not one of silence with silence.
        EXPECT_NE(0.0f, captured[100]);
        EXPECT_EQ(accepts ? captured : std::vector<float>(), device.heard);
        // A device that refused was asked to open once and is not closed, as it was never open.
        EXPECT_EQ(accepts ? 1 : 0, device.closes);
    }
}
