/*
 * Exercises the audio mixer from description to sound. Most tests build a MixerDescription, let
 * the fixture turn it into a mixer and its groups, and then check the runtime that EnsureRuntime
 * or a group lookup creates. Where sound matters, a DSP that emits a constant level is played into
 * a group, the mixer is updated, and blocks are pumped through a capturing output, so gains can be
 * read as plain ratios. Two tests call the send, receive and duck routines directly on buffers,
 * without a manager. Failures are provoked with broken descriptions or injected kit faults and
 * recognised by counting messages in the shared log.
 */
#include <cmath>
#include <cstring>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioFastMath.h"
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include "Modules/Audio/Public/mixer/AudioMixerUnits.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Audio/AudioMixerWriter.h"

namespace
{
const float kLevel = 0.25f;

// Ignores its input and fills the whole interleaved block, length times outChannels samples, with
// kLevel. Because the source is flat, any change in a captured sample comes from the gains behind
// it.
FMOD_RESULT ConstantRead(FMOD::DSP*, float*, float* out, unsigned length, int, int outChannels)
{
    for (size_t i = 0; i < size_t(length) * size_t(outChannels); ++i)
        out[i] = kLevel;
    return kAudioOk;
}

// Master (volume 0, pitch 1), A (2) and B (3) under it, A1 (4) under A.
MixerDescription FourGroups()
{
    // The parameter layout is 0 for the Master volume, 1 for the pitch shared by the four groups,
    // and 2, 3 and 4 for the volumes of A, B and A1. That makes five values, so index 5 is the
    // first one out of range.
    MixerDescription d;
    const char* const names[] = {"Master", "A", "B", "A1"};
    const int32_t parents[] = {-1, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        MixerGroupDescription g;
        g.name = names[i];
        // Parents are indices into the same list, with -1 for the root; A1 names 1, which is A.
        g.parent = parents[i];
        g.volumeIndex = i == 0 ? 0 : uint32_t(i + 1);
        g.pitchIndex = 1;
        d.groups.push_back(g);
        // Each group has its own GUID, 100 to 103 in the first word, so a lookup by ID can tell
        // them apart. The GUID list runs parallel to the group list and must stay the same length.
        d.groupGUIDs.push_back(GUID{{uint32_t(100 + i), 7, 7, 7}});
    }
    MixerSnapshotDescription s;
    s.name = "Snapshot";
    // Volumes are in decibels, so 0 is full gain, while the pitch at index 1 is a factor and rests
    // at 1.
    s.values = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    d.snapshots.push_back(s);
    d.snapshotGUIDs.push_back(GUID{{1, 0, 0, 0}});
    d.exposedNames = {"AVolume"};
    // The exposed name at position 0 pairs with the index at position 0, so "AVolume" drives value
    // 2, the volume of A.
    d.exposedIndices = {2};
    return d;
}

// Owns what the tests build: every mixer made through Make with its groups, and the generator DSP
// of PlayInto. The system runs with the capture output, so sound advances when a test pumps it and
// the samples can be read back.
class AudioMixers : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    }
    void TearDown() override
    {
        for (MixerObjects& objects : m_Objects)
        {
            for (AudioMixerGroup* group : objects.groups)
                DeleteObject(group);
            DeleteObject(objects.mixer);
        }
        // The generator was created by the manager's FMOD system, so it is released before the
        // base TearDown, and after the mixers whose groups it may be playing into. It stays null
        // in tests that play nothing.
        if (m_Generator != nullptr)
            m_Generator->release();
        AudioTest::TearDown();
    }
    // Returns a reference into m_Objects, which a later Make can invalidate when the vector grows.
    // Keep the mixer or group pointers, or index m_Objects again, if a test makes more than one
    // mixer. Suspending is off unless asked for, so silent groups stay active in the other tests.
    MixerObjects& Make(const MixerDescription& d, bool suspend = false)
    {
        m_Objects.push_back(MakeMixerObjects(d));
        m_Objects.back().mixer->m_EnableSuspend = suspend;
        return m_Objects.back();
    }
    // A channel playing a constant level into the group.
    FMOD::Channel* PlayInto(FMOD::ChannelGroup* group)
    {
        FMOD::System* system = m_Manager->GetFMODSystem();
        AudioKitDSPDescription description = {};
        // The description is zeroed first and one byte is held back, so the name stays terminated.
        std::strncpy(description.name, "Constant", sizeof(description.name) - 1);
        description.read = &ConstantRead;
        EXPECT_EQ(kAudioOk, system->createDSP(&description, &m_Generator));
        FMOD::Channel* channel = nullptr;
        // Starts paused so that the channel is already in the target group when it first sounds;
        // otherwise a block could be heard through the default group.
        EXPECT_EQ(kAudioOk, system->playDSP(kChannelFree, m_Generator, true, &channel));
        EXPECT_EQ(kAudioOk, channel->setChannelGroup(group));
        EXPECT_EQ(kAudioOk, channel->setPaused(false));
        return channel;
    }
    // The first sample of each of the next blocks.
    std::vector<float> Blocks(unsigned blocks)
    {
        FMOD::System* system = m_Manager->GetFMODSystem();
        // Drops what earlier calls captured, so entry 0 of the result is the first block pumped
        // here.
        system->clearCaptured();
        system->pump(blocks);
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        unsigned length = 0;
        int outputChannels = 0;
        system->getDSPBufferSize(&length, nullptr);
        system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
        std::vector<float> firsts;
        // Captured samples are interleaved, so one block spans length times outputChannels values.
        // With 1024 frames and 2 channels, for example, the entries are samples 0, 2048, 4096 and
        // so on, all from the first channel.
        for (size_t at = 0; at < count; at += size_t(length) * size_t(outputChannels))
            firsts.push_back(samples[at]);
        return firsts;
    }
    std::vector<MixerObjects> m_Objects;
    FMOD::DSP* m_Generator = nullptr;
};
} // namespace

