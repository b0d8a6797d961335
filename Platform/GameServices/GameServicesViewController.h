#pragma once
#include <cstdint>
#include <string>
#include "Platform/UIKit/ViewController.h"

class GameServicesViewController;

class GameServicesViewControllerDelegate
{
public:
    virtual ~GameServicesViewControllerDelegate() = default;
    virtual void GameCenterViewControllerDidFinish(GameServicesViewController* controller) = 0;
};

// The framework's Game Center screen. Main thread only.
class GameServicesViewController : public ViewController
{
public:
    enum ViewState : int32_t
    {
        kViewStateLeaderboards = 0,
        kViewStateAchievements = 1,
    };

    // Older systems have only the leaderboard category, not the identifier property.
    explicit GameServicesViewController(bool hasLeaderboardIdentifier);

    // Not retained, as on the platform.
    void SetGameCenterDelegate(GameServicesViewControllerDelegate* delegate) { m_Delegate = delegate; }
    GameServicesViewControllerDelegate* GetGameCenterDelegate() const { return m_Delegate; }
    void SetViewState(int32_t state) { m_ViewState = state; }
    int32_t GetViewState() const { return m_ViewState; }
    bool HasLeaderboardIdentifierProperty() const { return m_HasLeaderboardIdentifier; }
    void SetLeaderboardIdentifier(const std::string& identifier);
    void SetLeaderboardCategory(const std::string& category) { m_LeaderboardCategory = category; }
    const std::string& GetLeaderboardIdentifier() const { return m_LeaderboardIdentifier; }
    const std::string& GetLeaderboardCategory() const { return m_LeaderboardCategory; }
    void SetLeaderboardTimeScope(int32_t scope) { m_LeaderboardTimeScope = scope; }
    int32_t GetLeaderboardTimeScope() const { return m_LeaderboardTimeScope; }

    // The player closes the screen: the delegate hears of it.
    void Done();

private:
    GameServicesViewControllerDelegate* m_Delegate = nullptr;
    int32_t m_ViewState = kViewStateLeaderboards;
    bool m_HasLeaderboardIdentifier;
    std::string m_LeaderboardIdentifier;
    std::string m_LeaderboardCategory;
    // The screen's own default is all time.
    int32_t m_LeaderboardTimeScope = 2;
};
