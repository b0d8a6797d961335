#pragma once
#include <atomic>
#include <cstdint>

namespace VuruzEngine
{
namespace Analytics
{
class IRestDownloaderListener;

// The end of a REST response: this one discards the bytes and only reports that the transfer
// ended, once, as done or failed.
class RestDownloader
{
public:
    explicit RestDownloader(IRestDownloaderListener* listener = nullptr) : m_Listener(listener) {}
    virtual ~RestDownloader();

    virtual uint64_t OnReceiveData(const void* data, uint64_t length);
    virtual void OnContentLength(uint64_t length);
    virtual void OnComplete();
    virtual void OnFail();
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    virtual void Reset();
    void SetListener(IRestDownloaderListener* listener) { m_Listener = listener; }

protected:
    // False when the transfer had already ended (an abort reports twice).
    bool Finish(bool failed);

private:
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_Failed{false};
    IRestDownloaderListener* m_Listener;
};
} // namespace Analytics
} // namespace VuruzEngine
