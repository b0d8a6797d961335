#pragma once
#include <cstdint>
#include <mutex>
#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"
#include "Runtime/Utilities/CoreString.h"

class UploadHandlerRaw;
class VuruzWebRequest;

namespace VuruzEngine
{
namespace Analytics
{
class RestDownloader;
class WebRequestDownloadHandler;

// A URL, request headers, an optional body and an optional downloader; every Get or Post runs a
// fresh web request with a private copy of the body. Driven by one thread at a time (the "CloudJob"
// worker); Abort may come from the thread that stops the transport.
class WebRequestRestClient
{
public:
    WebRequestRestClient();
    ~WebRequestRestClient();
    WebRequestRestClient(const WebRequestRestClient&) = delete;
    WebRequestRestClient& operator=(const WebRequestRestClient&) = delete;

    void SetUrl(const core::string& url) { m_Url = url; }
    const core::string& GetUrl() const { return m_Url; }
    // The bytes must stay alive until the next Get or Post has been prepared.
    void SetBody(const void* data, uint64_t length);
    void SetDownloader(RestDownloader* downloader) { m_Downloader = downloader; }
    // Replaces a pair of the same name; "Content-Type" also types the body.
    void SetRequestHeader(const core::string& name, const core::string& value);
    const core::string* GetRequestHeader(const char* name) const;
    // The first response's headers, once one arrived (its end of transfer reads them); null when missing.
    const core::string* GetResponseHeader(const char* name);

    bool Get();
    bool Post();
    bool IsDone() const;
    void Abort();
    // The status of the last response; 0 before one arrived.
    uint32_t GetResponseCode() const;
    void Cleanup();

private:
    bool Send(int32_t method);

    core::string m_Url;
    const void* m_Body;
    uint64_t m_BodyLength;
    RestDownloader* m_Downloader;
    mutable std::recursive_mutex m_Lock;
    VuruzWebRequest* m_Request;
    UploadHandlerRaw* m_Upload;
    WebRequestDownloadHandler* m_Download;
    mutable uint32_t m_ResponseCode;
    HeaderHelper m_RequestHeaders;
    HeaderHelper m_ResponseHeaders;
    core::string m_ContentType;
};
} // namespace Analytics
} // namespace VuruzEngine