TEST_F(AudioMixers, ExposedNamesSetAndGetAndUnknownNamesAreRefused)
{
    AudioMixer& mixer = *Make(FourGroups()).mixer;
    float value = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("AVolume", &value));
    EXPECT_EQ(0.0f, value);
    EXPECT_TRUE(mixer.SetFloat("AVolume", -12.5f));
    EXPECT_TRUE(mixer.GetFloat("AVolume", &value));
    EXPECT_EQ(-12.5f, value);
    // Exposed names are matched with their case, so "avolume" is as unknown as "Missing".
    EXPECT_FALSE(mixer.SetFloat("avolume", 1.0f));
    EXPECT_EQ(1u, m_Log.Count("Exposed name does not exist: avolume"));
    EXPECT_FALSE(mixer.GetFloat("Missing", &value));
    EXPECT_EQ(1u, m_Log.Count("Exposed name does not exist: Missing"));
    // Clearing gives the parameter back to the snapshot, whose value for index 2 is 0, and so the
    // -12.5 is gone.
    EXPECT_TRUE(mixer.ClearFloat("AVolume"));
    EXPECT_TRUE(mixer.GetFloat("AVolume", &value));
    EXPECT_EQ(0.0f, value);
}

TEST_F(AudioMixers, AnExposedGroupVolumeScalesWhatIsRoutedIntoTheGroup)
{
    MixerObjects& objects = Make(FourGroups());
    AudioMixer& mixer = *objects.mixer;
    FMOD::ChannelGroup* group = mixer.GetGroupChannelGroup(objects.groups[1]->m_GroupID);
    ASSERT_NE(nullptr, group);
    m_Manager->UpdateMixerRouting(&mixer);
    PlayInto(group);
    // A zero time step is enough to push the current values to the units; no transition is
    // running.
    m_Manager->UpdateMixer(mixer, 0.0f);
    const std::vector<float> fullGain = Blocks(2);
    ASSERT_EQ(2u, fullGain.size());
    // The second block is the reference, as the first may still hold a ramp. The check also keeps
    // the divisions below away from zero.
    ASSERT_GT(fullGain[1], 0.0f);

    ASSERT_TRUE(mixer.SetFloat("AVolume", -20.0f));
    m_Manager->UpdateMixer(mixer, 0.0f);
    // The first block ramps; from the second on the group plays at the new gain.
    const std::vector<float> quiet = Blocks(3);
    ASSERT_EQ(3u, quiet.size());
    // A ramp begins at the old gain, so the first sample of the first block is still at full
    // level.
    EXPECT_NEAR(fullGain[1], quiet[0], 1e-6f);
    // The expected gain uses the same fast exponential as the mixer. At -20 dB the exponent is
    // -3.322996; an exact power would give about 0.0999, while the approximation gives 0.10047,
    // outside the tolerance of a comparison with 0.1.
    const float expected = FastExp2(3.322996f * 0.05f * -20.0f);
    EXPECT_NEAR(0.10047f, expected, 1e-5f);
    EXPECT_NEAR(expected, quiet[1] / fullGain[1], 1e-5f);
    EXPECT_NEAR(expected, quiet[2] / fullGain[1], 1e-5f);
}

