#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/KeyboardNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"

bool TextField::PressReturn()
{
    return m_ShouldReturn ? m_ShouldReturn() : true;
}

void TextField::DidResignFirstResponder()
{
    TextInput::DidResignFirstResponder();
    NotificationCenter::GetDefault().Post(UITextFieldTextDidEndEditingNotification, this);
}
