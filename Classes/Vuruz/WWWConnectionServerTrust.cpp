/*
 * Judges a server's certificate chain in two steps: the whole chain goes through the basic X.509
 * policy, then the leaf's names are compared with the host. A verdict other than proceed or
 * unspecified returns at once, without the name check. InstallWWWServerTrust registers the
 * evaluation, so it has to run before connections can use it.
 */
#include "Classes/Vuruz/WWWConnectionServerTrust.h"
#include <mbedtls/x509_crt.h>
#include "Platform/Security/SecTrust.h"
#include "Platform/WebConnections/WebTrustStore.h"

namespace
{
bool LeafNamesHost(const std::vector<uint8_t>& leaf, const std::string& host)
{
    // mbedTLS matches names only as part of a verification; with no anchors, only the name flag
    // tells anything here.
    mbedtls_x509_crt parsed;
    mbedtls_x509_crt_init(&parsed);
    // The mismatch flag is set beforehand, so a leaf that fails to parse skips the verification
    // and counts as not naming the host.
    uint32_t flags = MBEDTLS_X509_BADCERT_CN_MISMATCH;
    if (mbedtls_x509_crt_parse_der(&parsed, leaf.data(), leaf.size()) == 0)
        mbedtls_x509_crt_verify(&parsed, nullptr, nullptr, host.c_str(), &flags, nullptr, nullptr);
    mbedtls_x509_crt_free(&parsed);
    return (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) == 0;
}
} // namespace

URLAuthenticationChallenge::TrustResult EvaluateWWWServerTrust(const std::vector<std::vector<uint8_t>>& chain, const std::string& host)
{
    SecCertificateArray certificates;
    for (const std::vector<uint8_t>& der : chain)
    {
        SecCertificateRef certificate = SecCertificate::CreateWithData(der.data(), der.size());
        // One unreadable certificate makes the chain invalid; the rest is not evaluated with that
        // entry left out.
        if (!certificate)
            return URLAuthenticationChallenge::kTrustInvalid;
        certificates.Append(certificate);
    }
    std::unique_ptr<SecTrust> trust = SecTrust::Create(certificates, kSecPolicyBasicX509);
    if (!trust)
        return URLAuthenticationChallenge::kTrustInvalid;

    URLAuthenticationChallenge::TrustResult result;
    // Proceed and unspecified are kept in result because the name check can still lower them to a
    // recoverable failure. A matching name never raises a bad verdict.
    switch (trust->Evaluate())
    {
        case kSecTrustResultProceed:
            result = URLAuthenticationChallenge::kTrustProceed;
            break;
        case kSecTrustResultUnspecified:
            result = URLAuthenticationChallenge::kTrustUnspecified;
            break;
        case kSecTrustResultRecoverableTrustFailure:
            return URLAuthenticationChallenge::kTrustRecoverableTrustFailure;
        case kSecTrustResultInvalid:
            return URLAuthenticationChallenge::kTrustInvalid;
        default:
            return URLAuthenticationChallenge::kTrustFatalTrustFailure;
    }
    // A sound chain for another name is what a user could still accept on the device.
    return LeafNamesHost(chain[0], host) ? result : URLAuthenticationChallenge::kTrustRecoverableTrustFailure;
}

void InstallWWWServerTrust()
{
    SetWebServerTrustEvaluator(&EvaluateWWWServerTrust);
}
