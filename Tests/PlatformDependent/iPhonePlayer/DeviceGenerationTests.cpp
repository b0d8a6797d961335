/*
 * Checks the chain from a device's model text to a generation number, and from that number to
 * screen density, allowed orientations and force touch. The first two tests run tables through the
 * pure conversions. The last pins a model through process-wide overrides and asks the Shell
 * functions, which have to agree with the tables: iPhone10,6 gives 39 and 458 both ways.
 */
#include <gtest/gtest.h>
#include "Platform/Device/SystemInformation.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"

namespace
{
// The density is looked up from the generation, not from the model, so rows with the same
// generation need the same dpi, as both rows with 39 have 458.
struct ModelCase
{
    const char* model;
    int32_t generation;
    float dpi;
};

// One row per branch of the model table, with the neighbours where a prefix or a number decides.
const ModelCase kModels[] = {
    {"iPhone2,1", 3, 163.0f},   {"iPhone2,2", 10001, 326.0f}, {"iPhone3,3", 8, 326.0f},    {"iPhone4,1", 11, 326.0f},
    {"iPhone5,2", 13, 326.0f},  {"iPhone5,3", 17, 326.0f},    {"iPhone6,2", 18, 326.0f},   {"iPhone7,2", 21, 326.0f},
    {"iPhone7,1", 22, 401.0f},  {"iPhone8,1", 25, 326.0f},    {"iPhone8,2", 26, 401.0f},   {"iPhone8,4", 29, 326.0f},
    {"iPhone9,3", 31, 326.0f},  {"iPhone9,4", 32, 401.0f},    {"iPhone10,4", 37, 326.0f},  {"iPhone10,5", 38, 401.0f},
    {"iPhone10,3", 39, 458.0f}, {"iPhone10,6", 39, 458.0f},   {"iPhone11,8", 42, 326.0f},  {"iPhone11,2", 40, 458.0f},
    {"iPhone11,6", 41, 458.0f}, {"iPhone12,1", 10001, 326.0f}, {"iPod4,1", 9, 326.0f},     {"iPod4,2", 10003, 326.0f},
    {"iPod5,1", 14, 326.0f},    {"iPod7,1", 33, 326.0f},      {"iPad2,4", 10, 132.0f},     {"iPad2,5", 15, 163.0f},
    {"iPad3,3", 12, 264.0f},    {"iPad3,4", 16, 264.0f},      {"iPad4,3", 19, 264.0f},     {"iPad4,4", 20, 326.0f},
    {"iPad4,6", 20, 326.0f},    {"iPad4,7", 23, 326.0f},      {"iPad5,2", 28, 326.0f},     {"iPad5,3", 24, 264.0f},
    {"iPad6,8", 27, 264.0f},    {"iPad6,4", 30, 264.0f},      {"iPad6,11", 34, 264.0f},    {"iPad7,2", 35, 264.0f},
    {"iPad7,3", 36, 264.0f},    {"iPad8,4", 43, 264.0f},      {"iPad8,5", 44, 264.0f},     {"iPad11,1", 10002, 264.0f},
    {"AppleTV5,3", 0, 0.0f},    {"iphone10,3", 0, 0.0f},      {"", 0, 0.0f},
};

TEST(DeviceGenerationTest, ModelTextGivesGenerationAndScreenDensity)
{
    // A model the table does not know still gets a number for its family: iPhone12,1 gives 10001,
    // iPad11,1 gives 10002 and iPod4,2 gives 10003, each with a nonzero density. Another family, a
    // lower-case name or empty text gives 0 and density 0.
    for (const ModelCase& row : kModels)
    {
        const int32_t generation = DeviceGenerationFromModel(row.model);
        EXPECT_EQ(row.generation, generation) << row.model;
        // The densities are whole numbers that a float holds exactly, so plain equality is enough.
        EXPECT_EQ(row.dpi, DeviceDPIFromGeneration(generation)) << row.model;
    }
    EXPECT_EQ(0, DeviceGenerationFromModel(nullptr));
}

TEST(DeviceGenerationTest, OnlyTheFirstNotchedPhoneRefusesUpsideDownAndFourModelsHaveForceTouch)
{
    struct Case
    {
        const char* model;
        // 30 is binary 11110 and 26 is 11010, so the two rows with 26 lack just the bit worth 4.
        int32_t mask;
        // iPad6,3 is false beside a true iPad6,7, so the number before the comma does not decide
        // alone.
        bool forceTouch;
    };
    const Case cases[] = {
        {"iPhone10,6", 26, false}, {"iPhone10,3", 26, false}, {"iPhone11,2", 30, false}, {"iPhone9,2", 30, true},
        {"iPad6,7", 30, true},     {"iPad7,1", 30, true},     {"iPad7,6", 30, true},     {"iPad6,3", 30, false},
        {"AppleTV5,3", 30, false},
    };
    for (const Case& row : cases)
    {
        const int32_t generation = DeviceGenerationFromModel(row.model);
        EXPECT_EQ(row.mask, AllowedOrientationMaskFromGeneration(generation)) << row.model;
        EXPECT_EQ(row.forceTouch, GenerationHasForceTouch(generation)) << row.model;
    }
}

// The device answers come from the stand-in's model, read once.
TEST(DeviceGenerationTest, ShellAnswersFollowThePinnedModel)
{
    SystemInformationOverrides overrides;
    overrides.deviceModel = "iPhone10,6";
    // The pin has to be in place before the first question, since the model is read once.
    SetSystemInformationOverrides(overrides);
    EXPECT_EQ(39, ShellDeviceGeneration());
    EXPECT_EQ(458.0f, ShellDeviceDPI());
    EXPECT_EQ(26, ShellAllowedOrientationMask());
    EXPECT_FALSE(ShellHasForceTouchModel());
    SetSystemInformationOverrides(SystemInformationOverrides());
}
} // namespace
