#include "Platform/WebConnections/WebTrustStore.h"
#include <mbedtls/x509_crt.h>
#include <atomic>
#include <mutex>
#include <vector>

namespace
{
std::mutex s_Lock;
std::vector<std::string> s_Added;
// Debian's ca-certificates bundle.
std::string s_BundlePath = "/etc/ssl/certs/ca-certificates.crt";
std::atomic<WebServerTrustEvaluator> s_Evaluator{nullptr};
}

bool LoadWebTrustAnchors(mbedtls_x509_crt& chain)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    bool any = mbedtls_x509_crt_parse_file(&chain, s_BundlePath.c_str()) >= 0;
    for (const std::string& pem : s_Added)
        any |= mbedtls_x509_crt_parse(&chain, reinterpret_cast<const unsigned char*>(pem.c_str()), pem.size() + 1) == 0;
    return any;
}

bool AddWebTrustAnchor(const std::string& pem)
{
    mbedtls_x509_crt check;
    mbedtls_x509_crt_init(&check);
    const bool parsed = mbedtls_x509_crt_parse(&check, reinterpret_cast<const unsigned char*>(pem.c_str()), pem.size() + 1) == 0;
    mbedtls_x509_crt_free(&check);
    if (!parsed)
        return false;
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Added.push_back(pem);
    return true;
}

void ClearAddedWebTrustAnchors()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Added.clear();
}

void SetSystemCABundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_BundlePath = path;
}

void SetWebServerTrustEvaluator(WebServerTrustEvaluator evaluator)
{
    s_Evaluator.store(evaluator, std::memory_order_release);
}

WebServerTrustEvaluator GetWebServerTrustEvaluator()
{
    return s_Evaluator.load(std::memory_order_acquire);
}
