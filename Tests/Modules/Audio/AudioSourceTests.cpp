/*
 * Drives audio sources from the calls a game makes down to the samples that come out of the mixer.
 * The fixture builds game objects, clips and resource files, and runs the sound system with a
 * capturing output, so playback can be judged by the peak of a few mixed blocks or by a voice's
 * position. Tests of pure calculations, clamping and storage skip starting the system. The storage
 * tests write a source in several stored versions and read each back into a new one. Later tests
 * add listeners for distance and panning, and host channels that were created elsewhere.
 */
#include <cmath>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Fuzz/AudioSourceFuzzInput.h"
#include "Tools/DataTool/Audio/AudioClipWriter.h"
#include "Tools/DataTool/Audio/AudioComponentWriters.h"

namespace
{
const float kPi = 3.14159265358979f;

std::vector<uint8_t> SineWav(float amplitude, int frames)
{
    std::vector<float> samples(frames);
    // At 48000 Hz a 1 kHz wave repeats every 48 frames and frame 12 of each period is its crest,
    // so even one mixed block shows the full amplitude as its peak.
    for (int n = 0; n < frames; ++n)
        samples[n] = amplitude * std::sin(2.0f * kPi * 1000.0f * float(n) / 48000.0f);
    return MakePcm16Wav(samples, 1, 48000);
}

// TearDown undoes SetUp in reverse: game objects, then the clips their sources refer to, then the
// type classes and the message handler, and the base fixture last.
class AudioSources : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        // Tests leave their sources and listeners behind; they are collected here, and destroyed
        // before the clips so that no source is left pointing at a deleted clip.
        Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DestroyObjectInternal(leftovers[i]);
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        AudioTest::TearDown();
    }
    void Start()
    {
        // A failed assertion returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
        m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    }
    AudioSource& NewSource()
    {
        GameObject& gameObject = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
        AudioSource& source = *gameObject.QueryComponent<AudioSource>();
        // Gives the fields their defaults. Play on awake is then turned off so that a source
        // sounds only when a test starts it.
        source.ResetFields();
        source.m_PlayOnAwake = false;
        return source;
    }
    AudioClip* NewClip(const StreamedResource& resource)
    {
        Object* object = Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault);
        AudioClip* clip = static_cast<AudioClip*>(object);
        // The fixture deletes the clip in TearDown; the returned pointer must not be deleted by
        // the test.
        m_Clips.push_back(clip);
        // These fields are set by hand and must agree with the sound at the resource: mono, 48000
        // Hz, one second.
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = 1.0f;
        clip->m_Resource = resource;
        return clip;
    }
    // A 1 kHz sine of amplitude 0.5 at offset 4096 of a resource file.
    AudioClip* SineClip()
    {
        // The 4096 zero bytes in front give the sound a nonzero offset, so a reader that ignored
        // the offset would find no sound there.
        const std::vector<StreamedResource> records =
            WriteResource({std::vector<uint8_t>(4096, 0), SineWav(0.5f, 48000)});
        EXPECT_EQ(4096u, records[1].m_Offset);
        return NewClip(records[1]);
    }
    // One frame of audio work, then a few blocks mixed.
    float FramePeak(unsigned blocks = 4)
    {
        // The update comes first because it passes changed settings on to the mixer. Clearing
        // afterwards keeps earlier blocks out of the peak. With nothing captured the peak is 0.
        m_Manager->Update();
        FMOD::System* system = m_Manager->GetFMODSystem();
        system->clearCaptured();
        system->pump(blocks);
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        float peak = 0.0f;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }
    unsigned Position(const AudioSource& source)
    {
        unsigned position = 0;
        EXPECT_EQ(kAudioOk, source.GetChannel()->GetPositionPCM(&position));
        return position;
    }
    uint64_t StartDelay(const AudioSource& source)
    {
        unsigned hi = 0, lo = 0;
        EXPECT_EQ(kAudioOk, source.GetChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
        // The clock is delivered as two 32-bit halves and is joined into one 64-bit count of
        // samples.
        return (uint64_t(hi) << 32) | lo;
    }
    std::vector<AudioClip*> m_Clips;
};

