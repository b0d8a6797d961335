/*
 * Keeps the connected controllers and one process-wide framework pointer, which is handed out only
 * for the exact bundle path and stays null until a framework is installed.
 */
#include "Platform/GameControllers/GameControllerFramework.h"
#include <algorithm>
#include <cstring>

namespace
{
GameControllerFramework* s_Framework = nullptr;
constexpr const char* kBundlePath = "/System/Library/Frameworks/GameController.framework";
} // namespace

GameController& GameControllerFramework::Connect()
{
    // Each controller has its own heap allocation, so the returned reference survives growth of
    // the list.
    m_Controllers.push_back(std::make_shared<GameController>());
    return *m_Controllers.back();
}

void GameControllerFramework::Disconnect(const GameController& controller)
{
    // Matches by address, not by content; a controller lives on after removal only while another
    // shared_ptr holds it.
    m_Controllers.erase(std::remove_if(m_Controllers.begin(), m_Controllers.end(),
                                       [&](const std::shared_ptr<GameController>& c) { return c.get() == &controller; }),
                        m_Controllers.end());
}

GameControllerFramework* OpenGameControllerFramework(const char* bundlePath)
{
    if (bundlePath == nullptr || std::strcmp(bundlePath, kBundlePath) != 0)
        return nullptr;
    return s_Framework;
}

void InstallGameControllerFramework(GameControllerFramework* framework)
{
    s_Framework = framework;
}
