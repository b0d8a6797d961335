/*
 * Carries the engine's web requests over a platform URL connection and reports status, headers,
 * data, upload progress and the end to the request's transport. The installed service table leads
 * to a delegate object, made by a factory chosen by name, with its request built by a provider
 * chosen the same way. A connection is created, started, perhaps aborted, and finally destroyed;
 * its callbacks arrive on one queue shared by all connections. Large bodies are pulled from the
 * transport piece by piece as earlier bytes go out. Redirects are reported to the transport, not
 * followed.
 */
#include "Classes/Vuruz/WWWConnection.h"
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include "Classes/ShellAssert.h"
#include "Classes/Vuruz/WWWConnectionServerTrust.h"
#include "Modules/VuruzWebRequest/Public/WebConnectionServices.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/WebConnections/BoundStreamPair.h"
#include "Platform/WebConnections/URLConnection.h"
#include "Platform/WebConnections/WWWConnectionTransport.h"
#include "Platform/WebConnections/WebOperationQueue.h"

namespace
{
// The size asked for, and also the end marker: a shorter piece that is written whole closes the
// body stream.
const uint32_t kUploadPieceBytes = 1024;

// Guards both class maps. FindClass lets go of it before the factory runs, so a factory may
// register classes itself without a deadlock.
std::mutex s_ClassLock;

// The factory registered under the name, or null.
template <class Factory> Factory FindClass(const std::map<std::string, Factory>& classes, const std::string& name)
{
    std::lock_guard<std::mutex> lock(s_ClassLock);
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second;
}

// Built on first use, so a class can register from another file's static initializer. The default
// entry makes look-ups work with no registration at all.
std::map<std::string, VuruzWWWConnectionDelegate::Factory>& ConnectionClasses()
{
    static std::map<std::string, VuruzWWWConnectionDelegate::Factory> classes = {
        {"VuruzWWWConnectionDelegate", [] { return new VuruzWWWConnectionDelegate(); }}};
    return classes;
}

std::map<std::string, VuruzWWWConnectionDelegate::ProviderFactory>& ProviderClasses()
{
    static std::map<std::string, VuruzWWWConnectionDelegate::ProviderFactory> classes = {
        {"VuruzWWWRequestDefaultProvider", []() -> VuruzWWWRequestProvider* { return new VuruzWWWRequestDefaultProvider(); }}};
    return classes;
}
}

std::string VuruzWWWConnectionDelegate::s_ConnectionClassName = "VuruzWWWConnectionDelegate";
std::string VuruzWWWConnectionDelegate::s_RequestProviderClassName = "VuruzWWWRequestDefaultProvider";

URLRequest* VuruzWWWRequestDefaultProvider::AllocRequestForHTTPMethod(const std::string& method, const WebURL& url,
                                                                      const HTTPHeaderList& headers)
{
    URLRequest* request = new URLRequest();
    request->url = url;
    request->method = method;
    request->headers = headers;
    // Each request goes to the network; a locally cached response is not used.
    request->cachePolicy = URLRequest::kReloadIgnoringLocalCacheData;
    return request;
}

// Registering a name again replaces its factory. This only makes the class available:
// s_ConnectionClassName decides which one NewDelegateWithURL makes.
void VuruzWWWConnectionDelegate::RegisterClass(const char* name, Factory factory)
{
    std::lock_guard<std::mutex> lock(s_ClassLock);
    ConnectionClasses()[name] = factory;
}

void VuruzWWWConnectionDelegate::RegisterProviderClass(const char* name, ProviderFactory factory)
{
    std::lock_guard<std::mutex> lock(s_ClassLock);
    ProviderClasses()[name] = factory;
}

// The factory gives a bare object, and InitWithURL must run before anything else uses it. The
// caller owns the result.
VuruzWWWConnectionDelegate* VuruzWWWConnectionDelegate::NewDelegateWithURL(const WebURL& url, WWWConnectionTransport* udata)
{
    const Factory factory = FindClass(ConnectionClasses(), s_ConnectionClassName);
    if (factory == nullptr)
        SHELL_ASSERT_FAILURE("You MUST subclass VuruzWWWConnectionDelegate", "Classes/Vuruz/WWWConnection.mm", __LINE__);
    VuruzWWWConnectionDelegate* connection = factory();
    connection->InitWithURL(url, udata);
    return connection;
}

