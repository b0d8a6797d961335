#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcher.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcherListener.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
// Stop lets a request run this long (whole seconds, strictly more) before aborting it, and stops
// the dispatcher where it is after the hard bound.
const uint32_t kAbortWaitSec = 2;
const auto kStopBound = std::chrono::seconds(3);

uint32_t HeaderKeyOf(const core::string& name)
{
    const size_t dot = name.find('.');
    return dot == core::string::npos ? 0 : static_cast<uint32_t>(std::strtoul(name.c_str() + dot + 1, nullptr, 16));
}

uint64_t SortValueOf(const core::string& name)
{
    const size_t dot = name.rfind('.');
    return std::strtoull(name.substr(0, dot).c_str(), nullptr, 10);
}

uint64_t CreationSecondOf(const core::string& name)
{
    return EventContainer::IdOfName(name) / 100000;
}

bool IsExpired(uint64_t creationSecond, uint32_t expiry)
{
    const uint64_t now = AnalyticsClock::EpochMs() / 1000;
    return creationSecond >= 1 && creationSecond <= now && expiry != 0 && now - creationSecond >= expiry;
}

core::string Unsigned(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    return text;
}

void KeepMinimum(uint64_t& minimum, uint64_t value)
{
    if (minimum == 0 || (value != 0 && value < minimum))
        minimum = value;
}

void KeepMinimum(uint32_t& minimum, uint32_t value)
{
    if (minimum == 0 || (value != 0 && value < minimum))
        minimum = value;
}

void WriteCodeMap(JSONWrite& writer, const std::map<uint32_t, uint32_t>& values, const char* name)
{
    JSONWrite::Field field;
    if (!writer.BeginField(field, 0))
        return;
    writer.GetCurrentNode()->SetObject();
    for (const auto& value : values)
        writer.Transfer(value.second, Unsigned(value.first).c_str());
    writer.EndField(field, name);
}
} // namespace

DataDispatcher::DataDispatcher()
    : m_Config(nullptr), m_Listener(nullptr), m_Worker(nullptr), m_RunState(kRunStopped), m_SourcePhase(0),
      m_DispatchState(kIdle), m_Outcome(0), m_Format(0), m_Attempt(0), m_BatchEvents(0), m_SkippedLines(0),
      m_BatchKey(0), m_Scratch(nullptr), m_ScratchSize(0), m_Expired(0), m_Bad(0), m_LastKey(0), m_RequestStartMs(0),
      m_StopNotified(false), m_StopForced(false), m_LastDispatchedKey(0), m_PendingExpired(0), m_RetryIndex(0),
      m_WaitStart(0), m_WaitDelay(0), m_ContinuousCount(0), m_AbortWaitSec(kAbortWaitSec), m_Sink(this),
      m_Current(nullptr), m_Cursor(0), m_HasCursor(false)
{
}

DataDispatcher::~DataDispatcher()
{
    m_Client.Cleanup();
}

bool DataDispatcher::Init(const core::string& archiveFolder, char* scratch, uint32_t scratchSize, CloudJobQueue* worker)
{
    if (m_RunState.load() != kRunStopped)
        return false;
    m_Folder = archiveFolder;
    m_Scratch = scratch;
    m_ScratchSize = scratchSize;
    m_Worker = worker;
    m_SourcePhase = 0;
    m_DispatchState.store(kIdle);
    m_AbortWaitSec = kAbortWaitSec;
    m_Stats = DispatcherStatistics();
    m_StopNotified = false;
    m_StopForced.store(false);
    m_Listing.clear();
    m_HasCursor = false;
    m_Recent.clear();
    m_BatchContainers.clear();
    m_FillingName.clear();
    ResetBatch();
    m_Own.Reset();
    m_Own.SetFolder(archiveFolder);
    m_Current = nullptr;
    m_PendingExpired = 0;
    m_ContinuousCount = 0;
    m_RetryIndex.store(0);
    m_WaitDelay.store(0);
    m_LastKey = 0;
    m_LastDispatchedKey = 0;
    m_Client.SetDownloader(&m_Sink);
    m_RunState.store(kRunReady);
    return true;
}

bool DataDispatcher::Start(const DispatchConfig* config, const HeaderList& extraHeaders)
{
    const uint32_t run = m_RunState.load();
    if (run == kRunStopped)
        return false;
    if (run == kRunRunning)
        return true;
    m_Config = config;
    for (const auto& header : extraHeaders)
        m_Client.SetRequestHeader(header.first, header.second);
    m_RunState.store(kRunRunning);
    PostStep();
    return true;
}

