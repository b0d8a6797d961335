/*
 * Carries the Game Center screen's settings and reports its closing; an identifier set without the
 * property is dropped, so the getter keeps returning the earlier, empty value.
 */
#include "Platform/GameServices/GameServicesViewController.h"

GameServicesViewController::GameServicesViewController(bool hasLeaderboardIdentifier)
    : m_HasLeaderboardIdentifier(hasLeaderboardIdentifier)
{
}

void GameServicesViewController::SetLeaderboardIdentifier(const std::string& identifier)
{
    // Without the property the platform would raise an unrecognised selector.
    if (m_HasLeaderboardIdentifier)
        m_LeaderboardIdentifier = identifier;
}

void GameServicesViewController::Done()
{
    // The delegate is a raw pointer, so it must outlive the screen or be cleared first.
    if (m_Delegate != nullptr)
        m_Delegate->GameCenterViewControllerDidFinish(this);
}
