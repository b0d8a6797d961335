/*
 * Parses DER bytes with mbedTLS and keeps a copy of them beside the parsed form.
 */
#include "Platform/Security/SecCertificate.h"
#include <mbedtls/x509_crt.h>

std::shared_ptr<const SecCertificate> SecCertificate::CreateWithData(const uint8_t* der, size_t length)
{
    if (der == nullptr || length == 0)
        return nullptr;
    std::unique_ptr<mbedtls_x509_crt> parsed(new mbedtls_x509_crt);
    mbedtls_x509_crt_init(parsed.get());
    if (mbedtls_x509_crt_parse_der(parsed.get(), der, length) != 0)
    {
        // The unique_ptr deletes only the struct; what mbedTLS allocated inside it must be freed
        // first.
        mbedtls_x509_crt_free(parsed.get());
        return nullptr;
    }
    std::shared_ptr<SecCertificate> certificate(new SecCertificate());
    certificate->m_Der.assign(der, der + length);
    // From here the destructor frees both the contents and the struct.
    certificate->m_Parsed = parsed.release();
    return certificate;
}

SecCertificate::~SecCertificate()
{
    if (m_Parsed == nullptr)
        return;
    mbedtls_x509_crt_free(m_Parsed);
    delete m_Parsed;
}