// Null for null text or text that does not parse, so a bad URL fails here, before a delegate
// exists.
VuruzWWWConnectionDelegate* VuruzWWWConnectionDelegate::NewDelegateWithCStringURL(const char* text, WWWConnectionTransport* udata)
{
    WebURL url;
    if (text == nullptr || !url.Parse(text))
        return nullptr;
    return NewDelegateWithURL(url, udata);
}

URLRequest* VuruzWWWConnectionDelegate::NewRequestForHTTPMethod(const std::string& method, const WebURL& url, const HTTPHeaderList& headers)
{
    const ProviderFactory factory = FindClass(ProviderClasses(), s_RequestProviderClassName);
    if (factory == nullptr)
        SHELL_ASSERT_FAILURE("You MUST implement VuruzWWWRequestProvider protocol", "Classes/Vuruz/WWWConnection.mm", __LINE__);
    // The provider lives only for this call, so the request it returns must not point back into
    // it. The request passes to the caller.
    std::unique_ptr<VuruzWWWRequestProvider> provider(factory());
    return provider->AllocRequestForHTTPMethod(method, url, headers);
}

// Allows five operations per core: 40 with 8 cores. hardware_concurrency may return 0 when it
// can't tell; the max then gives 5 rather than 0.
WebOperationQueue& VuruzWWWConnectionDelegate::GetWebOperationQueue()
{
    // Made once, on the first start; a static local is the once-only guard.
    static WebOperationQueue queue("com.zorov3i.WebOperationQueue",
                                   5 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return queue;
}

VuruzWWWConnectionDelegate::VuruzWWWConnectionDelegate() {}

VuruzWWWConnectionDelegate::~VuruzWWWConnectionDelegate()
{
    Cleanup();
}

void VuruzWWWConnectionDelegate::InitWithURL(const WebURL& url, WWWConnectionTransport* udata)
{
    m_RetryCount = 0;
    // User and password leave the URL here and are kept for a later authentication challenge, so
    // the request is built from the bare URL.
    m_URL = url.hasUser ? ExtractUserPassFromUrl(url) : url;
    // Not owned: the transport must outlive the callbacks, which use it without a null check.
    m_UData = udata;
    if (EqualsIgnoringCase(url.scheme, "http"))
        SystemLog("You are using download over http. Currently Vuruz adds NSAllowsArbitraryLoads to Info.plist to simplify "
                  "transition, but it will be removed soon. Please consider updating to https.");
}

WebURL VuruzWWWConnectionDelegate::ExtractUserPassFromUrl(const WebURL& url)
{
    m_User = url.user;
    m_Password = url.password;
    m_HasUser = true;
    // Everything but the user part; the query stays, or the request would reach another resource.
    WebURL rebuilt = url;
    rebuilt.hasUser = false;
    rebuilt.user.clear();
    rebuilt.password.clear();
    return rebuilt;
}

void VuruzWWWConnectionDelegate::StartConnection()
{
    // Marked first: the queue may cancel from a callback before Start returns.
    m_ConnectionStarted = true;
    // An abort that came before the start leaves the cancelled flag set, so the start does
    // nothing.
    if (!m_ConnectionCancelled && m_Connection)
        m_Connection->Start();
}

// Before the start this only sets the flag. No method here clears it, so a cancelled delegate
// cannot be started again.
void VuruzWWWConnectionDelegate::CancelConnection()
{
    if (m_ConnectionStarted && m_Connection)
        m_Connection->Cancel();
    m_ConnectionCancelled = true;
}

void VuruzWWWConnectionDelegate::Cleanup()
{
    // Cancelled before the release, so the connection is told to stop while the pointer still
    // reaches it.
    CancelConnection();
    m_Connection.reset();
    m_Request.reset();
}

std::shared_ptr<BoundStreamPair> VuruzWWWConnectionDelegate::NewBoundStreamPair(size_t bufferSize)
{
    return std::make_shared<BoundStreamPair>(bufferSize);
}

// Writes one piece and decides whether the body is finished. For 2348 bytes the pieces are 1024,
// 1024 and 300, and the last closes the stream. For exactly 2048 the third fetch is empty, which
// counts as length 0 and closes it too. The stream must exist, as both callers make sure.
void VuruzWWWConnectionDelegate::WriteBodyPiece(const void* piece, uint32_t length)
{
    long written = 0;
    if (piece != nullptr && length > 0)
    {
        // May take fewer bytes than offered. The transport is told the number really taken, and a
        // short piece taken only in part leaves the stream open.
        written = m_OutputStream->Write(static_cast<const uint8_t*>(piece), length);
        if (written < 0)
        {
            // The body can't go out whole: the request fails rather than send a truncated one.
            m_UData->OnUploadChunkWritten(0);
            m_OutputStream->FailWrite();
            m_OutputStream.reset();
            return;
        }
        m_UData->OnUploadChunkWritten(static_cast<uint32_t>(written));
    }
    else
        length = 0;
    // A short piece taken whole was the last one.
    if (length < kUploadPieceBytes && static_cast<uint32_t>(written) == length)
    {
        // Closing tells the reader that the body is complete. The reset then stops DidSendBodyData
        // from asking for more.
        m_OutputStream->CloseWrite();
        m_OutputStream.reset();
    }
}

// Picks one of three body forms. A pointer with a length is copied whole into the request; a
// length without a pointer means that the body is pulled from the transport in pieces; length 0
// sends no body. Without a request nothing starts.
void VuruzWWWConnectionDelegate::PrepareAndStart(const void* body, uint32_t bodyLength, uint64_t timeoutSeconds, bool wantCertificateCallback)
{
    if (!m_Request)
        return;
    URLRequest& request = *m_Request;
    if (bodyLength != 0 && body != nullptr)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request.body.assign(bytes, bytes + bodyLength);
        char length[16];
        snprintf(length, sizeof(length), "%d", static_cast<int>(bodyLength));
        request.SetHeader("Content-Length", length);
    }
    else if (bodyLength != 0)
    {
        // In and out: the most wanted goes in, the size of the piece comes back. If the first
        // piece is empty, no stream is made and the request goes without a body.
        uint32_t length = kUploadPieceBytes;
        const void* piece = m_UData->GetUploadChunk(&length);
        if (piece != nullptr && length > 0)
        {
            // One piece fits the pair's buffer, so the first can be written before the connection
            // exists to read it. The total is not declared, hence the chunked transfer below.
            m_OutputStream = NewBoundStreamPair(kUploadPieceBytes);
            request.bodyStream = m_OutputStream;
            request.SetHeader("Transfer-Encoding", "chunked");
            WriteBodyPiece(piece, length);
        }
    }
    // All bits set is far beyond any real wait.
    request.timeoutSeconds = static_cast<double>(timeoutSeconds);
    WebOperationQueue& queue = GetWebOperationQueue();
    if (wantCertificateCallback)
        m_WantCertificateCallback = true;
    m_Connection = URLConnection::Create(request, this);
    m_ManuallyHandleRedirect = true;
    // Set before the start, because callbacks may come as soon as the connection runs.
    m_Connection->SetDelegateQueue(&queue);
    StartConnection();
}

