/*
 * Runs a web request as a stack of steps on background jobs: prepare, exchange, finish, with a
 * redirect pushing another exchange. Send pushes the first steps and takes a reference for the
 * chain, which the run that empties the stack gives back. Steps run under m_Mutex, and a null step
 * pauses the chain until the transport's report, the redirect resolution or main-thread work sets
 * it going again. The first failure recorded sticks, and the steps still on the stack then fall
 * through to the finish, which settles the final state and hands the async operation to the main
 * thread.
 */
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include <chrono>
#include <thread>
#include "Modules/VuruzWebRequest/Public/CertificateHandler.h"
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Modules/VuruzWebRequest/Public/StatusHelper.h"
#include "Modules/VuruzWebRequest/Public/TransportVFS.h"
#include "Modules/VuruzWebRequest/Public/TransportiPhone.h"
#include "Modules/VuruzWebRequest/Public/UploadHandler.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestAsyncOperation.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.h"

const char* const kVuruzWebRequestVersion = "10.42.113f1";

VuruzWebRequest::VuruzWebRequest()
    : m_Responses(kMemWebRequest), m_Url(kMemWebRequest), m_CustomMethod(kMemWebRequest), m_Continuations(kMemWebRequest)
{
}

VuruzWebRequest* VuruzWebRequest::Create()
{
    VuruzWebRequest* request = VZ_NEW(VuruzWebRequest, kMemWebRequest)();
    VuruzWebRequestManager& manager = GetVuruzWebRequestManager();
    // Without an initialized manager the request is still returned, but it is not registered and
    // an error is logged.
    if (manager.IsInitialized())
        manager.Register(request);
    else
        ErrorString("Cannot create web request without initializing the system");
    return request;
}

VuruzWebRequest::~VuruzWebRequest()
{
    GetVuruzWebRequestManager().Unregister(this);
    // The handlers may be shared, so only this request's references are dropped; the transport and
    // the responses belong to the request and are deleted.
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    if (m_DownloadHandler != nullptr)
        m_DownloadHandler->Release();
    if (m_CertificateHandler != nullptr)
        m_CertificateHandler->Release();
    if (VuruzWebRequestTransport* transport = m_Transport.exchange(nullptr))
        VZ_DELETE(transport, kMemWebRequest);
    // Deleted after the transport, which was handed pointers to them by SendNextRequest.
    for (StatusHelper* response : m_Responses)
        VZ_DELETE(response, kMemWebRequest);
}

// Chosen once, from the URL in place when StartTransfer runs. A redirect does not come back here:
// its exchange goes through the same transport.
VuruzWebRequestTransport* VuruzWebRequest::CreateTransport()
{
    if (TransportVFS::IsLocalFileURL(m_Url.c_str()))
        return VZ_NEW(TransportVFS, kMemWebRequest)();
    return VZ_NEW(TransportiPhone, kMemWebRequest)();
}

void VuruzWebRequest::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // A running chain holds its own reference, so none is in flight here. Abort matters for a
    // request that was never sent, whose download handler still has to be told.
    Abort();
    VZ_DELETE(this, kMemWebRequest);
}

// Replaces only the two codes that are not failures, so the first failure wins: after an abort, a
// later network error changes nothing. A lost exchange reloads current, and the loop ends as soon
// as another thread has stored a failure.
void VuruzWebRequest::RecordError(uint64_t code)
{
    uint64_t current = m_Error.load(std::memory_order_acquire);
    while (current <= kWebErrorNoTransferNeeded)
        if (m_Error.compare_exchange_weak(current, code, std::memory_order_acq_rel))
            return;
}

uint32_t VuruzWebRequest::SetUrl(const core::string& url)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    m_Url = url;
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetMethod(int32_t method)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    // Otherwise the old custom text would still be copied into the next TransportRequest beside
    // the new method.
    m_CustomMethod.clear();
    m_Method = method;
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetCustomMethod(const core::string& method)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    m_CustomMethod = method;
    m_Method = kMethodCustom;
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetChunked(bool chunked)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    m_Chunked = chunked ? 1 : 0;
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetTimeout(uint64_t milliseconds)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    m_Timeout = milliseconds;
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetRedirectLimit(int32_t limit)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    return m_Redirects.SetRedirectLimit(limit);
}

