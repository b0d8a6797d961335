/*
 * Runs each load on a worker thread of its own and counts the workers still busy. Load starts a
 * thread in Serve, which asks the delegate and fails the request on a refusal; the worker that
 * brings the count to zero signals m_Idle. m_Mutex guards the thread list and the count, while the
 * delegate pointer is atomic and read without the lock.
 */
#include "Platform/Media/MediaResourceLoader.h"
#include "Platform/Media/MediaResourceLoaderRequest.h"

namespace
{
// The platform's code for a resource the delegate refused.
constexpr int32_t kErrorResourceUnavailable = -11800;
} // namespace

MediaResourceLoader::~MediaResourceLoader()
{
    WaitForRequests();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        workers.swap(m_Workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

void MediaResourceLoader::SetDelegate(MediaResourceLoaderDelegate* delegate)
{
    // The wait covers the delegate's callback, not an answer it gives later. Calling this from
    // inside that callback would block forever, since its own worker still counts as running.
    WaitForRequests();
    m_Delegate.store(delegate, std::memory_order_release);
}

void MediaResourceLoader::Load(const std::shared_ptr<MediaResourceLoaderRequest>& request)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // With none running, every earlier worker has left the lock for the last time: reap them.
    if (m_Running == 0)
    {
        for (std::thread& worker : m_Workers)
            worker.join();
        m_Workers.clear();
    }
    // Counted before the thread exists, so a WaitForRequests right after Load cannot see zero
    // while the worker has yet to start.
    ++m_Running;
    m_Workers.emplace_back([this, request] { Serve(request); });
}

void MediaResourceLoader::Serve(const std::shared_ptr<MediaResourceLoaderRequest>& request)
{
    MediaResourceLoaderDelegate* delegate = GetDelegate();
    if (delegate == nullptr || !delegate->ShouldWaitForLoadingOfRequestedResource(*this, request))
        request->FinishLoadingWithError(kErrorResourceUnavailable);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (--m_Running == 0)
        m_Idle.notify_all();
}

void MediaResourceLoader::Cancel(const std::shared_ptr<MediaResourceLoaderRequest>& request)
{
    // Marked first, so a delegate that checks IsCancelled in its callback finds it set, unless the
    // request had already ended.
    request->Cancel();
    if (MediaResourceLoaderDelegate* delegate = GetDelegate())
        delegate->DidCancelLoadingRequest(*this, request);
}

void MediaResourceLoader::WaitForRequests()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Running == 0; });
}
