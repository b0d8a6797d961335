/*
 * Declares the class that owns the worker, the event queue, the dispatcher and the configuration
 * download, and passes most queue and dispatcher calls straight on, returning their own answers.
 * It implements both listener interfaces itself, so the end of a download and the dispatcher's
 * notices come back into the same object that started the work. Jobs reach the worker through Post
 * as a plain function with a data pointer. One listener pointer leads on to the analytics client.
 */
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcher.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcherListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducer.h"
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloaderListener.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"

class IDispatcherServiceListener;
class JSONWrite;
struct QueuedEventRecord;

namespace VuruzEngine
{
namespace Analytics
{
// Only declared, because the header holds it through a unique_ptr; the full type is needed just
// where the service's constructor and destructor are defined.
class WebFileDownloader;
}
} // namespace VuruzEngine

// The analytics client's one door to storage and network: the "CloudJob" worker, the event queue,
// the dispatcher, the service folder "<persistent data>/Vuruz/<app id>/<kind>", the configuration
// download and whole-file reads and writes. Driven from the main thread.
class DispatcherService : public VuruzEngine::Analytics::IRestDownloaderListener,
                          public VuruzEngine::Analytics::IDataDispatcherListener
{
public:
    enum InitFlags : uint32_t
    {
        // Single bits for the initFlags of Start, so 3 asks for both.
        kClearArchivedEvents = 1,
        kClearServiceFolder = 2,
    };

    DispatcherService();
    // Must stay out of line: destroying m_ConfigDownloader needs the complete WebFileDownloader,
    // which users of this header do not have.
    ~DispatcherService() override;

    // Stores a plain pointer without a lock, while most notices arrive on the worker, so set it
    // before work starts and keep the listener alive until work has ended.
    void SetListener(IDispatcherServiceListener* listener) { m_Listener = listener; }
    void SetKind(uint32_t kind);
    bool Start(const core::string& appId, uint32_t initFlags);
    bool Stop();
    // The acquire load lets a thread that sees true also see what was written before a release
    // store of that value.
    bool IsStarted() const { return m_Started.load(std::memory_order_acquire); }

    bool StartQueue(const core::string& header, uint32_t maxPerContainer, uint32_t flushTimeoutSec);
    void SetQueueHeader(const core::string& header) { m_Queue.SetHeader(header); }
    bool PauseQueue() { return m_Queue.Pause(); }
    bool HaltQueue() { return m_Queue.Halt(); }
    void FlushQueue();
    bool Enqueue(QueuedEventRecord& record) { return m_Queue.Enqueue(record); }
    bool StartDispatcher(const DispatchConfig& config, const VuruzEngine::Analytics::DataDispatcher::HeaderList& headers);
    bool HaltDispatcher() { return m_Dispatcher.Halt(); }
    void ResetRetrySchedule() { m_Dispatcher.ResetRetrySchedule(); }
    void Update();

    // Worker jobs of the client's own go here too.
    bool Post(CloudJobQueue::JobFunction function, void* data) { return m_Worker.Post(function, data); }

    // Without a body a GET, else a POST; the response replaces the file only when it is a whole 2xx.
    bool DownloadConfig(const core::string& fileName, const core::string& url,
                        const VuruzEngine::Analytics::DataDispatcher::HeaderList& headers, const core::string& body);
    // Replaces the file atomically.
    bool WriteFile(const core::string& fileName, const core::string& data);
    bool ReadFile(const core::string& fileName, core::string& out);
    bool ReadFileAsync(const core::string& fileName);
    void WriteStatistics(JSONWrite& writer) const;

    // Returns a reference to the member, not a snapshot; copy it if it must survive a later
    // change.
    const core::string& GetServiceFolder() const { return m_ServiceFolder; }
    const core::string& GetArchiveFolder() const { return m_ArchiveFolder; }
    VuruzEngine::Analytics::DataDispatcher& GetDispatcher() { return m_Dispatcher; }
    DataProducer& GetQueue() { return m_Queue; }

    void OnDownloadFinished(VuruzEngine::Analytics::RestDownloader& downloader) override;
    bool OnDispatcherStopping() override;
    void OnRequestSending(const core::string& body, const core::string& url, uint32_t attempt) override;
    void OnRequestFinished(const core::string& body, const core::string& url, uint32_t attempt,
                           uint32_t responseCode) override;
    void OnContainerReceived(const core::string& sessionHeader, const dynamic_array<core::string>& lines,
                             const dynamic_array<uint32_t>& flags) override;

private:
    // Named here only so that the private jobs can use it; its layout does not concern users of
    // the header.
    struct ConfigUpdate;
    // Static, hence without an object of their own: whatever a job needs has to come through the
    // data pointer.
    static void ReadFileJob(void* data);
    static void ReplaceConfigJob(void* data);
    static void FlushJob(void* data);
    void DropConfigDownload();

    uint32_t m_Kind;
    core::string m_AppId;
    core::string m_KindName;
    core::string m_ServiceFolder;
    core::string m_ArchiveFolder;
    DispatchConfig m_Config;
    // Members are destroyed in reverse order, so the worker declared before the queue and the
    // dispatcher outlives both. Keep this order when adding members that jobs use.
    CloudJobQueue m_Worker;
    DataProducer m_Queue;
    VuruzEngine::Analytics::DataDispatcher m_Dispatcher;
    char* m_Scratch;
    std::atomic<bool> m_Started;
    std::atomic<uint32_t> m_ConfigResponse;
    std::atomic<uint64_t> m_ConfigStartMs;
    std::atomic<uint64_t> m_ConfigTimeMs;
    std::unique_ptr<VuruzEngine::Analytics::WebFileDownloader> m_ConfigDownloader;
    IDispatcherServiceListener* m_Listener;
};
