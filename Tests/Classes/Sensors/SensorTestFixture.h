#pragma once
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

// An input manager and player settings in their context slots, and the main run loop on a clock
// that moves only when the test says.
class SensorTestFixture : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        m_Settings = static_cast<PlayerSettings*>(
            Produce(&TypeRecords::PlayerSettings, &TypeRecords::PlayerSettings, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->ResetFields();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
        RunLoop::GetMain().SetClock(&m_Clock);
    }
    void TearDown() override
    {
        RunLoop::GetMain().SetClock(nullptr);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        DeleteObject(m_Settings);
        InputManagerTestFixture::TearDown();
    }

    VirtualRunLoopClock m_Clock{100.0};
    PlayerSettings* m_Settings = nullptr;
};
