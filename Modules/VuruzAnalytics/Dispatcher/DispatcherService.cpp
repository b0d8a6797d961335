#include "Modules/VuruzAnalytics/Dispatcher/DispatcherService.h"
#include <cstdio>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Dispatcher/DispatcherServiceListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/WebFileDownloader.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

using VuruzEngine::Analytics::DataDispatcher;
using VuruzEngine::Analytics::RestDownloader;
using VuruzEngine::Analytics::WebFileDownloader;

namespace
{
const uint32_t kScratchSize = 2048;
const char* const kKindNames[] = {"UnknownType", "Analytics", "Editor"};

struct ReadRequest
{
    core::string fileName;
    DispatcherService* service;
};
} // namespace

struct DispatcherService::ConfigUpdate
{
    DispatchConfig config;
    DispatcherService* service;
};

DispatcherService::DispatcherService()
    : m_Kind(0), m_Scratch(nullptr), m_Started(false), m_ConfigResponse(0), m_ConfigStartMs(0), m_ConfigTimeMs(0),
      m_Listener(nullptr)
{
}

DispatcherService::~DispatcherService()
{
    Stop();
}

void DispatcherService::SetKind(uint32_t kind)
{
    m_Kind = kind;
    m_KindName = kKindNames[kind < 3 ? kind : 0];
}

bool DispatcherService::Start(const core::string& appId, uint32_t initFlags)
{
    if (IsStarted())
        return false;
    m_AppId = appId;
    core::string base = ComputePersistentDataPath();
    if (base.empty())
        base = ComputeTemporaryCachePath();
    char folder[1024];
    std::snprintf(folder, sizeof(folder), "%s%c%s%c%s%c%s", base.c_str(), '/', "Vuruz", '/', appId.c_str(), '/',
                  m_KindName.c_str());
    m_ServiceFolder = folder;
    if (initFlags & kClearServiceFolder)
        DeletePathIfExists(m_ServiceFolder.c_str(), true);
    m_ArchiveFolder = AppendPathName(m_ServiceFolder, "ArchivedEvents");
    if (initFlags & kClearArchivedEvents)
        DeletePathIfExists(m_ArchiveFolder.c_str(), true);
    if (!IsDirectoryCreated(m_ArchiveFolder))
        CreateDirectoryRecursive(m_ArchiveFolder);
    // Whatever a kill left halfway through a replace is not a file of ours.
    DeleteLeftoverReplaceFiles(m_ServiceFolder, true);

    m_Worker.Create();
    m_Scratch = static_cast<char*>(MallocWithLabel(kScratchSize, kMemCloudService, 16, __FILE__, __LINE__));
    m_Queue.Init(m_ArchiveFolder, &m_Worker);
    m_Dispatcher.Init(m_ArchiveFolder, m_Scratch, kScratchSize, &m_Worker);
    m_Dispatcher.SetListener(this);
    m_Queue.SetListener(&m_Dispatcher);
    m_Started.store(true, std::memory_order_release);
    return true;
}

bool DispatcherService::Stop()
{
    if (!IsStarted())
        return false;
    m_Started.store(false, std::memory_order_release);
    m_Queue.Stop();
    m_Dispatcher.Stop();
    m_Worker.Destroy();
    FreeWithLabel(m_Scratch, kMemCloudService);
    m_Scratch = nullptr;
    DropConfigDownload();
    return true;
}

void DispatcherService::DropConfigDownload()
{
    // Moved out first, so the abort's own end of transfer is not reported as the current download's.
    std::unique_ptr<WebFileDownloader> previous = std::move(m_ConfigDownloader);
    if (previous != nullptr)
        previous->GetClient().Abort();
}

bool DispatcherService::StartQueue(const core::string& header, uint32_t maxPerContainer, uint32_t flushTimeoutSec)
{
    return m_Queue.Start(header, maxPerContainer, flushTimeoutSec);
}

void DispatcherService::FlushJob(void* data)
{
    static_cast<DataProducer*>(data)->Flush();
}

void DispatcherService::FlushQueue()
{
    if (IsStarted() && m_Queue.GetState() != DataProducer::kStopped)
        m_Worker.Post(&DispatcherService::FlushJob, &m_Queue);
}

void DispatcherService::ReplaceConfigJob(void* data)
{
    std::unique_ptr<ConfigUpdate> update(static_cast<ConfigUpdate*>(data));
    update->service->m_Config = update->config;
}

bool DispatcherService::StartDispatcher(const DispatchConfig& config, const DataDispatcher::HeaderList& headers)
{
    // A running dispatcher reads the settings on the worker, so a resumed session replaces them there,
    // between two of its steps.
    ConfigUpdate* update = new ConfigUpdate{config, this};
    if (!m_Worker.Post(&DispatcherService::ReplaceConfigJob, update))
    {
        m_Config = config;
        delete update;
    }
    return m_Dispatcher.Start(&m_Config, headers);
}

