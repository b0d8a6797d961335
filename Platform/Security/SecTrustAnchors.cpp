/*
 * Keeps the trust anchors as one parsed list, built on demand and shared by its users. One lock
 * guards the bundle path, the user's certificates and the cached set. Each change drops the cache,
 * and the next Current parses again; callers that still hold the old set keep it alive until they
 * let go.
 */
#include "Platform/Security/SecTrustAnchors.h"
#include <mbedtls/x509_crt.h>
#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::mutex s_Lock;
std::string s_BundlePath = "/etc/ssl/certs/ca-certificates.crt";
std::vector<std::string> s_UserTrusted;
// Parsing the bundle costs more than a verification; it is redone only after a change.
std::shared_ptr<const SecTrustAnchors::Set> s_Current;

int ParseInto(mbedtls_x509_crt& chain, const std::string& encoded)
{
    // PEM must include its terminating NUL; DER must not.
    const bool pem = encoded.find("-----BEGIN ") != std::string::npos;
    // c_str() ends in a NUL, so a PEM text of 1200 characters goes in as 1201 bytes.
    return mbedtls_x509_crt_parse(&chain, reinterpret_cast<const unsigned char*>(encoded.c_str()),
                                  encoded.size() + (pem ? 1 : 0));
}
} // namespace

SecTrustAnchors::Set::Set() : chain(new mbedtls_x509_crt), firstUserTrusted(nullptr)
{
    mbedtls_x509_crt_init(chain);
}

SecTrustAnchors::Set::~Set()
{
    // This frees the contents and the later entries but not the head itself, which came from new.
    mbedtls_x509_crt_free(chain);
    delete chain;
}

bool SecTrustAnchors::Set::IsUserTrusted(const mbedtls_x509_crt* anchor) const
{
    // The bytes are compared too, since a user's certificate may also be in the bundle and
    // verification may end at that entry. The anchor must not be null.
    for (const mbedtls_x509_crt* entry = firstUserTrusted; entry != nullptr; entry = entry->next)
        if (entry == anchor || (entry->raw.len == anchor->raw.len && std::equal(entry->raw.p, entry->raw.p + entry->raw.len, anchor->raw.p)))
            return true;
    return false;
}

std::shared_ptr<const SecTrustAnchors::Set> SecTrustAnchors::Current()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    if (s_Current)
        return s_Current;
    std::shared_ptr<Set> set = std::make_shared<Set>();
    // A missing or partly unreadable bundle leaves what parsed; the verdicts then say "not trusted".
    mbedtls_x509_crt_parse_file(set->chain, s_BundlePath.c_str());
    // Stays null when the bundle gave nothing: an empty list still has a head, with a raw length
    // of 0.
    const mbedtls_x509_crt* last = nullptr;
    for (const mbedtls_x509_crt* entry = set->chain; entry != nullptr && entry->raw.len > 0; entry = entry->next)
        last = entry;
    for (const std::string& encoded : s_UserTrusted)
        ParseInto(*set->chain, encoded);
    // With three bundle certificates and one of the user's, last is the third and last->next the
    // user's. With an empty bundle, the user's entries begin at the head.
    if (last == nullptr)
        set->firstUserTrusted = set->chain->raw.len > 0 ? set->chain : nullptr;
    else
        set->firstUserTrusted = last->next;
    s_Current = set;
    return s_Current;
}

void SecTrustAnchors::SetSystemBundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_BundlePath = path;
    s_Current.reset();
}

bool SecTrustAnchors::AddUserTrusted(const std::string& encoded)
{
    // Tried on a throwaway list before the lock is taken, so input that yields no certificate
    // never reaches s_UserTrusted.
    mbedtls_x509_crt check;
    mbedtls_x509_crt_init(&check);
    const int parsed = ParseInto(check, encoded);
    // A positive result counts certificates that failed while others parsed, so it still passes.
    const bool any = check.raw.len > 0 && parsed >= 0;
    mbedtls_x509_crt_free(&check);
    if (!any)
        return false;
    std::lock_guard<std::mutex> lock(s_Lock);
    s_UserTrusted.push_back(encoded);
    s_Current.reset();
    return true;
}

void SecTrustAnchors::ClearUserTrusted()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_UserTrusted.clear();
    s_Current.reset();
}
