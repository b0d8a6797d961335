/*
 * Evaluates certificate chains against two sources of anchors, certificates the user trusts and a
 * system bundle file, and checks the result and the chain found. The helper hands over the leaf
 * alone, so an issuer in the chain has to come from the anchors. Anchor settings are static and
 * shared by the process, which is why the fixture resets them after each test.
 */
#include <gtest/gtest.h>
#include <fstream>
#include "Platform/Security/SecTrust.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
SecCertificateRef Certificate(const TestIssued& issued)
{
    return SecCertificate::CreateWithData(issued.certificateDer.data(), issued.certificateDer.size());
}

struct Evaluation
{
    SecTrustResultType result;
    std::vector<std::vector<uint8_t>> chain;
};

Evaluation Evaluate(const TestIssued& leaf)
{
    SecCertificateArray array;
    array.Append(Certificate(leaf));
    std::unique_ptr<SecTrust> trust = SecTrust::Create(array, kSecPolicyBasicX509);
    Evaluation evaluation = {trust->Evaluate(), {}};
    // Read after Evaluate, so this is the chain the result refers to. The bytes are copied out
    // because trust is destroyed on return.
    for (size_t i = 0; i < trust->GetCertificateCount(); ++i)
        evaluation.chain.push_back(trust->GetCertificateAtIndex(i)->GetData());
    return evaluation;
}

class SecTrustStore : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SecTrustAnchors::ClearUserTrusted();
        SecTrustAnchors::SetSystemBundlePath("/etc/ssl/certs/ca-certificates.crt");
    }
};
} // namespace

TEST_F(SecTrustStore, AChainAnchoredAtAUserTrustedCertificateProceeds)
{
    ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));
    const Evaluation evaluation = Evaluate(TestCertificates::Localhost());
    EXPECT_EQ(kSecTrustResultProceed, evaluation.result);
    // The leaf first, the anchor last.
    ASSERT_EQ(2u, evaluation.chain.size());
    EXPECT_EQ(TestCertificates::Localhost().certificateDer, evaluation.chain[0]);
    EXPECT_EQ(TestCertificates::Authority().certificateDer, evaluation.chain[1]);
}

TEST_F(SecTrustStore, AChainAnchoredInTheSystemBundleIsUnspecified)
{
    const std::string bundle = NewTemporaryFolder("bundle") + "/ca.crt";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is set. The issuer comes second, so the bundle has to be read past its first
    // certificate.
    std::ofstream(bundle) << TestCertificates::SelfSigned().certificatePem << TestCertificates::Authority().certificatePem;
    SecTrustAnchors::SetSystemBundlePath(bundle);
    const Evaluation evaluation = Evaluate(TestCertificates::Localhost());
    // Unspecified rather than Proceed: the chain is valid, but no user setting vouches for it.
    EXPECT_EQ(kSecTrustResultUnspecified, evaluation.result);
    EXPECT_EQ(2u, evaluation.chain.size());
}

TEST_F(SecTrustStore, UntrustedOrExpiredChainsAreRecoverableFailures)
{
    Evaluation evaluation = Evaluate(TestCertificates::SelfSigned());
    EXPECT_EQ(kSecTrustResultRecoverableTrustFailure, evaluation.result);
    // No issuer is added, so the chain is the certificate alone.
    ASSERT_EQ(1u, evaluation.chain.size());
    EXPECT_EQ(TestCertificates::SelfSigned().certificateDer, evaluation.chain[0]);

    // With the issuer trusted, the expiry is what remains to fail the chain, which is still built
    // to its full two certificates.
    ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));
    evaluation = Evaluate(TestCertificates::Expired());
    EXPECT_EQ(kSecTrustResultRecoverableTrustFailure, evaluation.result);
    EXPECT_EQ(2u, evaluation.chain.size());
}

TEST(SecCertificate, BytesThatAreNoCertificateAreRefused)
{
    const std::vector<uint8_t> garbage = {0x30, 0x03, 0x02, 0x01, 0x00};
    EXPECT_EQ(nullptr, SecCertificate::CreateWithData(garbage.data(), garbage.size()));
    // An empty array has no leaf to evaluate, so no trust is made.
    EXPECT_EQ(nullptr, SecTrust::Create(SecCertificateArray(), kSecPolicyBasicX509));
}