bool DataDispatcher::Halt()
{
    uint32_t expected = kRunRunning;
    if (!m_RunState.compare_exchange_strong(expected, kRunReady))
        return false;
    PostStep();
    return true;
}

bool DataDispatcher::Stop()
{
    if (m_RunState.exchange(kRunStopped) == kRunStopped)
        return false;
    PostStep();
    const auto begin = std::chrono::steady_clock::now();
    uint32_t waitFrom = AnalyticsClock::SecondsSinceStartup();
    bool forced = false;
    while (GetDispatchState() != kStopped)
    {
        if (!m_Worker->IsCreated())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const uint32_t now = AnalyticsClock::SecondsSinceStartup();
        if (GetDispatchState() == kRequestOut && now - waitFrom > m_AbortWaitSec)
        {
            m_Client.Abort();
            waitFrom = now;
        }
        // A request that hangs, or final events the queue never closes, must not hold the game.
        if (!forced && std::chrono::steady_clock::now() - begin >= kStopBound)
        {
            forced = true;
            m_StopForced.store(true);
            m_Client.Abort();
            PostStep();
        }
    }
    return true;
}

void DataDispatcher::ResetRetrySchedule()
{
    m_RetryIndex.store(0);
    if (m_WaitDelay.load() == 0)
        return;
    uint32_t first = 60;
    if (m_Config != nullptr && m_Config->m_RetryDelaysSec.size() != 0 && m_Config->m_RetryDelaysSec[0] > 0)
        first = static_cast<uint32_t>(m_Config->m_RetryDelaysSec[0]);
    m_WaitStart.store(AnalyticsClock::SecondsSinceStartup());
    m_WaitDelay.store(first);
}

void DataDispatcher::CheckRetryTimer()
{
    const uint32_t delay = m_WaitDelay.load();
    if (delay == 0 || m_RunState.load() != kRunRunning)
        return;
    const int32_t waited = static_cast<int32_t>(AnalyticsClock::SecondsSinceStartup() - m_WaitStart.load());
    if (waited < static_cast<int32_t>(delay))
        return;
    uint32_t expected = delay;
    if (m_WaitDelay.compare_exchange_strong(expected, 0))
        PostStep();
}

void DataDispatcher::StepJob(void* data)
{
    static_cast<DataDispatcher*>(data)->Step();
}

void DataDispatcher::PostStep()
{
    if (m_Worker != nullptr)
        m_Worker->Post(&DataDispatcher::StepJob, this);
}

void DataDispatcher::Step()
{
    uint32_t state = GetDispatchState();
    const uint32_t run = m_RunState.load();
    if (m_StopForced.load())
    {
        m_DispatchState.store(kStopped);
        return;
    }
    switch (state)
    {
        case kIdle:
            state = BuildAndSend(0);
            break;
        case kRequestOut:
        {
            const uint32_t outcome = m_Outcome.load();
            if (outcome == 2)
            {
                if (run == kRunStopped)
                    state = kFinishedStopping;
                else if (run == kRunRunning)
                {
                    ArmRetryDelay();
                    state = kWaiting;
                }
            }
            else if (outcome == 1)
            {
                OnBatchSucceeded();
                state = run != kRunStopped || m_SourcePhase == 2 ? BuildAndSend(0) : kFinishedStopping;
            }
            break;
        }
        case kWaiting:
            if (run == kRunStopped && m_SourcePhase != 2)
                state = kFinishedStopping;
            else if (!(m_WaitDelay.load() != 0 && run == kRunRunning))
                state = RetryOrDrop();
            break;
        default:
            break;
    }
    m_DispatchState.store(state);
    if (m_RunState.load() != kRunStopped || (state != kIdle && state != kFinishedStopping))
        return;
    if (m_SourcePhase != 0 && m_Listener != nullptr && !m_StopNotified)
    {
        m_StopNotified = true;
        if (m_Listener->OnDispatcherStopping() && GetDispatchState() == kIdle)
            return;
    }
    m_StopNotified = true;
    m_Client.Abort();
    m_DispatchState.store(kStopped);
}

void DataDispatcher::ResetBatch()
{
    m_Outcome.store(0);
    m_Format = 0;
    m_Url.clear();
    m_Body.clear();
    m_BatchGroup.clear();
    m_LastContainerName.clear();
    m_Attempt = 0;
    m_BatchEvents = 0;
    m_SkippedLines = 0;
    m_BatchKey = 0;
}