uint32_t VuruzWebRequest::SetRequestHeader(const core::string& name, const core::string& value, bool replace)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    return m_RequestHeaders.SetRequestHeader(name, value, replace);
}

uint32_t VuruzWebRequest::SetUploadHandler(UploadHandler* handler)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    // Releasing first could delete the very handler being set again, if the request held its last
    // reference.
    if (handler == m_UploadHandler)
        return kWebErrorOK;
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_UploadHandler = handler;
    if (handler != nullptr)
        handler->Retain();
    return kWebErrorOK;
}

uint32_t VuruzWebRequest::SetDownloadHandler(DownloadHandler* handler)
{
    if (!IsModifiable())
        return kWebErrorCannotModifyRequest;
    if (handler == m_DownloadHandler)
        return kWebErrorOK;
    if (m_DownloadHandler != nullptr)
        m_DownloadHandler->Release();
    m_DownloadHandler = handler;
    if (handler != nullptr)
        handler->Retain();
    return kWebErrorOK;
}

// Reads the atomic pointer instead of m_Responses, which the chain may be growing on another
// thread. The pointer stays valid because responses are deleted only with the request. Gives 0
// before the first exchange.
int64_t VuruzWebRequest::GetResponseCode() const
{
    const StatusHelper* last = m_LastResponse.load(std::memory_order_acquire);
    return last != nullptr ? last->GetStatusCode() : 0;
}

float VuruzWebRequest::GetDownloadProgress() const
{
    // A finished request reports 1 whatever its handler says, and also when it has none.
    if (IsDone())
        return 1.0f;
    return m_DownloadHandler != nullptr ? m_DownloadHandler->GetProgress() : 0.0f;
}

uint64_t VuruzWebRequest::GetDownloadedBytes() const
{
    return m_DownloadHandler != nullptr ? m_DownloadHandler->GetReceivedBytes() : 0;
}

float VuruzWebRequest::GetUploadProgress() const
{
    if (IsDone())
        return 1.0f;
    return m_UploadHandler != nullptr ? m_UploadHandler->GetProgress() : 0.0f;
}

uint64_t VuruzWebRequest::GetUploadedBytes() const
{
    return m_UploadHandler != nullptr ? m_UploadHandler->GetSentBytes() : 0;
}

// Codes 0 and 1 end as done, the HTTP error has a state of its own, and any other code, an abort
// included, ends as a network error.
void VuruzWebRequest::SetFinalState()
{
    const uint64_t error = GetError();
    m_State.store(error <= kWebErrorNoTransferNeeded ? kStateDone : error == kWebErrorHTTPError ? kStateHTTPError : kStateNetworkError,
                  std::memory_order_release);
}

uint32_t VuruzWebRequest::Send()
{
    if (GetState() != kStateNew)
        return kWebErrorAlreadySent;
    if (HasFailed())
    {
        // Aborted (or refused) before sending: it ends here, and its operation is never completed.
        if (m_AsyncOperation != nullptr)
        {
            m_AsyncOperation->Release();
            m_AsyncOperation = nullptr;
        }
        SetFinalState();
        return static_cast<uint32_t>(GetError());
    }
    m_Domain = scripting_domain_get();
    // Last in, first out: StartTransfer runs first, then SendNextRequest. FinishTransfer lies at
    // the bottom, so it runs however the steps above it end.
    Push(&FinishTransfer);
    Push(&SendNextRequest);
    Push(&StartTransfer);
    // Set before the job is scheduled: the chain may reach its final state before this method
    // returns, and a later store would overwrite that.
    m_State.store(kStateInProgress, std::memory_order_release);
    // The chain's reference, dropped at the end of RunContinuations. It keeps the request alive
    // across pauses even if the caller lets go.
    Retain();
    ScheduleContinuations();
    return kWebErrorOK;
}

void VuruzWebRequest::ScheduleContinuations()
{
    GetBackgroundJobQueue()->ScheduleJob(&RunContinuations, this, JobFence(), 0);
}