TEST_F(AudioSources, TwoDimensionalSourcePlaysAtItsVolumeMutesAndResumesWherePaused)
{
    Start();
    AudioSource& source = NewSource();
    AudioClip* clip = SineClip();
    source.SetClip(clip);
    source.SetVolume(0.8f);
    source.Play(0.0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(1, clip->GetPlayCount());
    EXPECT_NEAR(0.8f * 0.5f, FramePeak(), 2e-3f);

    // Muting silences the voice without stopping it, so the same level returns without another
    // play.
    source.SetMute(true);
    EXPECT_EQ(0.0f, FramePeak());
    source.SetMute(false);
    EXPECT_NEAR(0.4f, FramePeak(), 2e-3f);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const unsigned held = Position(source);
    EXPECT_EQ(0.0f, FramePeak());
    EXPECT_EQ(held, Position(source));
    SoundChannelInstance* before = source.GetChannel().GetInstance();
    source.Play(0.0);
    // Playing a paused source continues the same voice; a new instance would start again from the
    // beginning.
    EXPECT_EQ(before, source.GetChannel().GetInstance());
    EXPECT_EQ(1, clip->GetPlayCount());  // a resume is not another play
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(0.4f, FramePeak(1), 2e-3f);
    // The position moves by the one block of 1024 frames just mixed, which shows that the resume
    // neither skipped nor repeated anything.
    EXPECT_EQ(held + 1024u, Position(source));
}

TEST_F(AudioSources, DisabledSourceRefusesToPlay)
{
    Start();
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    source.SetEnabled(false);
    source.Play(0.0);
    EXPECT_EQ(1u, m_Log.Count("Can not play a disabled audio source"));
    // The refusal comes before a voice is created, so nothing has to be stopped afterwards.
    EXPECT_EQ(nullptr, source.GetChannel().GetInstance());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSources, ScheduledPlayBecomesAStartDelayOnTheDSPClock)
{
    Start();
    const uint64_t rate = static_cast<uint64_t>(m_Manager->GetOutputSampleRate());
    const uint64_t block = static_cast<uint64_t>(m_Manager->GetDSPBufferSize());
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    // Some time spent paused first: an absolute start counts it, a relative one does not need to.
    m_Manager->GetFMODSystem()->pump(2);
    m_Manager->SetPause(true);
    m_Manager->GetFMODSystem()->pump(3);
    m_Manager->SetPause(false);
    // Only the three blocks mixed during the pause count; the two before it do not.
    ASSERT_EQ(3 * block, m_Manager->GetPausedDSPTicks());

    source.Play(2.0);
    EXPECT_TRUE(source.IsPlaying());
    m_Manager->Update();
    EXPECT_TRUE(source.HasScheduledStartDelay());
    // A positive time is absolute on a clock that stands still in pauses, while the mixer's clock
    // runs on, so the paused ticks are added. With a rate of 48000 and blocks of 1024 that is
    // 96000 + 3072 = 99072.
    EXPECT_EQ(2 * rate + 3 * block, StartDelay(source));
    // Nothing is heard before that clock.
    EXPECT_EQ(0.0f, FramePeak(2));

    source.Play(-0.5);
    // A negative time is a delay from now: -0.5 gives half a second past the current clock, with
    // no paused ticks added. Nothing is mixed between this reading and the update, so both see the
    // same clock.
    const uint64_t clock = m_Manager->GetDSPClock();
    m_Manager->Update();
    EXPECT_EQ(clock + rate / 2, StartDelay(source));

    source.Stop(true);
    EXPECT_FALSE(source.HasScheduledStartDelay());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSources, ListenerPauseSparesASourceThatIgnoresItButApplicationPauseDoesNot)
{
    Start();
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    source.SetIgnoreListenerPause(true);
    source.Play(0.0);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    // The listener pause passes over a source that ignores it. The application pause has no such
    // exception, and lifting it leaves the listener pause still in force, as the zero further down
    // shows.
    m_Manager->SetPause(true);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    m_Manager->SetApplicationPause(true);
    EXPECT_EQ(0.0f, FramePeak());
    m_Manager->SetApplicationPause(false);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    source.SetIgnoreListenerPause(false);
    EXPECT_EQ(0.0f, FramePeak());
    m_Manager->SetPause(false);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
}

TEST_F(AudioSources, DelayStartedBeforeAListenerPauseIsShiftedByIt)
{
    Start();
    const uint64_t block = static_cast<uint64_t>(m_Manager->GetDSPBufferSize());
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    source.Play(1.0);
    m_Manager->Update();
    const uint64_t start = StartDelay(source);
    m_Manager->SetPause(true);
    m_Manager->GetFMODSystem()->pump(5);
    m_Manager->SetPause(false);
    // The mixer clock advanced five blocks during the pause. Moving the start by the same amount
    // leaves the remaining wait as it was.
    EXPECT_EQ(start + 5 * block, StartDelay(source));
}

TEST_F(AudioSources, SourcePlaysAgainAfterTheSoundSystemIsReset)
{
    Start();
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    source.Play(0.0);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    m_Manager->ReloadFMODSounds();
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    // The reset takes the source's groups and voice with it, so the source must drop its pointers;
    // the next play builds both anew under the manager's new groups.
    EXPECT_EQ(nullptr, source.GetDryGroup());
    EXPECT_FALSE(source.IsPlaying());
    source.Play(0.0);
    FMOD::ChannelGroup* parent = nullptr;
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), parent);
    // The reset chose the automatic output, so the voice is checked by its position.
    FramePeak(2);
    EXPECT_TRUE(source.IsPlaying());
    // Two blocks were mixed since the play, so a voice that began at zero stands two blocks in.
    EXPECT_EQ(2u * m_Manager->GetDSPBufferSize(), Position(source));
}

