#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/WebConnections/URLConnectionDelegate.h"
#include "Platform/WebConnections/URLRequest.h"
#include "Platform/WebConnections/WebURL.h"

class URLConnection;
class WebOperationQueue;
class WWWConnectionTransport;

// Builds the platform request of a web request.
class VuruzWWWRequestProvider
{
public:
    virtual ~VuruzWWWRequestProvider() {}
    virtual URLRequest* AllocRequestForHTTPMethod(const std::string& method, const WebURL& url, const HTTPHeaderList& headers) = 0;
};

class VuruzWWWRequestDefaultProvider : public VuruzWWWRequestProvider
{
public:
    URLRequest* AllocRequestForHTTPMethod(const std::string& method, const WebURL& url, const HTTPHeaderList& headers) override;
};

// One engine web request on the platform's URL connection. Redirects are never followed here: the
// redirect response goes to the engine, which makes the next request itself.
class VuruzWWWConnectionDelegate : public URLConnectionDelegate
{
public:
    typedef VuruzWWWConnectionDelegate* (*Factory)();
    typedef VuruzWWWRequestProvider* (*ProviderFactory)();
    // The classes are looked up by name on every connection; a plug-in registers its own.
    static void RegisterClass(const char* name, Factory factory);
    static void RegisterProviderClass(const char* name, ProviderFactory factory);
    static std::string s_ConnectionClassName;
    static std::string s_RequestProviderClassName;

    static VuruzWWWConnectionDelegate* NewDelegateWithURL(const WebURL& url, WWWConnectionTransport* udata);
    // Null when the text is no URL we can connect to.
    static VuruzWWWConnectionDelegate* NewDelegateWithCStringURL(const char* url, WWWConnectionTransport* udata);
    static URLRequest* NewRequestForHTTPMethod(const std::string& method, const WebURL& url, const HTTPHeaderList& headers);

    VuruzWWWConnectionDelegate();
    ~VuruzWWWConnectionDelegate() override;

    void InitWithURL(const WebURL& url, WWWConnectionTransport* udata);
    WebURL ExtractUserPassFromUrl(const WebURL& url);
    void StartConnection();
    void CancelConnection();
    void Abort() { CancelConnection(); }
    void Cleanup();
    void HandleResponse(const URLResponse& response);
    // A subclass answers a challenge itself by returning true.
    virtual bool HandleAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge);

    std::unique_ptr<URLRequest> WillSendRequest(URLConnection& connection, std::unique_ptr<URLRequest> proposed,
                                                const URLResponse* redirectResponse) override;
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t count) override;
    void DidFailWithError(URLConnection& connection, int code) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidSendBodyData(URLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten,
                         int64_t totalBytesExpectedToWrite) override;
    void WillSendRequestForAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge) override;

    // Start of the plain entry point, steps in order.
    void PrepareAndStart(const void* body, uint32_t bodyLength, uint64_t timeoutSeconds, bool wantCertificateCallback);

    const WebURL& GetURL() const { return m_URL; }
    URLRequest* GetRequest() const { return m_Request.get(); }
    void SetRequest(URLRequest* request) { m_Request.reset(request); }
    const std::shared_ptr<URLConnection>& GetConnection() const { return m_Connection; }
    bool IsStreamingBody() const { return m_OutputStream != nullptr; }
    int GetRetryCount() const { return m_RetryCount; }

    static WebOperationQueue& GetWebOperationQueue();

protected:
    // The pair a streamed body goes through.
    virtual std::shared_ptr<BoundStreamPair> NewBoundStreamPair(size_t bufferSize);

private:
    // One piece from the engine into the body stream, which closes after the last piece and fails
    // when a write does.
    void WriteBodyPiece(const void* piece, uint32_t length);

    WWWConnectionTransport* m_UData = nullptr;
    std::unique_ptr<URLRequest> m_Request;
    std::shared_ptr<URLConnection> m_Connection;
    WebURL m_URL;
    std::string m_User;
    std::string m_Password;
    bool m_HasUser = false;
    int64_t m_Status = 0;
    uint64_t m_EstimatedLength = 0;
    int32_t m_RetryCount = 0;
    std::shared_ptr<BoundStreamPair> m_OutputStream;
    // Set from the engine's thread and from a redirect on the queue.
    std::atomic<bool> m_ConnectionStarted{false};
    std::atomic<bool> m_ConnectionCancelled{false};
    bool m_ManuallyHandleRedirect = false;
    bool m_WantCertificateCallback = false;
    uint64_t m_ReceivedBytes = 0;
};

VuruzWWWConnectionDelegate* ShellWWWConnectionCreate(WWWConnectionTransport* udata, const char* method, const HTTPHeaderList& headers,
                                                     const char* url);
void ShellWWWConnectionStart(VuruzWWWConnectionDelegate* connection, const void* body, uint32_t bodyLength, uint64_t timeoutSeconds,
                             bool wantCertificateCallback);
void ShellWWWConnectionAbort(VuruzWWWConnectionDelegate* connection);
void ShellWWWConnectionDestroy(VuruzWWWConnectionDelegate* connection);
// Hands the engine's web requests these connections.
void InstallWWWConnectionServices();
