#pragma once
#include <mutex>
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"

namespace VuruzEngine
{
namespace Analytics
{
class RestDownloader;

// Hands every received byte and the end of the transfer to a REST downloader and keeps no body.
// Once detached (the client moved on) it forwards nothing, so a request the web module still
// finishes cannot reach a downloader that is gone.
class WebRequestDownloadHandler : public DownloadHandler
{
public:
    static WebRequestDownloadHandler* Create(RestDownloader* downloader);
    void Detach();

    uint64_t ReceiveData(const void* bytes, uint64_t length) override;
    void ReceiveContentLength(uint64_t length) override;
    void CompleteContent() override;
    const uint8_t* GetData() const override { return nullptr; }
    uint64_t GetCapacity() const override { return GetReceivedBytes(); }
    uint64_t GetDataSize() const override { return GetReceivedBytes(); }
    float GetProgress() const override;
    void OnAbort() override;

private:
    explicit WebRequestDownloadHandler(RestDownloader* downloader) : m_Downloader(downloader) {}

    std::recursive_mutex m_Lock;
    RestDownloader* m_Downloader;
    std::atomic<uint64_t> m_Expected{0};
};
} // namespace Analytics
} // namespace VuruzEngine
