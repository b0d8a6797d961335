/*
 * Checks how facts about the device become the values the player uses: version text becomes one
 * number, physical memory a graphics budget, the language a font order, and the model a yes or no.
 * Pure conversions run over tables. Functions that ask the device run with
 * SystemInformationOverrides pinned; that state is process-wide, so each test that pins it ends by
 * installing a default-built set.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/Device/SystemInformation.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"

namespace
{
TEST(DeviceInformationTest, SystemVersionTextGivesOneNumber)
{
    struct Case
    {
        const char* version;
        // Major times 10000 plus minor times 100 plus patch: 12.4.1 gives 120000 + 400 + 1 =
        // 120401. A missing part counts as zero, so 13 gives 130000.
        int32_t number;
    };
    // What follows the numbers is ignored, whether a suffix as in 6.1.0-18-amd64 or a line end.
    // Text that does not start with a number gives 0, the same as null.
    const Case cases[] = {
        {"12.4.1", 120401}, {"13.5", 130500}, {"13", 130000}, {"6.1.0-18-amd64", 60100}, {"10.3.3\n", 100303},
        {"", 0},            {"beta", 0},
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.number, OSVersionNumberFromText(row.version)) << row.version;
    EXPECT_EQ(0, OSVersionNumberFromText(nullptr));
}

TEST(DeviceInformationTest, VersionNumbersComeFromTheDevicesSystemVersion)
{
    SystemInformationOverrides overrides;
    overrides.systemVersion = "12.4.1";
    SetSystemInformationOverrides(overrides);
    EXPECT_EQ(120401, GetOSVersionNumbers());
    SetSystemInformationOverrides(SystemInformationOverrides());
}

TEST(DeviceInformationTest, DeviceAndSystemNamesComeFromTheDeviceAndAMissingNameIsNone)
{
    struct Case
    {
        const char* systemName;
        const char* systemVersion;
        const char* deviceName;
        // Separate from an empty deviceName: it makes the device report no name at all, which the
        // two name functions answer with false.
        bool noDeviceName;
        bool expectedHasDeviceName;
        const char* expectedOperatingSystem;
    };
    const Case cases[] = {
        {"iOS", "13.5", "Ann's iPhone", false, true, "iOS 13.5"},
        {"iOS", "12.4.1", "", true, false, "iOS 12.4.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expectedOperatingSystem);
        // Built anew for each row, so nothing pinned by the row before carries over.
        SystemInformationOverrides overrides;
        overrides.systemName = c.systemName;
        overrides.systemVersion = c.systemVersion;
        overrides.deviceName = c.deviceName;
        overrides.noDeviceName = c.noDeviceName;
        SetSystemInformationOverrides(overrides);
        core::string name, version, device;
        EXPECT_TRUE(ShellSystemName(name));
        EXPECT_TRUE(ShellSystemVersion(version));
        EXPECT_EQ(c.expectedHasDeviceName, ShellDeviceName(device));
        EXPECT_EQ(c.expectedHasDeviceName, GetDeviceName(device));
        EXPECT_EQ(c.systemName, name);
        EXPECT_EQ(c.systemVersion, version);
        // Without a name the return value is the whole answer, so the content of device is not
        // compared.
        if (c.expectedHasDeviceName)
        {
            EXPECT_EQ(c.deviceName, device);
        }
        EXPECT_EQ(c.expectedOperatingSystem, GetOperatingSystemString());
    }
    // Unpinned, the machine's own kernel answers.
    SetSystemInformationOverrides(SystemInformationOverrides());
    core::string name;
    EXPECT_TRUE(ShellSystemName(name));
    // The name depends on the machine the test runs on, so it can only be checked for being there.
    EXPECT_FALSE(name.empty());
}

TEST(DeviceInformationTest, GraphicsMemoryIsAQuarterOfThePhysicalMemoryRoundedUpToAPowerOfTwo)
{
    // The row 2049 fixes the order of the steps: rounding up first gives 4096, and a quarter of
    // that is 1024, while dividing first in whole numbers would give 512. In the same way 2987
    // gives 1024. One megabyte has no whole quarter and gives 0, as do zero and negative sizes.
    const int32_t cases[][2] = {{2987, 1024}, {2048, 512}, {2049, 1024}, {4096, 1024}, {1, 0}, {0, 0}, {-1, 0}};
    for (const auto& row : cases)
        EXPECT_EQ(row[1], GraphicsMemoryMBFromPhysicalMB(row[0])) << row[0];

    SystemInformationOverrides overrides;
    overrides.physicalMemoryMB = 2987;
    SetSystemInformationOverrides(overrides);
    EXPECT_EQ(1024, GetGraphicsMemoryMB());
    SetSystemInformationOverrides(SystemInformationOverrides());
}

TEST(DeviceInformationTest, FallbackFontsPutTheLanguagesOwnScriptFirst)
{
    struct Case
    {
        const char* language;
        const char* first[4];
    };
    // Chinese with or without a region puts Heiti TC first, and Korean moves its own font from
    // last to first. The match is case-sensitive: KO gets the default order, the same as no
    // language at all.
    const Case cases[] = {
        {"zh-Hant-TW", {"Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN", "Apple SD Gothic Neo"}},
        {"zh", {"Heiti TC", "Heiti SC", "Hiragino Kaku Gothic ProN", "Apple SD Gothic Neo"}},
        {"ko-KR", {"Apple SD Gothic Neo", "Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC"}},
        {"ja-JP", {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo"}},
        {"KO", {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo"}},
        {nullptr, {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "Apple SD Gothic Neo"}},
    };
    for (const Case& row : cases)
    {
        // One place more than the font count, because the list is closed with a null pointer at
        // index kFallbackFontCount.
        const char* names[kFallbackFontCount + 1];
        BuildFallbackFontList(row.language, names);
        const char* label = row.language != nullptr ? row.language : "(none)";
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(row.first[i], names[i]) << label << " " << i;
        // The language reorders the first four places; index 4 and the last name are the same for
        // each row.
        EXPECT_STREQ(".Sukhumvit Set UI", names[4]) << label;
        EXPECT_STREQ(".LastResort", names[kFallbackFontCount - 1]) << label;
        EXPECT_EQ(nullptr, names[kFallbackFontCount]) << label;
    }
}

TEST(DeviceInformationTest, IPhoneModelIsToldByTheModelPrefix)
{
    const struct
    {
        const char* model;
        bool iPhone;
    } cases[] = {{"iPhone10,3", true}, {"iPad8,5", false}, {"x86_64", false}};
    for (const auto& row : cases)
    {
        SystemInformationOverrides overrides;
        overrides.deviceModel = row.model;
        SetSystemInformationOverrides(overrides);
        EXPECT_EQ(row.iPhone, IsIPhoneModel()) << row.model;
    }
    SystemInformationOverrides noModel;
    // Having no model is a different input from an unfamiliar one, and it has to answer false as
    // well.
    noModel.noDeviceModel = true;
    SetSystemInformationOverrides(noModel);
    EXPECT_FALSE(IsIPhoneModel());
    SetSystemInformationOverrides(SystemInformationOverrides());
}
} // namespace
