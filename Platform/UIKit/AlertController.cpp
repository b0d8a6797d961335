/*
 * Plays an alert without a user: presenting it prints the text and queues a main-loop task, which
 * asks the responder for a button index and feeds that to PressAction.
 */
#include "Platform/UIKit/AlertController.h"
#include <cstdio>
#include "Platform/UIKit/RunLoop.h"

namespace
{
AlertController::Responder s_Responder;

int PressFirst(const AlertController& alert)
{
    return alert.GetActions().empty() ? -1 : 0;
}
} // namespace

AlertController::AlertController(std::string title, std::string message, Style style)
    : m_Title(std::move(title)), m_Message(std::move(message)), m_Style(style)
{
}

void AlertController::AddAction(AlertAction action)
{
    m_Actions.push_back(std::move(action));
}

void AlertController::PressAction(int index)
{
    // With two buttons only 0 and 1 pass; the -1 that PressFirst gives for an alert without
    // buttons stops here.
    if (index < 0 || index >= static_cast<int>(m_Actions.size()) || GetPresentingViewController() == nullptr)
        return;
    // The handler may outlive the presentation, which drops the last reference to the alert.
    const std::function<void()> handler = m_Actions[index].handler;
    DismissViewController(false);
    if (handler)
        handler();
}

void AlertController::SetHeadlessResponder(Responder responder)
{
    s_Responder = std::move(responder);
}

void AlertController::DidPresent()
{
    std::printf("[alert] %s: %s\n", m_Title.c_str(), m_Message.c_str());
    std::fflush(stdout);
    // Paired with the Release in the queued task, so the captured pointer stays valid if the alert
    // is dismissed first.
    Retain();
    RunLoop::GetMain().EnqueueMainQueue([this] {
        const int index = s_Responder ? s_Responder(*this) : PressFirst(*this);
        PressAction(index);
        Release();
    });
}
