#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Certificates made at test time with mbedTLS's writer, on P-256 keys (fast to make, accepted by any
// TLS stack). Made once per process from a fixed seed, the same in every run.
struct TestIssued
{
    std::string certificatePem;
    std::vector<uint8_t> certificateDer;
    std::string keyPem;
    std::vector<uint8_t> keyDer;
};

namespace TestCertificates
{
// "Vuruz Test CA": a CA certificate that signs the leaves below.
const TestIssued& Authority();
// "localhost", signed by the CA, valid until 2049.
const TestIssued& Localhost();
// "localhost", signed by itself.
const TestIssued& SelfSigned();
// "localhost", signed by the CA, expired in 2021.
const TestIssued& Expired();
// "localhost", signed by the CA with SHA-1.
const TestIssued& Sha1Signed();
// "client", signed by the CA, for client authentication.
const TestIssued& Client();

// PKCS#8 encrypted with PBES2 (PBKDF2 over HMAC-SHA-1, 3DES-CBC) under password, with a fixed
// salt and IV.
std::vector<uint8_t> EncryptPrivateKey(const std::vector<uint8_t>& keyDer, const std::string& password);
// Base64 with PEM armour around der.
std::string ToPem(const std::vector<uint8_t>& der, const char* label);
} // namespace TestCertificates
