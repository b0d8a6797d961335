/*
 * Calls the web request layer the way scripts reach it: first the bindings directly, then the
 * managed request class over the native one. The direct calls cover text lookups that need no
 * request, and the exceptions raised when the native object is null. The last test sends a file
 * URL, runs the main-thread jobs until the request is done, and reads the text from its download
 * handler.
 */
#include <cstdio>
#include <cstdlib>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandler.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"

namespace
{
std::string Utf8OrNull(ScriptingStringPtr text)
{
    // Makes a null string visible, so the tests can tell it from an empty one.
    return text != nullptr ? scripting_string_to_utf8(text) : "<null>";
}

TEST_F(WebRequestTest, TheTextCallsAnswerWithoutARequest)
{
    EXPECT_EQ("Request aborted", Utf8OrNull(Binding::Networking_VuruzWebRequest_GetWebErrorString::Call(17)));
    // These codes have no text, and the answer is a null string, while an unknown HTTP status
    // below gets a fallback text.
    for (int32_t code : {0, 1, 39, -1})
        EXPECT_EQ("<null>", Utf8OrNull(Binding::Networking_VuruzWebRequest_GetWebErrorString::Call(code))) << code;
    EXPECT_EQ("Unknown HTTP status", Utf8OrNull(Binding::Networking_VuruzWebRequest_GetHTTPStatusString::Call(306)));
}

TEST_F(WebRequestTest, AMissingNativeObjectRaisesForTheReceiver)
{
    // The two bindings treat a null receiver differently: the request names the missing argument,
    // while the download handler reports an object already destroyed.
    const RaisedException request = RaisedBy([] { Binding::Networking_VuruzWebRequest_GetError::Call(nullptr); });
    EXPECT_EQ("System.ArgumentNullException", request.klass);
    EXPECT_EQ("_vuruz_self", request.parameter);
    const RaisedException bytes = RaisedBy([] { Binding::Networking_DownloadHandler_InternalGetByteArray::Call(nullptr); });
    EXPECT_EQ("System.NullReferenceException", bytes.klass);
    EXPECT_EQ("DownloadHandler has already been destroyed", bytes.message);
}

// The managed request, unchanged, over the native one: a file read to its text.
TEST_F(WebRequestTest, AScriptReadsAFileThroughTheManagedRequest)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/web-request-managed.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("managed text", file);
    std::fclose(file);

    VuruzEngine_Networking_VuruzWebRequest* request = VuruzWebRequest_Get(scripting_string_new(("file://" + path).c_str()));
    ASSERT_NE(nullptr, VuruzWebRequest_SendWebRequest(request));
    // Once sent, the request refuses a new URL. This is tried before the loop below runs any job,
    // so the request has not yet been seen as done.
    EXPECT_EQ("System.InvalidOperationException",
              RaisedBy([&] { VuruzWebRequest_set_url(request, scripting_string_new("file:///other")); }).klass);
    // A steady clock is unaffected by changes to the system time, and the limit turns a stuck
    // request into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!VuruzWebRequest_get_isDone(request) && std::chrono::steady_clock::now() < deadline)
    {
        // The test occupies the main thread, so jobs queued for that thread run when this loop
        // executes them; sleeping alone would not do.
        GetBackgroundJobQueue()->ExecuteMainThreadJobs();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(VuruzWebRequest_get_isDone(request));
    EXPECT_FALSE(VuruzWebRequest_get_isNetworkError(request));
    EXPECT_EQ(200, VuruzWebRequest_get_responseCode(request));
    EXPECT_EQ("managed text", Utf8OrNull(DownloadHandler_get_text(VuruzWebRequest_get_downloadHandler(request))));
    // Disposed after the text has been read, since the download handler belongs to the request.
    VuruzWebRequest_Dispose(request);
    std::remove(path.c_str());
}
} // namespace
