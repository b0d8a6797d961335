/*
 * Creates a controller's profiles and motion on first request, so repeated Add calls return the
 * same object with its state intact; PressPause does nothing while no handler is set.
 */
#include "Platform/GameControllers/GameController.h"

ExtendedGamepad& GameController::AddExtendedGamepad()
{
    if (m_Extended == nullptr)
        m_Extended.reset(new ExtendedGamepad());
    return *m_Extended;
}

BasicGamepad& GameController::AddGamepad()
{
    if (m_Basic == nullptr)
        m_Basic.reset(new BasicGamepad());
    return *m_Basic;
}

GameControllerMotion& GameController::AddMotion()
{
    if (m_Motion == nullptr)
        m_Motion.reset(new GameControllerMotion());
    return *m_Motion;
}

void GameController::PressPause()
{
    if (m_PausedHandler)
        m_PausedHandler(*this);
}