// Runs steps until the stack is empty or a pause comes up. The mutex is held throughout, so a job
// that resumes the chain waits until the pausing run has taken its null step off the stack.
void VuruzWebRequest::RunContinuations(void* data)
{
    VuruzWebRequest& request = *static_cast<VuruzWebRequest*>(data);
    {
        Mutex::AutoLock lock(request.m_Mutex);
        while (!request.m_Continuations.empty())
        {
            const Step step = request.m_Continuations.back();
            // Taken off before it runs, because the step may push others that have to come next.
            request.m_Continuations.pop_back();
            // Paused: whoever resumes the chain schedules it again, and the chain keeps its reference.
            if (step == nullptr)
                return;
            step(request);
        }
    }
    // Outside the lock's scope, since this may delete the request and the mutex with it.
    request.Release();
}

void VuruzWebRequest::StartTransfer(VuruzWebRequest& request)
{
    if (request.HasFailed())
        return;
    if (UploadHandler* upload = request.m_UploadHandler)
    {
        // A handler that served an earlier request may stand at its end, so sending starts from
        // its first byte.
        upload->Reset();
        // A Content-Type set by the caller wins over the handler's own.
        if (request.m_RequestHeaders.FindHeader("Content-Type") == nullptr)
        {
            const core::string& type = upload->GetContentType();
            request.m_RequestHeaders.SetHeader("Content-Type", type.empty() ? core::string("application/octet-stream") : type, true);
        }
    }
    request.m_RequestHeaders.SetHeader("X-Vuruz-Version", kVuruzWebRequestVersion, true);
    if (request.HasFailed())
        return;
    if (DownloadHandler* download = request.m_DownloadHandler)
    {
        const uint32_t started = download->OnStart();
        if (request.HasFailed())
            return;
        // 1: the handler holds its content already, and no transport is made.
        if (started != kWebErrorOK)
        {
            // Recording 1 is no failure, yet it is not OK either, so SendNextRequest sends nothing
            // and FinishTransfer still completes the content.
            request.RecordError(started);
            return;
        }
    }
    VuruzWebRequestTransport* transport = request.m_Transport.load(std::memory_order_acquire);
    if (transport == nullptr)
    {
        transport = request.CreateTransport();
        request.m_Transport.store(transport, std::memory_order_release);
    }
    // An abort that came before the store above found no transport to stop, so it is passed on
    // here.
    if (request.HasFailed())
        transport->Abort();
    request.RecordError(transport->GetError());
}

void VuruzWebRequest::StoreStatusOfLastResponse()
{
    VuruzWebRequestTransport* transport = m_Transport.load(std::memory_order_acquire);
    if (!m_Responses.empty() && transport != nullptr)
        m_Responses.back()->SetStatusCode(transport->GetStatusCode());
}

void VuruzWebRequest::SendNextRequest(VuruzWebRequest& request)
{
    // Compared with OK and not tested with HasFailed, so that 1, no transfer needed, stops here
    // too.
    if (request.GetError() != kWebErrorOK)
        return;
    const StatusHelper* previous = request.m_Responses.empty() ? nullptr : request.m_Responses.back();
    if (previous != nullptr && !previous->IsRedirect() && previous->GetStatusCode() != 100 && previous->GetStatusCode() != 101)
        return;
    VuruzWebRequestTransport* transport = request.m_Transport.load(std::memory_order_acquire);
    TransportRequest next;
    next.url = request.m_Url;
    next.timeout = request.m_Timeout;
    next.method = request.m_Method;
    next.customMethod = request.m_CustomMethod;
    next.chunked = request.m_Chunked;
    next.headers = &request.m_RequestHeaders;
    // Only a 307 sends the body again.
    const bool resend = previous == nullptr || !previous->IsRedirect() || previous->GetStatusCode() == 307;
    // A POST answered with 303 goes on without its body, while one answered with 307 sends it
    // again.
    next.uploadHandler = resend ? request.m_UploadHandler : nullptr;
    // The first exchange read the body to its end; a 307 sends it from the start again.
    if (previous != nullptr && next.uploadHandler != nullptr)
        next.uploadHandler->Reset();
    next.downloadHandler = request.m_DownloadHandler;
    next.certificateHandler = request.m_CertificateHandler;
    next.response = VZ_NEW(StatusHelper, kMemWebRequest)();
    // Listed before the exchange starts, because the transport fills it in and
    // StoreStatusOfLastResponse writes to the last entry.
    request.m_Responses.push_back(next.response);
    request.m_LastResponse.store(next.response, std::memory_order_release);
    next.request = &request;

    const uint32_t result = transport->Send(next);
    const bool synchronous = transport->IsSynchronous();
    request.RecordError(result);
    // A synchronous exchange is over by now, so an abort during it counts as well. An asynchronous
    // one that has started still reports through TransportDone after an abort, so the chain must
    // pause for that report and only the result of Send itself may end it here.
    const uint64_t error = synchronous ? request.GetError() : result;
    if (error >= kWebErrorUnknown)
    {
        request.StoreStatusOfLastResponse();
        return;
    }
    if (!synchronous)
    {
        // TransportDone may come before this push. Its CompleteExchange job then waits for the
        // mutex, which this run holds until the pause has been taken off.
        request.PushPause();
        return;
    }
    request.RecordError(request.ProcessResponse());
}

