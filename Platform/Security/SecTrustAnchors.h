#pragma once
#include <memory>
#include <string>

struct mbedtls_x509_crt;

// The device's trust store: the system CA bundle, plus certificates the user marked as trusted (a
// test installs its own CA here, as a profile would on a device). Any thread.
class SecTrustAnchors
{
public:
    // The certificates of the bundle first, then the user's; shared, never changed once made.
    struct Set;
    static std::shared_ptr<const Set> Current();

    // Debian's ca-certificates bundle unless set.
    static void SetSystemBundlePath(const std::string& path);
    // PEM or DER of one or more certificates; false when nothing parses.
    static bool AddUserTrusted(const std::string& encoded);
    static void ClearUserTrusted();
};

struct SecTrustAnchors::Set
{
    Set();
    ~Set();
    Set(const Set&) = delete;
    Set& operator=(const Set&) = delete;
    bool IsUserTrusted(const mbedtls_x509_crt* anchor) const;

    mbedtls_x509_crt* chain;
    // The first of the user's entries in the chain; null when there are none.
    const mbedtls_x509_crt* firstUserTrusted;
};