uint32_t DataDispatcher::BuildAndSend(uint32_t carriedExpired)
{
    if (m_Config == nullptr)
        return kIdle;
    const uint64_t room = static_cast<uint64_t>(m_Config->m_MaxKBytesInGroup) * 1024;
    const uint32_t limit = std::max<uint32_t>(1, m_Config->m_MaxEventsInGroup);
    m_Expired = carriedExpired;
    m_Bad = 0;
    core::string events;
    core::string header;
    FillBatch(limit, room, events, header);
    m_PendingExpired += m_Expired;
    m_Stats.expiredContainers += m_Expired;
    m_Stats.badContainers += m_Bad;
    if (m_BatchEvents == 0)
    {
        m_ContinuousCount = 0;
        m_Stats.badEvents += m_SkippedLines;
        return kIdle;
    }
    if (m_Format == 3)
        m_Body = events;
    else if (m_Format == 1)
        m_Config->AppendFraming1(header, events, m_Body);
    else
        m_Config->AppendFraming2(header, events, m_Body);
    m_Stats.events += m_BatchEvents;
    m_Stats.badEvents += m_SkippedLines;
    ++m_ContinuousCount;
    SetupRequest();
    m_PendingExpired = 0;
    if (m_RunState.load() != kRunStopped && m_Config->m_ContinuousPauseSec != 0 && m_Config->m_MaxContinuousRequests != 0 &&
        m_ContinuousCount > m_Config->m_MaxContinuousRequests)
    {
        ++m_Stats.continuousLimitReached;
        m_ContinuousCount = 1;
        m_WaitStart.store(AnalyticsClock::SecondsSinceStartup());
        m_WaitDelay.store(m_Config->m_ContinuousPauseSec);
        return kWaiting;
    }
    Send();
    return kRequestOut;
}

void DataDispatcher::FillBatch(uint32_t eventLimit, uint64_t room, core::string& events, core::string& header)
{
    ResetBatch();
    uint64_t used = 0;
    for (;;)
    {
        if (m_Current == nullptr)
            m_Current = LoadNextContainer();
        if (eventLimit == 0 || m_Format == 3)
            break;
        uint64_t roomLeft = 0;
        if (room != 0)
        {
            if (used >= room)
                break;
            roomLeft = room - used;
        }
        if (m_Current == nullptr)
            break;
        EventContainer& container = *m_Current;
        const uint32_t key = HeaderKeyOf(container.GetName());
        if (key != m_LastKey)
        {
            m_LastKey = key;
            ++m_Stats.sessions;
        }
        if (m_BatchEvents != 0)
        {
            if (key != m_BatchKey || container.m_GroupText != m_BatchGroup)
                break;
        }
        else
        {
            m_BatchKey = key;
            m_BatchGroup = container.m_GroupText;
        }
        if (header.empty())
            header = container.m_SessionHeader;
        m_Format = m_Config->m_Framing;
        if (!m_BatchGroup.empty())
        {
            const long framing = std::strtol(m_BatchGroup.c_str(), nullptr, 10);
            if (framing >= 0 && framing <= 3)
                m_Format = static_cast<uint32_t>(framing);
            const size_t bar = m_BatchGroup.find('|');
            if (bar != core::string::npos && bar + 1 < m_BatchGroup.size())
                m_Url = m_BatchGroup.substr(bar + 1);
        }
        const uint64_t start = container.m_Position;
        const uint64_t lines = container.GetLineCount();
        const uint64_t count = std::min<uint64_t>(eventLimit, lines > start ? lines - start : 0);
        uint32_t taken = 0;
        uint32_t skipped = 0;
        uint64_t bytes = 0;
        if (m_Format == 3)
        {
            if (count > 0)
            {
                events += container.GetLines()[start];
                taken = 1;
                bytes = container.GetLines()[start].size();
            }
        }
        else
            AppendLines(container, start, count, roomLeft, events, taken, skipped, bytes);
        m_BatchEvents += taken;
        m_SkippedLines += skipped;
        m_LastContainerName = container.GetName();
        if (start + taken + skipped < lines)
        {
            container.m_Position = start + taken + skipped;
            container.m_InUse = true;
            container.m_Held = true;
            if (taken + skipped == 0)
                break;
        }
        else
        {
            m_BatchContainers.push_back(container.GetName());
            container.Reset();
            m_Current = nullptr;
            AdvanceToNextName();
        }
        eventLimit -= taken;
        used += bytes;
    }
    if (m_Url.empty())
        m_Url = m_Format == 1 ? m_Config->m_EventUrl : m_Config->m_NewEventUrl;
}

