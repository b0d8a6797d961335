#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
// Waits for the live requests to come back to a count, running no main-thread work meanwhile.
bool LiveRequestsReturnTo(size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GetVuruzWebRequestManager().GetLiveRequestCount() != count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return GetVuruzWebRequestManager().GetLiveRequestCount() == count;
}

// A buffer that finishes its content on the main thread, which the tests never let run.
class MainThreadCompletingBuffer : public DownloadHandlerBuffer
{
public:
    void BeforeComplete() override { m_Finishing.store(true, std::memory_order_release); }
    bool CompletesOnMainThread() const override { return true; }
    bool IsFinishing() const { return m_Finishing.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_Finishing{false};
};

TEST_F(WebRequestTest, AbortedBeforeSendingEndsAtOnceAndBeginGivesNull)
{
    BufferedRequest aborted("http://127.0.0.1:9/");
    aborted.request->Abort();
    EXPECT_TRUE(aborted.buffer->IsAborted());
    EXPECT_EQ(17u, aborted.request->Send());
    EXPECT_EQ(VuruzWebRequest::kStateNetworkError, aborted.request->GetState());
    EXPECT_EQ(17u, aborted.request->GetError());

    BufferedRequest begun("http://127.0.0.1:9/");
    begun.request->Abort();
    ScriptingObjectPtr operation = reinterpret_cast<ScriptingObjectPtr>(1);
    EXPECT_FALSE(RaisedBy([&] { operation = begun.request->Begin(); }).Raised());
    EXPECT_EQ(nullptr, operation);
    EXPECT_EQ(VuruzWebRequest::kStateNetworkError, begun.request->GetState());
}

TEST_F(WebRequestTest, ASentRequestCanNeitherChangeNorBeginAgain)
{
    BufferedRequest sent("file:///nonexistent-web-request-file");
    ScriptingObjectPtr operation = sent.request->Begin();
    ASSERT_NE(nullptr, operation);
    EXPECT_EQ(31u, sent.request->SetUrl("http://127.0.0.1/other"));
    EXPECT_STREQ("file:///nonexistent-web-request-file", sent.request->GetUrl().c_str());
    EXPECT_EQ(31u, sent.request->SetMethod(VuruzWebRequest::kMethodPost));
    EXPECT_EQ(31u, sent.request->SetDownloadHandler(nullptr));
    EXPECT_EQ(35u, sent.request->Send());
    const RaisedException raised = RaisedBy([&] { sent.request->Begin(); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ("VuruzWebRequest has already been sent; cannot begin sending the request again", raised.message);
    ASSERT_TRUE(WaitUntilDone(*sent.request));
}

TEST_F(WebRequestTest, TheLastReleaseAbortsTheRequest)
{
    VuruzWebRequest* request = VuruzWebRequest::Create();
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
    request->SetDownloadHandler(buffer);
    EXPECT_EQ(2, buffer->GetRefCount());
    request->Release();
    // Aborted, then destroyed: the handler heard of the abort and got its reference back.
    EXPECT_TRUE(buffer->IsAborted());
    EXPECT_EQ(1, buffer->GetRefCount());
    buffer->Release();
}

TEST_F(WebRequestTest, ARequestRunsOnWhileItsChainHoldsIt)
{
    const size_t live = GetVuruzWebRequestManager().GetLiveRequestCount();
    VuruzWebRequest* request = VuruzWebRequest::Create();
    EXPECT_EQ(live + 1, GetVuruzWebRequestManager().GetLiveRequestCount());
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
    request->SetDownloadHandler(buffer);
    request->SetUrl("file:///nonexistent-web-request-file");
    ASSERT_EQ(0u, request->Send());
    request->Release();
    // The chain's reference keeps it to the end; then it is unregistered and lets its handler go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GetVuruzWebRequestManager().GetLiveRequestCount() != live && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(live, GetVuruzWebRequestManager().GetLiveRequestCount());
    EXPECT_EQ(1, buffer->GetRefCount());
    buffer->Release();
}

// A chain paused for main-thread work that never runs ends when the request is aborted, or when the
// system shuts down, and the request goes.
TEST_F(WebRequestTest, AChainPausedForTheMainThreadEndsOnAbortAndAtShutdown)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/paused-chain.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fputs("body", file);
    std::fclose(file);
    for (const bool shutdown : {false, true})
    {
        SCOPED_TRACE(shutdown ? "shutdown" : "abort");
        const size_t live = GetVuruzWebRequestManager().GetLiveRequestCount();
        MainThreadCompletingBuffer* buffer = VZ_NEW(MainThreadCompletingBuffer, kMemWebRequest)();
        VuruzWebRequest* request = VuruzWebRequest::Create();
        request->SetDownloadHandler(buffer);
        request->SetUrl(("file://" + path).c_str());
        ASSERT_EQ(0u, request->Send());
        // Only the chain holds it now.
        request->Release();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!buffer->IsFinishing() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(buffer->IsFinishing());
        if (shutdown)
            GetVuruzWebRequestManager().Shutdown();
        else
            request->Abort();
        EXPECT_TRUE(LiveRequestsReturnTo(live));
        GetVuruzWebRequestManager().Initialize();
        EXPECT_EQ(1, buffer->GetRefCount());
        buffer->Release();
    }
}

// The completion event of a finished request never runs before shutdown: shutdown drops it, and the
// request the operation held goes.
TEST_F(WebRequestTest, ACompletionThatNeverRunsIsDroppedAtShutdown)
{
    const size_t live = GetVuruzWebRequestManager().GetLiveRequestCount();
    {
        BufferedRequest sent("file:///nonexistent-web-request-file");
        ASSERT_NE(nullptr, sent.request->Begin());
    }
    GetVuruzWebRequestManager().Shutdown();
    EXPECT_TRUE(LiveRequestsReturnTo(live));
    GetVuruzWebRequestManager().Initialize();
}

TEST_F(WebRequestTest, CreatingWithoutTheSystemIsAnError)
{
    GetVuruzWebRequestManager().Shutdown();
    TestLogRecorder log;
    VuruzWebRequest* request = VuruzWebRequest::Create();
    GetVuruzWebRequestManager().Initialize();
    EXPECT_EQ(1u, log.Count("Cannot create web request without initializing the system"));
    request->Release();
}
} // namespace
