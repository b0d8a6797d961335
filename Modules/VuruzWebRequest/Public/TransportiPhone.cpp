#include "Modules/VuruzWebRequest/Public/TransportiPhone.h"
#include <algorithm>
#include <vector>
#include "Modules/VuruzWebRequest/Public/CertificateHandler.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Modules/VuruzWebRequest/Public/StatusHelper.h"
#include "Modules/VuruzWebRequest/Public/UploadHandler.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Modules/VuruzWebRequest/Public/WebConnectionServices.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
struct PlatformErrorMapping
{
    int32_t first;
    int32_t last;
    uint32_t webError;
};

const PlatformErrorMapping kPlatformErrors[] = {
    {-999, -999, kWebErrorAborted},
    {-1001, -1001, kWebErrorTimeout},
    {-1002, -1002, kWebErrorMalformedUrl},
    {-1003, -1003, kWebErrorCannotResolveHost},
    {-1005, -1004, kWebErrorCannotConnectToHost},
    {-1007, -1007, kWebErrorTooManyRedirects},
    {-1009, -1009, kWebErrorNoInternetConnection},
    {-1010, -1010, kWebErrorInvalidRedirect},
    {-1016, -1015, kWebErrorUnrecognizedContentEncoding},
    {-1102, -1102, kWebErrorReadError},
    {-1200, -1200, kWebErrorSSLCannotConnect},
    {-1206, -1201, kWebErrorSSLCertificateError},
    {-3003, -3003, kWebErrorWriteError},
    {-72007, -72007, kWebErrorTimeout},
    {122, 122, kWebErrorLoginFailed},
    {300, 300, kWebErrorNoSSL},
    {303, 303, kWebErrorHeaderNameContainsInvalidCharacters},
    {305, 305, kWebErrorMalformedUrl},
    {306, 306, kWebErrorCannotResolveProxy},
};

const char* MethodText(const TransportRequest& request)
{
    switch (request.method)
    {
        case 0: return "GET";
        case 1: return "POST";
        case 2: return "PUT";
        case 3: return "HEAD";
        case 4: return request.customMethod.c_str();
        default: return "unknown";
    }
}
} // namespace

uint32_t TransportiPhone::MapPlatformError(int32_t code)
{
    for (const PlatformErrorMapping& mapping : kPlatformErrors)
        if (code >= mapping.first && code <= mapping.last)
            return mapping.webError;
    return kWebErrorUnknown;
}

uint64_t TransportiPhone::ConnectionTimeoutSeconds(uint64_t timeoutMilliseconds)
{
    if (timeoutMilliseconds == 0)
        return ~0ull;
    // A time-out under a second would round to 0, which the connection reads as none.
    return std::max<uint64_t>(1, timeoutMilliseconds / 1000);
}

TransportiPhone::~TransportiPhone()
{
    DestroyConnection();
}

void TransportiPhone::DestroyConnection()
{
    void* connection;
    {
        std::lock_guard<std::mutex> lock(m_ConnectionLock);
        connection = m_Connection.exchange(nullptr, std::memory_order_acq_rel);
    }
    if (connection != nullptr)
        GetWebConnectionServices().destroy(connection);
}

void TransportiPhone::ReleaseConnection()
{
    DestroyConnection();
}

void TransportiPhone::CancelConnection()
{
    std::lock_guard<std::mutex> lock(m_ConnectionLock);
    if (void* connection = m_Connection.load(std::memory_order_acquire))
        GetWebConnectionServices().abort(connection);
}

uint32_t TransportiPhone::GetFinalError() const
{
    return GetStatusCode() >= 400 ? static_cast<uint32_t>(kWebErrorHTTPError) : GetError();
}

int64_t TransportiPhone::GetStatusCode() const
{
    return m_Response != nullptr ? m_Response->GetStatusCode() : 0;
}

void TransportiPhone::Abort()
{
    AbortWith(kWebErrorAborted, false);
}

void TransportiPhone::AbortWith(uint32_t code, bool fromConnection)
{
    if (m_Aborted.exchange(true, std::memory_order_acq_rel))
        return;
    m_Error.store(static_cast<int32_t>(code), std::memory_order_release);
    if (!fromConnection)
        CancelConnection();
    else if (void* connection = m_Connection.load(std::memory_order_acquire))
        // Not under the lock: a cancel elsewhere holds it while it waits for this call to return,
        // and a destroy waits for it too, so the connection stays alive here.
        GetWebConnectionServices().abort(connection);
    CompleteIfPending();
}

void TransportiPhone::CompleteIfPending()
{
    if (m_CompletionPending.exchange(false, std::memory_order_acq_rel))
        m_Request->TransportDone(GetError());
}

bool TransportiPhone::TimedOut()
{
    if (m_Timeout > 0.0 && GetTimeSinceStartup() - m_StartTime >= m_Timeout)
    {
        AbortWith(kWebErrorTimeout, true);
        return true;
    }
    return false;
}