TEST_F(AudioSources, BypassFlagsChooseTheGroupTheSourceHangsUnder)
{
    Start();
    AudioSource& source = NewSource();
    source.SetClip(SineClip());
    source.Play(0.0);
    FMOD::ChannelGroup* parent = nullptr;
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), parent);
    source.GetDryGroup()->getParentGroup(&parent);
    // Normally the dry group hangs under the wet one, so the voice passes through the source's own
    // effects.
    EXPECT_EQ(source.GetWetGroup(), parent);

    source.SetBypassEffects(true);
    source.SetBypassListenerEffects(true);
    source.SetIgnoreListenerVolume(true);
    // Bypassing the source's effects takes the dry group out from under the wet one. The other two
    // flags pick the manager group, here the one without listener effects that also ignores the
    // volume.
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), parent);
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), parent);
    // The manager volume no longer reaches it.
    m_Manager->m_Volume = 0.25f;
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    // A manager volume of 0.25 would bring the peak down to 0.125 if it still applied.
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
}

TEST_F(AudioSources, OneShotsPauseWithTheSourceAndNeverLoop)
{
    Start();
    AudioSource& source = NewSource();
    AudioClip* clip = SineClip();
    source.SetLoop(true);
    source.PlayOneShot(*clip, 0.5f);
    ASSERT_EQ(1u, source.GetOneShotCount());
    EXPECT_TRUE(source.IsPlaying());
    // The one-shot's scale multiplies the sine's amplitude: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(0.25f, FramePeak(), 2e-3f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(0.0f, FramePeak());
    source.Stop(true);
    EXPECT_EQ(0u, source.GetOneShotCount());
}

TEST_F(AudioSources, TimeSetBeforePlayIsWherePlayStarts)
{
    Start();
    AudioSource& source = NewSource();
    // Without a clip or a voice the time is simply zero.
    EXPECT_EQ(0.0f, source.GetTime());
    source.SetClip(SineClip());
    source.SetTime(0.5f);
    source.Play(0.0);
    m_Manager->Update();
    // No voice exists yet when the time is set, so the source has to remember it until the play:
    // 0.5 s * 48000 = 24000 frames.
    EXPECT_EQ(24000u, Position(source));
    EXPECT_FLOAT_EQ(0.5f, source.GetTime());
}

