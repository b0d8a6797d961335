#pragma once
#include <gtest/gtest.h>
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/KeyboardNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"

// Every test starts from the stand-ins' defaults with the main loop on a virtual clock, and leaves
// nothing behind for the next.
class UIKitTest : public ::testing::Test
{
protected:
    // Away from zero, so a time that was never set cannot pass for the start.
    static constexpr double kStart = 1000.0;

    void SetUp() override
    {
        ResetAll();
        m_Clock.Set(kStart);
        RunLoop::GetMain().SetClock(&m_Clock);
    }
    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        Application::DestroyForTests();
        RunLoop::GetMain().Reset();
        NotificationCenter::GetDefault().Reset();
        DisplayLink::ResetForTests();
        Screen::ResetForTests();
        View::ResetForTests();
        Device::ResetForTests();
        SystemKeyboard::ResetForTests();
    }

    VirtualRunLoopClock m_Clock;
};
