#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/HeaderHelper.h"

// One response of a request: its status and headers, as the transport reports them.
class StatusHelper
{
public:
    virtual ~StatusHelper() {}
    virtual int64_t GetStatusCode() const { return m_StatusCode.load(std::memory_order_acquire); }
    virtual void SetStatusCode(int64_t status) { m_StatusCode.store(status, std::memory_order_release); }
    virtual bool IsErrorStatus() const { return GetStatusCode() >= 400; }
    virtual bool IsFinal() const;
    virtual bool IsRedirectStatus() const;
    // 300 counts only with a "Location" to go to.
    bool IsRedirect() const;

    HeaderHelper& GetHeaders() { return m_Headers; }
    const HeaderHelper& GetHeaders() const { return m_Headers; }

private:
    // Written on the transport's thread, polled by scripts on the main thread.
    std::atomic<int64_t> m_StatusCode{0};
    HeaderHelper m_Headers;
};
