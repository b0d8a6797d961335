#pragma once
#include <atomic>
#include <mutex>
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestTransport.h"
#include "Platform/WebConnections/WWWConnectionTransport.h"

// Drives the shell's web connection: Send starts it, and the connection's entries (on the web
// operation queue) report status, headers and body into the request and its handlers. The request
// is told through TransportDone exactly once per exchange, by whichever of the finish and an abort
// comes first.
class TransportiPhone : public VuruzWebRequestTransport, public WWWConnectionTransport
{
public:
    ~TransportiPhone() override;

    void Abort() override;
    void ReleaseConnection() override;
    void CancelConnection() override;
    uint32_t GetError() const override { return static_cast<uint32_t>(m_Error.load(std::memory_order_acquire)); }
    uint32_t Send(const TransportRequest& request) override;
    uint32_t GetFinalError() const override;
    int64_t GetStatusCode() const override;
    bool IsSynchronous() const override { return false; }

    void OnResponseStatus(int32_t status) override;
    void OnResponseHeader(const char* name, const char* value) override;
    void OnResponseHeadersDone(int32_t expectedLength) override;
    void OnResponseData(const void* bytes, int32_t length, int32_t expectedLength) override;
    void OnConnectionFailed(int32_t platformErrorCode) override;
    void OnConnectionFinished() override;
    void OnBodyBytesSent(int64_t totalBytesWritten) override;
    const void* GetUploadChunk(uint32_t* size) override;
    void OnUploadChunkWritten(uint32_t bytesWritten) override;
    int ValidateCertificateChain(const void* der, uint32_t length) override;

    // fromConnection: called from one of the entries above, on the connection's queue.
    void AbortWith(uint32_t code, bool fromConnection);
    // The web error of a platform URL error code; 2 for one without its own.
    static uint32_t MapPlatformError(int32_t platformErrorCode);
    // What the connection is given: all bits set for none, at least 1 s otherwise.
    static uint64_t ConnectionTimeoutSeconds(uint64_t timeoutMilliseconds);

private:
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire); }
    // True (after aborting with 14) when the time-out has passed.
    bool TimedOut();
    void CompleteIfPending();
    void DestroyConnection();

    VuruzWebRequest* m_Request = nullptr;
    UploadHandler* m_UploadHandler = nullptr;
    DownloadHandler* m_DownloadHandler = nullptr;
    StatusHelper* m_Response = nullptr;
    CertificateHandler* m_CertificateHandler = nullptr;
    // Swapped under m_ConnectionLock by the request's threads; the entries read it on the queue,
    // where a destroy waits for them to return.
    std::atomic<void*> m_Connection{nullptr};
    std::mutex m_ConnectionLock;
    std::atomic<bool> m_Aborted{false};
    std::atomic<bool> m_CompletionPending{false};
    std::atomic<int32_t> m_Error{0};
    double m_StartTime = 0.0;
    double m_Timeout = 0.0;
};
