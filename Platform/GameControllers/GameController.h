#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Platform/GameControllers/GameControllerProfiles.h"

// One connected controller. A virtual one: tests set its profiles, elements and motion directly and
// press its pause button. Main thread.
class GameController
{
public:
    typedef std::function<void(GameController&)> PausedHandler;

    std::string vendorName = "Virtual";
    // Attached to the device (a case or grip) rather than paired over the air.
    bool attachedToDevice = false;

    // Null when the controller lacks the profile or has no motion.
    ExtendedGamepad* GetExtendedGamepad() { return m_Extended.get(); }
    BasicGamepad* GetGamepad() { return m_Basic.get(); }
    GameControllerMotion* GetMotion() { return m_Motion.get(); }
    ExtendedGamepad& AddExtendedGamepad();
    BasicGamepad& AddGamepad();
    GameControllerMotion& AddMotion();

    bool HasPausedHandler() const { return static_cast<bool>(m_PausedHandler); }
    void SetPausedHandler(PausedHandler handler) { m_PausedHandler = std::move(handler); }
    // The framework calls the handler, as for a press of the pause button.
    void PressPause();

private:
    std::unique_ptr<ExtendedGamepad> m_Extended;
    std::unique_ptr<BasicGamepad> m_Basic;
    std::unique_ptr<GameControllerMotion> m_Motion;
    PausedHandler m_PausedHandler;
};
