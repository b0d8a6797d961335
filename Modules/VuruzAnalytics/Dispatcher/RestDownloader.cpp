/*
 * Turns the end of a transfer into a single notice: OnComplete and OnFail both go through Finish,
 * which records the outcome and calls the listener.
 */
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloader.h"
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloaderListener.h"

namespace VuruzEngine
{
namespace Analytics
{
RestDownloader::~RestDownloader() = default;

uint64_t RestDownloader::OnReceiveData(const void*, uint64_t length)
{
    return length;
}

void RestDownloader::OnContentLength(uint64_t) {}

bool RestDownloader::Finish(bool failed)
{
    bool expected = false;
    // Only the first caller swaps false for true; a later one leaves the outcome untouched and
    // sends no second notice.
    if (!m_Done.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return false;
    m_Failed.store(failed, std::memory_order_release);
    if (m_Listener != nullptr)
        m_Listener->OnDownloadFinished(*this);
    return true;
}

void RestDownloader::OnComplete()
{
    Finish(false);
}

void RestDownloader::OnFail()
{
    Finish(true);
}

void RestDownloader::Reset()
{
    m_Failed.store(false, std::memory_order_release);
    // Until this is false again, Finish refuses to report another transfer.
    m_Done.store(false, std::memory_order_release);
}
} // namespace Analytics
} // namespace VuruzEngine
