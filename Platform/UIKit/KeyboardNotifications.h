#pragma once
#include "Platform/UIKit/UIGeometry.h"

// The system keyboard's notifications on the default centre, and the user-info key of the frame it
// ends at, in window (screen) coordinates.
extern const char* const UIKeyboardWillShowNotification;
extern const char* const UIKeyboardDidShowNotification;
extern const char* const UIKeyboardWillHideNotification;
extern const char* const UIKeyboardDidHideNotification;
extern const char* const UIKeyboardDidChangeFrameNotification;
extern const char* const UITextFieldTextDidEndEditingNotification;
extern const char* const UIKeyboardFrameEndUserInfoKey;

// The system keyboard as the device brings it up under a text input that gained the focus and
// takes it away when the input lets go: its notifications, with its frame at the screen's bottom.
// Main thread only.
class SystemKeyboard
{
public:
    static constexpr double kDefaultHeight = 216.0;

    static void Show();
    static void Hide();
    static bool IsShown();
    // Stand-in setting.
    static void SetHeight(double height);
    // The frame it has when shown.
    static CGRect GetFrame();
    // Posts a frame change, as attaching a hardware keyboard does (the frame then leaves the screen).
    static void PostFrameChange(const CGRect& frame);
    static void ResetForTests();
};
