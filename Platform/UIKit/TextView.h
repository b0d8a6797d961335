#pragma once
#include <functional>
#include "Platform/UIKit/TextInput.h"

// A multi-line text input (UITextView) whose keyboard may carry an accessory view above it.
class TextView : public TextInput
{
public:
    explicit TextView(const CGRect& frame) : TextInput(frame) {}

    // Retained.
    void SetInputAccessoryView(View* view);
    View* GetInputAccessoryView() const { return m_InputAccessoryView; }
    // Asked before the view takes the focus; false keeps it from taking it.
    void SetShouldBeginEditing(std::function<bool()> shouldBegin) { m_ShouldBeginEditing = std::move(shouldBegin); }
    bool CanBecomeFirstResponder() const override;

protected:
    ~TextView() override;

private:
    View* m_InputAccessoryView = nullptr;
    std::function<bool()> m_ShouldBeginEditing;
};
