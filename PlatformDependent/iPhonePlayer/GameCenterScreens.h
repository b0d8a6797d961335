#pragma once
#include <cstdint>
#include "Platform/GameServices/GameServicesViewController.h"

namespace GameCenter
{
// The application's root view controller, which presents the framework's views; null before the
// window exists.
ViewController* RootViewController();

// Holds one of the framework's Game Center screens while it is shown over the game, which has no
// focus meanwhile. One per kind of screen, made by the show call and gone when the player closes
// the screen. Main thread only.
class ScreenWrapper : public GameServicesViewControllerDelegate
{
public:
    static void ShowAchievements();
    // All leaderboards with the screen's default time scope.
    static void ShowLeaderboards();
    static void ShowLeaderboard(const char* identifier, int32_t timeScope);

    // The wrapper of a shown screen of that view state, else null.
    static ScreenWrapper* GetShown(int32_t viewState);
    GameServicesViewController* GetController() const { return m_Controller; }

    void GameCenterViewControllerDidFinish(GameServicesViewController* controller) override;

private:
    explicit ScreenWrapper(int32_t viewState) : m_ViewState(viewState) {}
    ~ScreenWrapper() override;
    static ScreenWrapper*& Slot(int32_t viewState);
    static void Show(int32_t viewState, const char* identifier, int32_t timeScope);

    int32_t m_ViewState;
    GameServicesViewController* m_Controller = nullptr;
};
} // namespace GameCenter