void DataDispatcher::AppendLines(const EventContainer& container, uint64_t start, uint64_t count, uint64_t roomLeft,
                                 core::string& events, uint32_t& taken, uint32_t& skipped, uint64_t& bytes) const
{
    for (uint64_t i = start; i < start + count; ++i)
    {
        const core::string& line = container.GetLines()[i];
        if (line.empty() || line.front() != '{' || line.back() != '}')
        {
            ++skipped;
            continue;
        }
        const bool takenBefore = taken != 0 || m_BatchEvents != 0;
        if (takenBefore && roomLeft != 0 && bytes + line.size() >= roomLeft)
            break;
        if (m_Format == 1)
        {
            if (takenBefore)
            {
                events += ',';
                ++bytes;
            }
            events += line;
        }
        else
        {
            events += line;
            events += '\n';
            ++bytes;
        }
        bytes += line.size();
        ++taken;
    }
}

void DataDispatcher::SetupRequest()
{
    m_Client.SetUrl(m_Url);
    m_Client.SetRequestHeader("Accept", "*/*");
    m_Client.SetRequestHeader("Content-Type", "application/json");
    m_Client.SetRequestHeader("event_count", Unsigned(m_BatchEvents));
    m_Client.SetBody(m_Body.data(), m_Body.size());
    uint64_t hash[2] = {0, 0};
    SpookyHash128(m_Body.data(), m_Body.size(), &hash[0], &hash[1]);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hash);
    char id[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(id + i * 2, 3, "%02x", bytes[i]);
    m_Client.SetRequestHeader("data_block_id", id);
    m_Client.SetRequestHeader("expired_session_dropped", Unsigned(m_PendingExpired));
}

void DataDispatcher::Send()
{
    ++m_Attempt;
    m_Client.SetRequestHeader("data_retry_count", Unsigned(m_Attempt));
    m_Client.SetRequestHeader("continuous_request", Unsigned(m_ContinuousCount));
    m_Client.SetRequestHeader("request_ts", Unsigned(AnalyticsClock::EpochMs()));
    m_RequestStartMs.store(static_cast<uint64_t>(AnalyticsClock::NowMs()));
    m_Stats.maxContinuousRequest = std::max(m_Stats.maxContinuousRequest, m_ContinuousCount);
    if (m_Listener != nullptr)
        m_Listener->OnRequestSending(m_Body, m_Url, m_Attempt);
    m_Outcome.store(0);
    m_Sink.Reset();
    // Set before the post, so no one sees the answer to a request that is not out yet.
    m_DispatchState.store(kRequestOut);
    m_Client.Post();
}

void DataDispatcher::OnDownloadFinished(RestDownloader& downloader)
{
    const bool failed = downloader.HasFailed();
    const uint32_t code = m_Client.GetResponseCode();
    const uint64_t now = static_cast<uint64_t>(AnalyticsClock::NowMs());
    const uint64_t start = m_RequestStartMs.load();
    const uint32_t elapsed = static_cast<uint32_t>(now > start ? now - start : 0);
    {
        std::lock_guard<std::mutex> hold(m_StatsLock);
        m_Stats.lastResponse = code;
        ++m_ResponseCounts[code];
        uint32_t& maximum = m_ResponseMaxMs[code];
        maximum = std::max(maximum, elapsed);
        KeepMinimum(m_ResponseMinMs[code], elapsed);
    }
    // A timeout (408) and a rate limit (429) are the server asking for a retry, not a bad batch.
    const bool retryStatus = code == 408 || code == 429;
    const bool done = !retryStatus && ((code >= 1 && code <= 499 && !failed) || (code >= 400 && code <= 499));
    if (m_Listener != nullptr)
        m_Listener->OnRequestFinished(m_Body, m_Url, m_Attempt, code);
    m_Outcome.store(done ? 1 : 2);
    PostStep();
}

