#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Classes/Vuruz/VideoPlayer.h"
#include "Platform/Media/MediaPlayerViewController.h"
#include "Platform/UIKit/GestureRecognizer.h"
#include "Platform/UIKit/Touch.h"

class AVKitVideoPlayback;

// A tap recogniser that is done on the first touch-down.
class UICancelGestureRecognizer : public GestureRecognizer
{
public:
    enum : int32_t
    {
        kStatePossible = 0,
        kStateEnded = 3,
    };
    typedef std::function<void(UICancelGestureRecognizer*)> Action;

    explicit UICancelGestureRecognizer(Action action) : m_Action(std::move(action)) {}
    void touchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event);
    int32_t state() const { return m_State; }

private:
    Action m_Action;
    int32_t m_State = kStatePossible;
};

// One full-screen movie over the game, with the engine paused until it ends: loaded through a
// VideoPlayer, shown in the platform's movie controller, torn down on the end, an error, a dismissal
// or (when asked) a touch.
class AVKitVideoPlayback : public VideoPlayerDelegate,
                           public MediaTransitioningDelegate,
                           public std::enable_shared_from_this<AVKitVideoPlayback>
{
public:
    // Pauses the engine at once; the movie starts on a later turn of the main run loop.
    static std::shared_ptr<AVKitVideoPlayback> initAndPlay(const MediaURL& url, const float (&bgColor)[4],
                                                           bool showControls, const std::string& videoGravity,
                                                           bool cancelOnTouch);
    // Installs the movie controller's orientation and status-bar answers; once.
    static void initialize();
    ~AVKitVideoPlayback() override;

    void actuallyStartTheMovie(const MediaURL& url);
    void handleTap(UICancelGestureRecognizer* recognizer);
    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override;
    void onPlayerError(const VideoPlayerError* error) override;
    void onPlayerTryResume();
    void* AnimationControllerForDismissedController(ViewController* dismissed) override;
    void finish();

    MediaPlayerViewController* videoViewController() const { return m_VideoViewController; }
    VideoPlayer* videoPlayer() const { return m_VideoPlayer.get(); }

private:
    AVKitVideoPlayback() = default;

    MediaPlayerViewController* m_VideoViewController = nullptr;
    std::unique_ptr<VideoPlayer> m_VideoPlayer;
    float m_BgColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::string m_VideoGravity;
    bool m_ShowControls = false;
    bool m_CancelOnTouch = false;
    std::recursive_mutex m_Lock;
};

// The active movie, the one strong reference; a starter stores it, only finish clears it.
std::shared_ptr<AVKitVideoPlayback>& ActiveFullScreenMovie();
int FullScreenMovieIsActive();
void FullScreenMovieTryResume();