TEST_F(AudioMixers, SnapshotTransitionsFollowTheirCurves)
{
    struct Case
    {
        uint32_t type;
        float atHalf;
    };
    // Value 0 runs from 0 to -80 over one second and is read after half of it. Types 0 and 1 are
    // halfway at -40, type 2 has gone 0.5 squared, a quarter, to -20, and type 3 has gone the
    // square root of 0.5, to -56.5685. Type 4 is already at the end, type 5 has not moved, and the
    // unknown type 9 does not move at all.
    const Case cases[] = {{0, -40.0f}, {1, -40.0f}, {2, -20.0f}, {3, -56.5685f}, {4, -80.0f}, {5, 0.0f}, {9, 0.0f}};
    for (const Case& c : cases)
    {
        MixerDescription d = FourGroups();
        // The second snapshot copies the first and differs in value 0, so the Master volume is the
        // one parameter in motion.
        MixerSnapshotDescription quiet = d.snapshots[0];
        quiet.name = "Quiet";
        quiet.values[0] = -80.0f;
        // The indices and types are parallel lists: value 0 uses the curve under test.
        quiet.transitionIndices = {0};
        quiet.transitionTypes = {c.type};
        d.snapshots.push_back(quiet);
        d.snapshotGUIDs.push_back(GUID{{2, 0, 0, 0}});
        AudioMixer& mixer = *Make(d).mixer;
        ASSERT_TRUE(mixer.EnsureRuntime());
        AudioMixerRuntime& runtime = *mixer.GetRuntime();
        const AudioMixerConstant& constant = *mixer.GetConstant();
        AudioMixerRuntime::SetTransition(runtime, 1, 1.0f);
        // The first time step is 0.5 of the 1.0 duration set above, and the next Update reaches
        // the end.
        AudioMixerRuntime::Update(constant, runtime, m_Manager->GetFMODSystem(), 0.5f, 0.0f);
        EXPECT_NEAR(c.atHalf, runtime.currentValues[0], 1e-3f) << "type " << c.type;
        AudioMixerRuntime::Update(constant, runtime, m_Manager->GetFMODSystem(), 0.5f, 0.0f);
        // Type 5 jumps here, at the end of the duration, while type 9 still holds the starting
        // value.
        EXPECT_EQ(c.type <= 5 ? -80.0f : 0.0f, runtime.currentValues[0]) << "type " << c.type;
        if (c.type <= 5)
        {
            EXPECT_EQ(0.0f, runtime.vuStates[0].targetGain) << "-80 dB is silence";
        }
        // Back with no duration: there at once.
        AudioMixerRuntime::SetTransition(runtime, 0, 0.0f);
        AudioMixerRuntime::Update(constant, runtime, m_Manager->GetFMODSystem(), 0.0f, 0.0f);
        EXPECT_EQ(0.0f, runtime.currentValues[0]) << "type " << c.type;
        EXPECT_EQ(1.0f, runtime.vuStates[0].targetGain);
    }
}

