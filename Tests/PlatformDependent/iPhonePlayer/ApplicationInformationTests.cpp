#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include "Platform/Device/AdvertisingIdentifierManager.h"
#include "Platform/Device/UUIDText.h"
#include "Platform/Device/VendorIdentifier.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include "PlatformDependent/iPhonePlayer/PlayerShellServicesIPhone.h"
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Fixtures/TestRun/FreshProcess.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
const char kFirstIdentifier[] = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
const char kSecondIdentifier[] = "0C1A2B3C-4D5E-4F60-8172-839405A6B7C8";

// Most texts are kept for the life of the process once they are known: a case that watches one
// being filled runs in a process of its own, started afresh (ExpectInFreshProcess).

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string("(null)");
}

class AdvertisingIdentifierTest : public ::testing::Test
{
protected:
    void SetUp() override { AdvertisingIdentifierManager::ResetForTests(); }
    void TearDown() override { AdvertisingIdentifierManager::ResetForTests(); }
};

TEST_F(AdvertisingIdentifierTest, TheTextFollowsTheFrameworkAndIsKeptWhileItIsUnchanged)
{
    AdvertisingIdentifierManager::SetAdvertisingIdentifier(kFirstIdentifier);
    const char* first = ShellAdvertisingIdentifier();
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ(kFirstIdentifier, first);
    EXPECT_EQ(first, ShellAdvertisingIdentifier());

    // The user reset it: the next request gives the new text.
    AdvertisingIdentifierManager::SetAdvertisingIdentifier(kSecondIdentifier);
    const char* second = ShellAdvertisingIdentifier();
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ(kSecondIdentifier, second);
    EXPECT_EQ(second, ShellAdvertisingIdentifier());

    EXPECT_FALSE(ShellAdvertisingTrackingEnabled());
    AdvertisingIdentifierManager::SetAdvertisingTrackingEnabled(true);
    EXPECT_TRUE(ShellAdvertisingTrackingEnabled());
    AdvertisingIdentifierRequest request;
    EXPECT_TRUE(GetAdvertisingInfo(request));
    EXPECT_STREQ(kSecondIdentifier, request.GetAdvertisingIdentifier().c_str());
    EXPECT_TRUE(request.IsTrackingEnabled());
}

TEST_F(AdvertisingIdentifierTest, WithoutTheFrameworkThereIsNoIdentifierAndNoTracking)
{
    AdvertisingIdentifierManager::SetAdvertisingIdentifier(kFirstIdentifier);
    AdvertisingIdentifierManager::SetAdvertisingTrackingEnabled(true);
    ASSERT_STREQ(kFirstIdentifier, Text(ShellAdvertisingIdentifier()).c_str());

    AdvertisingIdentifierManager::SetFrameworkPresent(false);
    EXPECT_EQ(nullptr, ShellAdvertisingIdentifier());
    EXPECT_FALSE(ShellAdvertisingTrackingEnabled());
    AdvertisingIdentifierRequest request;
    request.SetAdvertisingInfo("STALE", true);
    EXPECT_TRUE(GetAdvertisingInfo(request));
    EXPECT_TRUE(request.GetAdvertisingIdentifier().empty());
    EXPECT_FALSE(request.IsTrackingEnabled());

    AdvertisingIdentifierManager::SetFrameworkPresent(true);
    AdvertisingIdentifierManager::SetAdvertisingIdentifier(kSecondIdentifier);
    EXPECT_STREQ(kSecondIdentifier, Text(ShellAdvertisingIdentifier()).c_str());
}

std::string s_LibraryFolder;
core::string LibraryFolder()
{
    return core::string(s_LibraryFolder.c_str());
}

TEST(VendorIdentifierShellTest, AskedUntilTheDeviceHasOneThenKept)
{
    ExpectInFreshProcess(
        []
        {
            SetVendorIdentifierAvailable(false);
            EXPECT_EQ(nullptr, ShellVendorIdentifier());
            EXPECT_EQ(nullptr, GetUniqueDeviceIdentifier());
            SetVendorIdentifierAvailable(true);
            const char* identifier = ShellVendorIdentifier();
            ASSERT_NE(nullptr, identifier);
            EXPECT_TRUE(IsUUIDText(identifier)) << identifier;
            EXPECT_STREQ(GetVendorIdentifier().c_str(), identifier);

            // The device would now answer another identifier (another library folder); the one
            // handed out stays.
            TemporaryFolder library;
            s_LibraryFolder = library.Path();
            ShellPathFunctions functions = {};
            functions.libraryPath = &LibraryFolder;
            const ShellPathFunctions previous = SetShellPathFunctions(functions);
            EXPECT_STRNE(identifier, GetVendorIdentifier().c_str());
            EXPECT_EQ(identifier, ShellVendorIdentifier());
            EXPECT_EQ(identifier, GetUniqueDeviceIdentifier());
            SetShellPathFunctions(previous);
        });
}

