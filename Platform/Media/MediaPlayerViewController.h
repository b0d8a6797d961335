#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "Platform/UIKit/ViewController.h"

class MediaPlayer;
class MediaPlayerViewController;

// Video gravity values: how a movie fills its view.
constexpr const char* kMediaVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
constexpr const char* kMediaVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
constexpr const char* kMediaVideoGravityResize = "AVLayerVideoGravityResize";

// Asked when a player view controller is dismissed; the answer is the animation (null: the system's).
class MediaTransitioningDelegate
{
public:
    virtual ~MediaTransitioningDelegate() = default;
    virtual void* AnimationControllerForDismissedController(ViewController* dismissed) = 0;
};

// The platform's full-screen movie controller: shows a player with or without its controls. Its two
// appearance answers can be replaced process-wide, as an app may swap the class's methods.
class MediaPlayerViewController : public ViewController
{
public:
    typedef std::function<uint64_t(const MediaPlayerViewController&)> OrientationsMethod;
    typedef std::function<bool(const MediaPlayerViewController&)> StatusBarMethod;

    MediaPlayerViewController() = default;

    void SetPlayer(std::shared_ptr<MediaPlayer> player) { m_Player = std::move(player); }
    const std::shared_ptr<MediaPlayer>& GetPlayer() const { return m_Player; }
    void SetShowsPlaybackControls(bool shows) { m_ShowsControls = shows; }
    bool GetShowsPlaybackControls() const { return m_ShowsControls; }
    void SetVideoGravity(const std::string& gravity) { m_VideoGravity = gravity; }
    const std::string& GetVideoGravity() const { return m_VideoGravity; }
    void SetAllowsPictureInPicturePlayback(bool allows) { m_AllowsPictureInPicture = allows; }
    bool GetAllowsPictureInPicturePlayback() const { return m_AllowsPictureInPicture; }
    // The movie view's background, RGBA.
    void SetBackgroundColor(const float (&rgba)[4])
    {
        for (int i = 0; i < 4; ++i)
            m_Background[i] = rgba[i];
    }
    const float* GetBackgroundColor() const { return m_Background; }
    // Not retained.
    void SetTransitioningDelegate(MediaTransitioningDelegate* delegate) { m_TransitioningDelegate = delegate; }
    // The stand-in presents and dismisses at once, so neither is ever under way.
    bool IsBeingPresented() const { return false; }
    bool IsBeingDismissed() const { return false; }
    // Dismissal as the player's own Done control does it: the transitioning delegate is asked first.
    void DismissFromControls();

    uint64_t SupportedInterfaceOrientations() const override;
    bool PrefersStatusBarHidden() const override;
    static void ReplaceSupportedInterfaceOrientations(OrientationsMethod method);
    static void ReplacePrefersStatusBarHidden(StatusBarMethod method);

private:
    std::shared_ptr<MediaPlayer> m_Player;
    bool m_ShowsControls = true;
    std::string m_VideoGravity = kMediaVideoGravityResizeAspect;
    bool m_AllowsPictureInPicture = true;
    float m_Background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    MediaTransitioningDelegate* m_TransitioningDelegate = nullptr;
};
