/*
 * Sends a clip's audio through a tap into an AudioSampleProvider and checks what reaches the
 * provider, the item's mix and the direct output. The first fixture works by hand: the table says
 * which tracks are enabled and have a source, VideoAudioOutput turns that into taps and a mix on
 * FakeTracks, and ClipBlock plays the player's part. The derived fixture uses a real file, the
 * media loader and a player moved by the media clock. In both, the table is filled before the
 * audio is configured, and the output or loader is destroyed before the table.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/Media/MediaAudioMix.h"
#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/Media/MediaProcessingTap.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioOutput.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTap.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTracks.h"
#include "PlatformDependent/iPhonePlayer/VideoTrackAudioTable.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Fixtures/Media/MediaTestSupport.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/PlatformDependent/iPhonePlayer/VideoIO/VideoIOTestSupport.h"

namespace
{
// One second is 48000 frames, and a block of 512 frames holds 1024 samples over its two planes.
constexpr uint32_t kChannels = 2;
constexpr uint32_t kRate = 48000;
constexpr uint32_t kBlock = 512;

// A clip's asset and item as the media loader would describe them: two stereo tracks.
class FakeTracks : public VideoAudioTracks
{
public:
    size_t GetAudioTrackCount() const override { return 2; }
    const MediaAssetTrack* GetAudioTrack(size_t index) const override { return &m_Tracks[index]; }
    bool IsAudioTrackPlayable(size_t) const override { return true; }
    MediaAudioStreamFormat GetAudioTrackFormat(size_t) const override
    {
        MediaAudioStreamFormat format;
        format.sampleRate = kRate;
        format.channelsPerFrame = kChannels;
        return format;
    }
    void SetItemAudioTrackEnabled(size_t index, bool enabled) override { itemTrackEnabled[index] = enabled; }
    std::shared_ptr<MediaAudioMix> GetItemAudioMix() const override { return mix; }
    void SetItemAudioMix(std::shared_ptr<MediaAudioMix> newMix) override { mix = std::move(newMix); }

    // The mix and the flags are open to the tests, which read here what the output wrote to the
    // item.
    std::shared_ptr<MediaAudioMix> mix;
    bool itemTrackEnabled[2] = {false, false};

private:
    // The IDs 2 and 3 differ from the indexes 0 and 1, so code that confuses an index with an ID
    // finds no parameters.
    MediaAssetTrack m_Tracks[2] = {Audio(2), Audio(3)};

    static MediaAssetTrack Audio(int32_t trackID)
    {
        MediaAssetTrack track;
        track.type = MediaAssetTrack::kAudio;
        track.trackID = trackID;
        return track;
    }
};

// The clip's decoded samples: one plane per channel, as the player hands them to a tap.
struct ClipBlock
{
    explicit ClipBlock(uint32_t first)
    {
        for (uint32_t c = 0; c < kChannels; ++c)
        {
            planes[c].resize(kBlock);
            // Samples run from -1.0 to 1.0: frame 0 is -1.0 in channel 0 and 0.0 in channel 1,
            // frame 1 of channel 0 is -0.963. No value repeats within a channel's 512 frames, so a
            // shifted or swapped sample is noticed.
            for (uint32_t j = 0; j < kBlock; ++j)
                planes[c][j] = float(int((first + j) * 37 + c * 1000) % 2001 - 1000) / 1000.0f;
        }
    }
    // Processes the block through the tap; the answer is what the player would output.
    uint32_t Feed(MediaProcessingTap& tap, int64_t startFrame, int64_t durationFrames)
    {
        // The descriptors are filled again for each feed, because the tap leaves byteSize at 0 and
        // the tests feed one block several times.
        buffers.count = kChannels;
        for (uint32_t c = 0; c < kChannels; ++c)
        {
            buffers.buffers[c].channels = 1;
            buffers.buffers[c].byteSize = kBlock * sizeof(float);
            buffers.buffers[c].data = planes[c].data();
        }
        // The range is independent of the kBlock frames handed over: a duration of 0 with a full
        // block is how a test signals a seek.
        MediaTimeRange range;
        range.start = MediaTimeMake(startFrame, kRate);
        range.duration = MediaTimeMake(durationFrames, kRate);
        return tap.Process(kBlock, buffers, range);
    }
    std::vector<float> planes[kChannels];
    MediaAudioBufferList buffers;
};

// An audio manager over a fresh kit that mixes only when pumped, so nothing consumes the providers
// behind the test's back, and an AudioSource in the scene.
class VideoAudioOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        static const char* const kInteractive[] = {"PlatformDependentiPhonePlayerVideoIOTests"};
        ParseCommandLine(1, kInteractive);
        GetAudioKitEnvironment().Reset();
        // Has to be on before InitFMOD starts the output, or mixing could begin on its own.
        GetAudioKitEnvironment().pumpMode = true;
        m_Manager = static_cast<AudioManager*>(
            Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, m_Manager);
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        TypeManager::Get().CallInitializeClass();
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
        m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
        GameObject& speaker = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
        m_Source = speaker.QueryComponent<AudioSource>();
        m_Source->ResetFields();
        // Comes after ResetFields, so that resetting the fields can't undo it.
        m_Source->m_PlayOnAwake = false;

        // The first track plays through the source, the second has no target.
        m_Table.reset(new VideoTrackAudioTable());
        // The count comes first, since the calls below address tracks 0 and 1.
        m_Table->SetTrackCount(2);
        m_Table->SetTrackEnabled(0, true);
        m_Table->SetTrackTarget(0, uint32_t(m_Source->GetInstanceID()), true);
        // Enabled but without a SetTrackTarget call: this is what makes the output leave the track
        // without a tap.
        m_Table->SetTrackEnabled(1, true);
    }
    void TearDown() override
    {
        // Teardown runs against the order of creation: the output was configured from the table,
        // the table refers to the source, and the source needs the manager. Each goes while what
        // it depends on still exists.
        m_Output.reset();
        m_Table.reset();
        DestroyObjectInternal(&m_Source->GetGameObject());
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        DeleteObject(m_Manager);
        // The context would otherwise keep a pointer to the deleted manager.
        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        CleanupObjectUnit();
        GetAudioKitEnvironment().Reset();
    }
    // Builds the output over the fake tracks and prepares track 0's tap as a player would, in the
    // format FakeTracks reports. Prepare has to come before the first Feed. Track 0 must be
    // enabled and have a target, because a missing tap fails here; the test of a disabled track
    // therefore builds its own output.
    MediaProcessingTap& Configure()
    {
        m_Output.reset(new VideoAudioOutput(m_Tracks));
        EXPECT_TRUE(m_Output->ConfigureAudioOutput(*m_Table));
        MediaProcessingTap* tap = m_Output->GetTap(0);
        EXPECT_NE(nullptr, tap);
        MediaAudioStreamFormat format;
        format.sampleRate = kRate;
        format.channelsPerFrame = kChannels;
        tap->Prepare(kBlock, format);
        return *tap;
    }
    // What the provider's consumer gets of the next count frames, with its lead-in of silence.
    std::vector<float> Consume(uint32_t frames)
    {
        // Asks for kFadeFrames more than the caller wants, because the silent lead-in comes first
        // and would push the last frames out. The fill of 99.0 lies outside the range of the
        // samples, so a place that ConsumeSampleFrames leaves unwritten stands out.
        std::vector<float> out(size_t(frames + AudioSampleProvider::kFadeFrames) * kChannels, 99.0f);
        m_Table->GetTrackProvider(0)->ConsumeSampleFrames(out.data(), frames + AudioSampleProvider::kFadeFrames);
        return out;
    }
    // The mix knows tracks by ID, so index 1 is looked up as ID 3. A mix must have been set, which
    // Configure sees to.
    const MediaAudioMixInputParameters* Parameters(size_t track) const
    {
        return m_Tracks.mix->FindParameters(m_Tracks.GetAudioTrack(track)->trackID);
    }

    // Declared ahead of the output, which keeps using it after configuring and must not outlive
    // it.
    FakeTracks m_Tracks;
    std::unique_ptr<VideoTrackAudioTable> m_Table;
    std::unique_ptr<VideoAudioOutput> m_Output;
    // Neither pointer owns its object: TearDown deletes the manager explicitly, and the source
    // goes with its game object.
    AudioManager* m_Manager = nullptr;
    AudioSource* m_Source = nullptr;
};

TEST_F(VideoAudioOutputTest, ATrackWithASourceIsTappedAndTheOtherPlaysDirectly)
{
    MediaProcessingTap& tap = Configure();
    EXPECT_TRUE(m_Tracks.itemTrackEnabled[0]);
    EXPECT_TRUE(m_Tracks.itemTrackEnabled[1]);
    EXPECT_EQ(2u, m_Output->GetAudioTrackCount());
    EXPECT_EQ(nullptr, m_Output->GetTap(1));
    ASSERT_NE(nullptr, m_Tracks.mix);
    // The one entry is the tapped track's. The direct track needs none while it plays unmuted at
    // volume 1.
    ASSERT_EQ(1u, m_Tracks.mix->GetInputParameters().size());
    EXPECT_EQ(&tap, Parameters(0)->GetAudioTapProcessor());
    EXPECT_TRUE(m_Table->GetEntry(0)->ready);
    EXPECT_EQ(1u, m_Source->GetHostedChannelCount());
    // The tapped track counts as a direct track too, so its volume and mute can be set as well.
    ASSERT_EQ(2u, m_Output->GetDirectAudioTrackCount());
    for (uint64_t track = 0; track < 2; ++track)
    {
        EXPECT_EQ(1.0f, m_Output->GetDirectAudioVolume(track));
        EXPECT_FALSE(m_Output->GetDirectAudioMute(track));
    }
    // An index past the last track is answered with silence.
    EXPECT_EQ(0.0f, m_Output->GetDirectAudioVolume(2));

    ClipBlock block(0);
    EXPECT_EQ(0u, block.Feed(tap, 0, kBlock));
    // The platform output of a tapped track stays silent.
    EXPECT_EQ(0u, block.buffers.buffers[0].byteSize);
    AudioSampleProvider* provider = m_Table->GetTrackProvider(0);
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(kChannels, provider->GetChannelCount());
    EXPECT_EQ(kRate, provider->GetSampleRate());
    // The whole block went to the provider, although the tap left the player nothing to output.
    ASSERT_EQ(kBlock, provider->GetBufferedFrames());
    // Past the consumer's fades at the edges, sample for sample, interleaved.
    const std::vector<float> out = Consume(kBlock);
    // Skips the silent lead-in, so that played begins at the clip's frame 0.
    const float* played = out.data() + AudioSampleProvider::kFadeFrames * kChannels;
    // The fades change the first and last kFadeFrames frames, so these are left out; the loop
    // compares something only while kBlock is more than twice kFadeFrames. Planes become
    // interleaved samples: frame 100 of channel 1 is played[201].
    for (uint32_t j = AudioSampleProvider::kFadeFrames; j < kBlock - AudioSampleProvider::kFadeFrames; ++j)
        for (uint32_t c = 0; c < kChannels; ++c)
            ASSERT_EQ(block.planes[c][j], played[j * kChannels + c]) << j << " " << c;
}

// Volume and mute of the direct track keep the tapped track's parameters in the mix.
TEST_F(VideoAudioOutputTest, DirectVolumeKeepsTheOtherTracksTap)
{
    MediaProcessingTap& tap = Configure();
    // The new volume gives track 1 an entry of its own beside the tapped track's. The mix is
    // replaced as a whole, so track 0's entry has to be carried over or its tap would be lost.
    m_Output->SetDirectAudioVolume(0.25f, 1);
    ASSERT_EQ(2u, m_Tracks.mix->GetInputParameters().size());
    EXPECT_EQ(&tap, Parameters(0)->GetAudioTapProcessor());
    EXPECT_EQ(0.25f, Parameters(1)->GetVolumeAt(MediaTimeZero()));

    m_Output->SetDirectAudioMute(true, 1);
    EXPECT_EQ(0.0f, Parameters(1)->GetVolumeAt(MediaTimeZero()));
    // A muted track stores the volume and leaves the mix alone until it is unmuted.
    const std::shared_ptr<MediaAudioMix> muted = m_Tracks.mix;
    m_Output->SetDirectAudioVolume(0.75f, 1);
    // The same pointer means that no new mix was set. Holding the old mix in muted keeps it alive,
    // so a new one can't turn up at the same address.
    EXPECT_EQ(muted, m_Tracks.mix);
    EXPECT_EQ(0.75f, m_Output->GetDirectAudioVolume(1));
    m_Output->SetDirectAudioMute(false, 1);
    // Unmuting brings the volume stored during the mute, 0.75, and not the 0.25 from before it.
    EXPECT_EQ(0.75f, Parameters(1)->GetVolumeAt(MediaTimeZero()));
    EXPECT_EQ(&tap, Parameters(0)->GetAudioTapProcessor());
    ASSERT_EQ(2u, m_Tracks.mix->GetInputParameters().size());

    // Setting the tapped track's own volume keeps its tap as well.
    m_Output->SetDirectAudioVolume(0.5f, 0);
    EXPECT_EQ(&tap, Parameters(0)->GetAudioTapProcessor());
    EXPECT_EQ(0.5f, Parameters(0)->GetVolumeAt(MediaTimeZero()));

    // Stopping still finds the tap in the replaced mix.
    m_Output->StopTaps();
    // A stopped tap can still be fed; it just passes nothing on to the provider.
    EXPECT_TRUE(VideoAudioTap::IsStopped(&tap));
    ClipBlock block(0);
    block.Feed(tap, 0, kBlock);
    EXPECT_EQ(0u, m_Table->GetTrackProvider(0)->GetBufferedFrames());
}

// Samples stop reaching the provider when the track is switched off; an empty range after a seek
// makes the providers drop what they hold.
TEST_F(VideoAudioOutputTest, DisabledTracksAndSeeksFeedNothing)
{
    MediaProcessingTap& tap = Configure();
    ClipBlock block(0);
    block.Feed(tap, 0, kBlock);
    // The first feed left 512 frames in the provider. This one has a duration of 0 at frame 512,
    // which marks them as stale.
    block.Feed(tap, kBlock, 0);
    const std::vector<float> out = Consume(kBlock);
    // Covers the lead-in too, so none of the 99.0 fill may remain either: the consumer gets real
    // silence.
    for (float sample : out)
        ASSERT_EQ(0.0f, sample);

    // Switching the track off in the table works on the tap already configured, without
    // configuring again.
    m_Table->SetTrackEnabled(0, false);
    block.Feed(tap, 2 * kBlock, kBlock);
    EXPECT_EQ(0u, m_Table->GetTrackProvider(0)->GetBufferedFrames());
}

TEST_F(VideoAudioOutputTest, ADisabledTrackIsSwitchedOffAndGetsNoTap)
{
    m_Table->SetTrackEnabled(0, false);
    VideoAudioOutput output(m_Tracks);
    EXPECT_TRUE(output.ConfigureAudioOutput(*m_Table));
    EXPECT_FALSE(m_Tracks.itemTrackEnabled[0]);
    EXPECT_EQ(nullptr, output.GetTap(0));
    // The item still gets a mix, but an empty one: track 0 is off and track 1 plays directly.
    EXPECT_TRUE(m_Tracks.mix->GetInputParameters().empty());
    EXPECT_EQ(nullptr, m_Table->GetTrackProvider(0));
}
// The whole road: a clip inside a larger file, opened by the media loader through the resource
// loader and the pooled read buffers, played by the player into the taps and the direct output.
class VideoPlaybackAudio : public VideoAudioOutputTest
{
protected:
    // Not zero, so a read that ignores the clip's offset meets filler instead of the clip.
    static constexpr uint64_t kOffset = 5000;

    void SetUp() override
    {
        VideoAudioOutputTest::SetUp();
        // With the trim timer on a manual queue, pooled buffers aren't freed until TearDown ticks,
        // and the tests can count them.
        SetVideoReadBufferTimerQueue(&m_Timer);
    }
    void TearDown() override
    {
        // The loader goes first: it holds a bare pointer to the table, and its read buffers have
        // to be back in the pool before the ticks below can empty it. The queue is detached last,
        // once no timer runs on it.
        m_Loader.reset();
        while (m_Timer.Tick())
        {
        }
        SetVideoReadBufferTimerQueue(nullptr);
        VideoAudioOutputTest::TearDown();
    }
    static float Sample(uint32_t track, uint32_t frame, uint32_t channel)
    {
        // Each track and channel starts elsewhere in the pattern, so a mix-up shows: at frame 0,
        // channel 0 of track 0 is -0.999, its channel 1 is -0.499, and channel 0 of track 1 is
        // -0.749.
        return float(int(frame * 29 + channel * 500 + track * 250) % 1999 - 999) / 1000.0f;
    }
    // Two stereo tracks of one second each, at the clip's offset in a file with filler around it.
    AVFoundationMediaLoader& Open()
    {
        MediaClipSource source;
        source.frameCount = 30;
        for (uint32_t t = 0; t < 2; ++t)
        {
            MediaClipAudioSource audio;
            // Frames outside and channels inside give interleaved samples, 96000 for each track.
            for (uint32_t j = 0; j < kRate; ++j)
                for (uint32_t c = 0; c < kChannels; ++c)
                    audio.samples.push_back(Sample(t, j, c));
            source.audioTracks.push_back(audio);
        }
        const std::string path = media.WriteClip(source);
        // Writes the clip again to the path WriteClip returned, this time at kOffset.
        EXPECT_TRUE(WriteMediaClipFile(path, source, kOffset, 777));
        m_Loader = AVFoundationMediaLoader::Create(this, false);
        m_Loader->SetTrackAudioTable(m_Table.get());
        // The length is that of the clip alone, so the range ends before the filler behind it.
        EXPECT_TRUE(m_Loader->OpenWithFile(path.c_str(), kOffset, WriteMediaClip(source).size()));
        Pump();
        EXPECT_TRUE(m_Loader->IsReady());
        return *m_Loader;
    }
    void Pump()
    {
        // Advancing by 0.0 runs work that is due without moving playback, and the flush then
        // handles what was queued for the loader. Several rounds are needed because one step of
        // opening can set off the next.
        for (int i = 0; i < 4; ++i)
        {
            media.Clock().Advance(0.0);
            m_Loader->UpdateQueueFlush();
        }
    }
    // IDs come from the opened asset here, so they needn't be the 2 and 3 of FakeTracks.
    int32_t TrackID(size_t track) const { return m_Loader->GetAsset()->GetTracks(MediaAssetTrack::kAudio)[track].trackID; }
    const MediaAudioMixInputParameters* MixParameters(size_t track) const
    {
        return m_Loader->GetPlayerItem()->GetAudioMix()->FindParameters(TrackID(track));
    }

    MediaTestScope media;
    ManualTimerQueue m_Timer;
    std::shared_ptr<AVFoundationMediaLoader> m_Loader;
};

TEST_F(VideoPlaybackAudio, TheTappedTrackFeedsTheProviderSampleForSampleAndTheOtherPlaysDirectly)
{
    AVFoundationMediaLoader& loader = Open();
    // AVFoundation asks a resource loader delegate about schemes it can't load itself, so a scheme
    // other than file is what sends the reads through the delegate.
    EXPECT_EQ("rorovozoze", loader.GetAsset()->GetURL().GetScheme());
    ASSERT_EQ(2u, loader.GetAudioTrackCount());
    MediaProcessingTap* tap = loader.GetAudioOutput().GetTap(0);
    ASSERT_NE(nullptr, tap);
    EXPECT_EQ(nullptr, loader.GetAudioOutput().GetTap(1));
    ASSERT_EQ(2u, loader.GetAudioOutput().GetDirectAudioTrackCount());
    for (uint64_t track = 0; track < 2; ++track)
    {
        EXPECT_EQ(1.0f, loader.GetDirectAudioVolume(track));
        EXPECT_FALSE(loader.GetDirectAudioMute(track));
    }
    loader.Play();
    Pump();
    media.Clock().Advance(0.25);
    AudioSampleProvider* provider = m_Table->GetTrackProvider(0);
    ASSERT_NE(nullptr, provider);
    const uint32_t frames = provider->GetBufferedFrames();
    // A quarter second is 12000 frames. The tolerance of 960 allows for playback moving in whole
    // blocks.
    EXPECT_NEAR(0.25 * kRate, double(frames), 0.02 * kRate);
    const std::vector<float> out = Consume(frames);
    const float* played = out.data() + AudioSampleProvider::kFadeFrames * kChannels;
    // The comparison starts from the clip's own frame 0, so frames lost at the start of playback
    // would fail it too.
    for (uint32_t j = AudioSampleProvider::kFadeFrames; j < frames - AudioSampleProvider::kFadeFrames; ++j)
        for (uint32_t c = 0; c < kChannels; ++c)
            ASSERT_EQ(Sample(0, j, c), played[j * kChannels + c]) << j << " " << c;
    // The tapped track is silent on the platform's output; the other is all there.
    EXPECT_EQ(0u, loader.GetPlayer()->GetDirectAudioFrameCount(TrackID(0)));
    EXPECT_NEAR(0.25 * kRate, double(loader.GetPlayer()->GetDirectAudioFrameCount(TrackID(1))), 0.02 * kRate);
}

TEST_F(VideoPlaybackAudio, AVolumeChangeKeepsTheTapAndStopThenCloseLeaveNoTapAndEveryBufferReturned)
{
    AVFoundationMediaLoader& loader = Open();
    MediaProcessingTap* tap = loader.GetAudioOutput().GetTap(0);
    loader.Play();
    Pump();
    loader.SetDirectAudioVolume(0.5f, 1);
    ASSERT_NE(nullptr, MixParameters(1));
    EXPECT_EQ(0.5f, MixParameters(1)->GetVolumeAt(MediaTimeZero()));
    ASSERT_NE(nullptr, MixParameters(0));
    EXPECT_EQ(tap, MixParameters(0)->GetAudioTapProcessor());
    media.Clock().Advance(0.1);
    AudioSampleProvider* provider = m_Table->GetTrackProvider(0);
    const uint32_t fed = provider->GetBufferedFrames();
    EXPECT_NEAR(0.1 * kRate, double(fed), 0.02 * kRate);

    loader.StopOutput();
    EXPECT_TRUE(VideoAudioTap::IsStopped(tap));
    // The clock moves on after the stop, so an unchanged count is due to the stopped tap. What was
    // already buffered stays.
    media.Clock().Advance(0.1);
    EXPECT_EQ(fed, provider->GetBufferedFrames());
    loader.Close();
    // Lets work left over from Close run before taps and buffers are counted.
    media.Clock().Advance(0.0);
    EXPECT_EQ(nullptr, loader.GetAudioOutput().GetTap(0));
    EXPECT_EQ(0, MediaProcessingTap::GetLiveCount());
    EXPECT_EQ(0, GetHandedOutVideoReadBufferCount());
    // The returned buffers are still pooled, because the manual timer hasn't ticked.
    EXPECT_LT(0, GetPooledVideoReadBufferCount());
}
} // namespace
