/*
 * Checks how file URLs are recognised and read through the web request API. Static calls on
 * TransportVFS decide whether a URL names this device and which path it gives. The other tests
 * write a scratch file, send a request for it, wait until it is done and look at state, error code
 * and buffer. Failures surface in the finished request, not in the result of Send.
 */
#include <cstdio>
#include <cstdlib>
#include "Modules/VuruzWebRequest/Public/TransportVFS.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
std::string WriteScratchFile(const char* name, const std::string& contents)
{
    const char* folder = std::getenv("TMPDIR");
    // A file of the same name is overwritten, and the caller removes it when done.
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
    return path;
}

// Some bytes of every value, across more than one read of the transport.
std::string FileContents()
{
    std::string bytes(70000, '\0');
    // Seven is odd, so 256 bytes in a row hold each value once. The i / 256 term shifts each block
    // by one, so byte 0 is 0 and byte 256 is 1; a block read twice or out of order would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    return bytes;
}

TEST(TransportVFSTest, WhichURLsNameThisDevice)
{
    // Scheme and host compare without regard to case. A path is given even for URLs that are not
    // local: another host stays in front of it, and a URL of another scheme comes back whole.
    const struct
    {
        const char* url;
        bool local;
        const char* path;
    } rows[] = {
        {"file:///data/a.txt", true, "/data/a.txt"},
        {"FILE:///data/a.txt", true, "/data/a.txt"},
        {"file://LOCALHOST/data/a.txt", true, "/data/a.txt"},
        {"file://127.0.0.1/data/a.txt", true, "/data/a.txt"},
        {"file:////share/a.txt", false, "//share/a.txt"},
        {"file://otherhost/x", false, "otherhost/x"},
        {"http://localhost/x", false, "http://localhost/x"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.local, TransportVFS::IsLocalFileURL(row.url)) << row.url;
        EXPECT_STREQ(row.path, TransportVFS::GetLocalPath(row.url).c_str()) << row.url;
    }
}

TEST_F(WebRequestTest, AFileURLIsReadWhole)
{
    const std::string contents = FileContents();
    const std::string path = WriteScratchFile("web-request-read.bin", contents);
    for (const std::string& url : {"file://" + path, "file://LOCALHOST" + path})
    {
        BufferedRequest get(url);
        ASSERT_EQ(0u, get.request->Send());
        ASSERT_TRUE(WaitUntilDone(*get.request));
        EXPECT_EQ(VuruzWebRequest::kStateDone, get.request->GetState()) << url;
        EXPECT_EQ(200, get.request->GetResponseCode());
        // The capacity equals the file size exactly, so the buffer was sized for the content and
        // not grown past it.
        EXPECT_EQ(contents.size(), get.buffer->GetCapacity());
        EXPECT_TRUE(BodyOf(*get.buffer) == contents) << url;
        EXPECT_TRUE(get.buffer->IsComplete());
    }
    std::remove(path.c_str());
}

TEST_F(WebRequestTest, AFileURLTakesOnlyGetAndAnExistingFile)
{
    const std::string path = WriteScratchFile("web-request-post.bin", "abc");
    BufferedRequest post("file://" + path);
    post.request->SetMethod(VuruzWebRequest::kMethodPost);
    // Send accepts the POST; the refusal arrives later as a network error.
    ASSERT_EQ(0u, post.request->Send());
    ASSERT_TRUE(WaitUntilDone(*post.request));
    EXPECT_EQ(36u, post.request->GetError());
    EXPECT_EQ(VuruzWebRequest::kStateNetworkError, post.request->GetState());
    std::remove(path.c_str());

    BufferedRequest missing("file://" + path + ".missing");
    ASSERT_EQ(0u, missing.request->Send());
    ASSERT_TRUE(WaitUntilDone(*missing.request));
    // A missing file is reported in HTTP terms, with status 404 and the HTTP error state, unlike
    // the POST above.
    EXPECT_EQ(VuruzWebRequest::kStateHTTPError, missing.request->GetState());
    EXPECT_EQ(10u, missing.request->GetError());
    EXPECT_EQ(404, missing.request->GetResponseCode());
    EXPECT_FALSE(missing.buffer->IsComplete());
}

// Takes all but the last byte of what it is offered.
class ShortHandler : public DownloadHandlerBuffer
{
public:
    uint64_t ReceiveData(const void* bytes, uint64_t length) override
    {
        // The check for zero matters because the length is unsigned: 0 - 1 would wrap to 2^64 - 1.
        // The smaller count returned is what tells the transport that bytes were refused.
        return DownloadHandlerBuffer::ReceiveData(bytes, length > 0 ? length - 1 : 0);
    }
};

TEST_F(WebRequestTest, AHandlerRefusingBytesAbortsTheFileRead)
{
    // One chunk of the file is its last: a refusal there is an abort all the same.
    for (size_t size : {size_t(100), size_t(70000)})
    {
        const std::string path = WriteScratchFile("web-request-short.bin", std::string(size, 's'));
        VuruzWebRequest* request = VuruzWebRequest::Create();
        ShortHandler* handler = VZ_NEW(ShortHandler, kMemWebRequest)();
        request->SetDownloadHandler(handler);
        request->SetUrl(("file://" + path).c_str());
        ASSERT_EQ(0u, request->Send());
        ASSERT_TRUE(WaitUntilDone(*request));
        EXPECT_EQ(17u, request->GetError()) << size;
        EXPECT_EQ(VuruzWebRequest::kStateNetworkError, request->GetState());
        // The test created both objects and gives up its reference to each; the request goes
        // first, as it was given the handler.
        request->Release();
        handler->Release();
        std::remove(path.c_str());
    }
}
} // namespace
