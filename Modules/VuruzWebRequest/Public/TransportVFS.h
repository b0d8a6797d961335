#pragma once
#include <atomic>
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestTransport.h"

// Reads a "file://" URL that names this device through the engine's file system, whole, inside the
// step that sends.
class TransportVFS : public VuruzWebRequestTransport
{
public:
    void Abort() override { m_Aborted.store(true, std::memory_order_release); }
    void ReleaseConnection() override {}
    void CancelConnection() override {}
    uint32_t GetError() const override;
    uint32_t Send(const TransportRequest& request) override;
    uint32_t GetFinalError() const override { return 0; }
    int64_t GetStatusCode() const override { return static_cast<int64_t>(m_StatusCode); }
    bool IsSynchronous() const override { return true; }

    // "file://" then an absolute path, the local host name or the loopback address.
    static bool IsLocalFileURL(const char* url);
    static core::string GetLocalPath(const core::string& url);

private:
    std::atomic<bool> m_Aborted{false};
    uint64_t m_StatusCode = 0;
};