// Serves real responses and redirects alike. The transport gets the status first, then each
// header, then the end of the headers with the expected length.
void VuruzWWWConnectionDelegate::HandleResponse(const URLResponse& response)
{
    m_Status = response.statusCode;
    m_UData->OnResponseStatus(static_cast<int32_t>(m_Status));
    for (const auto& header : response.headers)
        m_UData->OnResponseHeader(header.first.c_str(), header.second.c_str());
    const bool redirect = m_Status >= 300 && m_Status <= 399;
    // 0 stands for unknown. A 200 with length 5000 gives 5000; a 302 with the same length gives 0,
    // as does a response whose length is reported as -1.
    m_EstimatedLength = response.expectedContentLength >= 1 && !redirect ? static_cast<uint64_t>(response.expectedContentLength) : 0;
    m_ReceivedBytes = 0;
    m_UData->OnResponseHeadersDone(static_cast<int32_t>(m_EstimatedLength));
}

// Called for the first request as well, with no redirect response; that one passes unchanged. For
// a redirect, the transport gets the 3xx response, and returning null keeps the proposed request
// from being sent.
std::unique_ptr<URLRequest> VuruzWWWConnectionDelegate::WillSendRequest(URLConnection&, std::unique_ptr<URLRequest> proposed,
                                                                        const URLResponse* redirectResponse)
{
    if (redirectResponse == nullptr || !m_ManuallyHandleRedirect)
        return proposed;
    if (redirectResponse->isHTTP)
    {
        URLResponse copy;
        copy.url = redirectResponse->url;
        copy.statusCode = redirectResponse->statusCode;
        copy.expectedContentLength = redirectResponse->expectedContentLength;
        copy.headers = redirectResponse->headers;
        bool replaced = false;
        for (auto& header : copy.headers)
            if (EqualsIgnoringCase(header.first, "Location"))
            {
                // A server may send a relative Location such as /next. The proposed request holds
                // the resolved URL, so the transport gets an absolute one.
                header.second = proposed->url.AbsoluteString();
                replaced = true;
            }
        if (!replaced)
            copy.headers.emplace_back("Location", proposed->url.AbsoluteString());
        HandleResponse(copy);
    }
    else
        HandleResponse(*redirectResponse);
    // Comes after HandleResponse, so the transport has the status and headers before the
    // connection stops.
    CancelConnection();
    return nullptr;
}

