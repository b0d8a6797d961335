/*
 * Checks a certificate chain with Mbed TLS and turns the outcome into one platform verdict.
 * Evaluate parses the held certificates into one list, verifies it against the current anchors and
 * keeps the chain that was built for the getters; RecordStep collects that chain while
 * verification runs.
 */
#include "Platform/Security/SecTrust.h"
#include "Platform/Security/SecTrustAnchors.h"
#include <map>
#include <mbedtls/x509_crt.h>

namespace
{
// Everything the device would let a user override; anything else is fatal.
const uint32_t kRecoverableFlags = MBEDTLS_X509_BADCERT_NOT_TRUSTED | MBEDTLS_X509_BADCERT_EXPIRED | MBEDTLS_X509_BADCERT_FUTURE;

struct ChainRecord
{
    // Sorted by depth, so a walk gives the leaf (depth 0) first, whatever order the steps arrive
    // in.
    std::map<int, const mbedtls_x509_crt*> byDepth;
};

// Returning 0 lets verification go on, and the flags are left as found, so recording changes no
// verdict.
int RecordStep(void* data, mbedtls_x509_crt* certificate, int depth, uint32_t*)
{
    static_cast<ChainRecord*>(data)->byDepth[depth] = certificate;
    return 0;
}
} // namespace

std::unique_ptr<SecTrust> SecTrust::Create(const SecCertificateArray& certificates, SecPolicyKind)
{
    if (certificates.GetCount() == 0)
        return nullptr;
    return std::unique_ptr<SecTrust>(new SecTrust(certificates));
}

SecTrustResultType SecTrust::Evaluate()
{
    // Cleared first, so a failed parse leaves no chain from an earlier call.
    m_Evaluated = SecCertificateArray();
    mbedtls_x509_crt chain;
    mbedtls_x509_crt_init(&chain);
    for (size_t i = 0; i < m_Certificates.GetCount(); ++i)
    {
        const std::vector<uint8_t>& der = m_Certificates.GetAt(i)->GetData();
        if (mbedtls_x509_crt_parse_der(&chain, der.data(), der.size()) != 0)
        {
            mbedtls_x509_crt_free(&chain);
            return kSecTrustResultInvalid;
        }
    }

    // Held until the return: the anchor can be an entry of this set, which another thread may
    // replace meanwhile.
    const std::shared_ptr<const SecTrustAnchors::Set> anchors = SecTrustAnchors::Current();
    ChainRecord record;
    uint32_t flags = 0;
    const int verified = mbedtls_x509_crt_verify_with_profile(&chain, anchors->chain, nullptr, &mbedtls_x509_crt_profile_default,
                                                              nullptr, &flags, &RecordStep, &record);
    const mbedtls_x509_crt* anchor = nullptr;
    for (const auto& step : record.byDepth)
    {
        if (SecCertificateRef certificate = SecCertificate::CreateWithData(step.second->raw.p, step.second->raw.len))
            m_Evaluated.Append(certificate);
        anchor = step.second;
    }
    // Expired and untrusted together stay recoverable; one flag outside the mask, such as a bad
    // key, makes the failure fatal.
    SecTrustResultType result;
    if (verified != 0 && verified != MBEDTLS_ERR_X509_CERT_VERIFY_FAILED)
        result = kSecTrustResultOtherError;
    else if (flags == 0)
        result = anchor != nullptr && anchors->IsUserTrusted(anchor) ? kSecTrustResultProceed : kSecTrustResultUnspecified;
    else if ((flags & ~kRecoverableFlags) == 0)
        result = kSecTrustResultRecoverableTrustFailure;
    else
        result = kSecTrustResultFatalTrustFailure;
    // Freed last, because recorded steps point into this list.
    mbedtls_x509_crt_free(&chain);
    return result;
}