TEST_F(AudioMixers, SoloMutesEverythingNotAtOrBelowTheSoloedGroup)
{
    MixerDescription d = FourGroups();
    d.groups[1].solo = true;
    d.groups[3].mute = true;
    MixerObjects& objects = Make(d);
    AudioMixer& mixer = *objects.mixer;
    ASSERT_TRUE(mixer.EnsureRuntime());
    const AudioMixerRuntime& runtime = *mixer.GetRuntime();
    // A is soloed. Master lies above it and B beside it, so both count as muted. A1 lies below A
    // and stays audible although its own mute flag is set: while a solo exists, mute flags do not
    // decide.
    const bool expected[] = {true, false, true, false};
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(expected[g], runtime.groupMuted[g]) << d.groups[g].name;
        // A muted group answers with the shared mute channel group, so whatever is routed by this
        // lookup lands there instead of in the group's own channel group.
        FMOD::ChannelGroup* answer = mixer.GetGroupChannelGroup(objects.groups[g]->m_GroupID);
        EXPECT_EQ(expected[g] ? runtime.muteChannelGroup : runtime.groupChannelGroups[g], answer);
    }

    // Without solo, mute decides, inherited from above.
    MixerDescription muted = FourGroups();
    muted.groups[1].mute = true;
    AudioMixer& other = *Make(muted).mixer;
    ASSERT_TRUE(other.EnsureRuntime());
    // A is muted and A1 inherits it, whereas Master above and B beside are untouched.
    const bool inherited[] = {false, true, false, true};
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(inherited[g], other.GetRuntime()->groupMuted[g]) << muted.groups[g].name;
}

TEST_F(AudioMixers, AClonedGroupGetsANewIdentityAndNoLongerFindsItsChannelGroup)
{
    MixerObjects& objects = Make(FourGroups());
    AudioMixerGroup& group = *objects.groups[2];
    const GUID loaded = group.m_GroupID;
    // An ordinary load must keep the stored ID, since the mixer looks its groups up by that GUID.
    group.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(loaded, group.m_GroupID);
    group.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_NE(loaded, group.m_GroupID);
    // The runtime still knows the group under the loaded ID, so the new ID finds nothing and the
    // old one goes on working.
    EXPECT_EQ(nullptr, objects.mixer->GetGroupChannelGroup(group.m_GroupID));
    EXPECT_NE(nullptr, objects.mixer->GetGroupChannelGroup(loaded));
}

TEST_F(AudioMixers, ARefusedConstantBuildsNoRuntime)
{
    // Each entry breaks one rule of a valid constant: parent 9 among four groups, volume index 5
    // with five values, and two snapshot GUIDs for one snapshot. The lambdas capture nothing, so
    // they convert to plain function pointers.
    const struct
    {
        const char* what;
        void (*breakIt)(MixerDescription& d);
    } cases[] = {
        {"parent out of range", [](MixerDescription& d) { d.groups[2].parent = 9; }},
        {"parameter index N", [](MixerDescription& d) { d.groups[2].volumeIndex = 5; }},
        {"unequal pair counts", [](MixerDescription& d) { d.snapshotGUIDs.push_back(GUID{}); }},
    };
    size_t refusals = 0;
    size_t uninitialised = 0;
    for (const auto& c : cases)
    {
        MixerDescription d = FourGroups();
        c.breakIt(d);
        MixerObjects& objects = Make(d);
        AudioMixer& mixer = *objects.mixer;
        // The log is not cleared between cases, so the expected counts grow: 1, 2, 3. The refusal
        // is already logged by the time Make returns.
        EXPECT_EQ(++refusals, m_Log.Count("The mixer constant of AudioMixer Mixer is refused")) << c.what;
        EXPECT_FALSE(mixer.HasUsableConstant()) << c.what;
        EXPECT_FALSE(mixer.SetFloat("AVolume", 1.0f)) << c.what;
        EXPECT_EQ(nullptr, mixer.GetGroupChannelGroup(objects.groups[0]->m_GroupID)) << c.what;
        EXPECT_EQ(nullptr, mixer.GetRuntime()) << c.what;
        // SetFloat and GetGroupChannelGroup report one message each, while HasUsableConstant and
        // GetRuntime are silent; hence two more per case.
        uninitialised += 2;
        EXPECT_EQ(uninitialised, m_Log.Count("Mixer is not initialized")) << c.what;
    }
}