// Decides what follows an answered exchange: a redirect pushes another one, anything else yields
// the transport's final error. Called with the mutex held, from SendNextRequest for a synchronous
// transport and from CompleteExchange for the others. On an error nothing is pushed, and the chain
// goes on to FinishTransfer.
uint32_t VuruzWebRequest::ProcessResponse()
{
    StoreStatusOfLastResponse();
    const StatusHelper& response = *m_Responses.back();
    if (response.IsRedirect())
    {
        const uint32_t counted = m_Redirects.CountRedirect(response.GetStatusCode());
        if (counted != kWebErrorOK)
            return counted;
        if (response.GetHeaders().FindHeader("Location") == nullptr)
            return kWebErrorInvalidRedirect;
        m_RedirectStatus = response.GetStatusCode();
        // Pushed in reverse: the pause comes up first, then ApplyRedirect once the new URL is
        // known, then the next exchange.
        Push(&SendNextRequest);
        Push(&ApplyRedirect);
        PushPause();
        StartRedirectResolution();
        return kWebErrorOK;
    }
    return m_Transport.load(std::memory_order_acquire)->GetFinalError();
}

void VuruzWebRequest::TransportDone(uint32_t code)
{
    // The caller is inside the connection's delivery, which a step under the mutex may be waiting
    // for (a cancel); so the locked part runs as a job of its own, never on the caller's thread.
    m_TransportResult.store(code, std::memory_order_release);
    GetBackgroundJobQueue()->ScheduleJob(&CompleteExchange, this, JobFence(), 0);
}

// The second half of TransportDone: records the reported code and, if the request has not failed,
// handles the response. After a failure only the status is kept, and no redirect is followed.
void VuruzWebRequest::CompleteExchange(void* data)
{
    VuruzWebRequest& request = *static_cast<VuruzWebRequest*>(data);
    {
        Mutex::AutoLock lock(request.m_Mutex);
        request.RecordError(request.m_TransportResult.load(std::memory_order_acquire));
        if (request.HasFailed())
            request.StoreStatusOfLastResponse();
        else
            request.RecordError(request.ProcessResponse());
    }
    // Called after the lock is released, as it takes the mutex itself. After a redirect this run
    // normally meets the pause and leaves; if the resolution's run took the pause first, this one
    // carries on with the steps below it.
    RunContinuations(data);
}

void VuruzWebRequest::StartRedirectResolution()
{
    // The managed resolver needs a thread of the domain the request was sent from.
    if (m_Domain != nullptr)
        GetBackgroundJobQueue()->ScheduleJob(&ResolveRedirect, this, JobFence(), 0);
    else
        ContinueOnMainThread(&ResolveRedirect);
}

