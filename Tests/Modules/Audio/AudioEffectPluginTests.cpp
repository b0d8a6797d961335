/*
 * Runs native audio effects through the plug-in registry and the mixer, using test callbacks that
 * record what they are given. Two registered test plug-ins offer whatever definitions their lists
 * hold; looking up an entry asks them again, and an entry creates a DSP that hands the effect its
 * state. Most tests use pump mode, where blocks are mixed on request and can be counted, while one
 * lets the mixer thread run freely. The callbacks share one global record, which each set-up
 * resets.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioNativePlugins.h"
#include "Platform/AudioKit/BuiltinEffects.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
// What the test effects saw; read on the main thread after the kit has mixed.
struct EffectRecord
{
    int creates = 0;
    int releases = 0;
    int processes = 0;
    // The next two fields are inputs: a test sets them to choose what the create and parameter
    // callbacks return, with zero meaning success.
    int createResult = 0;
    int parameterResult = 0;
    float lastParameter = 0.0f;
    // The value -1 stands for no side chain or no block yet, which keeps it apart from a cleared
    // buffer that reads 0.
    float sideChainSeen = -1.0f;
    unsigned lastInChannels = 0;
    AudioEffectState stateSeen = {};
};
// The callbacks are plain functions without access to the fixture, so their record has to be
// global.
EffectRecord s_Record;

int RecordCreate(AudioEffectState* state)
{
    ++s_Record.creates;
    // Copies the state instead of keeping the pointer, so the test can still inspect it as it was
    // at creation, whatever happens to the unit later.
    s_Record.stateSeen = *state;
    return s_Record.createResult;
}

int RecordRelease(AudioEffectState*)
{
    ++s_Record.releases;
    return 0;
}

// Fills the whole interleaved block, length times outChannels floats, with a constant that the
// test can recognise in the captured output. The side chain is sampled here because the buffer is
// emptied after the effect has run.
int WriteQuarter(AudioEffectState* state, float*, float* out, unsigned length, int inChannels, int outChannels)
{
    ++s_Record.processes;
    s_Record.lastInChannels = unsigned(inChannels);
    s_Record.sideChainSeen = state->sidechainbuffer != nullptr ? state->sidechainbuffer[0] : -1.0f;
    for (size_t i = 0; i < size_t(length) * size_t(outChannels); ++i)
        out[i] = 0.25f;
    return 0;
}

// Blocks the mixer thread ran while the shared flags said "playing".
std::atomic<int> s_PlayingBlocks{0};

// Runs on the mixer thread and leaves the output alone; the count is atomic because the main
// thread polls it meanwhile.
int CountPlayingBlocks(AudioEffectState* state, float*, float*, unsigned, int, int)
{
    if ((state->flags & AudioEffectState::kIsPlaying) != 0)
        s_PlayingBlocks.fetch_add(1);
    return 0;
}

// The value is stored even when the callback reports failure, so a refused value of 5 is still
// seen, while a call that never reaches the effect leaves the record unchanged.
int RecordParameter(AudioEffectState*, int, float value)
{
    s_Record.lastParameter = value;
    return s_Record.parameterResult;
}

AudioEffectParameterDefinition s_Parameters[1] = {{"Gain", "dB", "How loud", -80.0f, 10.0f, -3.0f, 1.0f, 1.0f, 0}};

// Starts from an all-zero record, so callbacks not assigned here are null and the name stays
// terminated: the copy leaves at least the last byte untouched. Definitions made here share the
// one parameter table.
AudioEffectDefinition MakeDefinition(const char* name, uint64_t flags)
{
    AudioEffectDefinition definition = {};
    definition.structsize = sizeof(AudioEffectDefinition);
    definition.paramstructsize = sizeof(AudioEffectParameterDefinition);
    definition.flags = flags;
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.create = &RecordCreate;
    definition.release = &RecordRelease;
    definition.process = &WriteQuarter;
    definition.setfloatparameter = &RecordParameter;
    definition.numparameters = 1;
    definition.paramdefs = s_Parameters;
    return definition;
}

// Two test plug-ins; each offers what its list holds at the time it is asked.
std::vector<AudioEffectDefinition*> s_FirstOffers;
// Both lists hold pointers to definitions that are local to a test, so SetUpMixing empties them
// before the plug-ins are registered again.
std::vector<AudioEffectDefinition*> s_SecondOffers;

// Hands out the vector's own storage, which is valid until the list is next changed; the registry
// has to copy what it wants to keep.
int FirstPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = s_FirstOffers.data();
    return int(s_FirstOffers.size());
}

int SecondPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = s_SecondOffers.data();
    return int(s_SecondOffers.size());
}

class AudioEffectPlugins : public AudioTest
{
protected:
    void SetUp() override { SetUpMixing(true); }

    // Pumped, the kit mixes only when asked; otherwise its mixer thread keeps up with the clock.
    void SetUpMixing(bool pumped)
    {
        AudioTest::SetUp();
        // Chosen before InitFMOD, so that the mixing mode is already settled when the system
        // starts.
        GetAudioKitEnvironment().pumpMode = pumped;
        s_Record = EffectRecord();
        s_FirstOffers.clear();
        s_SecondOffers.clear();
        RegisterAudioNativePlugin(&FirstPluginDefinitions);
        RegisterAudioNativePlugin(&SecondPluginDefinitions);
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    }

    void TearDown() override
    {
        // Plug-ins are registered outside the fixture, so they are taken out again before the next
        // test registers them anew.
        UnregisterAudioNativePlugin(&FirstPluginDefinitions);
        UnregisterAudioNativePlugin(&SecondPluginDefinitions);
        AudioTest::TearDown();
    }

    // Sorting makes the comparison independent of the order of registration. Upper case sorts
    // before lower case, hence "Echo" ahead of "echo".
    std::vector<std::string> RegisteredNames()
    {
        int count = 0;
        AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(plugins[i]->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Matches the exact name, including case, and returns null if there is none. The lookup
    // refreshes the registry, so a definition must be in one of the offer lists before its name is
    // asked for.
    AudioEffectPlugin* Registered(const char* name)
    {
        int count = 0;
        AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
        for (int i = 0; i < count; ++i)
            if (std::strcmp(plugins[i]->GetName(), name) == 0)
                return plugins[i];
        return nullptr;
    }

    // A DSP of the plug-in in the master group, so that every mixed block runs it.
    FMOD::DSP* Insert(AudioEffectPlugin* plugin, void* effectData = nullptr, float* sideChain = nullptr)
    {
        FMOD::DSP* dsp = plugin->CreateDSP(m_Manager->GetFMODSystem(), effectData, sideChain, nullptr, nullptr);
        EXPECT_NE(nullptr, dsp);
        if (dsp != nullptr)
            m_Manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
        return dsp;
    }

    // The bridge keeps the effect's state as the DSP's user data, which lets tests read what the
    // effect will see in the next block.
    static AudioEffectState* StateOf(FMOD::DSP* dsp)
    {
        void* state = nullptr;
        dsp->getUserData(&state);
        return static_cast<AudioEffectState*>(state);
    }
};

// Repeats the set-up without pump mode, for the case where main thread and mixer thread really run
// side by side.
class AudioEffectPluginThreads : public AudioEffectPlugins
{
protected:
    void SetUp() override { SetUpMixing(false); }
};

// The main thread's updates store the shared flags while the mixer thread runs the effect, which
// reads them at the start of every block.
TEST_F(AudioEffectPluginThreads, FlagsOfTheMainThreadsUpdatesReachAnEffectTheMixerRuns)
{
    AudioEffectDefinition definition = MakeDefinition("Counter", 0);
    definition.process = &CountPlayingBlocks;
    s_FirstOffers = {&definition};
    s_PlayingBlocks = 0;
    FMOD::DSP* dsp = Insert(Registered("Counter"));
    ASSERT_NE(nullptr, dsp);
    // Many updates, so that some fall while a block is mixed; about a second of blocks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends as soon as 40 playing blocks have been counted; the 30-second deadline merely keeps a
    // mixer that never reports them from hanging the test.
    while (s_PlayingBlocks.load() < 40 && std::chrono::steady_clock::now() < deadline)
        m_Manager->Update();
    EXPECT_GE(s_PlayingBlocks.load(), 40);
    // The unit is taken out of the master group before it is released, so the mixer no longer runs
    // it.
    dsp->remove();
    dsp->release();
}

TEST_F(AudioEffectPlugins, RefreshKeepsTheFirstOfEachNameAndDropsWithdrawnDefinitions)
{
    AudioEffectDefinition echo = MakeDefinition("Echo", 0);
    AudioEffectDefinition otherEcho = MakeDefinition("Echo", 0);
    otherEcho.pluginversion = 7;
    AudioEffectDefinition lowerEcho = MakeDefinition("echo", 0);
    AudioEffectDefinition chorus = MakeDefinition("Chorus", 0);
    AudioEffectDefinition noRecords = MakeDefinition("Broken", 0);
    noRecords.paramdefs = nullptr;
    // The first plug-in offers "Echo" with version 0, the second another with version 7; the first
    // one wins. "echo" is a name of its own, and "Broken" is left out because it claims one
    // parameter but has no table. The empty name belongs to the built-in entry.
    s_FirstOffers = {&echo, &chorus, &noRecords};
    s_SecondOffers = {&otherEcho, &lowerEcho};
    m_Manager->AddBuiltinEffectPlugin(VZ_NEW(AudioEffectPlugin, kMemAudio)(kDSPTypeLowpass));

    EXPECT_EQ((std::vector<std::string>{"", "Chorus", "Echo", "echo"}), RegisteredNames());
    EXPECT_EQ(0u, Registered("Echo")->GetDefinition()->pluginversion);
    // The entry keeps copies: the plug-in may change or free its records.
    std::strcpy(echo.name, "Renamed");
    EXPECT_STREQ("Echo", Registered("Echo")->GetName());
    EXPECT_STREQ("Gain", Registered("Echo")->GetDefinition()->paramdefs[0].name);
    EXPECT_NE(s_Parameters, Registered("Echo")->GetDefinition()->paramdefs);

    // Offering "Chorus" alone makes the next lookup drop both echoes. The built-in entry stays, as
    // it does not come from a plug-in's list.
    s_FirstOffers = {&chorus};
    s_SecondOffers.clear();
    EXPECT_EQ((std::vector<std::string>{"", "Chorus"}), RegisteredNames());

    m_Manager->m_DisableAudio = true;
    // The count starts at -1 to show that it is set to zero even when no list is returned.
    int count = -1;
    EXPECT_EQ(nullptr, GetAudioEffectPlugins(count));
    EXPECT_EQ(0, count);
}

TEST_F(AudioEffectPlugins, BuiltinTypeEntryMakesTheKitsOwnUnit)
{
    AudioEffectPlugin lowpass(kDSPTypeLowpass);
    FMOD::DSP* dsp = lowpass.CreateDSP(m_Manager->GetFMODSystem(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    int type = 0;
    // An entry made from a built-in type has no definition to bridge, so the unit must report the
    // kit's own type.
    dsp->getType(&type);
    EXPECT_EQ(kDSPTypeLowpass, type);
    dsp->release();
}

TEST_F(AudioEffectPlugins, BridgeHandsTheEffectItsStateAndForwardsEveryCall)
{
    AudioEffectDefinition definition = MakeDefinition("Quarter", 0);
    s_FirstOffers = {&definition};
    // Only the address matters: the effect has to find this very pointer in its state at creation.
    int effectData = 0;
    FMOD::DSP* dsp = Insert(Registered("Quarter"), &effectData);
    ASSERT_NE(nullptr, dsp);
    EXPECT_EQ(1, s_Record.creates);
    const AudioEffectState& seen = s_Record.stateSeen;
    EXPECT_EQ(80u, seen.structsize);
    EXPECT_EQ(0x10402u, seen.hostapiversion);
    EXPECT_EQ(&effectData, seen.effectdata);
    EXPECT_EQ(&GetAudioEffectSharedState(), seen.shared);
    EXPECT_EQ(uint32_t(m_Manager->GetOutputSampleRate()), seen.samplerate);
    EXPECT_EQ(uint32_t(m_Manager->GetDSPBufferSize()), seen.dspbuffersize);
    EXPECT_EQ(nullptr, seen.spatializerdata);
    EXPECT_EQ(0u, seen.flags & AudioEffectState::kIsSideChainTarget);

    float gain = 0.0f;
    char text[32] = {};
    // Before anything has been set, the parameter reads as -3, the default in s_Parameters.
    EXPECT_EQ(kAudioOk, dsp->getParameter(0, &gain, text, sizeof(text)));
    EXPECT_FLOAT_EQ(-3.0f, gain);
    EXPECT_EQ(kAudioOk, dsp->setParameter(0, 4.0f));
    EXPECT_FLOAT_EQ(4.0f, s_Record.lastParameter);
    // A non-zero result from the callback comes back to the caller as "unsupported", although the
    // effect did receive the value 5.
    s_Record.parameterResult = 1;
    EXPECT_EQ(kAudioErrUnsupported, dsp->setParameter(0, 5.0f));
    // Null callbacks count as done.
    EXPECT_EQ(kAudioOk, dsp->reset());

    // The update comes before the pump so that the shared flags are current when the blocks run.
    // Two pumped blocks then have to give exactly two process calls.
    m_Manager->Update();
    m_Manager->GetFMODSystem()->clearCaptured();
    m_Manager->GetFMODSystem()->pump(2);
    EXPECT_EQ(2, s_Record.processes);
    EXPECT_EQ(AudioEffectState::kIsPlaying, StateOf(dsp)->flags & 3u);
    const float* samples = nullptr;
    size_t count = 0;
    m_Manager->GetFMODSystem()->getCaptured(&samples, &count);
    ASSERT_GT(count, 0u);
    EXPECT_FLOAT_EQ(0.25f, samples[count - 1]);

    // A unit that lost its state answers "invalid handle" and calls nothing.
    AudioEffectState* state = StateOf(dsp);
    // Without its state the call must stop in the bridge, so the last recorded value remains 5 and
    // not 6. The state is put back afterwards because the release callback is expected to run once
    // at the end.
    dsp->setUserData(nullptr);
    EXPECT_EQ(kAudioErrInvalidHandle, dsp->setParameter(0, 6.0f));
    EXPECT_FLOAT_EQ(5.0f, s_Record.lastParameter);
    dsp->setUserData(state);

    dsp->remove();
    EXPECT_EQ(kAudioOk, dsp->release());
    EXPECT_EQ(1, s_Record.releases);
}

TEST_F(AudioEffectPlugins, RefusedCreateGivesNoUnitAndReleasesNothingTwice)
{
    AudioEffectDefinition definition = MakeDefinition("Refuser", AudioEffectDefinition::kIsSpatializer);
    s_FirstOffers = {&definition};
    s_Record.createResult = 3;
    AudioSpatializerData* data = nullptr;
    // When the effect refuses, there is no unit, the caller's data pointer stays null, and release
    // is not called for a state that was never accepted.
    EXPECT_EQ(nullptr, Registered("Refuser")->CreateDSP(m_Manager->GetFMODSystem(), nullptr, nullptr, nullptr, &data));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(1, s_Record.creates);
    EXPECT_EQ(0, s_Record.releases);
    // The description survives the failed instance for the next one.
    s_Record.createResult = 0;
    FMOD::DSP* dsp = Registered("Refuser")->CreateDSP(m_Manager->GetFMODSystem(), nullptr, nullptr, nullptr, &data);
    ASSERT_NE(nullptr, dsp);
    dsp->release();
}

TEST_F(AudioEffectPlugins, SideChainIsClearedAfterUseAndBeforeUseAfterAGap)
{
    AudioEffectDefinition definition = MakeDefinition("Ducker", AudioEffectDefinition::kIsSideChainTarget);
    s_FirstOffers = {&definition};
    // Room for eight channels per frame, more than the effect may get; the part actually used is
    // worked out from the channel count it saw.
    const size_t floats = size_t(m_Manager->GetDSPBufferSize()) * 8;
    std::vector<float> sideChain(floats, 0.0f);
    FMOD::DSP* dsp = Insert(Registered("Ducker"), nullptr, sideChain.data());
    ASSERT_NE(nullptr, dsp);
    EXPECT_NE(0u, StateOf(dsp)->flags & AudioEffectState::kIsSideChainTarget);
    FMOD::System* system = m_Manager->GetFMODSystem();
    // This first block makes the next one consecutive. Without it, the following pump would come
    // after a gap and the buffer would be cleared before the effect could read it.
    system->pump(1);

    // Consecutive blocks: the effect reads what the source wrote, then the buffer is emptied.
    std::fill(sideChain.begin(), sideChain.end(), 1.0f);
    system->pump(1);
    EXPECT_FLOAT_EQ(1.0f, s_Record.sideChainSeen);
    const size_t used = size_t(m_Manager->GetDSPBufferSize()) * s_Record.lastInChannels;
    ASSERT_LE(used, floats);
    EXPECT_EQ(0.0f, sideChain[0]);
    EXPECT_EQ(0.0f, sideChain[used - 1]);
    EXPECT_EQ(1.0f, sideChain[used]);

    // After skipped blocks what is in the buffer is stale and the effect never sees it.
    dsp->setBypass(true);
    system->pump(3);
    dsp->setBypass(false);
    std::fill(sideChain.begin(), sideChain.end(), 1.0f);
    system->pump(1);
    EXPECT_FLOAT_EQ(0.0f, s_Record.sideChainSeen);

    dsp->remove();
    dsp->release();
}

TEST_F(AudioEffectPlugins, SpatializerAndDecoderAreFoundByExactName)
{
    AudioEffectDefinition spatializer = MakeDefinition("Space", AudioEffectDefinition::kIsSpatializer);
    AudioEffectDefinition decoder = MakeDefinition("Decoder", AudioEffectDefinition::kIsAmbisonicDecoder);
    AudioEffectDefinition listenerReader = MakeDefinition("Listener", AudioEffectDefinition::kNeedsSpatializerData);
    s_FirstOffers = {&spatializer, &decoder, &listenerReader};

    // No name is chosen yet, so there is neither plug-in nor name. The attempts below fail in two
    // ways: "space" differs in case, and "Decoder" exists but is not flagged as a spatializer.
    EXPECT_EQ(nullptr, m_Manager->GetSpatializerPlugin());
    EXPECT_EQ("", m_Manager->GetSpatializerPluginName());
    m_Manager->m_SpatializerPlugin = "space";
    EXPECT_EQ(nullptr, m_Manager->GetSpatializerPlugin());
    EXPECT_EQ("", m_Manager->GetSpatializerPluginName());
    m_Manager->m_SpatializerPlugin = "Decoder";
    EXPECT_EQ(nullptr, m_Manager->GetSpatializerPlugin());
    m_Manager->m_SpatializerPlugin = "Space";
    ASSERT_NE(nullptr, m_Manager->GetSpatializerPlugin());
    EXPECT_EQ("Space", m_Manager->GetSpatializerPluginName());

    AudioSpatializerData* data = nullptr;
    FMOD::DSP* dsp =
        m_Manager->GetSpatializerPlugin()->CreateDSP(m_Manager->GetFMODSystem(), nullptr, nullptr, nullptr, &data);
    ASSERT_NE(nullptr, dsp);
    ASSERT_NE(nullptr, data);
    // The caller fills its own copy; the plug-in reads another that only publications change.
    EXPECT_NE(data, StateOf(dsp)->spatializerdata);
    EXPECT_EQ(0, std::memcmp(data, StateOf(dsp)->spatializerdata, sizeof(AudioSpatializerData)));
    // Both matrices start as identity: in a 4x4 matrix the diagonal elements are 0, 5, 10 and 15,
    // exactly the indices divisible by 5.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, data->listenermatrix[i]);
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, data->sourcematrix[i]);
    }
    EXPECT_EQ(nullptr, data->distanceattenuationcallback);
    EXPECT_EQ(0.0f, data->maxDistance);
    dsp->release();

    m_Manager->m_AmbisonicDecoderPlugin = "Decoder";
    // The name is given out only for the kind of plug-in it really is: the same setting answers
    // with an empty string when asked for a spatializer.
    EXPECT_EQ("", m_Manager->GetAmbisonicDecoderPluginName(AudioEffectDefinition::kIsSpatializer));
    EXPECT_EQ("Decoder", m_Manager->GetAmbisonicDecoderPluginName(AudioEffectDefinition::kIsAmbisonicDecoder));
    AmbisonicDecoderData ambisonic = {};
    ambisonic.volume = 0.5f;
    FMOD::DSP* decoderDSP = m_Manager->CreateDecoderPluginDSP(AudioEffectDefinition::kIsAmbisonicDecoder, &ambisonic);
    ASSERT_NE(nullptr, decoderDSP);
    ASSERT_NE(nullptr, StateOf(decoderDSP)->ambisonicdata);
    // The unit works on its own copy of the decoder data. The volume of 0.5 was carried over at
    // creation, and the caller's local record is not referenced.
    EXPECT_NE(static_cast<void*>(&ambisonic), StateOf(decoderDSP)->ambisonicdata);
    EXPECT_EQ(0.5f, static_cast<AmbisonicDecoderData*>(StateOf(decoderDSP)->ambisonicdata)->volume);
    EXPECT_EQ(nullptr, StateOf(decoderDSP)->spatializerdata);
    decoderDSP->release();

    // An effect that is no spatializer but reads listener data shares the manager's record.
    FMOD::DSP* reader = Registered("Listener")->CreateDSP(m_Manager->GetFMODSystem(), nullptr, nullptr, nullptr, &data);
    ASSERT_NE(nullptr, reader);
    ASSERT_NE(nullptr, StateOf(reader)->spatializerdata);
    EXPECT_NE(&m_Manager->GetSpatializerDataTemplate(), StateOf(reader)->spatializerdata);
    // The listener data reaches the unit with the next block after the manager publishes it.
    m_Manager->GetSpatializerDataTemplate().listenermatrix[12] = 7.0f;
    // Changing the template is not enough; it has to be published. Even then the unit still shows
    // 0, and the 7 appears after one block has run with the unit in the master group.
    m_Manager->GetSpatializerDataTemplateBlock().Publish(&m_Manager->GetSpatializerDataTemplate());
    EXPECT_EQ(0.0f, StateOf(reader)->spatializerdata->listenermatrix[12]);
    m_Manager->GetChannelGroup_FMODMaster()->addDSP(reader, nullptr);
    m_Manager->GetFMODSystem()->pump(1);
    EXPECT_EQ(7.0f, StateOf(reader)->spatializerdata->listenermatrix[12]);
    reader->remove();
    reader->release();
}
} // namespace