TEST_F(AudioMixers, KitFailuresPrintInTheMixersConsoleForm)
{
    // The fault is armed before the mixer exists, because setMute is called while the runtime is
    // being built. EnsureRuntime must still succeed: a failed kit call is reported and does not
    // stop the build.
    GetAudioKitEnvironment().faults.failingCalls["ChannelGroup::setMute"] = kAudioErrInvalidParam;
    AudioMixer& mixer = *Make(FourGroups()).mixer;
    ASSERT_TRUE(mixer.EnsureRuntime());
    const std::string text = m_Log.Text();
    const std::string expected = "FMOD error in Modules/Audio/Public/mixer/audiomixerruntime line ";
    const size_t at = text.find(expected);
    ASSERT_NE(std::string::npos, at) << text;
    // The source line number stands between the two matched pieces. It is skipped by searching for
    // the code after the prefix, so edits to the runtime source do not break the test.
    const std::string tail = text.substr(at + expected.size());
    const std::string code = std::string(": code=") + FMODErrorString(kAudioErrInvalidParam) + " (37)\n";
    EXPECT_NE(std::string::npos, tail.find(code)) << tail;
}

TEST_F(AudioMixers, AMixerWithNothingPlayingSuspendsAndWakesWhenSomethingPlays)
{
    MixerObjects& objects = Make(FourGroups(), true);
    AudioMixer& mixer = *objects.mixer;
    ASSERT_TRUE(mixer.EnsureRuntime());
    FMOD::DSP* head = nullptr;
    ASSERT_EQ(kAudioOk, mixer.GetRuntime()->groupChannelGroups[0]->getDSPHead(&head));
    bool active = true;
    head->getActive(&active);
    // With suspending enabled and nothing playing, the Master's head DSP is already inactive once
    // the runtime is built, and a countdown of -1 goes with that state.
    EXPECT_FALSE(active);
    EXPECT_EQ(-1, mixer.GetRuntime()->vuStates[0].suspendCountdown);
    // The sound enters at A1, two levels below Master, so the wake-up has to reach the top of the
    // tree.
    PlayInto(mixer.GetGroupChannelGroup(objects.groups[3]->m_GroupID));
    m_Manager->UpdateMixer(mixer, 0.0f);
    head->getActive(&active);
    EXPECT_TRUE(active);
    int rate = 0;
    m_Manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_Manager->UpdateMixer(mixer, 0.0f);
    // The countdown is in samples. Starting at the output rate, it allows one second before the
    // group may suspend again.
    EXPECT_EQ(rate, mixer.GetRuntime()->vuStates[0].suspendCountdown);
}

TEST(AudioMixerUnits, SendRampsItsLevelIntoTheSideChainAndReceiveAddsIt)
{
    float buffer[8] = {};
    MixerEffectState send = {};
    send.sideChainBuffer = buffer;
    send.sideChainSamples = 8;
    send.wetLevel = 1.0f;
    const float in[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float out[8] = {};
    // Four frames of two channels make 8 samples. The level ramps per sample from currentSendLevel
    // 0 towards wetLevel 1, which adds 0, 0.125 and so on up to 0.875 to the side chain; the input
    // itself passes through unchanged.
    audio::mixer::ProcessSend(send, in, out, 4, 2);
    // From 0 towards 1 over the 8 samples of the block.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(1.0f, out[i]);
        EXPECT_NEAR(float(i) / 8.0f, buffer[i], 1e-6f);
    }
    // The ramp's end is stored, so the next block starts at the full level.
    EXPECT_EQ(1.0f, send.currentSendLevel);
    // A block larger than the buffer adds only what fits.
    float wide[16];
    std::fill(wide, wide + 16, 2.0f);
    float wideOut[16];
    // The array has two elements more than sideChainSamples admits. The 16-sample block must stop
    // after index 7, and index 8 reveals any write past the limit.
    float guarded[10] = {};
    send.sideChainBuffer = guarded;
    audio::mixer::ProcessSend(send, wide, wideOut, 8, 2);
    EXPECT_EQ(2.0f, guarded[7]);
    EXPECT_EQ(0.0f, guarded[8]);

    MixerEffectState receive = {};
    receive.sideChainBuffer = buffer;
    receive.sideChainSamples = 8;
    // The buffer still holds the ramp of the first send. The receive state's wetLevel is zero, and
    // the buffer is added in full all the same.
    audio::mixer::ProcessReceive(receive, in, out, 4, 2);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(1.0f + float(i) / 8.0f, out[i], 1e-6f);
}

