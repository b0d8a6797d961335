/*
 * Plays one full-screen movie while the engine is paused. initAndPlay pauses and queues the start
 * on the main run loop; actuallyStartTheMovie builds the controller and the player, and
 * onPlayerReady joins the two and presents them. The end of the video, an error, a dismissal, a
 * touch and the destructor all lead to finish, which takes everything down and lets the engine run
 * again. Callbacks that may arrive late hold weak pointers, so they do not keep a movie alive.
 */
#include "Classes/Vuruz/AVKitVideoPlayback.h"
#include "Classes/VuruzAppController.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/View.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

// The state is set before the action runs because handleTap, which the action reaches, does
// nothing unless the recogniser has ended.
void UICancelGestureRecognizer::touchesBegan(const std::vector<Touch*>&, const TouchesEvent&)
{
    // Ends at touch-down; the tap recogniser's own handling would wait for the lift.
    m_State = kStateEnded;
    // The action may end the movie and with it this recogniser: it runs from a copy.
    const Action action = m_Action;
    if (action)
        action(this);
}

// Returned by reference so that a starter can assign to it and finish can reset it. The static is
// made on the first call.
std::shared_ptr<AVKitVideoPlayback>& ActiveFullScreenMovie()
{
    static std::shared_ptr<AVKitVideoPlayback> s_Active;
    return s_Active;
}

int FullScreenMovieIsActive()
{
    return ActiveFullScreenMovie() != nullptr ? 1 : 0;
}

void FullScreenMovieTryResume()
{
    // The local strong pointer keeps the movie alive through the call, even if the global one is
    // cleared meanwhile.
    if (std::shared_ptr<AVKitVideoPlayback> movie = ActiveFullScreenMovie())
        movie->onPlayerTryResume();
}

void AVKitVideoPlayback::initialize()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        // The replacements apply to the controller class, not to one movie, hence the single
        // installation. A movie turns the way the application's root controller allows; without a
        // root, every way but upside down.
        MediaPlayerViewController::ReplaceSupportedInterfaceOrientations([](const MediaPlayerViewController&) {
            VuruzAppController* app = GetAppController();
            ViewController* root = app != nullptr ? app->rootViewController() : nullptr;
            return root != nullptr ? root->SupportedInterfaceOrientations() : kInterfaceOrientationMaskAllButUpsideDown;
        });
        MediaPlayerViewController::ReplacePrefersStatusBarHidden([](const MediaPlayerViewController&) {
            // While a movie is active the status bar goes with the playback controls: shown with
            // them, hidden without. With no movie or no controller yet, the root controller's own
            // wish counts, and without a root the bar is not hidden.
            if (std::shared_ptr<AVKitVideoPlayback> movie = ActiveFullScreenMovie())
                if (MediaPlayerViewController* controller = movie->videoViewController())
                    return !controller->GetShowsPlaybackControls();
            VuruzAppController* app = GetAppController();
            ViewController* root = app != nullptr ? app->rootViewController() : nullptr;
            return root != nullptr && root->PrefersStatusBarHidden();
        });
    });
}

std::shared_ptr<AVKitVideoPlayback> AVKitVideoPlayback::initAndPlay(const MediaURL& url, const float (&bgColor)[4],
                                                                     bool showControls, const std::string& videoGravity,
                                                                     bool cancelOnTouch)
{
    initialize();
    SetFullScreenMovieQueries(&FullScreenMovieIsActive, &FullScreenMovieTryResume);
    // The movie must be owned by a shared_ptr from the start, since shared_from_this and
    // weak_from_this are used later. The constructor is private, which rules out make_shared.
    std::shared_ptr<AVKitVideoPlayback> movie(new AVKitVideoPlayback());
    VuruzPause(1);
    for (int i = 0; i < 4; ++i)
        movie->m_BgColor[i] = bgColor[i];
    movie->m_ShowControls = showControls;
    movie->m_VideoGravity = videoGravity;
    movie->m_CancelOnTouch = cancelOnTouch;
    // The queued start does not own the movie. The caller has to keep the returned pointer until
    // that turn of the loop; if it is dropped earlier, the start is skipped and the destructor's
    // finish ends the pause.
    std::weak_ptr<AVKitVideoPlayback> weak = movie;
    RunLoop::GetMain().PerformAfterDelay(0.0, [weak, url] {
        if (std::shared_ptr<AVKitVideoPlayback> self = weak.lock())
            self->actuallyStartTheMovie(url);
    });
    return movie;
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    finish();
}

