/*
 * Checks that the clipboard, URL, language and reachability calls of scripts reach the player's
 * shell services, which the fixture installs after the base set-up. There is no matching TearDown,
 * so each test undoes the process-wide state it changes.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/Device/NetworkReachability.h"
#include "Platform/Device/Pasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "PlatformDependent/iPhonePlayer/PlayerShellServicesIPhone.h"
#include "PlatformDependent/iPhonePlayer/SystemLanguage.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"

namespace
{
// These calls reach the shell through the services it fills at launch.
class ShellServiceBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        InstallPlayerShellServices();
    }
};

TEST_F(ShellServiceBindingsTest, CopyBufferIsTheClipboardAndNullStoresAnEmptyText)
{
    GeneralPasteboardClear();
    EXPECT_EQ("", scripting_string_to_utf8(InternalCalls::GUIUtility_get_systemCopyBuffer()));
    InternalCalls::GUIUtility_set_systemCopyBuffer(scripting_string_new("h\xC3\xA9"));
    EXPECT_EQ("h\xC3\xA9", scripting_string_to_utf8(InternalCalls::GUIUtility_get_systemCopyBuffer()));
    InternalCalls::GUIUtility_set_systemCopyBuffer(nullptr);
    // The preset text shows that the read really overwrites it, and the true result shows that
    // null stored an empty text and did not leave the clipboard without one.
    core::string text("stale");
    EXPECT_TRUE(GeneralPasteboardGetString(text));
    EXPECT_EQ(core::string(), text);
    GeneralPasteboardClear();
}

// Global because the URL handler is a plain function with nowhere to keep state; the test clears
// it first.
std::vector<core::string> s_Opened;
void RecordURL(const core::string& url)
{
    s_Opened.push_back(url);
}

TEST_F(ShellServiceBindingsTest, OpenURLPassesParsableURLsOnly)
{
    s_Opened.clear();
    // The recording handler keeps links from really opening. The previous one is restored before
    // the ASSERT, which could otherwise return early and leave this one in place.
    const URLOpenHandler previous = SetURLOpenHandler(&RecordURL);
    InternalCalls::Application_OpenURL(scripting_string_new("https://example.com/"));
    // The space makes this text unparsable, and the null below is ignored, so one URL arrives out
    // of three calls.
    InternalCalls::Application_OpenURL(scripting_string_new("two words"));
    InternalCalls::Application_OpenURL(nullptr);
    SetURLOpenHandler(previous);
    ASSERT_EQ(1u, s_Opened.size());
    EXPECT_EQ(core::string("https://example.com/"), s_Opened[0]);
}

TEST_F(ShellServiceBindingsTest, SystemLanguageAndReachabilityComeFromTheShell)
{
    EXPECT_EQ(GetApplicationSystemLanguage(), InternalCalls::Application_get_systemLanguage());
    // Reachable over the mobile network reads as 1; no flags at all, below, read as 0.
    SetNetworkReachabilityOverride(true, kReachabilityReachable | kReachabilityIsWWAN);
    EXPECT_EQ(1, InternalCalls::Application_get_internetReachability());
    SetNetworkReachabilityOverride(true, 0);
    EXPECT_EQ(0, InternalCalls::Application_get_internetReachability());
    ClearNetworkReachabilityOverride();
}
} // namespace