TEST(AudioMixerUnits, DuckVolumeLowersTheGainWhileTheSideChainIsLoud)
{
    audio::mixer::DuckVolumeState duck = {};
    const float defaults[] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};
    std::memcpy(duck.parameters, defaults, sizeof(defaults));
    // One block is 4800 frames at 48000 Hz, or 0.1 seconds. The last output sample is the one
    // checked, since by then the gain has had the longest time to settle.
    std::vector<float> in(2 * 4800, 0.5f), out(in.size()), loud(in.size(), 1.0f), quiet(in.size(), 0.0f);
    audio::mixer::ProcessDuckVolume(duck, quiet.data(), 48000.0f, in.data(), out.data(), 4800, 2);
    // A silent side chain: make-up gain 0 dB, nothing ducked.
    EXPECT_NEAR(0.5f, out.back(), 1e-3f);
    // The duck state carries its detector and gain from call to call, so ten blocks give it one
    // second to settle. The side chain is 10 dB over the threshold; ratio 2 leaves 5 of them, so
    // the gain is about 0.562 and the output about 0.281.
    for (int block = 0; block < 10; ++block)
        audio::mixer::ProcessDuckVolume(duck, loud.data(), 48000.0f, in.data(), out.data(), 4800, 2);
    // 0 dB against a -10 dB threshold at ratio 2: about 5 dB down.
    EXPECT_NEAR(0.5f * std::pow(10.0f, -5.0f / 20.0f), out.back(), 0.02f);
}

namespace
{
// The -3 entry is the send on Voice and is paired with the -5 entry, the duck volume on Music. The
// duck's parameters are value indices 5 to 11, so its threshold is -30 and its ratio 4. Value 4 is
// the send level, exposed as "SendLevel". Type 1000 goes with the plugin that cannot be found.
const char* const kSendAndDuck = R"({
  "groups": [{"name": "Master", "volume": 0, "pitch": 1},
             {"name": "Music", "parent": 0, "volume": 2, "pitch": 1},
             {"name": "Voice", "parent": 0, "volume": 3, "pitch": 1}],
  "effects": [{"type": -3, "group": 2, "sendTarget": 1, "wetMixLevel": 4},
              {"type": -5, "group": 1, "parameters": [5, 6, 7, 8, 9, 10, 11]},
              {"type": -2, "group": 2},
              {"type": 1000, "group": 0}],
  "sideChainBuffers": 1,
  "snapshots": [{"name": "Snapshot", "values": [0, 1, 0, 0, 0, -30, 4, 0, 0.1, 0, 0, 1]}],
  "plugins": ["NoSuchPlugin"],
  "exposed": [{"name": "SendLevel", "parameter": 4}]
})";
} // namespace