void VuruzWWWConnectionDelegate::DidReceiveResponse(URLConnection&, const URLResponse& response)
{
    HandleResponse(response);
}

void VuruzWWWConnectionDelegate::DidReceiveData(URLConnection&, const uint8_t* bytes, size_t count)
{
    // The estimate goes along with each piece of data and is 0 when the length is unknown.
    m_UData->OnResponseData(bytes, static_cast<int32_t>(count), static_cast<int32_t>(m_EstimatedLength));
}

void VuruzWWWConnectionDelegate::DidFailWithError(URLConnection&, int code)
{
    // The error goes first, then the same finish call that a successful load makes, so the
    // transport can do its final work in one place.
    m_UData->OnConnectionFailed(code);
    m_UData->OnConnectionFinished();
}

void VuruzWWWConnectionDelegate::DidFinishLoading(URLConnection&)
{
    m_UData->OnConnectionFinished();
}

// Drives the streamed upload: each report of sent bytes fetches and writes the next piece. With a
// body held in memory, or after the last piece, there is no stream and only the progress is passed
// on.
void VuruzWWWConnectionDelegate::DidSendBodyData(URLConnection&, int64_t, int64_t totalBytesWritten, int64_t)
{
    m_UData->OnBodyBytesSent(totalBytesWritten);
    if (m_OutputStream)
    {
        uint32_t length = kUploadPieceBytes;
        const void* piece = m_UData->GetUploadChunk(&length);
        WriteBodyPiece(piece, length);
    }
}

// True would mean that the challenge has been answered and the caller must leave it alone. This
// version answers none, so the stored user and password are tried.
bool VuruzWWWConnectionDelegate::HandleAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge&)
{
    return false;
}

