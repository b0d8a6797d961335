#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/UIKit/View.h"

// A button (UIButton): its title per control state and the actions it sends for control events.
class Button : public View
{
public:
    enum ButtonType
    {
        kTypeCustom = 0,
        kTypeRoundedRect = 1,
    };
    enum : uint64_t
    {
        kControlStateNormal = 0,
        kControlEventTouchUpInside = 1u << 6,
    };

    Button(ButtonType type, const CGRect& frame);
    ButtonType GetButtonType() const { return m_Type; }
    void SetTitle(const std::string& title, uint64_t state);
    std::string GetTitle(uint64_t state) const;
    void AddTarget(std::function<void()> action, uint64_t events);
    // As the touch handling does: runs every action registered for any of the events.
    void SendActions(uint64_t events);

private:
    struct Target
    {
        std::function<void()> action;
        uint64_t events;
    };
    ButtonType m_Type;
    std::vector<std::pair<uint64_t, std::string>> m_Titles;
    std::vector<Target> m_Targets;
};
