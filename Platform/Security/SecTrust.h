#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "Platform/Security/SecCertificateArray.h"

// The platform's verdicts on an evaluated chain, by their values on the device.
enum SecTrustResultType : uint32_t
{
    kSecTrustResultInvalid = 0,
    kSecTrustResultProceed = 1, // anchored at a certificate the user trusts
    kSecTrustResultDeny = 3,
    kSecTrustResultUnspecified = 4, // anchored at a system anchor
    kSecTrustResultRecoverableTrustFailure = 5, // untrusted, expired or not yet valid
    kSecTrustResultFatalTrustFailure = 6,
    kSecTrustResultOtherError = 7,
};

// Only the basic X.509 policy: chain building and validity, no host name.
enum SecPolicyKind
{
    kSecPolicyBasicX509,
};

// A trust object: the certificates to evaluate (leaf first) against the trust store.
class SecTrust
{
public:
    // Null for an empty array.
    static std::unique_ptr<SecTrust> Create(const SecCertificateArray& certificates, SecPolicyKind policy);

    SecTrustResultType Evaluate();
    // The chain the last evaluation built: the leaf first, the anchor last when one was found.
    size_t GetCertificateCount() const { return m_Evaluated.GetCount(); }
    const SecCertificateRef& GetCertificateAtIndex(size_t index) const { return m_Evaluated.GetAt(index); }

private:
    explicit SecTrust(const SecCertificateArray& certificates) : m_Certificates(certificates) {}

    SecCertificateArray m_Certificates;
    SecCertificateArray m_Evaluated;
};