// Server trust is settled in the first branch and never reaches the user and password. Other
// methods go to HandleAuthenticationChallenge first and then to the stored credential.
void VuruzWWWConnectionDelegate::WillSendRequestForAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge)
{
    if (challenge.method == URLAuthenticationChallenge::kServerTrust)
    {
        // The transport judges the certificate only if it asked to at the start; otherwise the
        // platform's own check decides.
        if (!m_WantCertificateCallback || !challenge.hasTrust)
        {
            challenge.PerformDefaultHandling();
            return;
        }
        // Three results go on to the transport, among them the recoverable failure, which a
        // self-signed certificate typically gives. The rest stay with default handling, so the
        // transport can't override them.
        const URLAuthenticationChallenge::TrustResult result = challenge.evaluatedTrust;
        if (result != URLAuthenticationChallenge::kTrustProceed && result != URLAuthenticationChallenge::kTrustUnspecified &&
            result != URLAuthenticationChallenge::kTrustRecoverableTrustFailure)
        {
            challenge.PerformDefaultHandling();
            return;
        }
        // Only the first certificate of the chain is passed on. A non-zero answer accepts it; zero
        // or an empty chain cancels the challenge.
        const std::vector<uint8_t>* leaf = challenge.certificateChain.empty() ? nullptr : &challenge.certificateChain[0];
        if (leaf != nullptr && m_UData->ValidateCertificateChain(leaf->data(), static_cast<uint32_t>(leaf->size())) != 0)
            challenge.UseCredentialForTrust();
        else
            challenge.Cancel();
        return;
    }
    if (HandleAuthenticationChallenge(connection, challenge))
        return;
    // One answer only: a second challenge means the credential was wrong, and sending it again
    // would only lock the account.
    ++m_RetryCount;
    // An empty user or password counts as no credential, and the challenge is cancelled. The count
    // covers only challenges that get this far, not server trust or those answered by the hook.
    if (m_RetryCount == 1 && m_HasUser && !m_User.empty() && !m_Password.empty())
        challenge.UseCredential(m_User, m_Password);
    else
        challenge.Cancel();
}

// Returns null for a bad URL. Otherwise the caller owns the connection and must end it with
// ShellWWWConnectionDestroy, even after an abort.
VuruzWWWConnectionDelegate* ShellWWWConnectionCreate(WWWConnectionTransport* udata, const char* method, const HTTPHeaderList& headers,
                                                     const char* url)
{
    VuruzWWWConnectionDelegate* connection = VuruzWWWConnectionDelegate::NewDelegateWithCStringURL(url, udata);
    if (connection == nullptr)
        return nullptr;
    // Uses the delegate's URL, not the text passed in, so that a user and password in the text
    // stay out of the request.
    connection->SetRequest(VuruzWWWConnectionDelegate::NewRequestForHTTPMethod(method, connection->GetURL(), headers));
    return connection;
}

void ShellWWWConnectionStart(VuruzWWWConnectionDelegate* connection, const void* body, uint32_t bodyLength, uint64_t timeoutSeconds,
                             bool wantCertificateCallback)
{
    connection->PrepareAndStart(body, bodyLength, timeoutSeconds, wantCertificateCallback);
}

void ShellWWWConnectionAbort(VuruzWWWConnectionDelegate* connection)
{
    connection->CancelConnection();
}

void ShellWWWConnectionDestroy(VuruzWWWConnectionDelegate* connection)
{
    // The destructor cleans up again, but finds the connection already released and has nothing
    // left to cancel.
    connection->Cleanup();
    delete connection;
}

// Fills the table through which the engine reaches this code. The handle is the pointer that
// create returned, cast back to the same type; it must not be null, as the other entries use it
// unchecked.
void InstallWWWConnectionServices()
{
    WebConnectionServices services = {};
    services.create = [](WWWConnectionTransport* transport, const char* method, const HTTPHeaderList& headers, const char* url) -> void* {
        return ShellWWWConnectionCreate(transport, method, headers, url);
    };
    services.start = [](void* connection, const void* body, uint32_t bodyLength, uint64_t timeoutSeconds, bool wantCertificateCallback) {
        ShellWWWConnectionStart(static_cast<VuruzWWWConnectionDelegate*>(connection), body, bodyLength, timeoutSeconds, wantCertificateCallback);
    };
    services.abort = [](void* connection) { ShellWWWConnectionAbort(static_cast<VuruzWWWConnectionDelegate*>(connection)); };
    services.destroy = [](void* connection) { ShellWWWConnectionDestroy(static_cast<VuruzWWWConnectionDelegate*>(connection)); };
    SetWebConnectionServices(services);
    InstallWWWServerTrust();
}
