#include <gtest/gtest.h>
#include <string>
#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"
#include "Modules/VuruzWebRequest/Public/StatusHelper.h"
#include "Modules/VuruzWebRequest/Public/TransportiPhone.h"
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST(WebRequestHeaderTest, SetRequestHeaderRefusesByRule)
{
    const struct
    {
        std::string name;
        std::string value;
        uint32_t expected;
    } rows[] = {
        {"Content-Length", "1", 34},
        {"content-length", "1", 34},
        {"X-VURUZ-VERSION", "1", 34},
        {"Sec-Foo", "1", 34},
        {"proxy-x", "1", 34},
        {"a b", "1", 32},
        {"a\x80", "1", 32},
        {"a:b", "1", 32},
        {"", "1", 32},
        {"From", "a (b) c", 33},
        {"Accept-Language", "(b)", 33},
        {"X-Note", "a (b) c", 0},
        {"X-Note", "a) b", 33},
        {"X-Note", "\"open", 33},
        {"X-Note", "a\tb", 33},
        {"X-Note", "a\r\n\tb", 0},
        {"X-Note", "a\rb", 33},
        {"X-Note", "\"q\\\"x\"", 0},
        {"X-Note", "", 0},
    };
    for (const auto& row : rows)
    {
        HeaderHelper headers;
        EXPECT_EQ(row.expected, headers.SetRequestHeader(row.name.c_str(), core::string(row.value.data(), row.value.size()), false))
            << row.name << " " << row.value;
        EXPECT_EQ(row.expected == 0 ? 1u : 0u, headers.GetCount()) << row.name;
    }
}

TEST(WebRequestHeaderTest, ASecondValueIsJoinedUnlessReplaced)
{
    HeaderHelper headers;
    EXPECT_EQ(0u, headers.SetRequestHeader("X-List", "a", false));
    EXPECT_EQ(0u, headers.SetRequestHeader("x-list", "b", false));
    ASSERT_EQ(1u, headers.GetCount());
    EXPECT_STREQ("a,b", headers.FindHeader("X-LIST")->c_str());
    headers.SetHeader("X-List", "c", true);
    EXPECT_STREQ("c", headers.FindHeader("x-list")->c_str());
}

TEST(WebRequestErrorTest, TextsAndStatusTexts)
{
    EXPECT_STREQ("Request aborted", GetWebErrorText(17));
    EXPECT_STREQ("Unknown Error", GetWebErrorText(2));
    EXPECT_STREQ("No Internet Connection", GetWebErrorText(38));
    for (uint32_t code : {0u, 1u, 39u})
        EXPECT_EQ(nullptr, GetWebErrorText(code)) << code;
    EXPECT_STREQ("Unknown HTTP status", GetHTTPStatusText(306));
    EXPECT_STREQ("I'm a teapot", GetHTTPStatusText(418));
    EXPECT_STREQ("Permanent Redirect", GetHTTPStatusText(308));
}

