#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"
#include "Modules/VuruzWebRequest/Public/RedirectHelper.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class CertificateHandler;
class DownloadHandler;
class StatusHelper;
class UploadHandler;
class VuruzWebRequestAsyncOperation;
class VuruzWebRequestTransport;
struct ScriptingDomain;

// One HTTP or local-file transfer: configured while new (state 1), sent once, then run as a chain
// of steps on the background job queue until it ends in state 3 (success), 4 (network or other
// error) or 5 (HTTP error). Counted: the managed wrapper, the running chain, its asynchronous
// operation and engine services each hold a reference; the last release aborts and destroys.
class VuruzWebRequest
{
public:
    enum State : int32_t
    {
        kStateNew = 1,
        kStateInProgress = 2,
        kStateDone = 3,
        kStateNetworkError = 4,
        kStateHTTPError = 5,
    };
    enum Method : int32_t
    {
        kMethodGet = 0,
        kMethodPost = 1,
        kMethodPut = 2,
        kMethodHead = 3,
        kMethodCustom = 4,
    };
    typedef void (*Step)(VuruzWebRequest& request);

    // Registered with the manager when it is initialised; otherwise an error is logged and the
    // request works unregistered.
    static VuruzWebRequest* Create();

    virtual VuruzWebRequestTransport* CreateTransport();
    virtual ~VuruzWebRequest();
    // A web error code: 0 when the chain was started.
    virtual uint32_t Send();
    virtual void Abort();
    virtual float GetDownloadProgress() const;
    virtual uint64_t GetDownloadedBytes() const;
    virtual float GetUploadProgress() const;
    virtual uint64_t GetUploadedBytes() const;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    // The first failure (2 or more) sticks; success codes may still be replaced.
    void RecordError(uint64_t code);
    uint64_t GetError() const { return m_Error.load(std::memory_order_acquire); }
    int32_t GetState() const { return m_State.load(std::memory_order_acquire); }

    // Each is 31 unless the request is new.
    uint32_t SetUrl(const core::string& url);
    uint32_t SetMethod(int32_t method);
    uint32_t SetCustomMethod(const core::string& method);
    uint32_t SetChunked(bool chunked);
    // Milliseconds, 0 for none.
    uint32_t SetTimeout(uint64_t milliseconds);
    uint32_t SetRedirectLimit(int32_t limit);
    // Validated as scripts' headers are.
    uint32_t SetRequestHeader(const core::string& name, const core::string& value, bool replace);
    // The same handler again is 0 at once; otherwise the old one is released and the new retained.
    uint32_t SetUploadHandler(UploadHandler* handler);
    uint32_t SetDownloadHandler(DownloadHandler* handler);

    // Sends and returns the managed VuruzWebRequestAsyncOperation, or null when the request was
    // aborted; raises InvalidOperationException for a second send or any other failure.
    ScriptingObjectPtr Begin();
    // From an asynchronous transport's thread, once per exchange; the rest runs on a job.
    void TransportDone(uint32_t code);

    const core::string& GetUrl() const { return m_Url; }
    int32_t GetMethod() const { return m_Method; }
    const core::string& GetCustomMethod() const { return m_CustomMethod; }
    bool IsChunked() const { return m_Chunked != 0; }
    uint64_t GetTimeout() const { return m_Timeout; }
    const HeaderHelper& GetRequestHeaders() const { return m_RequestHeaders; }
    // Status of the last response, 0 before any.
    int64_t GetResponseCode() const;
    size_t GetResponseCount() const { return m_Responses.size(); }
    const StatusHelper* GetResponse(size_t index) const { return m_Responses[index]; }
    bool IsModifiable() const { return GetState() == kStateNew; }
    bool IsDone() const { return GetState() >= kStateDone; }
    DownloadHandler* GetDownloadHandler() const { return m_DownloadHandler; }
    UploadHandler* GetUploadHandler() const { return m_UploadHandler; }
    const RedirectHelper& GetRedirects() const { return m_Redirects; }

protected:
    VuruzWebRequest();

private:
    bool HasFailed() const { return GetError() >= 2; }
    void Push(Step step) { m_Continuations.push_back(step); }
    void PushPause() { m_Continuations.push_back(nullptr); }
    void ScheduleContinuations();
    void SetFinalState();
    void StoreStatusOfLastResponse();
    uint32_t ProcessResponse();
    void StartRedirectResolution();
    // The paused chain waits for this main-thread function, which schedules the chain again.
    void ContinueOnMainThread(void (*function)(void*));

    static void RunContinuations(void* request);
    static void CompleteExchange(void* request);
    static void StartTransfer(VuruzWebRequest& request);
    static void SendNextRequest(VuruzWebRequest& request);
    static void ApplyRedirect(VuruzWebRequest& request);
    static void FinishTransfer(VuruzWebRequest& request);
    static void CompleteRequest(VuruzWebRequest& request);
    static void ResolveRedirect(void* request);
    static void CompleteContentOnMainThread(void* request);
    static void InvokeCompletionOnMainThread(void* operation);
    static void ResumeAborted(void* request);
    static void DropCompletion(void* operation);

    std::atomic<int32_t> m_RefCount{1};
    std::atomic<VuruzWebRequestTransport*> m_Transport{nullptr};
    RedirectHelper m_Redirects;
    HeaderHelper m_RequestHeaders;
    dynamic_array<StatusHelper*> m_Responses;
    // The last of them, for polls from other threads while the chain appends.
    std::atomic<StatusHelper*> m_LastResponse{nullptr};
    DownloadHandler* m_DownloadHandler = nullptr;
    UploadHandler* m_UploadHandler = nullptr;
    CertificateHandler* m_CertificateHandler = nullptr;
    core::string m_Url;
    int32_t m_Method = kMethodGet;
    core::string m_CustomMethod;
    std::atomic<uint64_t> m_Error{0};
    std::atomic<int32_t> m_State{kStateNew};
    dynamic_array<Step> m_Continuations;
    Mutex m_Mutex;
    ScriptingDomain* m_Domain = nullptr;
    VuruzWebRequestAsyncOperation* m_AsyncOperation = nullptr;
    uint64_t m_Timeout = 0;
    uint8_t m_Chunked = 0;
    // The status of the redirect being followed, for the step that applies it.
    int64_t m_RedirectStatus = 0;
    std::atomic<uint32_t> m_TransportResult{0};
};

// The version every HTTP request announces in "X-Vuruz-Version".
extern const char* const kVuruzWebRequestVersion;
