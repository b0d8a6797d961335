#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "Modules/VuruzAnalytics/Dispatcher/DataProducerListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloader.h"
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloaderListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/WebRequestRestClient.h"

class CloudJobQueue;
class JSONWrite;
struct DispatchConfig;

namespace VuruzEngine
{
namespace Analytics
{
class IDataDispatcherListener;

// Counted since Init; written in this order into the "dispatcherStats" event.
struct DispatcherStatistics
{
    uint32_t foundPastContainers = 0;
    uint32_t receivedRecentContainers = 0;
    uint64_t dispatchedBytes = 0, minDispatchedBytes = 0, maxDispatchedBytes = 0;
    uint32_t dispatchedEvents = 0, minDispatchedEvents = 0, maxDispatchedEvents = 0;
    uint32_t dispatchedContainers = 0;
    uint32_t dispatchedSessions = 0;
    uint32_t maxRetries = 0;
    uint32_t sessions = 0;
    uint32_t containers = 0;
    uint32_t events = 0;
    uint32_t badContainers = 0;
    uint32_t expiredContainers = 0;
    uint32_t badEvents = 0;
    uint32_t droppedBadEvents = 0;
    uint32_t droppedContainers = 0;
    uint32_t maxContinuousRequest = 0;
    uint32_t continuousLimitReached = 0;
    uint32_t lastResponse = 0;
};

// Delivers stored events: containers oldest first (those earlier runs left, then those the queue
// closes), packed into bodies within the grouping limits, posted, classified, retried on the
// schedule, dropped once expired, deleted once delivered. Runs on the "CloudJob" worker; the control
// calls come from the main thread and only set a state and post a step.
class DataDispatcher : public IDataProducerListener, public IRestDownloaderListener
{
public:
    enum DispatchState : uint32_t
    {
        kIdle = 0,
        kRequestOut = 1,
        kWaiting = 2,
        kFinishedStopping = 3,
        kStopped = 4,
    };
    typedef std::vector<std::pair<core::string, core::string>> HeaderList;

    DataDispatcher();
    ~DataDispatcher() override;

    bool Init(const core::string& archiveFolder, char* scratch, uint32_t scratchSize, CloudJobQueue* worker);
    bool Start(const DispatchConfig* config, const HeaderList& extraHeaders);
    bool Halt();
    // Blocks until the worker has stopped the dispatcher: a request still out after 2 s is aborted,
    // and after 3 s the dispatcher stops where it is. What was not delivered stays on the device.
    bool Stop();
    void ResetRetrySchedule();
    void CheckRetryTimer();
    void SetListener(IDataDispatcherListener* listener) { m_Listener = listener; }
    void WriteStatistics(JSONWrite& writer) const;

    void OnContainerStarted(EventContainer& container) override;
    void OnContainerReady(EventContainer& container) override;
    void OnDownloadFinished(RestDownloader& downloader) override;

    uint32_t GetDispatchState() const { return m_DispatchState.load(std::memory_order_acquire); }
    DispatcherStatistics GetStatistics() const;
    std::map<uint32_t, uint32_t> GetResponseCounts() const;

private:
    struct RecentContainer
    {
        core::string name;
        // A container whose save failed, kept (held) until it is delivered from memory.
        EventContainer* unsaved;
    };
    enum RunState : uint32_t
    {
        kRunStopped = 0,
        kRunRunning = 1,
        kRunReady = 3,
    };

    static void StepJob(void* data);
    void PostStep();
    void Step();
    uint32_t BuildAndSend(uint32_t carriedExpired);
    void FillBatch(uint32_t eventLimit, uint64_t room, core::string& events, core::string& header);
    void AppendLines(const EventContainer& container, uint64_t start, uint64_t count, uint64_t roomLeft,
                     core::string& events, uint32_t& taken, uint32_t& skipped, uint64_t& bytes) const;
    void SetupRequest();
    void Send();
    void OnBatchSucceeded();
    uint32_t RetryOrDrop();
    void ArmRetryDelay();
    EventContainer* LoadNextContainer();
    bool PeekNextName(core::string& name, EventContainer*& inMemory);
    void AdvanceToNextName();
    void DiscardDirectory(const core::string& name) const;
    void ResetBatch();

    const DispatchConfig* m_Config;
    IDataDispatcherListener* m_Listener;
    core::string m_Folder;
    core::string m_FillingName;
    CloudJobQueue* m_Worker;
    std::atomic<uint32_t> m_RunState;
    uint32_t m_SourcePhase;
    std::atomic<uint32_t> m_DispatchState;
    std::atomic<uint32_t> m_Outcome;
    uint32_t m_Format;
    core::string m_Url;
    core::string m_Body;
    core::string m_BatchGroup;
    core::string m_LastContainerName;
    uint32_t m_Attempt;
    uint32_t m_BatchEvents;
    uint32_t m_SkippedLines;
    uint32_t m_BatchKey;
    char* m_Scratch;
    uint32_t m_ScratchSize;
    uint32_t m_Expired;
    uint32_t m_Bad;
    uint32_t m_LastKey;
    DispatcherStatistics m_Stats;
    std::atomic<uint64_t> m_RequestStartMs;
    bool m_StopNotified;
    std::atomic<bool> m_StopForced;
    uint32_t m_LastDispatchedKey;
    uint32_t m_PendingExpired;
    std::atomic<uint32_t> m_RetryIndex;
    std::atomic<uint32_t> m_WaitStart;
    std::atomic<uint32_t> m_WaitDelay;
    uint32_t m_ContinuousCount;
    uint32_t m_AbortWaitSec;
    WebRequestRestClient m_Client;
    RestDownloader m_Sink;
    EventContainer* m_Current;
    EventContainer m_Own;
    std::vector<core::string> m_Listing;
    size_t m_Cursor;
    bool m_HasCursor;
    std::deque<RecentContainer> m_Recent;
    std::vector<core::string> m_BatchContainers;
    mutable std::mutex m_StatsLock;
    std::map<uint32_t, uint32_t> m_ResponseCounts;
    std::map<uint32_t, uint32_t> m_ResponseMaxMs;
    std::map<uint32_t, uint32_t> m_ResponseMinMs;
};
} // namespace Analytics
} // namespace VuruzEngine
