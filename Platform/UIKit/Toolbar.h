#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "Platform/UIKit/View.h"

// One item of a toolbar (UIBarButtonItem): a custom view, or a system item with its action.
struct BarButtonItem
{
    enum : int64_t
    {
        kSystemItemDone = 0,
        kSystemItemCancel = 1,
        kCustomView = -1,
    };
    int64_t systemItem = kCustomView;
    View* customView = nullptr;
    std::function<void()> action;
};

// A bar of items (UIToolbar); custom views become its subviews.
class Toolbar : public View
{
public:
    explicit Toolbar(const CGRect& frame) : View(frame) {}

    void SetItems(std::vector<BarButtonItem> items);
    const std::vector<BarButtonItem>& GetItems() const { return m_Items; }
    // As a tap on the system item does; false when there is none.
    bool Press(int64_t systemItem);

private:
    std::vector<BarButtonItem> m_Items;
};
