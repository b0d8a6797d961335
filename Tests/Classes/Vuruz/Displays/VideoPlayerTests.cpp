/*
 * Plays small generated clips through the video player, the engine's media loader and the
 * full-screen movie, and checks textures, printed errors, delegate calls and the pause state. Time
 * is a clock that the tests advance by hand, and callbacks wait for the main loop, so a test
 * loads, pumps and then moves the clock. Tests that need textures call StartGLES first and release
 * its view and window at their end. The movie fixture extends the player's one with the engine's
 * objects and pause state.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "Classes/Vuruz/AVKitVideoPlayback.h"
#include "Classes/Vuruz/CVTextureCache.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Classes/Vuruz/VideoPlayer.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/Media/MediaClipFormat.h"
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Tests/Classes/Vuruz/Displays/DisplayTestSupport.h"
#include "Tests/Fixtures/Media/MediaTestSupport.h"

namespace
{
struct Delegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    // Keeps one entry per report: true if an error object came with it, false if the pointer was
    // null.
    void onPlayerError(const VideoPlayerError* error) override { errors.push_back(error != nullptr); }
    int ready = 0;
    int finished = 0;
    std::vector<bool> errors;
};

class VideoPlayerTest : public ::testing::Test
{
protected:
    // The main loop outlives the fixture, so it is reset to keep callbacks still queued out of the
    // next test.
    void TearDown() override
    {
        DisplayManager::DestroyForTests();
        RegisterDisplaySurfaceBackend(apiOpenGLES3, nullptr);
        RunLoop::GetMain().Reset();
    }
    // The framework's threads, then the main queue, a few times over.
    void Pump()
    {
        // One round is not enough: a callback run on the main queue can start work whose own
        // answer arrives a round later.
        for (int i = 0; i < 4; ++i)
        {
            // A step of zero lets work that is due run without moving the playback time.
            media.Clock().Advance(0.0);
            RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast);
        }
    }
    // Writes the clip, sets the delegate before loading so that no report is missed, and returns
    // what was printed until the pumping ended. With a url the clip is still written, but the
    // player gets the url; path then tells a source factory where the bytes are. Each call
    // overwrites path.
    std::string Load(VideoPlayer& player, const MediaClipSource& source, const std::string& url = std::string())
    {
        path = media.WriteClip(source);
        player.setDelegate(&delegate);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(player.loadVideo(url.empty() ? MediaURL::FileURLWithPath(path) : MediaURL::WithString(url)));
        Pump();
        return testing::internal::GetCapturedStdout();
    }
    // Builds the main display on a GL context, which the texture tests need. TearDown does not
    // release the view and window, so the calling test does.
    void StartGLES()
    {
        InstallGLESContextServices();
        ASSERT_TRUE(GLESContext_InitMain());
        InitRenderingGLES(apiOpenGLES3, [](const char*) { return true; });
        RegisterDisplaySurfaceBackendGLES();
        window = new Window(CGRectMake(0, 0, 4, 4));
        view = new View(CGRectMake(0, 0, 4, 4));
        DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
        main->createWithWindow(window, view);
        main->initRendering();
    }
    // RGBA of a texture, through a framebuffer it is attached to.
    std::vector<uint8_t> ReadTexture(uint32_t name, int width, int height)
    {
        const GLFunctions& gl = *GetPlatformGLFunctions();
        uint32_t framebuffer = 0;
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(0x8D40, framebuffer);
        gl.framebufferTexture2D(0x8D40, 0x8CE0, 0x0DE1, name, 0);
        // The width is widened first, so the whole product is computed as size_t.
        std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
        gl.readPixels(0, 0, width, height, 0x1908, 0x1401, rgba.data());
        gl.bindFramebuffer(0x8D40, 0);
        gl.deleteFramebuffers(1, &framebuffer);
        return rgba;
    }

    // Declared first and therefore destroyed last, after the other members of the fixture.
    MediaTestScope media;
    SelectedAPIScope api{apiOpenGLES3};
    Delegate delegate;
    std::string path;
    Window* window = nullptr;
    View* view = nullptr;
};

// The frame's BGRA as the GL texture holds it: RGBA, rows bottom first in the read-back.
std::vector<uint8_t> AsReadBack(const std::vector<uint8_t>& bgra, int width, int height)
{
    std::vector<uint8_t> rgba(bgra.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Source and destination use the same index, so rows stay where they are; only bytes 0
            // and 2 of a pixel change places. 30, 20, 10, 40 becomes 10, 20, 30, 40.
            const uint8_t* s = &bgra[(size_t(y) * width + x) * 4];
            uint8_t* d = &rgba[(size_t(y) * width + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    return rgba;
}

TEST_F(VideoPlayerTest, ANonPlayableAssetReportsPrepareAssetWithoutAnError)
{
    VideoPlayer player;
    MediaClipSource source = SmallClip(10, 30);
    source.flags = ::media::kMediaClipFlagNotPlayable;
    EXPECT_EQ("[prepareAsset]Error: Item cannot be played\n", Load(player, source));
    // Exactly one report, and with a null error: the reason is found only in the printed line.
    EXPECT_EQ(std::vector<bool>{false}, delegate.errors);
    EXPECT_FALSE(player.readyToPlay());
}

TEST_F(VideoPlayerTest, ANetworkClipDoesNotPlayToATexture)
{
    // Serves the network address from the local clip. The lambda reads path when the source is
    // opened, by which time Load has written it.
    MediaURLAsset::SetNetworkSourceFactory([this](const MediaURL&) { return OpenMediaFileByteSource(path); });
    VideoPlayer player;
    EXPECT_EQ("", Load(player, SmallClip(10, 30), "http://clips.test/intro.raw"));
    ASSERT_TRUE(player.readyToPlay());
    testing::internal::CaptureStdout();
    // The player is ready, so the refusal comes from preparing the reader, which needs a file.
    EXPECT_FALSE(player.playToTexture());
    EXPECT_EQ("[prepareReader]Error: non-file url. no video to texture.\n", testing::internal::GetCapturedStdout());
    // The refusal comes before playback starts; otherwise the clip would be running without a
    // texture. The same player can still play it the ordinary way.
    EXPECT_FLOAT_EQ(0.0f, player.player()->GetRate());
    EXPECT_TRUE(player.playVideoPlayer());
}

TEST_F(VideoPlayerTest, AReaderThatCannotBeMadeStopsTheTextureRoad)
{
    VideoPlayer player;
    Load(player, SmallClip(10, 30));
    ASSERT_TRUE(player.readyToPlay());
    // Removed only after loading: the asset is ready, but the reader has to open the file again
    // and fails.
    ASSERT_EQ(0, ::unlink(path.c_str()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player.playToTexture());
    EXPECT_EQ("[prepareReader]Error: Cannot Open\n", testing::internal::GetCapturedStdout());
    // This time an error object comes with the report, unlike for the asset that cannot be played.
    EXPECT_EQ(std::vector<bool>{true}, delegate.errors);
    EXPECT_EQ(0, player.curFrameTexture());
}

TEST_F(VideoPlayerTest, SeekingTakesWholeSecondsAndUnloadingTwiceIsHarmless)
{
    VideoPlayer player;
    Load(player, SmallClip(300, 30));
    ASSERT_TRUE(player.readyToPlay());
    // 300 frames at 30 a second last 10 seconds.
    EXPECT_FLOAT_EQ(10.0f, player.durationSeconds());
    player.seekTo(2.7f);
    // 2.7 goes to second 3, so the value is rounded and not cut to 2.
    EXPECT_EQ(0, MediaTimeCompare(MediaTimeMake(3, 1), player.player()->GetCurrentTime()));
    player.unloadPlayer();
    // The second call finds nothing loaded and must leave the player in the same empty state.
    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_FLOAT_EQ(0.0f, player.durationSeconds());
}

TEST_F(VideoPlayerTest, FramesReachTheTextureUnchangedAndARepeatedQueryDecodesNothing)
{
    StartGLES();
    VideoPlayer player;
    Load(player, SmallClip(30, 30));
    ASSERT_TRUE(player.readyToPlay());
    ASSERT_TRUE(player.playToTexture());
    media.Clock().Advance(0.1);
    const intptr_t texture = player.curFrameTexture();
    ASSERT_NE(0, texture);
    // Taken after the first query. The clock does not move before the second, so it must return
    // the same texture and leave this count alone.
    const int decoded = player.decodedSampleCount();
    EXPECT_EQ(texture, player.curFrameTexture());
    EXPECT_EQ(decoded, player.decodedSampleCount());
    // The first frame after 0.1 s is the fourth (3/30 s).
    const std::vector<uint8_t> expected = AsReadBack(TestFramePixels(4, 2, 4), 4, 2);
    EXPECT_EQ(expected, ReadTexture(uint32_t(texture), 4, 2));

    // Drawn from that texture into another target, the frame reads back the same.
    const GLFunctions& gl = *GetPlatformGLFunctions();
    uint32_t target = 0;
    gl.genTextures(1, &target);
    gl.bindTexture(0x0DE1, target);
    // Given no pixels, so matching content can only come from the blit below.
    gl.texImage2D(0x0DE1, 0, 0x1908, 4, 2, 0, 0x1908, 0x1401, nullptr);
    uint32_t framebuffers[2] = {0, 0};
    gl.genFramebuffers(2, framebuffers);
    // The player's texture is on the read side and the new one on the draw side. Both rectangles
    // are 4 by 2, so nothing is scaled.
    gl.bindFramebuffer(0x8CA8, framebuffers[0]);
    gl.framebufferTexture2D(0x8CA8, 0x8CE0, 0x0DE1, uint32_t(texture), 0);
    gl.bindFramebuffer(0x8CA9, framebuffers[1]);
    gl.framebufferTexture2D(0x8CA9, 0x8CE0, 0x0DE1, target, 0);
    gl.blitFramebuffer(0, 0, 4, 2, 0, 0, 4, 2, 0x4000, 0x2600);
    gl.bindFramebuffer(0x8D40, 0);
    gl.deleteFramebuffers(2, framebuffers);
    EXPECT_EQ(expected, ReadTexture(target, 4, 2));
    gl.deleteTextures(1, &target);
    player.unloadPlayer();
    view->Release();
    window->Release();
}

// The engine's loader on a clip stored inside a larger file: the bytes come through the range road,
// and a frame turned into a texture as the owner's blitter does reads back unchanged.
TEST_F(VideoPlayerTest, AClipInsideAFilePlaysThroughTheRangeRoadIntoATexture)
{
    StartGLES();
    const MediaClipSource source = SmallClip(30, 30);
    path = media.WriteClip(source);
    const uint64_t offset = 3001;
    // Writes over the file that WriteClip made: the clip now begins at byte 3001, so a reader that
    // started at byte 0 would not find it.
    ASSERT_TRUE(WriteMediaClipFile(path, source, offset, 64));
    int owner = 0;
    std::shared_ptr<AVFoundationMediaLoader> loader = AVFoundationMediaLoader::Create(&owner, false);
    // The loader gets the clip's own length, not the file's, because the file holds other bytes
    // around it.
    ASSERT_TRUE(loader->OpenWithFile(path.c_str(), offset, WriteMediaClip(source).size()));
    // A scheme other than the file one shows that the asset does not open the path itself; its
    // reads go through the loader.
    EXPECT_EQ("rorovozoze", loader->GetAsset()->GetURL().GetScheme());
    for (int i = 0; i < 8; ++i)
    {
        media.Clock().Advance(0.0);
        loader->UpdateQueueFlush();
        // Play waits for the fourth round, so the earlier ones can prepare the asset; the
        // remaining rounds let playback start.
        if (i == 3)
            loader->Play();
    }
    ASSERT_TRUE(loader->IsPlaying());
    media.Clock().Advance(0.5);
    MediaTime time = loader->GetCurrentTime();
    PixelBuffer* frame = loader->CopyPixelBufferForItemTime(time);
    ASSERT_NE(nullptr, frame);
    void* cache = NewCVTextureCache();
    void* texture = CreateTextureFromCVTextureCache(cache, frame, 4, 2);
    ASSERT_NE(nullptr, texture);
    // 0.5 seconds at 30 frames a second is frame number 15.
    EXPECT_EQ(AsReadBack(TestFramePixels(4, 2, 15), 4, 2), ReadTexture(GetGLTextureFromCVTextureCache(texture), 4, 2));
    ReleaseCVObject(texture);
    ReleaseCVObject(cache);
    // The copied frame belongs to the caller, so it is released here, after the texture made from
    // it.
    frame->Release();
    loader->StopOutput();
    loader.reset();
    view->Release();
    window->Release();
}

TEST_F(VideoPlayerTest, ARouteChangeRestartsEachStoppedPlayerOnceAndNeverOneTheUserPaused)
{
    StartGLES();
    VideoPlayer stopped;
    VideoPlayer paused;
    Load(stopped, SmallClip(300, 30), std::string());
    const std::string first = path;
    Load(paused, SmallClip(300, 30), std::string());
    ASSERT_TRUE(stopped.playToTexture());
    ASSERT_TRUE(paused.playToTexture());
    // Goes through the wrapper, which makes it the user's own pause. The other player is stopped
    // below on its inner player, so its wrapper sees no such request.
    paused.pause();
    // The system stops playback when the old route goes away.
    NotificationCenter::GetDefault().Post(kMediaAudioSessionRouteChangeNotification, nullptr,
                                          {{kMediaAudioSessionRouteChangeReasonKey, int32_t(2)}});
    stopped.player()->Pause();
    media.Clock().Advance(0.1);
    // Both players are asked for a frame after the route change before their rates are compared.
    stopped.curFrameTexture();
    paused.curFrameTexture();
    EXPECT_FLOAT_EQ(1.0f, stopped.player()->GetRate());
    EXPECT_FLOAT_EQ(0.0f, paused.player()->GetRate());
    // Restarted once: a later stop stays.
    stopped.player()->Pause();
    media.Clock().Advance(0.1);
    stopped.curFrameTexture();
    // The route change was used up by the first restart, so this stop holds although another frame
    // was asked for.
    EXPECT_FLOAT_EQ(0.0f, stopped.player()->GetRate());
    stopped.unloadPlayer();
    paused.unloadPlayer();
    view->Release();
    window->Release();
}

TEST_F(VideoPlayerTest, TheAspectFillTestAcceptsOnlyTheScreensRatioOrANarrowerOneByLessThanAPixel)
{
    struct Case
    {
        MediaSize video;
        MediaSize screen;
        bool fill;
    };
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}, true},
        {{1919.5, 1080}, {1280, 720}, false},
        {{2000, 1080}, {1280, 720}, false},
        {{1440, 1080}, {1280, 720}, false},
    };
    // The video's width differs in each row, so it is enough to name the failing one.
    for (const Case& c : cases)
        EXPECT_EQ(c.fill, VideoPlayer::CheckScalingModeAspectFill(c.video, c.screen)) << c.video.width;
}

class FullScreenMovieTest : public VideoPlayerTest
{
protected:
    // The engine pauses only once its settings are loaded; the pause message goes to every object.
    void SetUp() override
    {
        InitializeObjectUnit();
        // A copy of the whole set, since the next line changes the shared one in place; TearDown
        // writes it back.
        m_Saved = GetPlayerFrameServices();
        GetPlayerFrameServices().hasBuildSettings = [] { return true; };
    }
    // The order matters. The movie goes first, then the engine is resumed while the replaced
    // services still report loaded settings; only then are the services restored and the objects
    // cleaned up.
    void TearDown() override
    {
        ActiveFullScreenMovie().reset();
        VuruzPause(0);
        GetPlayerFrameServices() = m_Saved;
        CleanupObjectUnit();
        VideoPlayerTest::TearDown();
    }
    PlayerFrameServices m_Saved;

    std::shared_ptr<AVKitVideoPlayback> Start(bool cancelOnTouch)
    {
        path = media.WriteClip(SmallClip(30, 30));
        const float black[4] = {0, 0, 0, 1};
        // The global slot owns the movie. The returned pointer is a second owner, so a caller that
        // keeps it would keep the movie alive after its end.
        ActiveFullScreenMovie() = AVKitVideoPlayback::initAndPlay(MediaURL::FileURLWithPath(path), black, false,
                                                                  kMediaVideoGravityResizeAspect, cancelOnTouch);
        return ActiveFullScreenMovie();
    }
};

TEST_F(FullScreenMovieTest, ATouchDownEndsACancellableMovieAndTheEngineResumes)
{
    // Held weakly, so that expired() below can show the movie was really destroyed when the slot
    // let it go.
    std::weak_ptr<AVKitVideoPlayback> movie = Start(true);
    EXPECT_TRUE(iPhonePlayerIsPaused());
    EXPECT_EQ(1, FullScreenMovieIsActive());
    // The engine is paused at once, but the player appears only after the loading callbacks have
    // run in Pump.
    EXPECT_EQ(nullptr, movie.lock()->videoPlayer());
    Pump();
    ASSERT_NE(nullptr, movie.lock()->videoPlayer());
    EXPECT_TRUE(movie.lock()->videoPlayer()->isPlaying());
    View* movieView = movie.lock()->videoViewController()->GetView();
    // Comes from the true passed to Start; the next test passes false and finds no recognizer.
    ASSERT_EQ(1u, movieView->GetGestureRecognizers().size());
    auto recognizer = std::dynamic_pointer_cast<UICancelGestureRecognizer>(movieView->GetGestureRecognizers()[0]);
    ASSERT_NE(nullptr, recognizer);
    // An empty set of touches is enough, since the start of a touch alone ends the movie. The
    // shared pointer keeps the recognizer alive while the movie that owns its view goes away.
    recognizer->touchesBegan({}, TouchesEvent());
    EXPECT_EQ(0, FullScreenMovieIsActive());
    EXPECT_TRUE(movie.expired());
    EXPECT_FALSE(iPhonePlayerIsPaused());
}

TEST_F(FullScreenMovieTest, WithoutAMovieNothingIsActiveAndTheEndOfTheFileEndsOne)
{
    EXPECT_EQ(0, FullScreenMovieIsActive());
    // Called with an empty slot, which must do no harm.
    FullScreenMovieTryResume();
    Start(false);
    Pump();
    EXPECT_TRUE(ActiveFullScreenMovie()->videoViewController()->GetView()->GetGestureRecognizers().empty());
    EXPECT_TRUE(ActiveFullScreenMovie()->videoViewController()->PrefersStatusBarHidden());
    // The clip lasts 30 / 30 = 1 second, so this passes its end, and the movie ends without a
    // touch.
    media.Clock().Advance(1.5);
    EXPECT_EQ(0, FullScreenMovieIsActive());
    EXPECT_FALSE(iPhonePlayerIsPaused());
}
} // namespace