TEST_F(AudioSources, RefusedPitchesChangeNothing)
{
    Start();
    AudioSource& source = NewSource();
    AudioClip* clip = SineClip();
    source.SetClip(clip);
    source.SetPitch(1.5f);
    source.SetPitch(INFINITY);
    source.SetPitch(NAN);
    // A refused value leaves the last accepted pitch in place instead of falling back to a
    // default.
    EXPECT_EQ(1.5f, source.GetPitch());
    EXPECT_EQ(1u, m_Log.Count("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_EQ(1u, m_Log.Count("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
    source.SetPitch(-1.0f);  // uncompressed: allowed
    EXPECT_EQ(-1.0f, source.GetPitch());
    // The same clip is changed in place so that it no longer counts as one that can run backwards.
    // The -1 accepted earlier stays; only the new negative value is refused.
    clip->m_CompressionFormat = 1;
    clip->m_LoadType = 1;
    source.SetPitch(-2.0f);
    EXPECT_EQ(-1.0f, source.GetPitch());
    EXPECT_EQ(1u, m_Log.Count("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored!"));
}

TEST_F(AudioSources, CurveSettersStoreOneClampedKey)
{
    AudioSource& source = NewSource();
    struct Case
    {
        // Spread is limited to 0 to 360 degrees: 720 becomes 360, -5 becomes 0, and 90 passes
        // unchanged.
        float in, spread;
    } cases[] = {{720.0f, 360.0f}, {-5.0f, 0.0f}, {90.0f, 90.0f}};
    for (const Case& c : cases)
    {
        source.SetSpread(c.in);
        EXPECT_FLOAT_EQ(c.spread, source.GetSpread()) << c.in;
    }
    source.SetSpatialBlend(3.0f);
    EXPECT_EQ(1.0f, source.GetSpatialBlend());
    source.SetReverbZoneMix(2.0f);
    EXPECT_FLOAT_EQ(1.1f, source.GetReverbZoneMix());
    // A setter replaces the whole curve with a single key, so the value no longer varies with
    // distance.
    EXPECT_EQ(1, source.m_ReverbZoneMixCustomCurve.GetKeyCount());
}

struct RoomCase
{
    float mix;
    bool bypass;
    int room;
};

class AudioSourceReverb : public AudioSources, public ::testing::WithParamInterface<RoomCase>
{
};

TEST_P(AudioSourceReverb, ZoneMixBecomesARoomLevelInMillibels)
{
    AudioSource& source = NewSource();
    source.SetReverbZoneMix(GetParam().mix);
    source.SetBypassReverbZones(GetParam().bypass);
    // The room level is read from the cache, so the cache has to be refreshed after the mix or the
    // bypass flag changes.
    source.RefreshCache();
    EXPECT_EQ(GetParam().room, source.GetCache().reverbRoomLevel);
}

// Up to 1 the level is 2000 * log10(mix): 0.1 gives -2000, and 0 stops at the floor of -10000.
// That formula would give just 83 at 1.1, so the range above 1 follows a steeper rule ending at
// 1000. A bypass forces the floor whatever the mix.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceReverb,
                         ::testing::Values(RoomCase{1.1f, false, 1000}, RoomCase{1.0f, false, 0},
                                           RoomCase{0.1f, false, -2000}, RoomCase{0.0f, false, -10000},
                                           RoomCase{1.1f, true, -10000}));

TEST_F(AudioSources, RolloffModesAttenuateByDistance)
{
    AudioSource& source = NewSource();
    source.m_MinDistance = 2.0f;
    source.m_MaxDistance = 10.0f;
    source.m_RolloffMode = kRolloffLogarithmic;
    EXPECT_EQ(1.0f, source.ComputeDistanceAttenuation(2.0f));
    EXPECT_EQ(1.0f, source.ComputeDistanceAttenuation(0.0f));
    // Logarithmic rolloff is the minimum distance over the distance, 2 / 8; at or below the
    // minimum it stays at 1.
    EXPECT_FLOAT_EQ(0.25f, source.ComputeDistanceAttenuation(8.0f));
    m_Manager->m_RolloffScale = 2.0f;  // twice as fast past the minimum
    // The scale stretches the part past the minimum: 2 / (2 + 2 * (8 - 2)) = 2 / 14.
    EXPECT_FLOAT_EQ(2.0f / 14.0f, source.ComputeDistanceAttenuation(8.0f));
    source.m_RolloffMode = kRolloffLinear;
    // Linear rolloff falls from 1 at the minimum to 0 at the maximum: (10 - 6) / (10 - 2) = 0.5.
    // Beyond the maximum it stays at 0.
    EXPECT_FLOAT_EQ(0.5f, source.ComputeDistanceAttenuation(6.0f));
    EXPECT_EQ(0.0f, source.ComputeDistanceAttenuation(20.0f));
    source.m_RolloffMode = kRolloffCustom;
    EXPECT_FLOAT_EQ(0.5f, source.ComputeDistanceAttenuation(5.0f));  // the reset curve falls from 1 to 0
    source.m_MaxDistance = 0.0f;
    // The custom curve is looked up at distance over maximum distance. A maximum of zero allows no
    // such division and answers full volume.
    EXPECT_EQ(1.0f, source.ComputeDistanceAttenuation(5.0f));
    source.m_RolloffMode = 9;
    EXPECT_EQ(1.0f, source.ComputeDistanceAttenuation(5.0f));
}

TEST_F(AudioSources, StoredFieldsReadBack)
{
    AudioSource& source = NewSource();
    source.m_Volume = 0.3f;
    source.m_Pitch = 1.25f;
    source.m_Loop = true;
    source.m_Priority = 7;
    source.m_MaxDistance = 42.0f;
    source.m_RolloffMode = kRolloffLinear;
    source.m_BypassReverbZones = true;
    source.SetSpread(180.0f);
    const ObjectBody body = MakeObjectBody(source);
    for (int converting = 0; converting < 2; ++converting)
    {
        AudioSource& read = NewSource();
        StoredBytes stored(body.bytes);
        // The first pass reads the bytes as they lie, the second matches them through the type
        // tree. Both must consume the whole body, or whatever follows it would be read from the
        // wrong place.
        EXPECT_EQ(body.bytes.size(), converting ? stored.ReadConverting(read, *body.tree) : stored.ReadBinary(read));
        EXPECT_EQ(0.3f, read.m_Volume);
        EXPECT_EQ(1.25f, read.m_Pitch);
        EXPECT_TRUE(read.m_Loop);
        EXPECT_EQ(7, read.m_Priority);
        EXPECT_EQ(42.0f, read.m_MaxDistance);
        EXPECT_EQ(kRolloffLinear, read.m_RolloffMode);
        EXPECT_TRUE(read.m_BypassReverbZones);
        EXPECT_FLOAT_EQ(180.0f, read.GetSpread());
        EXPECT_EQ(2, read.m_RolloffCustomCurve.GetKeyCount());
    }
}

// The second stored form: curves over distance rather than over the maximum distance.
struct SourceVersion2
{
    float m_MaxDistance = 500.0f;
    AnimationCurve rolloff;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes into the type tree, where the converting reader finds it and decides to
        // rescale the curve.
        transfer.SetVersion(2);
        transfer.Transfer(m_MaxDistance, "MaxDistance");
        transfer.Transfer(rolloff, "rolloffCustomCurve");
    }
};

