/*
 * Passes the bytes, length, completion and abort of one web request on to a downloader that may be
 * taken away at any moment. One lock covers both the pointer check and the forwarded call, so
 * Detach waits for a call running on another thread, and after it returns the downloader is not
 * called again.
 */
#include "Modules/VuruzAnalytics/Dispatcher/WebRequestDownloadHandler.h"
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloader.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace VuruzEngine
{
namespace Analytics
{
WebRequestDownloadHandler* WebRequestDownloadHandler::Create(RestDownloader* downloader)
{
    return VZ_NEW(WebRequestDownloadHandler, kMemWebRequest)(downloader);
}

void WebRequestDownloadHandler::Detach()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Downloader = nullptr;
}

uint64_t WebRequestDownloadHandler::ReceiveData(const void* bytes, uint64_t length)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Once detached, the bytes are neither counted nor reported as taken.
    if (m_Downloader == nullptr)
        return 0;
    AddReceivedBytes(length);
    m_Downloader->OnReceiveData(bytes, length);
    return length;
}

void WebRequestDownloadHandler::ReceiveContentLength(uint64_t length)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Downloader == nullptr)
        return;
    m_Expected.store(length, std::memory_order_release);
    m_Downloader->OnContentLength(length);
}

void WebRequestDownloadHandler::CompleteContent()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Downloader == nullptr)
        return;
    SetComplete();
    m_Downloader->OnComplete();
}

void WebRequestDownloadHandler::OnAbort()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Downloader != nullptr)
        m_Downloader->OnFail();
}

float WebRequestDownloadHandler::GetProgress() const
{
    if (IsComplete())
        return 1.0f;
    const uint64_t expected = m_Expected.load(std::memory_order_acquire);
    // With no length announced the division is impossible, so progress stays at one half until
    // completion. Otherwise 250 bytes of 1000 give 0.25.
    if (expected == 0)
        return 0.5f;
    return static_cast<float>(static_cast<double>(GetReceivedBytes()) / static_cast<double>(expected));
}
} // namespace Analytics
} // namespace VuruzEngine