void DataDispatcher::OnBatchSucceeded()
{
    m_Stats.dispatchedEvents += m_BatchEvents;
    m_Stats.droppedBadEvents += m_SkippedLines;
    m_Stats.maxDispatchedEvents = std::max(m_Stats.maxDispatchedEvents, m_BatchEvents);
    KeepMinimum(m_Stats.minDispatchedEvents, m_BatchEvents);
    m_Stats.dispatchedBytes += m_Body.size();
    m_Stats.maxDispatchedBytes = std::max<uint64_t>(m_Stats.maxDispatchedBytes, m_Body.size());
    KeepMinimum(m_Stats.minDispatchedBytes, static_cast<uint64_t>(m_Body.size()));
    m_Stats.dispatchedContainers += static_cast<uint32_t>(m_BatchContainers.size());
    if (m_BatchKey != m_LastDispatchedKey)
    {
        m_LastDispatchedKey = m_BatchKey;
        ++m_Stats.dispatchedSessions;
    }
    m_Stats.maxRetries = std::max(m_Stats.maxRetries, m_Attempt);
    if (m_Current != nullptr && m_Current->m_Position != 0)
        m_Current->SavePosition();
    for (const core::string& name : m_BatchContainers)
        DiscardDirectory(name);
    m_BatchContainers.clear();
    m_WaitDelay.store(0);
    m_RetryIndex.store(0);
    m_Outcome.store(0);
}

uint32_t DataDispatcher::RetryOrDrop()
{
    if (IsExpired(CreationSecondOf(m_LastContainerName), m_Config->m_ArchivedSessionExpirySec))
    {
        if (m_Current != nullptr && m_Current->m_Held)
        {
            m_Current->Reset();
            m_Current = nullptr;
        }
        const uint32_t dropped = static_cast<uint32_t>(m_BatchContainers.size());
        for (const core::string& name : m_BatchContainers)
            DiscardDirectory(name);
        m_BatchContainers.clear();
        return BuildAndSend(dropped);
    }
    Send();
    return kRequestOut;
}

void DataDispatcher::ArmRetryDelay()
{
    uint32_t delay = 60;
    if (m_Config != nullptr && m_Config->m_RetryDelaysSec.size() != 0)
    {
        const uint32_t index = m_RetryIndex.load();
        const int32_t entry = m_Config->m_RetryDelaysSec[index];
        if (entry > 0)
            delay = static_cast<uint32_t>(entry);
        if (index + 1 < m_Config->m_RetryDelaysSec.size())
            m_RetryIndex.store(index + 1);
    }
    m_WaitStart.store(AnalyticsClock::SecondsSinceStartup());
    m_WaitDelay.store(delay);
}

void DataDispatcher::DiscardDirectory(const core::string& name) const
{
    const core::string directory = AppendPathName(m_Folder, name);
    if (IsDirectoryCreated(directory))
        ReplaceFileAtomically(core::string(), AppendPathName(directory, "d"));
    DeletePathIfExists(directory.c_str(), true);
}

EventContainer* DataDispatcher::LoadNextContainer()
{
    for (;;)
    {
        core::string name;
        EventContainer* inMemory = nullptr;
        if (!PeekNextName(name, inMemory))
            return nullptr;
        if (inMemory != nullptr)
            return inMemory;
        m_Own.Reset();
        if (IsExpired(CreationSecondOf(name), m_Config->m_ArchivedSessionExpirySec))
            ++m_Expired;
        else if (IsFileCreated(AppendPathName(AppendPathName(m_Folder, name), "d")))
            ++m_Stats.droppedContainers;
        else if (m_Own.Load(name, m_Scratch, m_ScratchSize))
            return &m_Own;
        else
            ++m_Bad;
        m_Own.Reset();
        DiscardDirectory(name);
        AdvanceToNextName();
    }
}

bool DataDispatcher::PeekNextName(core::string& name, EventContainer*& inMemory)
{
    inMemory = nullptr;
    if (m_SourcePhase == 0)
    {
        m_SourcePhase = 1;
        FolderContents contents;
        GetFolderContentsAtPath(m_Folder, 0, contents, kFolderContentsAsEnumerated, core::string());
        std::vector<std::pair<uint64_t, core::string>> sorted;
        for (const core::string& entry : contents)
        {
            const core::string path = AppendPathName(m_Folder, GetLastPathNameComponent(entry));
            if (IsDirectoryCreated(path))
                sorted.emplace_back(SortValueOf(GetLastPathNameComponent(entry)), GetLastPathNameComponent(entry));
        }
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::pair<uint64_t, core::string>& a, const std::pair<uint64_t, core::string>& b) {
                      return a.first < b.first;
                  });
        m_Listing.clear();
        for (size_t i = 0; i < sorted.size(); ++i)
            if (i == 0 || sorted[i].first != sorted[i - 1].first)
                m_Listing.push_back(sorted[i].second);
        m_Stats.foundPastContainers = static_cast<uint32_t>(m_Listing.size());
        m_Cursor = 0;
        m_HasCursor = !m_Listing.empty();
    }
    if (m_SourcePhase == 1)
    {
        if (m_HasCursor && m_Cursor < m_Listing.size() && m_Listing[m_Cursor] != m_FillingName)
        {
            name = m_Listing[m_Cursor];
            return true;
        }
        m_Listing.clear();
        m_HasCursor = false;
        m_SourcePhase = 2;
    }
    if (m_Recent.empty())
        return false;
    name = m_Recent.front().name;
    inMemory = m_Recent.front().unsaved;
    return true;
}