// The first stored form: a rolloff factor and a volume range.
struct SourceVersion1
{
    float m_Volume = 1.0f;
    float m_MinVolume = 0.0f;
    float m_MaxVolume = 1.0f;
    float m_RolloffFactor = 1.0f;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // With these defaults the old volume at a distance d works out as 1 / d, held at 1 close
        // up.
        transfer.SetVersion(1);
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_MinVolume, "m_MinVolume");
        transfer.Transfer(m_MaxVolume, "m_MaxVolume");
        transfer.Transfer(m_RolloffFactor, "m_RolloffFactor");
    }
};

TEST_F(AudioSources, VersionTwoCurvesComeToUnitsOfTheMaximumDistance)
{
    SourceVersion2 old;
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(500.0f, 0.0f)};
    old.rolloff.AssignKeys(keys, keys + 2);
    const ObjectBody body = MakeObjectBody(old, "AudioSource");
    AudioSource& read = NewSource();
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    ASSERT_EQ(2, read.m_RolloffCustomCurve.GetKeyCount());
    // The last key lay at distance 500 with a maximum of 500, so it comes back at 500 / 500 = 1.
    EXPECT_EQ(1.0f, read.m_RolloffCustomCurve.GetKeys()[1].time);
}

TEST_F(AudioSources, VersionOneRolloffIsEvaluatedAtTheDistanceItWasMadeFor)
{
    SourceVersion1 old;
    const ObjectBody body = MakeObjectBody(old, "AudioSource");
    AudioSource& read = NewSource();
    // The first form stores no maximum distance, so the reader's own value survives and has to be
    // set before the read: the converted curve is laid out in units of it.
    read.m_MaxDistance = 100.0f;
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    EXPECT_EQ(kRolloffCustom, read.m_RolloffMode);
    // 1 / 6.4 = 0.15625, and likewise 1 / 100 = 0.01 at the far end.
    EXPECT_NEAR(0.15625f, read.ComputeDistanceAttenuation(6.4f), 1e-5f);
    EXPECT_NEAR(1.0f, read.ComputeDistanceAttenuation(0.0f), 1e-5f);
    EXPECT_NEAR(0.01f, read.ComputeDistanceAttenuation(100.0f), 1e-4f);
}