void VuruzWebRequest::ContinueOnMainThread(void (*function)(void*))
{
    VuruzWebRequestManager& manager = GetVuruzWebRequestManager();
    // ResumeAborted stands in for the function if the work is dropped, so the paused chain still
    // gets to its end and gives back its reference.
    manager.ScheduleMainThreadWork(function, &ResumeAborted, this, this);
    // An abort that came before the work was queued found nothing to take back: the chain takes it.
    if (HasFailed() && manager.TakeMainThreadWork(this))
        ScheduleContinuations();
}

void VuruzWebRequest::ResumeAborted(void* data)
{
    VuruzWebRequest& request = *static_cast<VuruzWebRequest*>(data);
    request.RecordError(kWebErrorAborted);
    request.ScheduleContinuations();
}

// Turns the Location header into the next URL while the chain is paused, then resumes it. The
// mutex is held only to copy the inputs and to store the result, not during the call into the
// resolver.
void VuruzWebRequest::ResolveRedirect(void* data)
{
    VuruzWebRequest& request = *static_cast<VuruzWebRequest*>(data);
    core::string current(kMemWebRequest);
    core::string location(kMemWebRequest);
    {
        Mutex::AutoLock lock(request.m_Mutex);
        current = request.m_Url;
        // ProcessResponse has checked that the header is there, and no response is added while the
        // chain is paused.
        location = *request.m_Responses.back()->GetHeaders().FindHeader("Location");
    }
    if (request.m_Domain != nullptr)
        scripting_thread_attach(request.m_Domain);
    core::string target(kMemWebRequest);
    const uint32_t resolved = ResolveWebRequestRedirect(current, location, target);
    {
        Mutex::AutoLock lock(request.m_Mutex);
        // An unresolvable Location ends the request rather than sending to an empty URL.
        request.m_Url = resolved == kWebErrorOK ? target : core::string(kMemWebRequest);
        request.RecordError(resolved);
    }
    // Scheduled on failure too: the recorded error makes SendNextRequest return, and
    // FinishTransfer cleans up.
    request.ScheduleContinuations();
}

// Runs after the resolution, so m_Url is already the target. After 302 or 303 a POST becomes a
// GET; after another redirect code the method stays as it was.
void VuruzWebRequest::ApplyRedirect(VuruzWebRequest& request)
{
    if (request.m_RedirectStatus == 302 || request.m_RedirectStatus == 303)
    {
        request.m_Method = kMethodGet;
        request.m_CustomMethod.clear();
        if (request.m_DownloadHandler == nullptr)
            WarningString(Format("Redirect to %s expects a GET, but DownloadHandler is not set", request.m_Url.c_str()).c_str());
    }
    // ProcessResponse returned before asking for this error, so it is taken here, before
    // SendNextRequest decides whether to go on.
    request.RecordError(request.m_Transport.load(std::memory_order_acquire)->GetFinalError());
}

// Reached after success and failure alike. The transport is null when the download handler had its
// content already or the request failed before one was made.
void VuruzWebRequest::FinishTransfer(VuruzWebRequest& request)
{
    if (VuruzWebRequestTransport* transport = request.m_Transport.load(std::memory_order_acquire))
    {
        if (!request.HasFailed())
            transport->CancelConnection();
        transport->ReleaseConnection();
    }
    if (DownloadHandler* download = request.m_DownloadHandler)
    {
        // Waits on a worker thread with the mutex held, so the work that keeps the handler busy
        // must not need this request's mutex.
        while (download->IsBusy())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!request.HasFailed())
        {
            download->BeforeComplete();
            if (download->CompletesOnMainThread())
            {
                // CompleteRequest lies under the pause, so it runs after the content is complete,
                // or without that if an abort takes the main-thread work back.
                request.Push(&CompleteRequest);
                request.PushPause();
                request.ContinueOnMainThread(&CompleteContentOnMainThread);
                return;
            }
            download->CompleteContent();
        }
        else
            download->OnAbort();
    }
    CompleteRequest(request);
}

void VuruzWebRequest::CompleteContentOnMainThread(void* data)
{
    VuruzWebRequest& request = *static_cast<VuruzWebRequest*>(data);
    // Runs without the mutex; the paused chain leaves the handler alone until it is scheduled
    // again below.
    request.m_DownloadHandler->CompleteContent();
    request.ScheduleContinuations();
}

