#include "Modules/VuruzAnalytics/Dispatcher/DataProducer.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducerListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"

DataProducer::DataProducer()
    : m_State(kStopped), m_MaxEventsPerContainer(0), m_FlushTimeoutSec(0), m_HeaderChanged(false), m_Worker(nullptr),
      m_Listener(nullptr), m_Current(nullptr), m_FlushTimer(0), m_TimerFired(false), m_TimerStart(0),
      m_QueuedEvents(0), m_ArchivedRecentContainers(0)
{
}

DataProducer::~DataProducer() = default;

bool DataProducer::Init(const core::string& archiveFolder, CloudJobQueue* worker)
{
    if (GetState() != kStopped)
        return false;
    m_Folder = archiveFolder;
    m_Worker = worker;
    m_Slots.clear();
    for (int i = 0; i < 2; ++i)
    {
        m_Slots.emplace_back(new EventContainer());
        m_Slots.back()->SetFolder(archiveFolder);
        m_Slots.back()->SetOwner(this);
    }
    m_Current = nullptr;
    m_QueuedEvents = 0;
    m_ArchivedRecentContainers = 0;
    m_EventNameCounts.clear();
    m_State.store(kInitialised, std::memory_order_release);
    return true;
}

bool DataProducer::Start(const core::string& header, uint32_t maxEventsPerContainer, uint32_t flushTimeoutSec)
{
    const uint32_t state = GetState();
    if (state == kStopped)
        return false;
    if (state == kRunning)
        return true;
    SetHeader(header);
    m_MaxEventsPerContainer.store(maxEventsPerContainer, std::memory_order_relaxed);
    m_FlushTimeoutSec.store(flushTimeoutSec, std::memory_order_relaxed);
    m_FlushTimer.store(0);
    m_TimerFired.store(false);
    m_State.store(kRunning, std::memory_order_release);
    PostFlushCheck();
    return true;
}

void DataProducer::SetHeader(const core::string& header)
{
    std::lock_guard<std::mutex> hold(m_HeaderLock);
    m_SessionHeader = header;
    m_HeaderChanged = true;
}

bool DataProducer::Pause()
{
    uint32_t expected = kRunning;
    return m_State.compare_exchange_strong(expected, kPaused);
}

bool DataProducer::Halt()
{
    uint32_t state = GetState();
    if (state != kRunning && state != kPaused)
        return false;
    m_State.store(kInitialised, std::memory_order_release);
    PostFlushCheck();
    return true;
}

bool DataProducer::Stop()
{
    if (GetState() == kStopped)
        return false;
    m_State.store(kStopped, std::memory_order_release);
    PostFlushCheck();
    return true;
}

bool DataProducer::Enqueue(QueuedEventRecord& record)
{
    const uint32_t state = GetState();
    const bool accepting = state == kRunning || state == kPaused || (record.m_Flags & QueuedEventRecord::kAcceptWhenIdle);
    if (!accepting || m_Worker == nullptr)
        return false;
    record.m_Owner = this;
    record.Retain();
    if (!m_Worker->Post(&DataProducer::AddEventJob, &record))
    {
        record.Release();
        return false;
    }
    return true;
}

void DataProducer::FlushNow()
{
    if (m_Worker != nullptr)
        m_Worker->Post(&DataProducer::FlushJob, this);
}

void DataProducer::CheckTimer()
{
    const uint32_t timer = m_FlushTimer.load();
    if (timer == 0 || GetState() != kRunning)
        return;
    const int32_t elapsed = static_cast<int32_t>(AnalyticsClock::SecondsSinceStartup() - m_TimerStart.load());
    if (elapsed < static_cast<int32_t>(timer))
        return;
    uint32_t expected = timer;
    if (m_FlushTimer.compare_exchange_strong(expected, 0))
    {
        m_TimerFired.store(true);
        PostFlushCheck();
    }
}

void DataProducer::PostFlushCheck()
{
    if (m_Worker != nullptr)
        m_Worker->Post(&DataProducer::FlushCheckJob, this);
}

void DataProducer::AddEventJob(void* data)
{
    QueuedEventRecord* record = static_cast<QueuedEventRecord*>(data);
    static_cast<DataProducer*>(record->m_Owner)->AddEvent(*record);
    record->Release();
}

void DataProducer::FlushCheckJob(void* data)
{
    DataProducer* producer = static_cast<DataProducer*>(data);
    const uint32_t state = producer->GetState();
    if ((state != kRunning && state != kPaused) || producer->m_TimerFired.load())
        producer->Flush();
}