// The data tool writes each stored version so that reading it back gives the source it was made
// from: version 2 curves in distances come back in units of MaxDistance, version 1 comes back as a
// custom rolloff that the source evaluates at the distances it was made for.
TEST_F(AudioSources, DataToolWritesEveryStoredVersion)
{
    AudioSource& source = NewSource();
    source.m_MaxDistance = 500.0f;
    source.m_Volume = 0.75f;
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    source.m_RolloffCustomCurve.AssignKeys(keys, keys + 2);
    source.SetSpread(90.0f);
    // Version 4 stores the curve as it is, version 2 in distances, with the last key at 1 * 500.
    // Both have to read back with that key at 1.
    for (int version : {4, 2})
    {
        SCOPED_TRACE(version);
        const ObjectBody body = MakeAudioSourceBody(source, version);
        ASSERT_NE(nullptr, body.tree);
        AudioSource& read = NewSource();
        StoredBytes(body.bytes).ReadConverting(read, *body.tree);
        EXPECT_EQ(500.0f, read.m_MaxDistance);
        EXPECT_EQ(0.75f, read.m_Volume);
        ASSERT_EQ(2, read.m_RolloffCustomCurve.GetKeyCount());
        EXPECT_FLOAT_EQ(1.0f, read.m_RolloffCustomCurve.GetKeys()[1].time);
        EXPECT_FLOAT_EQ(90.0f, read.GetSpread());
    }
    // The writer leaves the source as it found it.
    EXPECT_EQ(1.0f, source.m_RolloffCustomCurve.GetKeys()[1].time);

    source.m_Volume = 1.0f;
    // The rolloff values match the defaults of SourceVersion1 above, so the same 1 / 6.4 is
    // expected at distance 6.4.
    const ObjectBody old = MakeAudioSourceBody(source, 1, AudioSourceVersion1Rolloff{0.0f, 1.0f, 1.0f});
    AudioSource& read = NewSource();
    read.m_MaxDistance = 100.0f;
    StoredBytes(old.bytes).ReadConverting(read, *old.tree);
    EXPECT_EQ(kRolloffCustom, read.m_RolloffMode);
    EXPECT_NEAR(0.15625f, read.ComputeDistanceAttenuation(6.4f), 1e-5f);

    SerializedFileWriter writer;
    std::string error;
    EXPECT_TRUE(AddAudioSource(writer, 2, source, 4, &error)) << error;
    // The version in between is refused with a message instead of being written as one of its
    // neighbours.
    EXPECT_FALSE(AddAudioSource(writer, 3, source, 3, &error));
    EXPECT_EQ("audio sources are stored in versions 1, 2 and 4 only", error);
    GameObject& ear = CreateGameObject("Ear", "Transform", "AudioListener", nullptr);
    EXPECT_TRUE(AddAudioListener(writer, 4, *ear.QueryComponent<AudioListener>(), &error)) << error;
}

// A clip's sound lies where the writer was told to put it, and the stored clip names that place.
TEST_F(AudioSources, DataToolPlacesClipSoundsAtKnownOffsets)
{
    Start();
    AudioClip* clip = NewClip(StreamedResource());
    AudioClip* other = NewClip(StreamedResource());
    const std::string path = m_Folder + "/placed.resource";
    m_Files.push_back(path);
    std::string error;
    const std::vector<uint8_t> sine = SineWav(0.5f, 48000);
    const std::vector<AudioClipPlacement> placements = {{sine, 4096},
                                                        {MakeConstantWav(0.25f, 1, 48000, 4800), 4096 + sine.size() + 3}};
    ASSERT_TRUE(WriteAudioClipResources(path, path, {clip, other}, placements, error)) << error;
    EXPECT_EQ(4096u, clip->m_Resource.m_Offset);
    EXPECT_EQ(sine.size(), clip->m_Resource.m_Size);
    EXPECT_EQ(4096u + sine.size() + 3, other->m_Resource.m_Offset);

    const ObjectBody body = MakeObjectBody(*clip);
    AudioClip* read = NewClip(StreamedResource());
    // Read into a clip with an empty resource, so the path and the offset can only come from the
    // stored body.
    StoredBytes(body.bytes).ReadConverting(*read, *body.tree);
    EXPECT_EQ(4096u, read->m_Resource.m_Offset);
    EXPECT_EQ(path, read->m_Resource.m_Source.c_str());
    // The clip plays from there.
    AudioSource& source = NewSource();
    source.SetClip(read);
    source.Play(0.0);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    source.Stop(true);
    SerializedFileWriter writer;
    EXPECT_TRUE(AddAudioClip(writer, 5, *read, &error)) << error;

    // The first sound runs far past byte 32, so the second cannot start there. The message counts
    // sounds from 0, which makes the second one sound 1.
    EXPECT_FALSE(WriteAudioClipResources(path, path, {clip, other}, {{sine, 16}, {sine, 32}}, error));
    EXPECT_EQ("sound 1 at offset 32 overlaps the one before it", error);
}