TEST_F(AudioMixers, ASendIntoADuckVolumeBuildsItsUnitsAndTearsThemDown)
{
    MixerDescription d;
    std::string error;
    ASSERT_TRUE(ReadMixerDescription(kSendAndDuck, d, error)) << error;
    MixerObjects& objects = Make(d);
    AudioMixer& mixer = *objects.mixer;
    ASSERT_TRUE(mixer.HasUsableConstant());
    ASSERT_TRUE(mixer.EnsureRuntime());
    // A missing plugin costs one message; the rest of the runtime is built regardless.
    EXPECT_EQ(1u, m_Log.Count("Audio effect NoSuchPlugin could not be found."));
    const AudioMixerRuntime& runtime = *mixer.GetRuntime();
    const MixerEffectState* effects = runtime.effectStates;
    ASSERT_NE(nullptr, effects[0].dsp);
    ASSERT_NE(nullptr, effects[1].dsp);
    // Sharing one buffer is what connects the pair: the send adds into it and the duck listens to
    // it.
    EXPECT_EQ(effects[1].sideChainBuffer, effects[0].sideChainBuffer);
    EXPECT_NE(nullptr, effects[1].sideChainBuffer);
    // The embedded fader takes the group's volume; its VU unit still exists for the master only.
    EXPECT_NE(nullptr, runtime.vuUnits[0]);
    // The volume must be applied at one place. With an embedded fader, the flag moves from the VU
    // state to the fader state, or the gain would count twice.
    EXPECT_EQ(0, runtime.vuStates[2].flags & MixerFaderState::kApplyGain);
    EXPECT_NE(0, runtime.faderStates[2].flags & MixerFaderState::kApplyGain);
    EXPECT_EQ(nullptr, runtime.vuUnits[2]);
    // A send at -80 dB is bypassed; the duck never is.
    ASSERT_TRUE(mixer.SetFloat("SendLevel", -80.0f));
    m_Manager->UpdateMixer(mixer, 0.0f);
    bool bypass = false;
    effects[0].dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    effects[1].dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    // Music under a loud voice send is ducked.
    ASSERT_TRUE(mixer.SetFloat("SendLevel", 0.0f));
    m_Manager->UpdateMixerRouting(&mixer);
    PlayInto(mixer.GetGroupChannelGroup(objects.groups[2]->m_GroupID));
    m_Manager->UpdateMixer(mixer, 0.0f);
    // Several blocks let the detector and the gain settle before they are read.
    Blocks(8);
    void* userData = nullptr;
    ASSERT_EQ(kAudioOk, effects[1].dsp->getUserData(&userData));
    // The DSP's user data is the effect state, and effectdata inside it points to the duck's own
    // state. This cast holds for effect 1 alone.
    const auto* duck = static_cast<const audio::mixer::DuckVolumeState*>(static_cast<AudioEffectState*>(userData)->effectdata);
    // The detector holds power, the square of the level: 0.25 times 0.25 is 0.0625.
    EXPECT_NEAR(kLevel * kLevel, duck->detectorPower, 1e-3f);
    // 0.25 is about -12 dB, 18 dB over the threshold at ratio 4: about 13.5 dB down.
    EXPECT_NEAR(std::pow(10.0f, -13.5f / 20.0f), duck->currentGain, 0.02f);

    GetAudioKitEnvironment().logCalls = true;
    // Clearing the log and switching logging on just around DestroyRuntime keeps other kit calls
    // out of the counts.
    GetAudioKitEnvironment().ClearCallLog();
    mixer.DestroyRuntime();
    const std::vector<std::string> log = GetAudioKitEnvironment().CallLog();
    GetAudioKitEnvironment().logCalls = false;
    // Three effect units and two VU units, four channel groups with the mute group.
    EXPECT_EQ(5u, CountCalls(log, "DSP::release"));
    EXPECT_EQ(4u, CountCalls(log, "ChannelGroup::release"));
}

