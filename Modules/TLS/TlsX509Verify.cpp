/*
 * Verifies a certificate chain with mbedtls, either against anchors the caller passes or against
 * those the platform's trust store finds, and returns the outcome as flags. The store variant only
 * collects anchors and then hands over to the explicit one, so host name, profile and callback are
 * applied in one place. Problems other than an ordinary verification failure go into the shared
 * TlsErrorState, and an unusable state turns the result into kTlsVerifyFatal.
 */
#include <cstring>
#include "Modules/TLS/TlsObjects.h"
#include "Modules/TLS/TlsScratchBuffer.h"
#include "Platform/Security/SecTrust.h"

namespace
{
// SHA-224 and stronger only; any key type and curve; RSA from 2048 bits.
const mbedtls_x509_crt_profile kVerifyProfile = {
    MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA224) | MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA256) | MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA384) |
        MBEDTLS_X509_ID_FLAG(MBEDTLS_MD_SHA512),
    0xFFFFFFF,
    0xFFFFFFF,
    2048,
};

const uint32_t kPassedFlags = MBEDTLS_X509_BADCERT_EXPIRED | MBEDTLS_X509_BADCERT_REVOKED | MBEDTLS_X509_BADCERT_CN_MISMATCH |
                              MBEDTLS_X509_BADCERT_NOT_TRUSTED;

// Flags outside kPassedFlags are folded into one bit: expired plus a bad key comes back as
// MBEDTLS_X509_BADCERT_EXPIRED | kTlsVerifyOther, so a failure loses its detail but does not
// vanish.
uint32_t MapFlags(uint32_t flags)
{
    uint32_t result = flags & kPassedFlags;
    if ((flags & ~kPassedFlags) != 0)
        result |= kTlsVerifyOther;
    return result;
}

// Lives on the stack of TlsX509VerifyExplicitCA for one mbedtls call, which hands it to VerifyStep
// as an untyped pointer.
struct StepContext
{
    TlsX509VerifyCallback callback;
    void* userData;
    TlsErrorState* state;
    uint32_t result;
};

int VerifyStep(void* data, mbedtls_x509_crt* certificate, int, uint32_t* flags)
{
    StepContext& step = *static_cast<StepContext*>(data);
    step.result = step.callback(step.userData, TlsRefFromPointer(certificate), MapFlags(*flags), step.state);
    // The callback's answer replaces the library's view of this certificate.
    *flags = step.result != 0 || !TlsErrorStateUsable(step.state) ? MBEDTLS_X509_BADCERT_OTHER : 0;
    // A non-zero return would make mbedtls abort the whole verification, so a rejection travels
    // through *flags instead.
    return 0;
}
} // namespace

uint32_t TlsX509VerifyExplicitCA(TlsRef chain, TlsRef trusted, const char* hostName, size_t hostNameLength,
                                 TlsX509VerifyCallback callback, void* userData, TlsErrorState* state)
{
    mbedtls_x509_crt* certificates = TlsCertificateFromRef(chain);
    mbedtls_x509_crt* anchors = TlsCertificateFromRef(trusted);
    if (certificates == nullptr || anchors == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsVerifyFatal;
    }
    if (!TlsErrorStateUsable(state))
        return kTlsVerifyFatal;

    // SIZE_MAX is excluded because adding one for the terminator would wrap to 0. Without a host
    // cn stays null and mbedtls does no name check.
    const bool hasHost = hostNameLength != SIZE_MAX && hostName != nullptr;
    TlsScratchBuffer host(hasHost ? hostNameLength + 1 : 1);
    if (hasHost)
    {
        // The name comes with a length and need not be terminated, whereas mbedtls expects a C
        // string.
        std::memcpy(host.Get(), hostName, hostNameLength);
        host.Get()[hostNameLength] = 0;
    }
    const char* cn = hasHost ? reinterpret_cast<const char*>(host.Get()) : nullptr;

    uint32_t flags = 0;
    StepContext step = {callback, userData, state, 0};
    const int verified = mbedtls_x509_crt_verify_with_profile(certificates, anchors, nullptr, &kVerifyProfile, cn, &flags,
                                                              callback != nullptr ? &VerifyStep : nullptr, &step);
    const uint32_t result = callback != nullptr ? step.result : MapFlags(flags);
    // A failed verification is an ordinary outcome told by the flags; other codes are raised with
    // their number.
    if (verified != 0 && verified != MBEDTLS_ERR_X509_CERT_VERIFY_FAILED)
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, verified);
    if (result == kTlsVerifyFatal)
    {
        TlsErrorStateRaise(state, kTlsErrorVerifyCallbackFatal);
        return kTlsVerifyFatal;
    }
    // The callback or the raise above may have left the state unusable, and that overrides the
    // flags.
    if (!TlsErrorStateUsable(state))
        return kTlsVerifyFatal;
    return result;
}

uint32_t TlsX509VerifyDefaultCA(TlsRef chain, const char* hostName, size_t hostNameLength, TlsX509VerifyCallback callback,
                                void* userData, TlsErrorState* state)
{
    const mbedtls_x509_crt* certificates = TlsCertificateFromRef(chain);
    if (certificates == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsVerifyFatal;
    }
    if (!TlsErrorStateUsable(state))
        return kTlsVerifyFatal;

    SecCertificateArray array;
    // An mbedtls list that was initialized but not filled has a head with raw.len 0, so it adds
    // nothing to the array.
    for (const mbedtls_x509_crt* entry = certificates; entry != nullptr && entry->raw.len > 0; entry = entry->next)
    {
        SecCertificateRef certificate = SecCertificate::CreateWithData(entry->raw.p, entry->raw.len);
        if (!certificate)
        {
            TlsErrorStateRaise(state, kTlsErrorInvalidFormat);
            return kTlsVerifyFatal;
        }
        array.Append(certificate);
    }
    std::unique_ptr<SecTrust> trust = SecTrust::Create(array, kSecPolicyBasicX509);
    // A missing trust object counts as kSecTrustResultInvalid, which the test below turns away, so
    // trust can be dereferenced after it.
    const SecTrustResultType verdict = trust ? trust->Evaluate() : kSecTrustResultInvalid;
    if (verdict != kSecTrustResultProceed && verdict != kSecTrustResultUnspecified &&
        verdict != kSecTrustResultRecoverableTrustFailure)
    {
        TlsErrorStateRaise(state, kTlsErrorInternal);
        return kTlsVerifyFatal;
    }

    // The store's part of the evaluated chain, from the anchor down to the first certificate the
    // caller sent; our own verification then applies the host name and the profile.
    TlsX509List anchors;
    mbedtls_x509_crt_init(&anchors.chain);
    for (size_t i = trust->GetCertificateCount(); i-- > 0;)
    {
        const SecCertificate& certificate = *trust->GetCertificateAtIndex(i);
        if (array.Contains(certificate))
            break;
        const std::vector<uint8_t>& der = certificate.GetData();
        // The parser appends its own copy of the DER bytes to the list.
        mbedtls_x509_crt_parse_der(&anchors.chain, der.data(), der.size());
    }
    // The anchors have to stay alive until this call returns; they are freed right after it.
    const uint32_t result = TlsX509VerifyExplicitCA(chain, TlsRefFromPointer(&anchors.chain), hostName, hostNameLength,
                                                    callback, userData, state);
    mbedtls_x509_crt_free(&anchors.chain);
    return result;
}
