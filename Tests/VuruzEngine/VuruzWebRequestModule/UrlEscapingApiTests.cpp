/*
 * Runs text through the script-facing URL functions and the native redirect helper and compares
 * each answer with an expected string. Text makes a managed string from a C literal and Utf8OrNull
 * turns the answer back, so the tables stay plain literals. The escaping tests need just the
 * scripting runtime; the redirect helper test also needs a manager of loaded assemblies, which its
 * fixture creates and destroys around it.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Modules/VuruzWebRequest/Public/RedirectHelper.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"
#include "VuruzEngine/VuruzWebRequestModule/WebRequestUtils.h"

namespace
{
class UrlEscapingApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};

// The engine finds the managed module through the loaded assemblies.
class RedirectResolutionTest : public UrlEscapingApiTest
{
protected:
    void SetUp() override
    {
        UrlEscapingApiTest::SetUp();
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  VUZ_WEB_REQUEST_MODULE_IMAGE},
                                                 {0, 2, 2}));
    }
    // GoogleTest calls this even after a failed SetUp, so it also runs when no manager was
    // created.
    void TearDown() override { DestroyTestMonoManager(); }
};

ScriptingString* Text(const char* utf8)
{
    return utf8 != nullptr ? scripting_string_new(utf8) : nullptr;
}

// Null in, null out; otherwise the UTF-8 of the result.
std::string Utf8OrNull(ScriptingString* text)
{
    // The marker keeps a null result apart from an empty one, which the "" and nullptr rows of
    // EscapeURL depend on.
    return text != nullptr ? scripting_string_to_utf8(text) : "<null>";
}

TEST_F(UrlEscapingApiTest, EscapeURLTurnsSpacesToPlusAndEveryHighByteToATriple)
{
    const struct
    {
        const char* input;
        const char* expected;
    } rows[] = {
        {" ", "+"},
        {"", ""},
        {nullptr, "<null>"},
        {"\xC3\xA9", "%c3%a9"},
        {"a/b?c=d&e", "a%2fb%3fc%3dd%26e"},
        {"safe-_.~*()", "safe-_.~*()"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, Utf8OrNull(VuruzWebRequest_EscapeURL(Text(row.input)))) << Utf8OrNull(Text(row.input));
    // A null second argument gives null even though there is text to escape.
    EXPECT_EQ(nullptr, VuruzWebRequest_EscapeURL(Text("x"), nullptr));
}

TEST_F(UrlEscapingApiTest, URLDecodeReadsPlusAndEscapesAndLeavesACutEscape)
{
    // "%41" is byte 0x41, the letter A. "%4G" has its two characters but G is no hex digit, so the
    // escape becomes one "?"; "ab%4" and "%" end too early and stay as written.
    const struct
    {
        const char* input;
        const char* expected;
    } rows[] = {
        {"a+b", "a b"}, {"%41", "A"}, {"%4G", "?"}, {"ab%4", "ab%4"}, {"%c3%a9", "\xC3\xA9"}, {"%", "%"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, Utf8OrNull(WebRequestUtils_URLDecode(Text(row.input)))) << row.input;
}

TEST_F(UrlEscapingApiTest, MakeInitialUrlCompletesWhatTheScriptWrote)
{
    const struct
    {
        const char* target;
        const char* expected;
    } rows[] = {
        {"/x", "http://localhost/x"},
        {"", ""},
        {"www.example.com/a b", "http://www.example.com/a%20b"},
        {"http://Example.COM:80/a/../b", "http://example.com/b"},
        {"http://host/a%2Fb c", "http://host/a%2Fb c"},
        {"file:///tmp/a%20b", "file:///tmp/a b"},
        {"file://server/share/a%20b", "file://server/share/a%20b"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"jar:file:/data/app.apk!/assets/a%20b", "jar:file:///data/app.apk!/assets/a b"},
        {"relative/path", "http://localhost/relative/path"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected,
                  Utf8OrNull(WebRequestUtils_MakeInitialUrl(Text(row.target), Text(kWebRequestLocalBaseUrl))))
            << row.target;
}

TEST_F(UrlEscapingApiTest, MakeInitialUrlRaisesWhenNothingParses)
{
    const RaisedException raised =
        RaisedBy([] { WebRequestUtils_MakeInitialUrl(Text("http://"), Text(kWebRequestLocalBaseUrl)); });
    EXPECT_EQ("System.UriFormatException", raised.klass);
}

TEST_F(UrlEscapingApiTest, RedirectToResolvesAgainstTheAnsweringUrl)
{
    // Against /a/b, "/p" replaces the whole path and "q?x=1" just the last segment, giving
    // /a/q?x=1; both keep port 8443. An absolute location replaces the base entirely.
    const struct
    {
        const char* location;
        const char* expected;
    } rows[] = {
        {"/p", "https://example.com:8443/p"},
        {"q?x=1", "https://example.com:8443/a/q?x=1"},
        {"http://Other.org/x y", "http://other.org/x%20y"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected,
                  Utf8OrNull(WebRequestUtils_RedirectTo(Text("https://example.com:8443/a/b"), Text(row.location))))
            << row.location;
}

// The transport's view: an unparsable or missing Location is error 30, not an empty URL.
TEST_F(RedirectResolutionTest, AnInvalidLocationIsTheInvalidRedirectError)
{
    core::string target = "unchanged";
    EXPECT_EQ(0u, ResolveWebRequestRedirect("http://example.com/a", "/b", target));
    EXPECT_STREQ("http://example.com/b", target.c_str());
    for (const char* location : {"", "http://", "http://bad host/"})
    {
        // Set again for each location, because the successful call above has written to target and
        // a failing call must leave it as it was.
        target = "unchanged";
        EXPECT_EQ(30u, ResolveWebRequestRedirect("http://example.com/a", location, target)) << location;
        EXPECT_STREQ("unchanged", target.c_str());
    }
}
} // namespace