// A fixed run of the source reader's fuzz inputs: every reader over damaged bytes, including the
// extremes (NaN, infinities, zero and huge distances) that the byte pairs write into the fields.
TEST_F(AudioSources, ReadersSurviveDamagedStoredSources)
{
    // A fixed seed makes each run produce the same bytes, so a failure can be repeated.
    uint32_t state = 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // periods.
        return uint8_t(state >> 24);
    };
    for (int run = 0; run < 1500; ++run)
    {
        // Lengths go round from 1 to 61, so there is always a first byte to choose the reader, and
        // many inputs end in the middle of a field.
        std::vector<uint8_t> input(1 + (run % 61));
        for (uint8_t& byte : input)
            byte = next();
        // Goes through 0 to 7 in turn, so the choice of reader is covered evenly instead of being
        // left to chance.
        input[0] = uint8_t(run % 8);
        const float result = ReadAudioSourceFuzzInput(input.data(), input.size());
        (void)result;
    }
    // A well-formed current body read back through the same path keeps its values.
    const ObjectBody& body = AudioSourceFuzzBodies()[2];
    // The whole buffer is filled with the choosing byte, and the body is then copied over
    // everything but the first position.
    std::vector<uint8_t> input(body.bytes.size() + 1, 4u | 3u);
    std::copy(body.bytes.begin(), body.bytes.end(), input.begin() + 1);
    EXPECT_GT(ReadAudioSourceFuzzInput(input.data(), input.size()), 0.0f);
}

TEST_F(AudioSources, ConsistencyClampsAndFillsEmptyCurves)
{
    AudioSource& source = NewSource();
    source.m_Volume = 3.0f;
    source.m_Priority = 999;
    source.m_Pitch = -7.0f;
    source.m_MinDistance = -1.0f;
    source.m_MaxDistance = -5.0f;
    // An empty key range leaves a curve with nothing to evaluate; the check below replaces it with
    // the default of two keys.
    source.m_RolloffCustomCurve.AssignKeys(nullptr, nullptr);
    source.SetReverbZoneMix(1.1f);
    source.CheckConsistency();
    EXPECT_EQ(1.0f, source.m_Volume);
    EXPECT_EQ(256, source.m_Priority);
    EXPECT_EQ(-3.0f, source.m_Pitch);
    EXPECT_EQ(0.0f, source.m_MinDistance);
    // A negative maximum must end up above zero, because distances are divided by it.
    EXPECT_GT(source.m_MaxDistance, 0.0f);
    EXPECT_EQ(2, source.m_RolloffCustomCurve.GetKeyCount());
    // 1.1 is the upper limit itself and has to pass the check unchanged.
    EXPECT_FLOAT_EQ(1.1f, source.GetReverbZoneMix());
}
} // namespace

namespace
{
class AudioListeners : public AudioSources
{
protected:
    GameObject& NewListener(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("Ear", "Transform", "AudioListener", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        // Called after the move so that the listener takes the new position and not the one it was
        // created at.
        gameObject.QueryComponent<AudioListener>()->UpdateListener();
        return gameObject;
    }
};

TEST_F(AudioListeners, SourcesMeasureTheirDistanceToTheListenerEnabledLast)
{
    Start();
    GameObject& first = NewListener(Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& second = NewListener(Vector3f(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(second.QueryComponent<AudioListener>(), m_Manager->GetActiveListener());
    AudioSource& source = NewSource();
    source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, 2.0f));
    source.SetSpatialBlend(1.0f);
    source.RefreshCache();
    // The listener at z = 6 was enabled last, so the source at z = 2 is 4 away and the default
    // rolloff gives 1 / 4. Measured from the first listener the distance would be 2.
    EXPECT_FLOAT_EQ(4.0f, source.GetCache().distance);
    EXPECT_FLOAT_EQ(0.25f, source.GetCache().distanceAttenuation);
    // The listener's position reaches the mixer during the manager's update, so it is read back
    // only after that.
    m_Manager->Update();
    FMOD_VECTOR position = {};
    m_Manager->GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    EXPECT_EQ(6.0f, position.z);

    // Disabling the active listener hands over to the one before it.
    second.QueryComponent<AudioListener>()->SetEnabled(false);
    EXPECT_EQ(first.QueryComponent<AudioListener>(), m_Manager->GetActiveListener());
    // The cached distance still belongs to the disabled listener until it is computed again; then
    // it is 2 and the attenuation 1 / 2.
    source.RefreshCache();
    EXPECT_FLOAT_EQ(2.0f, source.GetCache().distance);
    EXPECT_FLOAT_EQ(0.5f, source.GetCache().distanceAttenuation);
}

TEST_F(AudioListeners, DistanceAttenuationReachesTheMixOnlyAsFarAsTheSpatialBlend)
{
    Start();
    NewListener(Vector3f(0.0f, 0.0f, 0.0f));
    AudioSource& source = NewSource();
    source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, 4.0f));
    source.SetClip(SineClip());
    source.SetSpatialBlend(0.0f);
    source.Play(0.0);
    EXPECT_NEAR(0.5f, FramePeak(), 2e-3f);
    source.SetSpatialBlend(0.5f);
    source.UpdateParameters();
    // The attenuation at distance 4 is 0.25. A blend of 0.5 takes half of it and half of full
    // volume: 0.125 + 0.5 = 0.625.
    EXPECT_FLOAT_EQ(0.25f * 0.5f + 0.5f, source.GetChannel()->m_DistanceFactor);
}

// A provider channel plays 2D on its own; hosted by a fully 3D source it is heard from the source's side.
TEST_F(AudioListeners, AHostedProviderChannelIsPlacedByItsSource)
{
    Start();
    NewListener(Vector3f(0.0f, 0.0f, 0.0f));
    AudioSource& source = NewSource();
    source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    source.SetSpatialBlend(1.0f);
    AudioSampleProvider* provider = nullptr;
    ASSERT_TRUE(AudioSampleProvider::Acquire(AudioSampleProvider::Create(1, 48000), provider));
    const std::vector<float> data(48000, 0.5f);
    ASSERT_EQ(48000u, provider->QueueSampleFrames(data.data(), 48000));
    AudioSampleProviderChannel* channel = AudioSampleProviderChannel::Create(provider->GetId());
    ASSERT_NE(nullptr, channel);
    source.HostExternalChannel(channel->m_Channel);
    // The peak itself is not needed; the call runs the update and mixes the blocks, whose capture
    // is then read directly.
    FramePeak();
    const float* samples = nullptr;
    size_t count = 0;
    m_Manager->GetFMODSystem()->getCaptured(&samples, &count);
    ASSERT_LE(size_t(2), count);
    // The source lies at x = 4, to the listener's right, so the last frame is silent on the left
    // and audible on the right.
    EXPECT_EQ(0.0f, samples[count - 2]);
    EXPECT_LT(0.0f, samples[count - 1]);
    AudioSampleProviderChannel::Destroy(channel);
    provider->Release();
}
} // namespace

