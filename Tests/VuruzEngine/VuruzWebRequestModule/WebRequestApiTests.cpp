/*
 * Exercises the web request scripting API and its download and upload handlers on top of a fake
 * engine request. A test creates a request, usually through Get, then sets the fake's answers or
 * calls Finish to play the transport, and checks either the values that reached the engine or the
 * text and exceptions that reach the script. RaisedBy captures a managed exception so that its
 * class and message can be compared. The requests made within one test share the same fake, so
 * recorded values from an earlier step have to be cleared where they would blur a later check.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/VuruzWebRequestModule/FakeNativeWebRequest.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerBuffer.h"
#include "VuruzEngine/VuruzWebRequestModule/UploadHandlerRaw.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAssetBundle.h"

namespace
{
class WebRequestApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }

    VuruzEngine_Networking_VuruzWebRequest* Get(const char* url)
    {
        return VuruzWebRequest_Get(scripting_string_new(url));
    }
    std::string TextOf(VuruzEngine_Networking_VuruzWebRequest* request)
    {
        return scripting_string_to_utf8(DownloadHandler_get_text(VuruzWebRequest_get_downloadHandler(request)));
    }
    FakeNativeWebRequest fake;
};

TEST_F(WebRequestApiTest, MethodNamesSelectACodeOrAnUpperCaseCustomMethod)
{
    VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/");
    // Names match whatever their case. The four known ones map to codes 0 to 3 and set no custom
    // name; another name such as "patch" gets code 4 and is passed on in upper case.
    const struct
    {
        const char* name;
        int32_t code;
        const char* custom;
    } rows[] = {{"get", 0, ""}, {"Post", 1, ""}, {"PUT", 2, ""}, {"head", 3, ""}, {"patch", 4, "PATCH"}};
    for (const auto& row : rows)
    {
        // Without this, a name recorded by an earlier call could pass for one set by the current
        // row.
        fake.State().customMethod.clear();
        VuruzWebRequest_set_method(request, scripting_string_new(row.name));
        EXPECT_EQ(row.code, fake.State().method) << row.name;
        EXPECT_EQ(row.custom, fake.State().customMethod) << row.name;
    }
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { VuruzWebRequest_set_method(request, scripting_string_new("")); }).klass);
}

TEST_F(WebRequestApiTest, ASentRequestRefusesChangesWithoutAskingTheEngine)
{
    VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/a");
    EXPECT_EQ("http://example.com/a", fake.State().url);
    EXPECT_NE(nullptr, VuruzWebRequest_SendWebRequest(request));
    // Creating the request has already set a URL, so the count restarts here to catch just the
    // refused call.
    fake.State().setUrlCalls = 0;
    const RaisedException raised =
        RaisedBy([&] { VuruzWebRequest_set_url(request, scripting_string_new("http://example.com/b")); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ(0, fake.State().setUrlCalls);
    EXPECT_EQ("http://example.com/a", scripting_string_to_utf8(VuruzWebRequest_get_url(request)));
    EXPECT_EQ("System.InvalidOperationException",
              RaisedBy([&] { VuruzWebRequest_set_downloadHandler(request, nullptr); }).klass);
}

TEST_F(WebRequestApiTest, AnEngineRefusalRaisesItsMessage)
{
    VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/");
    // Set after Get, so that the configuration calls made while creating the request still
    // succeed. Code 36 then comes back from set_method and selects the message below.
    fake.State().answerCode = 36;
    const RaisedException raised = RaisedBy([&] { VuruzWebRequest_set_method(request, scripting_string_new("GET")); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ("Invalid HTTP Method", raised.message);
}

TEST_F(WebRequestApiTest, ErrorTextComesFromTheStatusOrTheErrorCode)
{
    VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/");
    VuruzWebRequest_SendWebRequest(request);
    // A request that is sent but not finished has no error yet, the same answer as for a finished
    // 200.
    EXPECT_EQ(nullptr, VuruzWebRequest_get_error(request));
    fake.Finish(200, "", {});
    EXPECT_EQ(nullptr, VuruzWebRequest_get_error(request));
    fake.Finish(404, "", {});
    const std::string error = scripting_string_to_utf8(VuruzWebRequest_get_error(request));
    EXPECT_LT(error.find("404"), error.find("Not Found"));
    // Needed beside the order check: if the reason were missing, find would give npos, the largest
    // value, and the comparison above would still pass.
    EXPECT_NE(std::string::npos, error.find("Not Found"));
    // Finish left error 10 for the 404, which gave the text built from the status. With 7 in its
    // place the text comes from the code, although the status is still 404.
    fake.State().error = 7;
    EXPECT_EQ("Cannot resolve destination host", scripting_string_to_utf8(VuruzWebRequest_get_error(request)));
}

TEST_F(WebRequestApiTest, TheEngineNamesErrorCodesAndStatusCodes)
{
    // Codes 0, 1 and 39 have no text and give null, while 2 has the text "Unknown Error"; the
    // marker keeps these two outcomes apart.
    const struct
    {
        int32_t code;
        const char* expected;
    } errors[] = {{17, "Request aborted"}, {31, "Cannot modify request at this time"}, {2, "Unknown Error"},
                  {38, "No Internet Connection"}, {1, "<null>"}, {39, "<null>"}, {0, "<null>"}};
    for (const auto& row : errors)
    {
        ScriptingString* text = VuruzWebRequest_GetWebErrorString(row.code);
        EXPECT_EQ(row.expected, text != nullptr ? scripting_string_to_utf8(text) : "<null>") << row.code;
    }
    // Status codes never give null here: those without a name, such as 306 and 999, share one
    // fallback text.
    const struct
    {
        int64_t code;
        const char* expected;
    } statuses[] = {{418, "I'm a teapot"}, {999, "Unknown HTTP status"}, {404, "Not Found"}, {226, "IM Used"},
                    {306, "Unknown HTTP status"}, {511, "Network Authentication Required"}};
    for (const auto& row : statuses)
        EXPECT_EQ(row.expected, scripting_string_to_utf8(VuruzWebRequest_GetHTTPStatusString(row.code))) << row.code;
}

TEST_F(WebRequestApiTest, TextDecodesUnderTheResponseCharset)
{
    CapturedLogRecords log;
    // Byte 0xE9 in ISO-8859-1 is U+00E9, or C3 A9 in UTF-8, and 0x80 in windows-1252 is the euro
    // sign, E2 82 AC. The charset may be quoted either way, padded with spaces or followed by
    // another parameter. An unknown one falls back to UTF-8 with one warning, but an empty body
    // gives no warning.
    const struct
    {
        const char* contentType;
        std::vector<uint8_t> body;
        const char* expected;
        size_t warnings;
    } rows[] = {
        {"text/html; charset=\"ISO-8859-1\"; q=1", {0xE9}, "\xC3\xA9", 0},
        {"text/plain; CHARSET = 'windows-1252' ", {0x80}, "\xE2\x82\xAC", 0},
        {"text/plain; charset=no-such-encoding", {0xC3, 0xA9}, "\xC3\xA9", 1},
        {"", {0xC3, 0xA9}, "\xC3\xA9", 0},
        {"text/plain; charset", {0x41}, "A", 0},
        {"text/plain; charset=no-such-encoding", {}, "", 0},
    };
    for (const auto& row : rows)
    {
        VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/");
        fake.Finish(200, row.contentType, row.body);
        // Drops what creating and finishing the request may have logged, so the count covers the
        // text read alone.
        log.Clear();
        EXPECT_EQ(row.expected, TextOf(request)) << row.contentType;
        EXPECT_EQ(row.warnings, log.Records().size()) << row.contentType;
    }
}

TEST_F(WebRequestApiTest, AnEmptyPayloadIsRefusedAndNoPayloadIsAccepted)
{
    // An array of length zero raises, whereas a null array is a valid way to say there is no
    // payload and still creates the engine handler.
    EXPECT_EQ("System.ArgumentException",
              RaisedBy([] { UploadHandlerRaw_New(scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 0)); }).klass);
    EXPECT_FALSE(RaisedBy([] { UploadHandlerRaw_New(nullptr); }).Raised());
    EXPECT_TRUE(fake.State().uploadCreatedWithNull);
}

TEST_F(WebRequestApiTest, DisposeReleasesOnceAndKeepsAHandlerItWasToldToKeep)
{
    VuruzEngine_Networking_VuruzWebRequest* request = Get("http://example.com/");
    VuruzEngine_Networking_DownloadHandler* handler = VuruzWebRequest_get_downloadHandler(request);
    VuruzWebRequest_set_disposeDownloadHandlerOnDispose(request, false);
    VuruzWebRequest_Dispose(request);
    // The second call must do nothing: release and abort are both counted once below.
    VuruzWebRequest_Dispose(request);
    EXPECT_EQ(1, fake.State().released);
    EXPECT_EQ(1, fake.State().aborted);
    // The flag cleared above leaves the handler's native pointer set, and the disposed request
    // still hands out the same handler.
    EXPECT_NE(0, handler->m_Ptr);
    EXPECT_EQ(handler, VuruzWebRequest_get_downloadHandler(request));
}

TEST_F(WebRequestApiTest, AnAssetBundleRequestHasNoText)
{
    // The name and the four hash words identify the cached bundle; the 9 passed below is a
    // separate argument.
    VuruzEngine_CachedAssetBundle cached{scripting_string_new("bundle"), {1, 2, 3, 4}};
    VuruzEngine_Networking_VuruzWebRequest* request =
        VuruzWebRequestAssetBundle_GetAssetBundle(scripting_string_new("http://example.com/b"), cached, 9);
    EXPECT_EQ(kWebRequestMethodGet, fake.State().method);
    EXPECT_EQ("System.NotSupportedException", RaisedBy([&] { TextOf(request); }).klass);
}
} // namespace
