#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MediaResourceLoader;
class MediaResourceLoaderRequest;

class MediaResourceLoaderDelegate
{
public:
    virtual ~MediaResourceLoaderDelegate() = default;
    // True: the delegate takes the request (now or later); false refuses it and the load fails.
    virtual bool ShouldWaitForLoadingOfRequestedResource(MediaResourceLoader& loader,
                                                         const std::shared_ptr<MediaResourceLoaderRequest>& request) = 0;
    virtual void DidCancelLoadingRequest(MediaResourceLoader& loader,
                                         const std::shared_ptr<MediaResourceLoaderRequest>& request) = 0;
};

// An asset's resource loader: hands the player's requests for a scheme it cannot open itself to a
// delegate, on the delegate's queue. The stand-in's queue is a worker thread per request, so that
// several requests can be served at once as on the platform's concurrent global queues.
class MediaResourceLoader
{
public:
    MediaResourceLoader() = default;
    ~MediaResourceLoader();
    MediaResourceLoader(const MediaResourceLoader&) = delete;
    MediaResourceLoader& operator=(const MediaResourceLoader&) = delete;

    // Null clears it; requests under way finish first.
    void SetDelegate(MediaResourceLoaderDelegate* delegate);
    MediaResourceLoaderDelegate* GetDelegate() const { return m_Delegate.load(std::memory_order_acquire); }

    // The player's side: runs the delegate on a worker; a refusal, or no delegate, fails the request.
    void Load(const std::shared_ptr<MediaResourceLoaderRequest>& request);
    void Cancel(const std::shared_ptr<MediaResourceLoaderRequest>& request);
    // Waits for every request handed to the delegate so far.
    void WaitForRequests();

private:
    void Serve(const std::shared_ptr<MediaResourceLoaderRequest>& request);

    std::atomic<MediaResourceLoaderDelegate*> m_Delegate{nullptr};
    std::mutex m_Mutex;
    std::condition_variable m_Idle;
    std::vector<std::thread> m_Workers;
    int m_Running = 0;
};
