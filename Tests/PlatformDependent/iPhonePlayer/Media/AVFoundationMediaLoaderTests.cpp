/*
 * Drives the media loader through opening, playing, rate changes, looping, failure and shutdown,
 * on a clock that moves only when a test advances it. Work that is due runs inside the clock's
 * advance, and the loader's callbacks reach the owner when its queue is flushed, so a test must do
 * both, in that order, before it looks at the result. The fixture writes a small clip, wires the
 * callbacks to counters and hands back a loader that is either just opened or already playing. The
 * last test replaces this hand-driven pumping with the player loop's own steps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "Tests/Fixtures/Media/MediaTestSupport.h"

namespace
{
struct Owner
{
    std::vector<std::string> errors;
    int ready = 0;
    int ended = 0;
    int seeks = 0;
};

// Copies the text into a std::string, so a test can compare it after the callback has returned.
void OnError(void* target, const core::string& message)
{
    static_cast<Owner*>(target)->errors.push_back(message.c_str());
}
void OnReady(void* target)
{
    ++static_cast<Owner*>(target)->ready;
}
void OnEnd(void* target)
{
    ++static_cast<Owner*>(target)->ended;
}

class MediaLoaderTest : public ::testing::Test
{
protected:
    // Sets the callbacks before the open, so that no early error or ready event is missed. Nothing
    // is pumped here: the loader comes back not yet ready, which several tests rely on. The clip's
    // path stays in the fixture because the error text quotes it.
    std::shared_ptr<AVFoundationMediaLoader> Open(const MediaClipSource& source, bool splitAlpha = false)
    {
        std::shared_ptr<AVFoundationMediaLoader> loader = AVFoundationMediaLoader::Create(&owner, splitAlpha);
        loader->SetErrorCallback(&OnError, &owner);
        loader->SetReadyCallback(&OnReady, &owner);
        loader->SetReachedEndCallback(&OnEnd, &owner);
        path = media.WriteClip(source);
        EXPECT_TRUE(loader->OpenWithURL(path.c_str()));
        return loader;
    }
    // Each turn: the framework's threads run what is due, then the owner's frame flushes the queue.
    void Pump(AVFoundationMediaLoader& loader, int turns = 4)
    {
        for (int i = 0; i < turns; ++i)
        {
            media.Clock().Advance(0.0);
            loader.UpdateQueueFlush();
        }
    }
    // Pumps twice: once to reach readiness, which Play then builds on, and once to finish whatever
    // Play started. All advances are by 0.0, so the clip is still at its beginning on return.
    std::shared_ptr<AVFoundationMediaLoader> Playing(const MediaClipSource& source)
    {
        std::shared_ptr<AVFoundationMediaLoader> loader = Open(source);
        Pump(*loader);
        EXPECT_TRUE(loader->IsReady());
        loader->Play();
        Pump(*loader);
        return loader;
    }

    // Declared first, so it is set up before the owner and the path and torn down after them.
    MediaTestScope media;
    Owner owner;
    std::string path;
};

// One rate change and what it must lead to. The asked rate is the multiplier times the player's
// rate: 3.0 becomes a time line compressed 4 times and played at 0.75.
struct RateCase
{
    float firstRate; // applied (and its seek completed) before the rate under test
    float rate;
    int32_t multiplier;
    float playerRate;
    // The seek may miss by half a second of the player's own travel, and only in the direction of
    // play: 0.75 gives 0.375 after, while -2.0 gives 1.0 before.
    double toleranceBefore;
    double toleranceAfter;
};

TEST_F(MediaLoaderTest, RatesFarFromOneCompressTheTimeLineByAPowerOfTwo)
{
    const RateCase cases[] = {
        {1.0f, 4.0f, 4, 1.0f, 0.0, 0.5},   {1.0f, 3.0f, 4, 0.75f, 0.0, 0.375}, {1.0f, 1.5f, 1, 1.5f, 0.0, 0.75},
        {4.0f, 0.4f, 1, 0.4f, 0.0, 0.2},   {1.0f, -2.0f, 1, -2.0f, 1.0, 0.0},
    };
    for (const RateCase& c : cases)
    {
        std::shared_ptr<AVFoundationMediaLoader> loader = Playing(SmallClip(300, 30));
        media.Clock().Advance(2.0);
        // Playing already runs at 1.0. The row that starts from 4.0 begins on a compressed time
        // line, so its change to 0.4 has to bring the multiplier back from 4 to 1.
        if (c.firstRate != 1.0f)
        {
            loader->SetPlaybackRate(c.firstRate);
            Pump(*loader);
        }
        const double position = MediaTimeGetSeconds(loader->GetCurrentTime());
        // Counted just before the change, so that exactly one new seek can be laid to it.
        const size_t seeksBefore = loader->GetPlayer()->GetSeeks().size();
        loader->SetPlaybackRate(c.rate);
        EXPECT_EQ(c.multiplier, loader->GetCompositionRateMultiplier()) << c.rate;
        EXPECT_FLOAT_EQ(c.playerRate, loader->GetPlayer()->GetRate()) << c.rate;
        const std::vector<MediaPlayer::SeekRecord> seeks = loader->GetPlayer()->GetSeeks();
        ASSERT_EQ(seeksBefore + 1, seeks.size()) << c.rate;
        EXPECT_NEAR(c.toleranceBefore, MediaTimeGetSeconds(seeks.back().toleranceBefore), 1.0 / 30) << c.rate;
        EXPECT_NEAR(c.toleranceAfter, MediaTimeGetSeconds(seeks.back().toleranceAfter), 1.0 / 30) << c.rate;
        // The seek goes to the clip position of the moment, in composition time.
        EXPECT_NEAR(position, MediaTimeGetSeconds(seeks.back().time) * c.multiplier, 1e-6) << c.rate;
        // The reported time must not jump while the seek is still pending. At 2.0 s with
        // multiplier 4 the seek goes to 0.5 in composition time, yet the loader goes on answering
        // 2.0.
        EXPECT_NEAR(position, MediaTimeGetSeconds(loader->GetCurrentTime()), 1e-6) << c.rate;
        // Lets the seek complete; only then is the change of multiplier over, and the player must
        // still hold its rate.
        Pump(*loader);
        EXPECT_FALSE(loader->IsChangingCompositionRateMultiplier());
        EXPECT_FLOAT_EQ(c.playerRate, loader->GetPlayer()->GetRate()) << c.rate;
        // Clip time runs at the asked rate whatever the compression.
        const double before = MediaTimeGetSeconds(loader->GetCurrentTime());
        media.Clock().Advance(0.5);
        EXPECT_NEAR(before + 0.5 * c.rate, MediaTimeGetSeconds(loader->GetCurrentTime()), 1e-6) << c.rate;
    }
}

TEST_F(MediaLoaderTest, TheRateInEffectChangesNothingAndAPausedLoaderOnlyStoresIt)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Playing(SmallClip(300, 30));
    const size_t seeks = loader->GetPlayer()->GetSeeks().size();
    const int32_t pauses = loader->GetPlayer()->GetPauseCount();
    // The rate is already 1.0, so neither a seek nor a pause may follow; either would disturb
    // running playback for nothing.
    loader->SetPlaybackRate(1.0f);
    EXPECT_EQ(seeks, loader->GetPlayer()->GetSeeks().size());
    EXPECT_EQ(pauses, loader->GetPlayer()->GetPauseCount());

    loader->Pause();
    // While paused the new rate must not touch the player: the multiplier stays 1 and the player's
    // rate 0 until Play applies the stored value.
    loader->SetPlaybackRate(4.0f);
    EXPECT_EQ(1, loader->GetCompositionRateMultiplier());
    EXPECT_FLOAT_EQ(0.0f, loader->GetPlayer()->GetRate());
    loader->Play();
    EXPECT_EQ(4, loader->GetCompositionRateMultiplier());
}

TEST_F(MediaLoaderTest, ALoopingClipSeeksToZeroAndReportsItsEndOncePerPass)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Playing(SmallClip(30, 30));
    loader->SetLoop(true);
    // The clip lasts 30 / 30 = 1 s, so 1.5 s crosses its end once and leaves the position at 0.5.
    // The next 1.0 s crosses it once more, which makes two reports.
    media.Clock().Advance(1.5);
    loader->UpdateQueueFlush();
    EXPECT_EQ(1, owner.ended);
    EXPECT_NEAR(0.5, MediaTimeGetSeconds(loader->GetCurrentTime()), 1e-6);
    media.Clock().Advance(1.0);
    loader->UpdateQueueFlush();
    EXPECT_EQ(2, owner.ended);
    EXPECT_TRUE(loader->IsPlaying());

    // Without looping the next end is still reported, as the third, but playback stops there.
    loader->SetLoop(false);
    media.Clock().Advance(1.0);
    loader->UpdateQueueFlush();
    EXPECT_EQ(3, owner.ended);
    EXPECT_FALSE(loader->IsPlaying());
}

TEST_F(MediaLoaderTest, BeforeReadinessTheTimeScaleIsNanosecondsAndPlayCountsAsPlaying)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Open(SmallClip(30, 30));
    EXPECT_EQ(1000000000, loader->GetTimeScale());
    // Play comes before the loader is ready. It counts as playing at once, though the play state
    // stays 0; the wish is kept and carried out on readiness, with no second call to Play.
    loader->Play();
    EXPECT_TRUE(loader->IsPlaying());
    EXPECT_EQ(0, loader->GetPlayState());
    Pump(*loader);
    EXPECT_EQ(1, owner.ready);
    EXPECT_EQ(1, loader->GetPlayState());
    // Once the track is known, the time scale is the clip's 30 frames per second.
    EXPECT_EQ(30, loader->GetTimeScale());
    EXPECT_FLOAT_EQ(1.0f, loader->GetPlayer()->GetRate());
}

TEST_F(MediaLoaderTest, ClipFactsAndTheReadChunkComeFromTheVideoTrack)
{
    struct Case
    {
        uint32_t width;
        bool splitAlpha;
        uint32_t dataRate;
        uint32_t fps;
        uint32_t reportedWidth;
        uint64_t chunk;
    };
    // Split alpha halves the reported width, 1920 to 960. The chunks fit a data rate per frame
    // rounded up to a power of two and held between 131072 and 16777216: 5000000 / 25 = 200000
    // gives 262144, while 1000000 / 30 falls under the lower bound and 400000000 / 1 goes over the
    // upper one.
    const Case cases[] = {
        {1920, true, 5000000, 25, 960, 262144},
        {1920, false, 1000000, 30, 1920, 131072},
        {8, false, 400000000, 1, 8, 16777216},
    };
    for (const Case& c : cases)
    {
        MediaClipSource source = SmallClip(2, c.fps);
        source.width = c.width;
        source.estimatedDataRate = c.dataRate;
        std::shared_ptr<AVFoundationMediaLoader> loader = Open(source, c.splitAlpha);
        // The width is 0 until the track has loaded.
        EXPECT_EQ(0u, loader->GetWidth());
        Pump(*loader);
        EXPECT_EQ(c.reportedWidth, loader->GetWidth()) << c.width;
        EXPECT_EQ(2u, loader->GetHeight());
        EXPECT_EQ(c.chunk, loader->GetReadChunkSize()) << c.dataRate;
        // BGRA frames carry alpha.
        EXPECT_EQ(1, loader->GetPixelFormat());
    }
}

TEST_F(MediaLoaderTest, TracksFailingFiveTimesReopenFourTimesThenFail)
{
    int trackLoads = 0;
    // Counts the loads of the tracks and fails the first five. A sixth would succeed, so a loader
    // that tried once too often would end up ready and without an error.
    MediaURLAsset::SetKeyFailureHook([&trackLoads](const std::string& key) {
        if (key != "tracks")
            return false;
        ++trackLoads;
        return trackLoads <= 5;
    });
    std::shared_ptr<AVFoundationMediaLoader> loader = Open(SmallClip(30, 30));
    // Each reopen takes turns of its own, hence more than the default four.
    Pump(*loader, 12);
    EXPECT_EQ(5, trackLoads);
    // The four reopens stay silent; the owner hears of the failure once, after the last attempt.
    ASSERT_EQ(1u, owner.errors.size());
    EXPECT_EQ("Player failed to load \"file://" + path + "\"", owner.errors[0]);
    EXPECT_EQ(2, loader->GetStatus());
    EXPECT_FALSE(loader->IsReady());
}

TEST_F(MediaLoaderTest, FourFailuresThenALoadPlays)
{
    int trackLoads = 0;
    // The && stops before the increment for other keys, so only loads of the tracks are counted.
    // The fifth one, on the last reopen allowed, succeeds.
    MediaURLAsset::SetKeyFailureHook([&trackLoads](const std::string& key) { return key == "tracks" && ++trackLoads <= 4; });
    std::shared_ptr<AVFoundationMediaLoader> loader = Open(SmallClip(30, 30));
    Pump(*loader, 12);
    EXPECT_TRUE(owner.errors.empty());
    EXPECT_TRUE(loader->IsReady());
}

TEST_F(MediaLoaderTest, BackslashesLogTheWarningOnceAndASecondOpenFails)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = AVFoundationMediaLoader::Create(&owner, false);
    EXPECT_TRUE(loader->OpenWithURL("Movies\\intro\\clip.raw"));
    EXPECT_EQ(1, MediaTestScope::CountLines("explicitly forbidden by RFC 2396"));
    EXPECT_EQ(1, MediaTestScope::CountLines("Movies\\intro\\clip.raw"));
    // A loader takes one open only. The second call returns false and leaves the loader failed,
    // with status 2 and no asset.
    EXPECT_FALSE(loader->OpenWithURL("other.raw"));
    EXPECT_EQ(2, loader->GetStatus());
    EXPECT_EQ(nullptr, loader->GetAsset());
}

TEST_F(MediaLoaderTest, AfterStopOutputNoQueuedCallbackRuns)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Open(SmallClip(30, 30));
    // Everything up to the queued output configuration, without the last flush.
    media.Clock().Advance(0.0);
    loader->UpdateQueueFlush();
    media.Clock().Advance(0.0);
    loader->StopOutput();
    EXPECT_TRUE(loader->IsTerminated());
    // Work added after the stop must be dropped as well, just like what was queued before it.
    loader->UpdateQueueAdd([this] { ++owner.ended; });
    Pump(*loader);
    EXPECT_EQ(0, owner.ready);
    EXPECT_EQ(0, owner.ended);
}

TEST_F(MediaLoaderTest, FramesFollowClipTimeAtAnyMultiplier)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Playing(SmallClip(300, 30));
    loader->SetPlaybackRate(4.0f);
    Pump(*loader);
    media.Clock().Advance(1.0);
    // One second at rate 4.0 is 4.0 s of clip time, which is frame 4.0 * 30 = 120.
    MediaTime t = loader->GetCurrentTime();
    ASSERT_NEAR(4.0, MediaTimeGetSeconds(t), 1e-6);
    // The time is passed by reference and rewritten: it goes in as clip time, 4.0, and comes out
    // as composition time, 1.0. The caller owns the returned frame and must release it.
    PixelBuffer* frame = loader->CopyPixelBufferForItemTime(t);
    ASSERT_NE(nullptr, frame);
    EXPECT_NEAR(1.0, MediaTimeGetSeconds(t), 1e-6);
    const std::vector<uint8_t> expected = TestFramePixels(4, 2, 120);
    EXPECT_EQ(0, std::memcmp(expected.data(), frame->GetBaseAddress(), expected.size()));
    frame->Release();
    // Built anew because the call above changed t. The frame for this time was already handed out,
    // so a second request gets null.
    MediaTime again = MediaTimeMakeWithSeconds(4.0, 30);
    EXPECT_EQ(nullptr, loader->CopyPixelBufferForItemTime(again));
}

TEST_F(MediaLoaderTest, AStallSeeksToTheCurrentTimeAndARouteLossRestartsOnlyWhilePlaying)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = Playing(SmallClip(300, 30));
    media.Clock().Advance(1.25);
    NotificationCenter::GetDefault().Post(kMediaItemPlaybackStalledNotification, loader->GetPlayerItem().get());
    EXPECT_EQ(1, MediaTestScope::CountLines("Video playback stalled at 1.25s. Forcing resume."));
    EXPECT_NEAR(1.25, MediaTimeGetSeconds(loader->GetPlayer()->GetSeeks().back().time), 1e-6);

    // The reason is stored as an int32_t on purpose: std::any gives a value back only under its
    // exact type.
    std::map<std::string, std::any> info = {{kMediaAudioSessionRouteChangeReasonKey, int32_t(2)}};
    NotificationCenter::GetDefault().Post(kMediaAudioSessionRouteChangeNotification, nullptr, info);
    EXPECT_EQ(1, MediaTestScope::CountLines("Restarting video playback after audio device change"));
    EXPECT_FLOAT_EQ(1.0f, loader->GetPlayer()->GetRate());
    loader->Pause();
    NotificationCenter::GetDefault().Post(kMediaAudioSessionRouteChangeNotification, nullptr, info);
    // The log lines add up over the test, so a count still at 1 shows that the second notification
    // restarted nothing.
    EXPECT_EQ(1, MediaTestScope::CountLines("Restarting video playback"));
    EXPECT_FLOAT_EQ(0.0f, loader->GetPlayer()->GetRate());
}
TEST_F(MediaLoaderTest, TheFrameStepsMoveTheMediaClockWithTheRunLoopAndDeliverCallbacks)
{
    VirtualRunLoopClock runLoopClock(10.0);
    RunLoop::GetMain().SetClock(&runLoopClock);
    // The slot table outlives this test, so both entries are saved here and put back at the end.
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    const PlayerLoopStepFunction savedPre = slots[kPlayerLoopSystem_PreUpdate_UpdateVideo];
    const PlayerLoopStepFunction savedPost = slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideo];
    InstallMediaFrameSteps();
    std::shared_ptr<AVFoundationMediaLoader> loader = Open(SmallClip(300, 30));
    for (int frame = 0; frame < 4; ++frame)
    {
        slots[kPlayerLoopSystem_PreUpdate_UpdateVideo]();
        slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideo]();
        runLoopClock.Advance(0.25);
    }
    EXPECT_EQ(1, owner.ready);
    // The steps see the run loop at 10.0, 10.25, 10.5 and 10.75, so the media clock moves by 0.75.
    // The advance after the fourth frame is seen by no step, and the start at 10.0 must not count.
    EXPECT_DOUBLE_EQ(0.75, media.Clock().Now());
    slots[kPlayerLoopSystem_PreUpdate_UpdateVideo] = savedPre;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideo] = savedPost;
    // The run loop was given the address of a local clock, so it is reset before that clock goes
    // away.
    RunLoop::GetMain().Reset();
}
} // namespace