void DataDispatcher::AdvanceToNextName()
{
    if (m_SourcePhase == 2)
    {
        if (!m_Recent.empty())
        {
            ++m_Stats.containers;
            m_Recent.pop_front();
        }
        return;
    }
    if (m_HasCursor)
    {
        ++m_Cursor;
        ++m_Stats.containers;
        if (m_Cursor >= m_Listing.size())
        {
            m_Listing.clear();
            m_HasCursor = false;
        }
    }
}

void DataDispatcher::OnContainerStarted(EventContainer& container)
{
    m_FillingName = container.GetName();
}

void DataDispatcher::OnContainerReady(EventContainer& container)
{
    if (m_Listener != nullptr)
    {
        const dynamic_array<uint32_t> flags = container.GetLineFlags();
        m_Listener->OnContainerReceived(container.m_SessionHeader, container.GetLines(), flags);
    }
    m_FillingName.clear();
    ++m_Stats.receivedRecentContainers;
    RecentContainer recent{container.GetName(), nullptr};
    // Its save failed: only memory has its lines, so it stays with the dispatcher until delivered.
    if (container.m_Dirty)
    {
        container.m_Held = true;
        recent.unsaved = &container;
    }
    m_Recent.push_back(recent);
    if (m_SourcePhase == 2 && GetDispatchState() == kIdle && m_Recent.size() == 1)
    {
        m_Current = &container;
        m_DispatchState.store(BuildAndSend(0));
    }
}

DispatcherStatistics DataDispatcher::GetStatistics() const
{
    std::lock_guard<std::mutex> hold(m_StatsLock);
    return m_Stats;
}

std::map<uint32_t, uint32_t> DataDispatcher::GetResponseCounts() const
{
    std::lock_guard<std::mutex> hold(m_StatsLock);
    return m_ResponseCounts;
}

void DataDispatcher::WriteStatistics(JSONWrite& writer) const
{
    std::lock_guard<std::mutex> hold(m_StatsLock);
    const DispatcherStatistics& s = m_Stats;
    writer.Transfer(s.foundPastContainers, "found_past_containers");
    writer.Transfer(s.receivedRecentContainers, "received_recent_containers");
    writer.Transfer(s.dispatchedBytes, "dispatched_bytes");
    writer.Transfer(s.minDispatchedBytes, "min_dispatched_bytes");
    writer.Transfer(s.maxDispatchedBytes, "max_dispatched_bytes");
    writer.Transfer(s.dispatchedEvents, "dispatched_events");
    writer.Transfer(s.minDispatchedEvents, "min_dispatched_events");
    writer.Transfer(s.maxDispatchedEvents, "max_dispatched_events");
    writer.Transfer(s.dispatchedContainers, "dispatched_containers");
    writer.Transfer(s.dispatchedSessions, "dispatched_sessions");
    writer.Transfer(s.maxRetries, "max_retries");
    writer.Transfer(s.sessions, "sessions");
    writer.Transfer(s.containers, "containers");
    writer.Transfer(s.events, "events");
    writer.Transfer(s.badContainers, "bad_containers");
    writer.Transfer(s.expiredContainers, "expired_containers");
    writer.Transfer(s.badEvents, "bad_events");
    writer.Transfer(s.droppedBadEvents, "dropped_bad_events");
    writer.Transfer(s.droppedContainers, "dropped_containers");
    writer.Transfer(s.maxContinuousRequest, "max_continuous_request");
    writer.Transfer(s.continuousLimitReached, "continuous_limit_reached");
    WriteCodeMap(writer, m_ResponseCounts, "response");
    WriteCodeMap(writer, m_ResponseMinMs, "min_response_in_ms");
    WriteCodeMap(writer, m_ResponseMaxMs, "max_response_in_ms");
    writer.Transfer(s.lastResponse, "last_response");
}
} // namespace Analytics
} // namespace VuruzEngine