TEST(BundleInformationTest, InfoPlistValuesAreKeptOnceFoundAndTheShortVersionFallsBack)
{
    struct Case
    {
        const char* identifier;
        const char* version;
        const char* shortVersion;
        const char* storyboard;
        const char* expectedShort;
    };
    const Case cases[] = {
        {"com.example.puzzles", "42", "1.2.3", "LaunchScreen", "1.2.3"},
        {"com.example.puzzles", "42", nullptr, "LaunchScreen", "42"},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.version) + " " + Text(c.shortVersion) + " " + Text(c.storyboard));
        ExpectInFreshProcess(
            [&c]
            {
                InfoPlist values;
                if (c.identifier != nullptr)
                    values.SetString("CFBundleIdentifier", c.identifier);
                if (c.version != nullptr)
                    values.SetString("CFBundleVersion", c.version);
                if (c.shortVersion != nullptr)
                    values.SetString("CFBundleShortVersionString", c.shortVersion);
                if (c.storyboard != nullptr)
                    values.SetString("UILaunchStoryboardName", c.storyboard);
                InfoPlist::SetMainBundleForTests(&values);
                EXPECT_EQ(Text(c.identifier), Text(GetBundleIdentifier()));
                EXPECT_EQ(Text(c.version), Text(GetBundleVersion()));
                EXPECT_EQ(Text(c.expectedShort), Text(GetBundleShortVersion()));
                EXPECT_EQ(Text(c.storyboard), Text(ShellLaunchStoryboardName()));

                // What was found stays; what was missing is looked for again.
                InfoPlist later;
                later.SetString("CFBundleIdentifier", "com.example.later");
                later.SetString("CFBundleVersion", "99");
                later.SetString("CFBundleShortVersionString", "9.9");
                later.SetString("UILaunchStoryboardName", "Later");
                InfoPlist::SetMainBundleForTests(&later);
                EXPECT_EQ(c.identifier != nullptr ? c.identifier : "com.example.later", Text(GetBundleIdentifier()));
                EXPECT_EQ(c.version != nullptr ? c.version : "99", Text(GetBundleVersion()));
                EXPECT_EQ(c.shortVersion != nullptr ? c.shortVersion : "9.9", Text(GetBundleShortVersion()));
                EXPECT_EQ(c.storyboard != nullptr ? c.storyboard : "Later", Text(ShellLaunchStoryboardName()));
                InfoPlist::SetMainBundleForTests(nullptr);
            });
    }
}

// The engine's application texts come from the bundle once the shell's services are installed; what
// the bundle does not say keeps the development defaults.
TEST(BundleInformationTest, TheEngineAsksTheBundleForItsIdentifierAndVersions)
{
    struct Case
    {
        const char* identifier;
        const char* version;
        const char* shortVersion;
        const char* expectedIdentifier;
        const char* expectedVersion;
        const char* expectedShort;
    };
    const Case cases[] = {
        {"com.example.puzzles", "42", "1.2.3", "com.example.puzzles", "42", "1.2.3"},
        {"com.example.puzzles", "42", nullptr, "com.example.puzzles", "42", "42"},
        {nullptr, nullptr, nullptr, "com.zorov3i.player", "1", "1.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.identifier) + " " + Text(c.version) + " " + Text(c.shortVersion));
        ExpectInFreshProcess(
            [&c]
            {
                InfoPlist values;
                if (c.identifier != nullptr)
                    values.SetString("CFBundleIdentifier", c.identifier);
                if (c.version != nullptr)
                    values.SetString("CFBundleVersion", c.version);
                if (c.shortVersion != nullptr)
                    values.SetString("CFBundleShortVersionString", c.shortVersion);
                InfoPlist::SetMainBundleForTests(&values);
                InstallPlayerShellServices();
                InstallPlayerShellServices();
                ApplicationInfoCache cache;
                EXPECT_EQ(c.expectedIdentifier, std::string(cache.GetApplicationIdentifier().c_str()));
                EXPECT_EQ(c.expectedVersion, std::string(cache.GetBuildVersion().c_str()));
                EXPECT_EQ(c.expectedShort, std::string(cache.GetVersion().c_str()));
                InfoPlist::SetMainBundleForTests(nullptr);
            });
    }
}

TEST(WideColorGamutTest, OnlyADisplayP3ScreenWhoseTraitsAnswerCounts)
{
    struct Case
    {
        bool responds;
        int64_t gamut;
        bool wide;
    };
    const Case cases[] = {
        {true, kDisplayGamutP3, true},
        {true, kDisplayGamutSRGB, false},
        {true, kDisplayGamutUnspecified, false},
        {false, kDisplayGamutP3, false},
    };
    for (const Case& c : cases)
    {
        Screen::SetTraitCollectionRespondsToDisplayGamut(c.responds);
        Screen::GetMain().SetDisplayGamut(c.gamut);
        EXPECT_EQ(c.wide, ShellWideColorGamutScreen()) << c.responds << " " << c.gamut;
    }
    // The default phone has a wide-gamut screen.
    Screen::ResetForTests();
    EXPECT_TRUE(ShellWideColorGamutScreen());
}

TEST(LoadedImagesTest, TheTestProgramHasNoARFrameworkAndItsOwnPathDoesNotCount)
{
    EXPECT_FALSE(HasARKitFeature());
    EXPECT_TRUE(HasLoadedImageNamed("libc.so"));
    char path[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", path, sizeof(path) - 1), 0);
    const char* name = std::strrchr(path, '/');
    ASSERT_NE(nullptr, name);
    EXPECT_FALSE(HasLoadedImageNamed(name + 1));
}
} // namespace