void DataProducer::FlushJob(void* data)
{
    static_cast<DataProducer*>(data)->Flush();
}

EventContainer* DataProducer::AcquireContainer()
{
    EventContainer* free = nullptr;
    for (const std::unique_ptr<EventContainer>& slot : m_Slots)
    {
        if (!slot->m_InUse)
        {
            free = slot.get();
            break;
        }
    }
    if (free == nullptr)
    {
        m_Slots.emplace_back(new EventContainer());
        free = m_Slots.back().get();
        free->SetFolder(m_Folder);
        free->SetOwner(this);
    }
    std::lock_guard<std::mutex> hold(m_HeaderLock);
    free->m_InUse = true;
    free->m_SessionHeader = m_SessionHeader;
    free->m_WriteHeaderFiles = true;
    m_HeaderChanged = false;
    return free;
}

void DataProducer::RetryUnsaved()
{
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        EventContainer& slot = *m_Slots[i];
        if (&slot != m_Current && slot.m_InUse && !slot.m_Held && slot.m_Dirty && slot.Save())
            slot.Reset();
    }
    // Extra containers go once they are free again.
    while (m_Slots.size() > 2 && !m_Slots.back()->m_InUse && m_Slots.back().get() != m_Current)
        m_Slots.pop_back();
}

bool DataProducer::AddEvent(QueuedEventRecord& record)
{
    RetryUnsaved();
    core::string group;
    if (record.m_Kind == QueuedEventRecord::kKindSingle)
        group = "3|" + record.m_Url;
    else if (record.m_Kind == QueuedEventRecord::kKindFraming2)
        group = "2";
    for (;;)
    {
        if (m_Current == nullptr)
            m_Current = AcquireContainer();
        EventContainer& container = *m_Current;
        if (!group.empty() || !container.m_GroupText.empty())
        {
            if (container.GetLineCount() != 0)
            {
                if (record.m_Kind == QueuedEventRecord::kKindSingle || group != container.m_GroupText)
                {
                    Flush();
                    continue;
                }
            }
            else
            {
                container.m_GroupText = group;
                container.m_WriteHeaderFiles = true;
            }
        }
        bool headerChanged;
        {
            std::lock_guard<std::mutex> hold(m_HeaderLock);
            headerChanged = m_HeaderChanged;
        }
        if (headerChanged)
        {
            Flush();
            continue;
        }
        break;
    }
    EventContainer& container = *m_Current;
    ++m_QueuedEvents;
    ++m_EventNameCounts[record.m_Type];
    container.AddLine(record.m_Line, record.m_Flags);
    if (container.GetLineCount() >= m_MaxEventsPerContainer.load(std::memory_order_relaxed) ||
        (record.m_Flags & QueuedEventRecord::kCloseContainer))
    {
        Flush();
        return true;
    }
    if (record.m_Flags & QueuedEventRecord::kSaveAtOnce)
    {
        container.Save();
        if (m_Listener != nullptr && container.GetLineCount() == 1)
            m_Listener->OnContainerStarted(container);
    }
    if (m_FlushTimer.load() == 0)
    {
        m_TimerStart.store(AnalyticsClock::SecondsSinceStartup());
        uint32_t expected = 0;
        m_FlushTimer.compare_exchange_strong(expected, m_FlushTimeoutSec.load(std::memory_order_relaxed));
        m_TimerFired.store(false);
    }
    return true;
}

void DataProducer::Flush()
{
    m_FlushTimer.store(0);
    m_TimerFired.store(false);
    if (m_Current == nullptr)
        return;
    EventContainer* container = m_Current;
    m_Current = nullptr;
    ++m_ArchivedRecentContainers;
    Close(*container);
}

void DataProducer::Close(EventContainer& container)
{
    if (container.m_Dirty)
        container.Save();
    if (m_Listener != nullptr)
        m_Listener->OnContainerReady(container);
    // An unsaved container stays taken; the next event tries its save again.
    if (!container.m_Held && !container.m_Dirty)
        container.Reset();
}

void DataProducer::WriteStatistics(JSONWrite& writer) const
{
    writer.Transfer(m_ArchivedRecentContainers, "archived_recent_containers");
    writer.Transfer(m_QueuedEvents, "queued_events");
    JSONWrite::Field field;
    if (!writer.BeginField(field, 0))
        return;
    writer.GetCurrentNode()->SetObject();
    for (const auto& count : m_EventNameCounts)
        writer.Transfer(count.second, count.first.c_str());
    writer.EndField(field, "queued_event_names");
}
