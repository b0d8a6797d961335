#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Runtime/Utilities/CoreString.h"

class CloudJobQueue;
class JSONWrite;
struct QueuedEventRecord;
namespace VuruzEngine
{
namespace Analytics
{
class IDataProducerListener;
}
} // namespace VuruzEngine

// The event queue: collects event lines on the "CloudJob" worker into containers that share a
// session header and a group text, saves them under the archive folder and hands each closed one to
// the listener. Control calls come from the main thread, Enqueue from any thread.
class DataProducer
{
public:
    enum State : uint32_t
    {
        kStopped = 0,
        kRunning = 1,
        kPaused = 2,
        kInitialised = 3,
    };

    DataProducer();
    ~DataProducer();

    bool Init(const core::string& archiveFolder, CloudJobQueue* worker);
    bool Start(const core::string& header, uint32_t maxEventsPerContainer, uint32_t flushTimeoutSec);
    void SetHeader(const core::string& header);
    bool Pause();
    bool Halt();
    bool Stop();
    // Takes a reference to the record when it accepts it.
    bool Enqueue(QueuedEventRecord& record);
    void FlushNow();
    void CheckTimer();
    void SetListener(VuruzEngine::Analytics::IDataProducerListener* listener) { m_Listener = listener; }

    // Worker side.
    bool AddEvent(QueuedEventRecord& record);
    void Flush();
    void WriteStatistics(JSONWrite& writer) const;

    uint32_t GetState() const { return m_State.load(std::memory_order_acquire); }
    uint64_t GetQueuedEvents() const { return m_QueuedEvents; }
    uint64_t GetArchivedRecentContainers() const { return m_ArchivedRecentContainers; }
    const std::map<core::string, uint64_t>& GetEventNameCounts() const { return m_EventNameCounts; }

private:
    static void AddEventJob(void* data);
    static void FlushCheckJob(void* data);
    static void FlushJob(void* data);
    EventContainer* AcquireContainer();
    void Close(EventContainer& container);
    void RetryUnsaved();
    void PostFlushCheck();

    std::atomic<uint32_t> m_State;
    std::atomic<uint32_t> m_MaxEventsPerContainer;
    std::atomic<uint32_t> m_FlushTimeoutSec;
    mutable std::mutex m_HeaderLock;
    bool m_HeaderChanged;
    core::string m_SessionHeader;
    CloudJobQueue* m_Worker;
    VuruzEngine::Analytics::IDataProducerListener* m_Listener;
    core::string m_Folder;
    // Two to begin with; one more only while both are taken (the dispatcher holds one, a failed save
    // keeps another), so no event is ever dropped for want of a container.
    std::vector<std::unique_ptr<EventContainer>> m_Slots;
    EventContainer* m_Current;
    std::atomic<uint32_t> m_FlushTimer;
    std::atomic<bool> m_TimerFired;
    std::atomic<uint32_t> m_TimerStart;
    uint64_t m_QueuedEvents;
    uint64_t m_ArchivedRecentContainers;
    std::map<core::string, uint64_t> m_EventNameCounts;
};
