#include "Platform/UIKit/Toolbar.h"

void Toolbar::SetItems(std::vector<BarButtonItem> items)
{
    for (const BarButtonItem& item : m_Items)
        if (item.customView != nullptr)
            item.customView->RemoveFromSuperview();
    m_Items = std::move(items);
    for (const BarButtonItem& item : m_Items)
        if (item.customView != nullptr)
            AddSubview(item.customView);
}

bool Toolbar::Press(int64_t systemItem)
{
    for (const BarButtonItem& item : m_Items)
    {
        if (item.systemItem != systemItem || !item.action)
            continue;
        // The action may replace the items.
        const std::function<void()> action = item.action;
        action();
        return true;
    }
    return false;
}
