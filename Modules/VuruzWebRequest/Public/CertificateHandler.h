#pragma once
#include <atomic>
#include <cstdint>

// Decides whether a server's certificate is trusted. Nothing here makes one: engine services and
// a later managed binding derive from it and attach it to a request.
class CertificateHandler
{
public:
    virtual ~CertificateHandler() {}
    // DER bytes of the server's leaf; nonzero trusts it.
    virtual int32_t ValidateCertificate(const void* der, uint64_t length) = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

private:
    std::atomic<int32_t> m_RefCount{1};
};