// Only prepares the controller and begins loading; nothing is on screen until onPlayerReady. The
// controller is held by a plain pointer whose reference finish releases.
void AVKitVideoPlayback::actuallyStartTheMovie(const MediaURL& url)
{
    m_VideoViewController = new MediaPlayerViewController();
    m_VideoViewController->SetShowsPlaybackControls(m_ShowControls);
    m_VideoViewController->SetBackgroundColor(m_BgColor);
    m_VideoViewController->SetVideoGravity(m_VideoGravity);
    m_VideoViewController->SetTransitioningDelegate(this);
    m_VideoViewController->SetAllowsPictureInPicturePlayback(false);
    if (m_CancelOnTouch)
    {
        // The recogniser belongs to the view of the controller this movie holds, so a strong
        // pointer here would form a cycle.
        std::weak_ptr<AVKitVideoPlayback> weak = shared_from_this();
        m_VideoViewController->GetView()->AddGestureRecognizer(
            std::make_shared<UICancelGestureRecognizer>([weak](UICancelGestureRecognizer* recognizer) {
                if (std::shared_ptr<AVKitVideoPlayback> self = weak.lock())
                    self->handleTap(recognizer);
            }));
    }
    m_VideoPlayer.reset(new VideoPlayer());
    // Set before loadVideo, so that the callbacks of the load find their receiver.
    m_VideoPlayer->setDelegate(this);
    m_VideoPlayer->loadVideo(url);
}

void AVKitVideoPlayback::handleTap(UICancelGestureRecognizer* recognizer)
{
    if (m_CancelOnTouch && recognizer->state() == UICancelGestureRecognizer::kStateEnded)
        finish();
}

void AVKitVideoPlayback::onPlayerReady()
{
    // Either is null once finish has run, and a late callback must not start the movie again.
    if (m_VideoViewController == nullptr || m_VideoPlayer == nullptr)
        return;
    m_VideoViewController->SetPlayer(m_VideoPlayer->player());
    VuruzAppController* app = GetAppController();
    if (app != nullptr && app->rootView() != nullptr)
    {
        const CGRect bounds = app->rootView()->GetBounds();
        const MediaSize screen{double(bounds.size.width), double(bounds.size.height)};
        // Only the plain aspect-fit gravity is raised to fill; any other gravity chosen by the
        // caller is kept.
        if (VideoPlayer::CheckScalingModeAspectFill(m_VideoPlayer->videoSize(), screen) &&
            m_VideoViewController->GetVideoGravity() == kMediaVideoGravityResizeAspect)
            m_VideoViewController->SetVideoGravity(kMediaVideoGravityResizeAspectFill);
    }
    m_VideoPlayer->playVideoPlayer();
    ViewController* top = app != nullptr ? app->topMostController() : nullptr;
    // Skips presenting when the controller is already on top or on its way, for instance if the
    // player reports ready a second time.
    if (top != nullptr && top != m_VideoViewController && !m_VideoViewController->IsBeingPresented())
        top->PresentViewController(m_VideoViewController, false);
}

void AVKitVideoPlayback::onPlayerDidFinishPlayingVideo()
{
    finish();
}

void AVKitVideoPlayback::onPlayerError(const VideoPlayerError*)
{
    finish();
}

void AVKitVideoPlayback::onPlayerTryResume()
{
    if (m_VideoPlayer != nullptr && !m_VideoPlayer->isPlaying())
        m_VideoPlayer->resume();
}

// Used as the notice that the controller is going away, for example when the user closes it. The
// null result offers no animation of its own.
void* AVKitVideoPlayback::AnimationControllerForDismissedController(ViewController* dismissed)
{
    if (dismissed != nullptr && dismissed == m_VideoViewController)
        finish();
    return nullptr;
}

// May be called repeatedly: each part is tested, taken down and set to null, so a second pass
// finds nothing left. The mutex is recursive because dismissing the controller can lead back here
// on the same thread. From the destructor `keep` is empty, as no owner is left.
void AVKitVideoPlayback::finish()
{
    // Clearing the global reference may drop the last one but this; the lock goes before it.
    std::shared_ptr<AVKitVideoPlayback> keep = weak_from_this().lock();
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    VuruzAppController* app = GetAppController();
    ViewController* top = app != nullptr ? app->topMostController() : nullptr;
    // Dismisses only a controller that is on top and not already leaving, so a dismissal that
    // brought us here is not started twice.
    if (m_VideoViewController != nullptr && top == m_VideoViewController && !m_VideoViewController->IsBeingDismissed())
        if (ViewController* presenting = m_VideoViewController->GetPresentingViewController())
            presenting->DismissViewController(false);
    if (m_VideoPlayer != nullptr)
    {
        m_VideoPlayer->unloadPlayer();
        m_VideoPlayer.reset();
    }
    if (m_VideoViewController != nullptr)
    {
        // Others may still hold the controller after our Release; without the delegate it cannot
        // call a movie that is gone.
        m_VideoViewController->SetTransitioningDelegate(nullptr);
        m_VideoViewController->Release();
        m_VideoViewController = nullptr;
    }
    // The test for this movie matters when an older one is destroyed after a new one was stored:
    // the new one stays.
    if (ActiveFullScreenMovie().get() == this)
        ActiveFullScreenMovie().reset();
    if (iPhonePlayerIsPaused())
        VuruzPause(0);
}