TEST(WebRequestErrorTest, PlatformErrorsMapToWebErrors)
{
    const struct
    {
        int32_t platform;
        uint32_t web;
    } rows[] = {{-999, 17}, {-1001, 14}, {-1003, 7}, {-1004, 8}, {-1005, 8}, {-1200, 16}, {-1201, 23}, {-1202, 23},
                {-1206, 23}, {-1207, 2}, {-1015, 26}, {-72007, 14}, {306, 6}, {0, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(row.web, TransportiPhone::MapPlatformError(row.platform)) << row.platform;
}

TEST(WebRequestErrorTest, TheConnectionGetsAllBitsForNoTimeOutAndAtLeastASecond)
{
    EXPECT_EQ(~0ull, TransportiPhone::ConnectionTimeoutSeconds(0));
    EXPECT_EQ(1u, TransportiPhone::ConnectionTimeoutSeconds(1));
    EXPECT_EQ(1u, TransportiPhone::ConnectionTimeoutSeconds(1999));
    EXPECT_EQ(2u, TransportiPhone::ConnectionTimeoutSeconds(2000));
}

TEST(WebRequestStatusTest, RedirectsAndFinalResponses)
{
    const struct
    {
        int64_t status;
        bool location;
        bool redirect;
        bool final;
    } rows[] = {{300, false, false, false}, {300, true, true, false}, {301, false, true, false}, {304, true, false, true},
                {306, true, false, true},    {308, false, true, false}, {100, false, false, false}, {200, true, false, true}};
    for (const auto& row : rows)
    {
        StatusHelper status;
        status.SetStatusCode(row.status);
        if (row.location)
            status.GetHeaders().SetHeader("location", "/x", true);
        EXPECT_EQ(row.redirect, status.IsRedirect()) << row.status;
        EXPECT_EQ(row.final, status.IsFinal()) << row.status;
    }
}

TEST(DownloadHandlerBufferTest, AnAnnouncedLengthIsReservedAtOnce)
{
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
    EXPECT_EQ(0.0f, buffer->GetProgress());
    buffer->ReceiveContentLength(1000);
    EXPECT_EQ(1000u, buffer->GetCapacity());
    const std::string bytes(250, 'x');
    EXPECT_EQ(250u, buffer->ReceiveData(bytes.data(), bytes.size()));
    EXPECT_EQ(1000u, buffer->GetCapacity());
    EXPECT_FLOAT_EQ(0.25f, buffer->GetProgress());
    buffer->CompleteContent();
    EXPECT_EQ(1.0f, buffer->GetProgress());
    buffer->Release();
}

TEST(DownloadHandlerBufferTest, WithoutALengthTheBodyGrowsGeometrically)
{
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
    const std::string chunk(100, 'y');
    buffer->ReceiveData(chunk.data(), chunk.size());
    EXPECT_EQ(100u, buffer->GetCapacity());
    EXPECT_EQ(1.0f, buffer->GetProgress());
    buffer->ReceiveData(chunk.data(), 10);
    EXPECT_EQ(200u, buffer->GetCapacity());
    EXPECT_EQ(110u, buffer->GetReceivedBytes());
    buffer->Release();
}

TEST(DownloadHandlerBufferTest, ARefusedReservationLeavesTheCapacity)
{
    DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
    buffer->ReceiveContentLength(64);
    {
        TestLogRecorder log;
        buffer->ReceiveContentLength(~0ull - 8);
    }
    EXPECT_EQ(64u, buffer->GetCapacity());
    buffer->Release();
}

TEST(DownloadHandlerTest, ContentLengthAndTypeComeFromTheHeaders)
{
    const struct
    {
        const char* length;
        uint64_t expected;
    } rows[] = {{"  +42x", 42}, {"-5", 0}, {"abc", 0}, {"5000000000", 5000000000ull}};
    for (const auto& row : rows)
    {
        DownloadHandlerBuffer* buffer = DownloadHandlerBuffer::Create(nullptr);
        HeaderHelper headers;
        headers.SetHeader("content-type", "text/plain", true);
        headers.SetHeader("CONTENT-LENGTH", row.length, true);
        buffer->OnReceiveHeaders(headers);
        EXPECT_EQ(row.expected, buffer->GetExpectedLength()) << row.length;
        EXPECT_TRUE(buffer->IsContentLengthKnown());
        EXPECT_STREQ("text/plain", buffer->GetContentType().c_str());
        buffer->Release();
    }
}

double s_Now = 0.0;

// Counts bytes without keeping them, for sizes past what 32 bits hold.
class CountingHandler : public DownloadHandlerBuffer
{
public:
    uint64_t size = 0;
    uint64_t ReceiveData(const void*, uint64_t length) override
    {
        AddReceivedBytes(length);
        return length;
    }
    uint64_t GetDataSize() const override { return size; }
};

TEST(DownloadHandlerTest, RemainingTimeUses64BitsAndIsNeverNaN)
{
    SetTimeSinceStartupFunction([] { return s_Now; });
    CountingHandler* handler = VZ_NEW(CountingHandler, kMemWebRequest)();
    s_Now = 10.0;
    handler->OnStart();
    // Nothing received and nothing to receive: 0 / 0 must not come out.
    EXPECT_EQ(0.0, handler->GetRemainingTime());
    handler->size = 3ull << 30;
    handler->ReceiveData(nullptr, 1ull << 30);
    s_Now = 12.0;
    EXPECT_DOUBLE_EQ(4.0, handler->GetRemainingTime());
    handler->Release();
    SetTimeSinceStartupFunction(nullptr);
}

TEST(UploadHandlerRawTest, ReadsPeeksAndAdvances)
{
    const std::string body = "0123456789";
    UploadHandlerRaw* upload = UploadHandlerRaw::Create(nullptr, body.data(), body.size());
    uint64_t size = 4;
    const uint8_t* chunk = upload->PeekChunk(size);
    ASSERT_NE(nullptr, chunk);
    EXPECT_EQ(4u, size);
    EXPECT_EQ('0', chunk[0]);
    upload->Advance(8);
    size = 4;
    chunk = upload->PeekChunk(size);
    EXPECT_EQ(2u, size);
    EXPECT_EQ('8', chunk[0]);
    EXPECT_FLOAT_EQ(0.8f, upload->GetProgress());
    upload->Reset();
    char out[16] = {};
    EXPECT_EQ(10u, upload->Read(out, 1, sizeof(out)));
    EXPECT_EQ(body, std::string(out, 10));
    EXPECT_EQ(0u, upload->Read(out, 1, sizeof(out)));
    upload->Release();

    UploadHandlerRaw* empty = UploadHandlerRaw::Create(nullptr, nullptr, 0);
    EXPECT_EQ(1.0f, empty->GetProgress());
    size = 1024;
    EXPECT_EQ(nullptr, empty->PeekChunk(size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0xFFFFFFFFull, empty->Read(out, 1, 1));
    empty->Release();
}
} // namespace
