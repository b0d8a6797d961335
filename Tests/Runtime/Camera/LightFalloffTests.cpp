/*
 * Pins the light attenuation curve by value, then checks what is derived from it: texture texels
 * in several formats, the GI falloff table and that table's shared ownership. The table tests
 * compare entries with ComputeLightAttenuation itself, so the fixed points of the first test
 * anchor them. The table is made on demand through a GIFalloffTableOwner and is reference counted.
 * A light takes its own reference through the owner registered when it is constructed or reset, so
 * the order of registering, creating and releasing matters in the last test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/LightFalloffTable.h"
#include "Runtime/Camera/VuruzInputLightFalloffTable.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

TEST(LightFalloff, AttenuationAtTheFixedPoints)
{
    struct Case
    {
        float t;
        float expected;
    };
    // The values up to t = 0.64 follow 1 / (1 + 25t): 0.5 gives 1 / 13.5 and 0.64 gives 1 / 17.
    // From t = 1 on the attenuation is zero.
    const Case cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f / 13.5f}, {0.64f, 1.0f / 17.0f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, ComputeLightAttenuation(c.t), 1e-6f) << "t = " << c.t;
    // Just below 0.64 the plain branch is used, just above it the fade has begun.
    EXPECT_GT(ComputeLightAttenuation(0.8f), 0.0f);
    // Without the fade, t = 0.8 would give 1 / (1 + 20) = 1 / 21, so a smaller result shows the
    // fade at work.
    EXPECT_LT(ComputeLightAttenuation(0.8f), 1.0f / 21.0f);
}

TEST(LightFalloff, AttenuationTextureTexelsPerFormat)
{
    InitializeFloatToHalfTable();
    dynamic_array<uint8_t> texels(kMemTempAlloc);
    ASSERT_EQ(63, BuildAttenuationTexels(63, texels));
    // Format 63 takes one byte per texel, so 1024 bytes are 1024 texels.
    ASSERT_EQ(1024u, texels.size());
    EXPECT_EQ(255, texels[0]);
    EXPECT_EQ(0, texels[1023]);
    // Texel 512 is t = 0.5: 1/13.5 of 255, rounded.
    EXPECT_EQ(static_cast<int>(std::floor(255.0f / 13.5f + 0.5f)), texels[512]);

    ASSERT_EQ(9, BuildAttenuationTexels(9, texels));
    uint16_t first, last;
    std::memcpy(&first, texels.data(), 2);
    // Format 9 has 16-bit texels, so the last one starts at byte 2 x 1023.
    std::memcpy(&last, texels.data() + 2 * 1023, 2);
    EXPECT_EQ(65535, first);
    EXPECT_EQ(0, last);

    ASSERT_EQ(17, BuildAttenuationTexels(17, texels));
    ASSERT_EQ(8u * 1024u, texels.size());
    // Format 17 takes 8 bytes per texel, four halves; the loop reads the four channels of texel 0,
    // where the attenuation is 1.
    for (int c = 0; c < 4; ++c)
    {
        uint16_t half;
        std::memcpy(&half, texels.data() + 2 * c, 2);
        EXPECT_EQ(1.0f, HalfToFloat(half));
    }
}

TEST(LightFalloff, UnsupportedFormatWarnsAndBuildsAlpha8)
{
    TestLogRecorder log;
    dynamic_array<uint8_t> texels(kMemTempAlloc);
    // The return value is the format really built, here 1, which a caller needs because it can
    // differ from the one requested.
    EXPECT_EQ(1, BuildAttenuationTexels(4, texels));
    EXPECT_EQ(1u, log.Count("TextureFormat 4 is not supported as attenuation texture, falling back to Alpha8"));
    EXPECT_EQ(255, texels[0]);
    // With 0 as the setting the flag decides between 9 and 63; the explicit 15 comes back
    // unchanged.
    EXPECT_EQ(9, ChooseAttenuationFormat(0, true));
    EXPECT_EQ(63, ChooseAttenuationFormat(0, false));
    EXPECT_EQ(15, ChooseAttenuationFormat(15, false));
}

TEST(LightFalloff, EffectivenessAndBias)
{
    SharedLightState* light = new SharedLightState(kMemTempAlloc);
    light->m_Type = kLightSpot;
    light->m_SpotAngle = 0.0005f;
    EXPECT_FALSE(IsLightEffective(*light));
    light->m_Type = kLightPoint;
    light->m_Range = 0.0001f;
    EXPECT_TRUE(IsLightEffective(*light));
    light->m_Range = 0.0f;
    EXPECT_FALSE(IsLightEffective(*light));
    delete light;
    EXPECT_EQ(0.0f, GetLightImportanceBias(0));
    EXPECT_EQ(1000.0f, GetLightImportanceBias(1));
    EXPECT_EQ(-1000.0f, GetLightImportanceBias(2));
}

TEST(LightFalloff, GITableEnds)
{
    float table[kGIFalloffTableSize];
    BuildGIFalloffTable(table);
    EXPECT_EQ(0.0f, table[0]);
    EXPECT_EQ(0.0f, table[1]);
    EXPECT_EQ(1.0f, table[15]);
    // Entries run from far to near. Entry 8 takes the curve at 0.25 squared = 0.0625, so 1 / (1 +
    // 1.5625), about 0.39.
    EXPECT_FLOAT_EQ(ComputeLightAttenuation(0.25f * 0.25f), table[8]);
}

TEST(LightFalloff, TheGIRuntimesTableIsMadeOnceWithTheFalloffValues)
{
    GIFalloffTableOwner manager;
    VuruzInputLightFalloffTable* table = GetGIFalloffTable(manager);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table, GetGIFalloffTable(manager));
    float expected[kGIFalloffTableSize];
    BuildGIFalloffTable(expected);
    EXPECT_EQ(0, std::memcmp(expected, table->GetData(), sizeof(expected)));
    // The manager holds the one reference; fetching the table twice has not added another.
    EXPECT_EQ(1, table->GetRefCount());
    ReleaseGIFalloffTable(manager);
    EXPECT_EQ(nullptr, manager.table);
}

TEST(LightFalloff, LightsHoldTheRegisteredTableWhileTheyLive)
{
    // Without a GI runtime the light carries no table.
    SharedLightState* alone = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    EXPECT_EQ(nullptr, alone->m_GILightData.falloffTable);
    EXPECT_EQ(nullptr, GetLightFalloffTableData(alone->m_GILightData));

    GIFalloffTableOwner manager;
    SetGIFalloffTableOwner(&manager);
    SharedLightState* light = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    // Read after the light is made, since constructing the light is what creates the table through
    // the registered owner.
    VuruzInputLightFalloffTable* table = manager.table;
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table, light->m_GILightData.falloffTable);
    SharedLightState* copy = VZ_NEW(SharedLightState, kMemDefault)(*light);
    EXPECT_EQ(table, copy->m_GILightData.falloffTable);
    // The manager's reference and one per light; setting the light up again keeps its one.
    light->Reset();
    EXPECT_EQ(3, table->GetRefCount());
    const float* values = GetLightFalloffTableData(light->m_GILightData);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(0.0f, values[1]);
    EXPECT_EQ(1.0f, values[15]);
    EXPECT_FLOAT_EQ(ComputeLightAttenuation(0.25f * 0.25f), values[8]);

    // A light made before the runtime takes its table when it is set up again.
    alone->Reset();
    EXPECT_EQ(table, alone->m_GILightData.falloffTable);

    // The runtime going first leaves the lights' table alive until the last one lets go.
    SetGIFalloffTableOwner(nullptr);
    ReleaseGIFalloffTable(manager);
    // Resetting the third light raised the count to 4; the manager's release takes it back to one
    // per light.
    EXPECT_EQ(3, table->GetRefCount());
    alone->Release();
    copy->Release();
    EXPECT_EQ(1, table->GetRefCount());
    EXPECT_FLOAT_EQ(values[8], GetLightFalloffTableData(light->m_GILightData)[8]);
    light->Release();
}
