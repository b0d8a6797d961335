/*
 * Checks how the active colour gamut is chosen from the player settings' list, the device's wide
 * colour support and the screen's P3 flag, and how long that answer is kept. The fixture installs
 * settings that list 3 (P3) before 0 (sRGB). The chosen value and the P3 flag outlive a single
 * test, so both are reset before and after each one.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ColorGamut.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"

class ColorGamutTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        ResetActiveColorGamut();
        SetMainScreenDisplayGamutP3(false);
        Object* settings = Produce(&TypeRecords::PlayerSettings, &TypeRecords::PlayerSettings, 0, kMemDefault,
                                   kCreateObjectDefault);
        settings->ResetFields();
        m_Settings = static_cast<PlayerSettings*>(settings);
        m_Settings->m_ColorGamuts.clear();
        // The list is in order of preference: P3 is taken when it can be shown, otherwise sRGB.
        m_Settings->m_ColorGamuts.push_back(3);
        m_Settings->m_ColorGamuts.push_back(0);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
    }

    void TearDown() override
    {
        // The context would otherwise keep pointers to this test's managers.
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        ResetActiveColorGamut();
        SetMainScreenDisplayGamutP3(false);
        RenderTargetTest::TearDown();
    }

    PlayerSettings* m_Settings = nullptr;
};

TEST_F(ColorGamutTest, WithoutWideColourTargetsTheListFallsBackToSRGB)
{
    SetMainScreenDisplayGamutP3(true);
    // No time manager yet: the first answer must still be one the device can show.
    EXPECT_EQ(0, GetActiveColorGamut());
}

TEST_F(ColorGamutTest, WideColourDeviceWithAP3ScreenGetsP3AndKeepsItWithinTheFrame)
{
    GetGraphicsCapsForUpdate().hasWideColorTargets = true;
    SetMainScreenDisplayGamutP3(true);
    EXPECT_EQ(3, GetActiveColorGamut());
    // The screen changes, but no new frame has begun, so the earlier answer must stand.
    SetMainScreenDisplayGamutP3(false);
    EXPECT_EQ(3, GetActiveColorGamut());
}

TEST_F(ColorGamutTest, TheAnswerIsRecomputedInTheNextFrame)
{
    GetGraphicsCapsForUpdate().hasWideColorTargets = true;
    SetMainScreenDisplayGamutP3(true);
    Object* time =
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemDefault, kCreateObjectDefault);
    time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    EXPECT_EQ(3, GetActiveColorGamut());
    SetMainScreenDisplayGamutP3(false);
    EXPECT_EQ(3, GetActiveColorGamut());
    const int32_t frame = static_cast<TimeManager*>(time)->GetRenderFrameCount();
    static_cast<TimeManager*>(time)->Update();
    // Guards the last check: if the frame count had not moved, the kept answer of 3 would still be
    // right.
    ASSERT_NE(frame, static_cast<TimeManager*>(time)->GetRenderFrameCount());
    EXPECT_EQ(0, GetActiveColorGamut());
}

TEST_F(ColorGamutTest, AnEmptyListGivesSRGB)
{
    // With no entry to choose from, the answer is sRGB, not an error.
    m_Settings->m_ColorGamuts.clear();
    EXPECT_EQ(0, GetActiveColorGamut());
}
