/*
 * Holds one shown flag and one height for the whole process and turns changes of the flag into
 * notifications on the default centre. Show and Hide each post will, frame change and did, in that
 * order, before they return.
 */
#include "Platform/UIKit/KeyboardNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"

const char* const UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
const char* const UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
const char* const UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace
{
bool s_Shown = false;
double s_Height = SystemKeyboard::kDefaultHeight;

void Post(const char* name, const CGRect& frame)
{
    NotificationCenter::GetDefault().Post(name, nullptr, {{UIKeyboardFrameEndUserInfoKey, frame}});
}
} // namespace

CGRect SystemKeyboard::GetFrame()
{
    const CGRect screen = Screen::GetMain().GetBounds();
    // On a 375 by 812 screen the default height of 216 gives y 596.
    return CGRectMake(0, screen.size.height - s_Height, screen.size.width, s_Height);
}

void SystemKeyboard::Show()
{
    if (s_Shown)
        return;
    // Set before posting, so a handler that asks IsShown() gets the new state and one that calls
    // Show() again does not recurse.
    s_Shown = true;
    const CGRect frame = GetFrame();
    Post(UIKeyboardWillShowNotification, frame);
    Post(UIKeyboardDidChangeFrameNotification, frame);
    Post(UIKeyboardDidShowNotification, frame);
}

void SystemKeyboard::Hide()
{
    if (!s_Shown)
        return;
    s_Shown = false;
    CGRect frame = GetFrame();
    // Hidden means the same size just below the screen: y 812 instead of 596 in the example above.
    frame.origin.y = Screen::GetMain().GetBounds().size.height;
    Post(UIKeyboardWillHideNotification, frame);
    Post(UIKeyboardDidChangeFrameNotification, frame);
    Post(UIKeyboardDidHideNotification, frame);
}

bool SystemKeyboard::IsShown()
{
    return s_Shown;
}

void SystemKeyboard::SetHeight(double height)
{
    s_Height = height;
}

void SystemKeyboard::PostFrameChange(const CGRect& frame)
{
    // Leaves the shown flag as it is.
    Post(UIKeyboardDidChangeFrameNotification, frame);
}

void SystemKeyboard::ResetForTests()
{
    s_Shown = false;
    s_Height = kDefaultHeight;
}
