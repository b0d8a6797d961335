#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/WebRequestHandlerBase.h"

class HeaderHelper;

// The receiving end of a request: the transport hands it headers and body bytes on its own thread,
// the request's steps start and finish it, the main thread asks for progress. The content type is
// the response's.
class DownloadHandler : public WebRequestHandlerBase
{
public:
    virtual uint64_t ReceiveData(const void* bytes, uint64_t length) = 0;
    virtual void ReceiveContentLength(uint64_t length) = 0;
    virtual void BeforeComplete() {}
    virtual void CompleteContent() = 0;
    virtual bool CompletesOnMainThread() const { return false; }
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetCapacity() const = 0;
    virtual uint64_t GetDataSize() const = 0;
    virtual float GetProgress() const = 0;
    // 1 when the content is held already, so the request ends without an exchange.
    virtual uint32_t OnStart();
    virtual void OnAbort() { m_Aborted.store(1, std::memory_order_release); }
    virtual void OnReceiveHeaders(const HeaderHelper& headers);
    virtual bool IsComplete() const { return m_Complete.load(std::memory_order_acquire); }
    virtual uint32_t GetCompletionError() const { return 0; }
    virtual bool IsBusy() const { return false; }
    virtual double GetRemainingTime() const;

    void SetHeadersReceived() { m_HeadersReceived.store(true, std::memory_order_release); }
    bool HeadersReceived() const { return m_HeadersReceived.load(std::memory_order_acquire); }
    bool IsContentLengthKnown() const { return m_ContentLengthKnown.load(std::memory_order_acquire) != 0; }
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire) != 0; }
    uint64_t GetReceivedBytes() const { return m_ReceivedBytes.load(std::memory_order_acquire); }
    uint64_t GetExpectedLength() const { return m_ExpectedLength; }

protected:
    void AddReceivedBytes(uint64_t count) { m_ReceivedBytes.fetch_add(count, std::memory_order_release); }
    void SetComplete() { m_Complete.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_HeadersReceived{false};
    std::atomic<bool> m_Complete{false};
    std::atomic<uint64_t> m_ContentLengthKnown{0};
    std::atomic<uint64_t> m_Aborted{0};
    std::atomic<uint64_t> m_ReceivedBytes{0};
    uint64_t m_ExpectedLength = 0;
    double m_StartTime = 0.0;
};
