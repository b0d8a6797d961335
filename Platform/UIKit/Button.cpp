#include "Platform/UIKit/Button.h"

Button::Button(ButtonType type, const CGRect& frame) : View(frame), m_Type(type)
{
}

void Button::SetTitle(const std::string& title, uint64_t state)
{
    for (auto& entry : m_Titles)
        if (entry.first == state)
        {
            entry.second = title;
            return;
        }
    m_Titles.emplace_back(state, title);
}

std::string Button::GetTitle(uint64_t state) const
{
    // A state without its own title shows the normal one.
    const std::string* normal = nullptr;
    for (const auto& entry : m_Titles)
    {
        if (entry.first == state)
            return entry.second;
        if (entry.first == kControlStateNormal)
            normal = &entry.second;
    }
    return normal != nullptr ? *normal : std::string();
}

void Button::AddTarget(std::function<void()> action, uint64_t events)
{
    m_Targets.push_back(Target{std::move(action), events});
}

void Button::SendActions(uint64_t events)
{
    // An action may add targets; the list is walked as it was.
    const std::vector<Target> targets = m_Targets;
    for (const Target& target : targets)
        if ((target.events & events) != 0 && target.action)
            target.action();
}
