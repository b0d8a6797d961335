#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct mbedtls_x509_crt;

// One X.509 certificate as the platform holds it: its DER and the parsed form. Immutable once made.
class SecCertificate
{
public:
    // Null when the bytes are not one DER certificate.
    static std::shared_ptr<const SecCertificate> CreateWithData(const uint8_t* der, size_t length);

    const std::vector<uint8_t>& GetData() const { return m_Der; }
    const mbedtls_x509_crt& GetParsed() const { return *m_Parsed; }
    bool IsSameCertificate(const SecCertificate& other) const { return m_Der == other.m_Der; }

    ~SecCertificate();
    SecCertificate(const SecCertificate&) = delete;
    SecCertificate& operator=(const SecCertificate&) = delete;

private:
    SecCertificate() = default;

    std::vector<uint8_t> m_Der;
    mbedtls_x509_crt* m_Parsed = nullptr;
};

typedef std::shared_ptr<const SecCertificate> SecCertificateRef;
