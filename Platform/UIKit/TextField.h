#pragma once
#include <functional>
#include <string>
#include "Platform/UIKit/TextInput.h"

// A single-line text input (UITextField) with a placeholder, a border and a return key.
class TextField : public TextInput
{
public:
    enum : int64_t
    {
        kBorderRoundedRect = 3,
        kClearButtonWhileEditing = 1,
    };

    explicit TextField(const CGRect& frame) : TextInput(frame) {}

    void SetPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    void SetBorderStyle(int64_t style) { m_BorderStyle = style; }
    int64_t GetBorderStyle() const { return m_BorderStyle; }
    void SetClearButtonMode(int64_t mode) { m_ClearButtonMode = mode; }
    int64_t GetClearButtonMode() const { return m_ClearButtonMode; }
    // The constant of the width constraint that layout keeps the field at.
    void SetWidthConstraint(double width) { m_WidthConstraint = width; }
    double GetWidthConstraint() const { return m_WidthConstraint; }

    // The delegate's answer to the return key.
    void SetShouldReturn(std::function<bool()> shouldReturn) { m_ShouldReturn = std::move(shouldReturn); }
    // The return key: asks the delegate.
    bool PressReturn();

protected:
    // Ending the editing is announced to the default centre.
    void DidResignFirstResponder() override;

private:
    std::string m_Placeholder;
    int64_t m_BorderStyle = 0;
    int64_t m_ClearButtonMode = 0;
    double m_WidthConstraint = 0.0;
    std::function<bool()> m_ShouldReturn;
};
