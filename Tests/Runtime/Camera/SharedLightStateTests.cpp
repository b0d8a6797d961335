#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
SharedLightState* NewState()
{
    return VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(kMemTempAlloc);
}

bool s_CookieSquare = true;
int32_t s_CookieDimension = 2;
bool ResolveCookie(int32_t, LightCookieBinding& out)
{
    out.textureID = 7;
    out.dimension = s_CookieDimension;
    out.width = 64;
    out.height = s_CookieSquare ? 64 : 32;
    return true;
}
} // namespace

TEST(SharedLightState, ConsistencyClamps)
{
    SharedLightState* light = NewState();
    struct Case
    {
        float spotAngle;
        float expected;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{200.0f, 179.0f}, Case{45.0f, 45.0f}, Case{NAN, 1.0f}})
    {
        light->m_SpotAngle = c.spotAngle;
        light->CheckConsistency();
        EXPECT_EQ(c.expected, light->m_SpotAngle);
    }
    light->m_Range = 5.0f;
    light->m_Shadows.m_NearPlane = 0.0f;
    light->CheckConsistency();
    EXPECT_FLOAT_EQ(0.05f, light->m_Shadows.m_NearPlane);
    light->m_Shadows.m_NearPlane = 20.0f;
    light->CheckConsistency();
    EXPECT_EQ(10.0f, light->m_Shadows.m_NearPlane);
    light->m_Type = kLightRectangle;
    light->m_Lightmapping = 4;
    light->CheckConsistency();
    EXPECT_EQ(2, light->m_Lightmapping);
    light->Release();
}

TEST(SharedLightState, SpotCookiesMustBeSquare)
{
    SharedLightStateHooks hooks = {};
    hooks.resolveCookie = &ResolveCookie;
    SetSharedLightStateHooks(hooks);
    SharedLightState* light = NewState();
    light->m_Type = kLightSpot;
    light->m_Cookie = 5;
    s_CookieSquare = false;
    s_CookieDimension = 2;
    {
        TestLogRecorder log;
        light->CheckConsistency();
        EXPECT_EQ(1u, log.Count("Spotlight cookies must be square (width and height must be equal)"));
    }
    EXPECT_EQ(0, light->m_Cookie);
    // A cube cookie on a spot light goes without a word.
    light->m_Cookie = 5;
    s_CookieDimension = 4;
    {
        TestLogRecorder log;
        light->CheckConsistency();
        EXPECT_EQ(std::string(), log.Text());
    }
    EXPECT_EQ(0, light->m_Cookie);
    light->Release();
    SetSharedLightStateHooks(SharedLightStateHooks{});
}

TEST(SharedLightState, AreaRangeBelowTheThresholdIsZeroNotNaN)
{
    SharedLightState* light = NewState();
    light->m_Type = kLightRectangle;
    light->m_AreaSize.x = 2.0f;
    light->m_AreaSize.y = 1.0f;
    for (float intensity : {0.0f, 0.001f, 0.0049f})
    {
        light->m_Intensity = intensity;
        light->Precalc();
        EXPECT_EQ(0.0f, light->m_AreaLightRange) << intensity;
    }
    light->m_Intensity = 1.0f;
    light->Precalc();
    EXPECT_FLOAT_EQ(std::sqrt(199.0f), light->m_AreaLightRange);
    light->Release();
}

TEST(SharedLightState, CopyHoldsItsOwnExtraBlockAndCount)
{
    SharedLightState* light = NewState();
    light->m_ExtraBlock = static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, SharedLightState::kExtraBlockSize));
    light->m_ExtraBlock[0] = 42;
    light->Retain();
    SharedLightState* copy = VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(*light);
    EXPECT_EQ(1, copy->GetRefCount());
    ASSERT_NE(light->m_ExtraBlock, copy->m_ExtraBlock);
    EXPECT_EQ(42, copy->m_ExtraBlock[0]);
    light->Release();
    light->Release();
    copy->Release();
}
