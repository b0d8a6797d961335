/*
 * Runs one web request at a time and keeps references to it and to its upload and download
 * handlers. Send drops what the previous request left, builds the new one from the stored URL,
 * headers and body, publishes it under the lock and then starts it. Status and headers are fetched
 * from the request on demand and cached. The lock guards the request pointers and both caches,
 * while calls that may run callbacks are made outside it.
 */
#include "Modules/VuruzAnalytics/Dispatcher/WebRequestRestClient.h"
#include "Modules/VuruzAnalytics/Dispatcher/WebRequestDownloadHandler.h"
#include "Modules/VuruzWebRequest/Public/StatusHelper.h"
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"

namespace VuruzEngine
{
namespace Analytics
{
WebRequestRestClient::WebRequestRestClient()
    : m_Body(nullptr), m_BodyLength(0), m_Downloader(nullptr), m_Request(nullptr), m_Upload(nullptr),
      m_Download(nullptr), m_ResponseCode(0)
{
}

WebRequestRestClient::~WebRequestRestClient()
{
    Cleanup();
}

void WebRequestRestClient::SetBody(const void* data, uint64_t length)
{
    m_Body = data;
    m_BodyLength = length;
}

void WebRequestRestClient::SetRequestHeader(const core::string& name, const core::string& value)
{
    m_RequestHeaders.SetHeader(name, value, true);
    if (name == "Content-Type")
        m_ContentType = value;
}

const core::string* WebRequestRestClient::GetRequestHeader(const char* name) const
{
    return m_RequestHeaders.FindHeader(name);
}

const core::string* WebRequestRestClient::GetResponseHeader(const char* name)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // The copy is made on the first query after a response exists, and later queries reuse it.
    // Cleanup empties it, so the next request does not answer with old headers.
    if (m_Request != nullptr && m_ResponseHeaders.GetCount() == 0 && m_Request->GetResponseCount() != 0)
    {
        for (const WebHeader& header : m_Request->GetResponse(0)->GetHeaders().GetHeaders())
            m_ResponseHeaders.SetHeader(header.name, header.value, true);
    }
    return m_ResponseHeaders.FindHeader(name);
}

void WebRequestRestClient::Cleanup()
{
    // The handlers' callbacks ask for the response code under the client's lock, so the request and
    // the handlers are let go outside it.
    VuruzWebRequest* request;
    UploadHandlerRaw* upload;
    WebRequestDownloadHandler* download;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        request = m_Request;
        upload = m_Upload;
        download = m_Download;
        // Clearing the members under the lock hands their references to this call alone, so a
        // second Cleanup finds nulls and releases nothing twice. m_ResponseCode is left alone: a
        // status already read stays available after the request is gone.
        m_Request = nullptr;
        m_Upload = nullptr;
        m_Download = nullptr;
        m_ResponseHeaders.Clear();
    }
    if (download != nullptr)
    {
        // Detaching comes before the release because the request may hold the handler longer and
        // could still deliver data to it.
        download->Detach();
        download->Release();
    }
    if (upload != nullptr)
        upload->Release();
    if (request != nullptr)
        request->Release();
}

bool WebRequestRestClient::Send(int32_t method)
{
    // Detaches the previous download handler first, so late data of the old request cannot mix
    // with the new transfer.
    Cleanup();
    VuruzWebRequest* request = VuruzWebRequest::Create();
    request->SetUrl(m_Url);
    UploadHandlerRaw* upload = nullptr;
    // An empty body gets no upload handler at all, and then the content type is not passed on
    // through one either.
    if (m_Body != nullptr && m_BodyLength != 0)
    {
        upload = UploadHandlerRaw::Create(nullptr, m_Body, static_cast<size_t>(m_BodyLength));
        upload->SetContentType(m_ContentType);
        request->SetUploadHandler(upload);
    }
    WebRequestDownloadHandler* download = nullptr;
    if (m_Downloader != nullptr)
    {
        download = WebRequestDownloadHandler::Create(m_Downloader);
        request->SetDownloadHandler(download);
    }
    request->SetMethod(method);
    for (const WebHeader& header : m_RequestHeaders.GetHeaders())
        request->SetRequestHeader(header.name, header.value, true);
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // A non-zero cached status would be returned without asking the new request, so it has to
        // be reset together with the pointer swap.
        m_ResponseCode = 0;
        m_Request = request;
        m_Upload = upload;
        m_Download = download;
    }
    // Sent outside the lock: a fast transfer may finish, and ask for its status under the lock, on
    // the web thread while the request's own lock is still held there.
    request->Retain();
    // The extra reference keeps the request alive through Send even if a callback or another
    // thread runs Cleanup meanwhile. A request that needs no transfer also counts as started.
    const bool started = request->Send() <= kWebErrorNoTransferNeeded;
    request->Release();
    return started;
}

bool WebRequestRestClient::Get()
{
    return Send(VuruzWebRequest::kMethodGet);
}

bool WebRequestRestClient::Post()
{
    return Send(VuruzWebRequest::kMethodPost);
}

bool WebRequestRestClient::IsDone() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Request != nullptr && m_Request->IsDone();
}

void WebRequestRestClient::Abort()
{
    VuruzWebRequest* request;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        request = m_Request;
        if (request == nullptr)
            return;
        request->Retain();
    }
    // The request is aborted before Cleanup detaches the handler, so a failure raised by the abort
    // can still reach the downloader. The reference taken under the lock keeps the request valid
    // here.
    if (request->GetState() == VuruzWebRequest::kStateInProgress)
        request->Abort();
    request->Release();
    Cleanup();
}

uint32_t WebRequestRestClient::GetResponseCode() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Request == nullptr || m_ResponseCode != 0)
        return m_ResponseCode;
    const int64_t code = m_Request->GetResponseCode();
    // Zero and negative codes become 0, which is also the mark for not cached, so the request is
    // asked again next time. A code of 404 is stored and returned from then on.
    m_ResponseCode = code > 0 ? static_cast<uint32_t>(code) : 0;
    return m_ResponseCode;
}
} // namespace Analytics
} // namespace VuruzEngine