TEST_F(AudioMixers, AMixerAndItsGroupsReadBackWhatTheyWrote)
{
    // Stays in scope for both writing and reading, so that references stored in the bodies can be
    // resolved; the checks below expect the copies to point to the original mixer and groups.
    InstanceIDReferenceHooks hooks;
    MixerObjects& objects = Make(FourGroups());
    objects.mixer->m_SuspendThreshold = -42.0f;
    const ObjectBody mixerBody = MakeObjectBody(*objects.mixer);
    const ObjectBody groupBody = MakeObjectBody(*objects.groups[3]);
    const std::vector<uint8_t> constant = WriteMixerConstant(*objects.mixer->GetConstant());
    // Reads the same bytes twice: directly, and through the type tree that was stored with them.
    for (bool converting : {false, true})
    {
        Object* made = Produce(&TypeRecords::AudioMixer, &TypeRecords::AudioMixer, 0, kMemAudio, kCreateObjectDefault);
        AudioMixer& copy = *static_cast<AudioMixer*>(made);
        StoredBytes stored(mixerBody.bytes);
        const uint64_t end = converting ? stored.ReadConverting(copy, *mixerBody.tree) : stored.ReadBinary(copy);
        // The reader must end exactly at the last byte; a field skipped or read twice would show
        // here.
        EXPECT_EQ(mixerBody.bytes.size(), end) << converting;
        ASSERT_TRUE(copy.HasUsableConstant()) << converting;
        // Constants are compared by writing them out again, so the whole content is covered
        // without naming its fields.
        EXPECT_EQ(constant, WriteMixerConstant(*copy.GetConstant())) << converting;
        EXPECT_EQ(-42.0f, copy.m_SuspendThreshold);
        EXPECT_EQ(objects.mixer->m_MasterGroup, copy.m_MasterGroup);
        // The copies are not in m_Objects, so TearDown would not delete them.
        DeleteObject(&copy);

        made = Produce(&TypeRecords::AudioMixerGroup, &TypeRecords::AudioMixerGroup, 0, kMemAudio, kCreateObjectDefault);
        AudioMixerGroup& group = *static_cast<AudioMixerGroup*>(made);
        StoredBytes groupStored(groupBody.bytes);
        converting ? groupStored.ReadConverting(group, *groupBody.tree) : groupStored.ReadBinary(group);
        EXPECT_EQ(objects.groups[3]->m_GroupID, group.m_GroupID);
        EXPECT_EQ(objects.mixer, group.GetAudioMixer());
        DeleteObject(&group);
    }
}

TEST_F(AudioMixers, UnloadingAMixerTearsDownEveryMixerFedByItEvenInALoop)
{
    // Plain mixer pointers are kept, because every further Make may move the elements of
    // m_Objects.
    AudioMixer* a = Make(FourGroups()).mixer;
    AudioMixer* b = Make(FourGroups()).mixer;
    AudioMixer* c = Make(FourGroups()).mixer;
    AudioMixer* d = Make(FourGroups()).mixer;
    // c feeds b, b feeds a, and a feeds c: a loop. d feeds nothing of theirs.
    b->m_OutputGroup.SetInstanceID(m_Objects[0].groups[1]->GetInstanceID());
    c->m_OutputGroup.SetInstanceID(m_Objects[1].groups[3]->GetInstanceID());
    a->m_OutputGroup.SetInstanceID(m_Objects[2].groups[0]->GetInstanceID());
    for (AudioMixer* mixer : {a, b, c, d})
    {
        // Runs after all three links are set, so each mixer wakes with its final output.
        mixer->AwakeFromLoad(kAwakeFromLoadDidLoad);
        ASSERT_TRUE(mixer->EnsureRuntime());
    }

    // Following the feeders from a leads to b, then c, then back to a. The walk has to stop there,
    // and d, which is not on it, keeps its runtime.
    m_Manager->UnloadMixer(a);
    EXPECT_EQ(nullptr, a->GetRuntime());
    EXPECT_EQ(nullptr, b->GetRuntime());
    EXPECT_EQ(nullptr, c->GetRuntime());
    EXPECT_NE(nullptr, d->GetRuntime());
}

TEST_F(AudioMixers, ObjectsStoredUnderTheAliasIDsAreReadAsTheMixerAndItsGroup)
{
    BuildClassIDRemapTable();
    // IDs 241 and 243 map to the mixer and its group, while 242, which has no alias, comes back
    // unchanged.
    EXPECT_EQ(TypeRecords::AudioMixer.GetPersistentTypeID(), RemapClassID(241));
    EXPECT_EQ(TypeRecords::AudioMixerGroup.GetPersistentTypeID(), RemapClassID(243));
    EXPECT_EQ(242, RemapClassID(242));
    // The table is shared by the whole process, so it is cleared again for the tests that follow.
    ClearClassIDRemapTable();
}