uint32_t TransportiPhone::Send(const TransportRequest& request)
{
    if (IsAborted())
        return kWebErrorAborted;
    const WebConnectionServices& services = GetWebConnectionServices();
    if (services.create == nullptr)
        return kWebErrorBackendInitialization;
    // The old connection goes first: none of its late calls may see this exchange's fields or
    // complete it.
    DestroyConnection();
    m_Request = request.request;
    m_UploadHandler = request.uploadHandler;
    m_DownloadHandler = request.downloadHandler;
    m_Response = request.response;
    m_CertificateHandler = request.certificateHandler;
    m_StartTime = GetTimeSinceStartup();
    m_Timeout = static_cast<double>(request.timeout) / 1000.0;

    HTTPHeaderList headers;
    headers.reserve(request.headers->GetCount());
    for (const WebHeader& header : request.headers->GetHeaders())
        headers.emplace_back(std::string(header.name.c_str(), header.name.size()), std::string(header.value.c_str(), header.value.size()));

    m_CompletionPending.store(true, std::memory_order_release);
    void* connection = services.create(this, MethodText(request), headers, request.url.c_str());
    if (connection == nullptr)
    {
        m_CompletionPending.store(false, std::memory_order_release);
        return kWebErrorMalformedUrl;
    }
    {
        std::lock_guard<std::mutex> lock(m_ConnectionLock);
        m_Connection.store(connection, std::memory_order_release);
    }

    std::vector<uint8_t> body;
    uint64_t bodyLength = 0;
    if (m_UploadHandler != nullptr)
    {
        bodyLength = m_UploadHandler->GetRemaining();
        if (!request.chunked)
        {
            body.resize(static_cast<size_t>(bodyLength));
            uint64_t filled = 0;
            while (filled < bodyLength)
            {
                const uint64_t read = m_UploadHandler->Read(body.data() + filled, 1, bodyLength - filled);
                if (read == 0xFFFFFFFFull)
                {
                    m_CompletionPending.store(false, std::memory_order_release);
                    return kWebErrorAborted;
                }
                if (read == 0)
                    break;
                filled += read;
            }
            bodyLength = filled;
        }
    }
    services.start(connection, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(bodyLength),
                   ConnectionTimeoutSeconds(request.timeout), m_CertificateHandler != nullptr);
    return kWebErrorOK;
}

void TransportiPhone::OnResponseStatus(int32_t status)
{
    if (IsAborted())
        return;
    m_Response->SetStatusCode(status);
    if (status >= 400)
        m_Error.store(kWebErrorHTTPError, std::memory_order_release);
}

void TransportiPhone::OnResponseHeader(const char* name, const char* value)
{
    if (IsAborted() || TimedOut())
        return;
    m_Response->GetHeaders().SetHeader(core::string(name, kMemWebRequest), core::string(value, kMemWebRequest), false);
}

void TransportiPhone::OnResponseHeadersDone(int32_t expectedLength)
{
    if (IsAborted() || TimedOut())
        return;
    if (m_DownloadHandler != nullptr)
    {
        m_DownloadHandler->SetHeadersReceived();
        m_DownloadHandler->OnReceiveHeaders(m_Response->GetHeaders());
    }
    if (m_Response->IsRedirect())
    {
        // The request follows it itself; the connection is cancelled after this.
        CompleteIfPending();
        return;
    }
    if (expectedLength != 0 && m_DownloadHandler != nullptr)
        m_DownloadHandler->ReceiveContentLength(static_cast<uint64_t>(static_cast<uint32_t>(expectedLength)));
}

void TransportiPhone::OnResponseData(const void* bytes, int32_t length, int32_t expectedLength)
{
    if (IsAborted() || TimedOut() || m_Response->IsRedirect() || m_DownloadHandler == nullptr)
        return;
    m_DownloadHandler->ReceiveContentLength(static_cast<uint64_t>(static_cast<uint32_t>(expectedLength)));
    m_DownloadHandler->ReceiveData(bytes, static_cast<uint64_t>(static_cast<uint32_t>(length)));
}

void TransportiPhone::OnConnectionFailed(int32_t platformErrorCode)
{
    m_Error.store(static_cast<int32_t>(MapPlatformError(platformErrorCode)), std::memory_order_release);
}

void TransportiPhone::OnConnectionFinished()
{
    m_DownloadHandler = nullptr;
    CompleteIfPending();
}

void TransportiPhone::OnBodyBytesSent(int64_t totalBytesWritten)
{
    if (TimedOut() || m_UploadHandler == nullptr)
        return;
    m_UploadHandler->OnBytesSent(static_cast<uint64_t>(totalBytesWritten));
}

const void* TransportiPhone::GetUploadChunk(uint32_t* size)
{
    if (IsAborted() || TimedOut() || m_UploadHandler == nullptr)
    {
        *size = 0;
        return nullptr;
    }
    uint64_t available = *size;
    const uint8_t* chunk = m_UploadHandler->PeekChunk(available);
    *size = static_cast<uint32_t>(available);
    return chunk;
}

void TransportiPhone::OnUploadChunkWritten(uint32_t bytesWritten)
{
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Advance(bytesWritten);
}

int TransportiPhone::ValidateCertificateChain(const void* der, uint32_t length)
{
    if (m_CertificateHandler == nullptr)
        return 0;
    return m_CertificateHandler->ValidateCertificate(der, length) != 0 ? 1 : 0;
}