void VuruzWebRequest::CompleteRequest(VuruzWebRequest& request)
{
    // Counts only if nothing failed earlier, since RecordError keeps the first failure.
    if (request.m_DownloadHandler != nullptr)
        request.RecordError(request.m_DownloadHandler->GetCompletionError());
    // The error is settled before the state, so a thread that sees a final state also finds the
    // code that led to it.
    request.SetFinalState();
    if (VuruzWebRequestAsyncOperation* operation = request.m_AsyncOperation)
    {
        // The request's reference to the operation passes to the queued work, and one of the two
        // callbacks releases it.
        request.m_AsyncOperation = nullptr;
        // Queued under the operation, not the request, so that an abort taking back the request's
        // work leaves the completion in place.
        GetVuruzWebRequestManager().ScheduleMainThreadWork(&InvokeCompletionOnMainThread, &DropCompletion, operation,
                                                           operation);
    }
}

void VuruzWebRequest::InvokeCompletionOnMainThread(void* data)
{
    VuruzWebRequestAsyncOperation* operation = static_cast<VuruzWebRequestAsyncOperation*>(data);
    operation->InvokeCompletionEvent();
    // The reference the request held.
    operation->Release();
}

void VuruzWebRequest::DropCompletion(void* data)
{
    // Never invoked: the operation lets the request go, and the request's reference to it goes too.
    VuruzWebRequestAsyncOperation* operation = static_cast<VuruzWebRequestAsyncOperation*>(data);
    operation->ReleaseRequest();
    operation->Release();
}

void VuruzWebRequest::Abort()
{
    // Read before recording, so that a repeated abort does not call the download handler again.
    const uint64_t before = GetError();
    // Recorded before the transport is looked up, so that StartTransfer can find the error if the
    // transport is stored later. An unsent request needs no more than this for Send to refuse it.
    RecordError(kWebErrorAborted);
    const int32_t state = GetState();
    if (state != kStateInProgress && state != kStateNew)
        return;
    if (state == kStateInProgress)
        if (VuruzWebRequestTransport* transport = m_Transport.load(std::memory_order_acquire))
            transport->Abort();
    // A chain paused for main-thread work goes on now, to its end, instead of waiting for it.
    const bool resume = state == kStateInProgress && GetVuruzWebRequestManager().TakeMainThreadWork(this);
    if (before != kWebErrorAborted && m_DownloadHandler != nullptr)
        m_DownloadHandler->OnAbort();
    // Last: the resumed chain may end and drop the only reference before this returns.
    if (resume)
        ScheduleContinuations();
}

// Creates the operation, sends the request and returns the managed object for the operation. Its
// count goes to 2 before sending: the request's reference ends with the completion or in a refused
// Send, the caller's passes to the managed object.
ScriptingObjectPtr VuruzWebRequest::Begin()
{
    if (GetState() != kStateNew)
        scripting_raise_exception(
            CreateInvalidOperationException("VuruzWebRequest has already been sent; cannot begin sending the request again"));
    // One reference for the caller, one for the request, which completes it.
    VuruzWebRequestAsyncOperation* operation = VZ_NEW(VuruzWebRequestAsyncOperation, kMemWebRequest)(this);
    // Set before Send, because the chain may get to CompleteRequest on another thread before Send
    // returns, and it looks for the operation there.
    m_AsyncOperation = operation;
    operation->Retain();
    const uint32_t result = Send();
    if (result <= kWebErrorNoTransferNeeded)
    {
        // The caller's reference now belongs to the managed object.
        ScriptingObjectPtr managed =
            operation->CreateManagedObject(GetVuruzWebRequestScriptingClassesPublic().vuruzWebRequestAsyncOperation);
        if (managed == nullptr)
            operation->Release();
        return managed;
    }
    // Send has already dropped the request's reference, so this one is the last. It goes before
    // the raise below, after which nothing here runs.
    operation->Release();
    // An abort before sending gives null and no exception.
    if (result == kWebErrorAborted)
        return nullptr;
    scripting_raise_exception(CreateInvalidOperationException("%s", GetWebErrorText(result)));
}