// A channel another system plays through the source: it takes the source's settings, is muted while
// the source is disabled and heard again once it is enabled, and a dead one is dropped then.
TEST_F(AudioSources, AHostedChannelFollowsTheSourceThroughDisableAndEnable)
{
    Start();
    AudioSource& source = NewSource();
    source.SetVolume(0.8f);
    AudioClip* clip = SineClip();
    clip->LoadAudioData();
    SoundChannel channel = clip->CreateChannel(false, 0);
    ASSERT_NE(nullptr, channel.GetInstance());
    source.HostExternalChannel(channel);
    // An empty channel is ignored, so the count stays at one.
    source.HostExternalChannel(SoundChannel());
    EXPECT_EQ(1u, source.GetHostedChannelCount());
    EXPECT_NEAR(0.8f * 0.5f, FramePeak(), 2e-3f);

    source.SetEnabled(false);
    EXPECT_EQ(0.0f, FramePeak());
    // Disabling mutes the hosted channel but keeps it in the list; that is why enabling the source
    // can bring it back at the same level.
    EXPECT_EQ(1u, source.GetHostedChannelCount());
    source.SetEnabled(true);
    EXPECT_NEAR(0.4f, FramePeak(), 2e-3f);

    channel.GetInstance()->Stop();
    // The stopped channel is not looked for at once; going through disable and enable is what
    // removes it.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_EQ(0u, source.GetHostedChannelCount());
}

// The quit's stop: a playing source with a one-shot and a source still waiting for its scheduled
// start both fall silent, and nothing is left waiting.
TEST_F(AudioSources, StoppingTheSourcesSilencesThePlayingAndTheWaitingOnes)
{
    Start();
    AudioClip* clip = SineClip();
    AudioSource& playing = NewSource();
    playing.SetClip(clip);
    playing.Play(0.0);
    playing.PlayOneShot(*clip, 1.0f);
    AudioSource& waiting = NewSource();
    waiting.SetClip(clip);
    waiting.Play(2.0);
    ASSERT_FALSE(m_Manager->GetScheduledSources().IsEmptyList());
    ASSERT_TRUE(playing.IsPlaying());
    // A source waiting for its start already counts as playing, so a stop that looked only at
    // audible voices would miss it.
    ASSERT_TRUE(waiting.IsPlaying());

    m_Manager->StopSources();
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_FALSE(waiting.IsPlaying());
    // The list is checked on its own because silence proves nothing here: the few blocks mixed
    // below end long before the scheduled two seconds.
    EXPECT_TRUE(m_Manager->GetScheduledSources().IsEmptyList());
    EXPECT_EQ(0.0f, FramePeak());
}