void DispatcherService::Update()
{
    if (!IsStarted())
        return;
    m_Queue.CheckTimer();
    m_Dispatcher.CheckRetryTimer();
}

bool DispatcherService::DownloadConfig(const core::string& fileName, const core::string& url,
                                       const DataDispatcher::HeaderList& headers, const core::string& body)
{
    if (!IsStarted())
        return false;
    DropConfigDownload();
    std::unique_ptr<WebFileDownloader> downloader(new WebFileDownloader(this));
    downloader->GetClient().SetUrl(url);
    if (!downloader->Open(fileName, AppendPathName(m_ServiceFolder, fileName)))
        return false;
    for (const auto& header : headers)
        downloader->GetClient().SetRequestHeader(header.first, header.second);
    downloader->GetBody() = body;
    m_ConfigStartMs.store(static_cast<uint64_t>(AnalyticsClock::NowMs()));
    m_ConfigDownloader = std::move(downloader);
    WebFileDownloader& started = *m_ConfigDownloader;
    if (body.empty())
        started.GetClient().Get();
    else
    {
        started.GetClient().SetBody(started.GetBody().data(), started.GetBody().size());
        started.GetClient().Post();
    }
    return true;
}

void DispatcherService::OnDownloadFinished(RestDownloader& downloader)
{
    if (!IsStarted() || m_ConfigDownloader.get() != &downloader)
        return;
    WebFileDownloader& download = *m_ConfigDownloader;
    const uint64_t now = static_cast<uint64_t>(AnalyticsClock::NowMs());
    const uint64_t start = m_ConfigStartMs.load();
    m_ConfigTimeMs.store(now > start ? now - start : 0);
    const uint32_t code = download.GetClient().GetResponseCode();
    m_ConfigResponse.store(code);
    bool modified = true;
    core::string etag;
    if (const core::string* value = download.GetClient().GetResponseHeader("ETag"))
    {
        etag = *value;
        if (const core::string* sent = download.GetClient().GetRequestHeader("If-None-Match"))
            modified = *sent != etag;
    }
    if (m_Listener != nullptr)
        m_Listener->OnConfigDownloaded(download.GetFileName(), etag, modified, code);
}

bool DispatcherService::WriteFile(const core::string& fileName, const core::string& data)
{
    if (!IsStarted())
        return false;
    const core::string path = AppendPathName(m_ServiceFolder, fileName);
    const core::string folder = DeleteLastPathNameComponent(path);
    if (!IsDirectoryCreated(folder))
        CreateDirectoryRecursive(folder);
    if (!ReplaceFileAtomically(data, path))
        return false;
    SetFileFlags(path, 10, 10);
    return true;
}

bool DispatcherService::ReadFile(const core::string& fileName, core::string& out)
{
    if (!IsStarted())
        return false;
    const core::string path = AppendPathName(m_ServiceFolder, fileName);
    if (GetFileLength(path) <= 0)
        return false;
    return ReadTextFile(out, path);
}

void DispatcherService::ReadFileJob(void* data)
{
    std::unique_ptr<ReadRequest> request(static_cast<ReadRequest*>(data));
    DispatcherService& service = *request->service;
    if (!service.IsStarted())
        return;
    core::string content;
    const bool read = service.ReadFile(request->fileName, content);
    if (service.m_Listener != nullptr)
        service.m_Listener->OnFileRead(request->fileName, read ? &content : nullptr, read);
}

bool DispatcherService::ReadFileAsync(const core::string& fileName)
{
    if (!IsStarted())
        return false;
    ReadRequest* request = new ReadRequest{fileName, this};
    if (!m_Worker.Post(&DispatcherService::ReadFileJob, request))
    {
        delete request;
        return false;
    }
    return true;
}

bool DispatcherService::OnDispatcherStopping()
{
    return m_Listener != nullptr && m_Listener->SendDispatcherStats();
}

void DispatcherService::OnRequestSending(const core::string& body, const core::string& url, uint32_t attempt)
{
    if (m_Listener != nullptr)
        m_Listener->OnRequestSending(body, url, attempt);
}

void DispatcherService::OnRequestFinished(const core::string& body, const core::string& url, uint32_t attempt,
                                          uint32_t responseCode)
{
    if (m_Listener != nullptr)
        m_Listener->OnRequestFinished(body, url, attempt, responseCode);
}

void DispatcherService::OnContainerReceived(const core::string& sessionHeader, const dynamic_array<core::string>& lines,
                                            const dynamic_array<uint32_t>& flags)
{
    if (m_Listener != nullptr)
        m_Listener->OnContainerReceived(sessionHeader, lines, flags);
}

void DispatcherService::WriteStatistics(JSONWrite& writer) const
{
    const uint32_t response = m_ConfigResponse.load();
    const uint64_t time = m_ConfigTimeMs.load();
    writer.Transfer(response, "config_response");
    writer.Transfer(time, "config_time_in_ms");
    m_Queue.WriteStatistics(writer);
    m_Dispatcher.WriteStatistics(writer);
}
