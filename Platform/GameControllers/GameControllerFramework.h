#pragma once
#include <memory>
#include <vector>
#include "Platform/GameControllers/GameController.h"

// The game-controller framework: the list of connected controllers, in connection order. Main thread.
class GameControllerFramework
{
public:
    const std::vector<std::shared_ptr<GameController>>& GetControllers() const { return m_Controllers; }
    GameController& Connect();
    // Unknown controllers are ignored.
    void Disconnect(const GameController& controller);

private:
    std::vector<std::shared_ptr<GameController>> m_Controllers;
};

// The framework behind the bundle at path, as the shell opens it at run time; null when the device
// has none, which is the default until one is installed.
GameControllerFramework* OpenGameControllerFramework(const char* bundlePath);
// Not owned; null removes it.
void InstallGameControllerFramework(GameControllerFramework* framework);
