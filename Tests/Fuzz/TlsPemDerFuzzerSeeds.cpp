// Writes the seed corpus of TlsPemDerFuzzer: certificates and keys as PEM and DER, and a text with
// two certificates around a broken block. The first byte picks the reader.
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Fuzz/SeedCorpus.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    const TestIssued& leaf = TestCertificates::Localhost();
    const TestIssued& authority = TestCertificates::Authority();
    corpus.Add("pem", {0}, std::vector<uint8_t>(leaf.certificatePem.begin(), leaf.certificatePem.end()));
    const std::string mixed = authority.certificatePem + "-----BEGIN CERTIFICATE-----\n@@\n-----END CERTIFICATE-----\n" + leaf.certificatePem;
    corpus.Add("mixed", {0}, std::vector<uint8_t>(mixed.begin(), mixed.end()));
    corpus.Add("der", {1}, leaf.certificateDer);
    corpus.Add("keypem", {2}, std::vector<uint8_t>(leaf.keyPem.begin(), leaf.keyPem.end()));
    corpus.Add("keyder", {3}, leaf.keyDer);
    corpus.Add("encrypted", {3}, TestCertificates::EncryptPrivateKey(leaf.keyDer, "password"));
    return corpus.IsWhole();
}
