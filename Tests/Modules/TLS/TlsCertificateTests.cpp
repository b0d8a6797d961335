/*
 * Checks certificate lists, private keys and chain verification through the TLS interface, using
 * ready-made certificates as input. Most checks compare two channels: the value a call returns and
 * the code left in the TlsErrorState passed to it. That state keeps its first failure, so a test
 * takes a fresh one wherever an earlier error would hide the next. The verification tests pair a
 * chain with trust anchors, given either as an explicit list or through the platform store. The
 * default key password and the user-trusted anchors outlive a single call, so the tests that
 * change them also put them back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Modules/TLS/TlsKeyPassword.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"

namespace
{
// Exports twice: the call with a null buffer returns the size in bytes, and the second fills a
// vector of that size. The error state stays local, so a caller notices a failed export only by
// the bytes it compares.
std::vector<uint8_t> ExportDer(TlsRef certificate)
{
    TlsErrorState state = TlsErrorStateCreate();
    std::vector<uint8_t> der(TlsX509ExportDer(certificate, nullptr, 0, &state));
    TlsX509ExportDer(certificate, der.data(), der.size(), &state);
    return der;
}

// Owns a certificate list together with its error state. The state is declared first because
// members initialize in declaration order and creating the list already needs it. The destructor
// also runs when a failed ASSERT leaves a test early.
struct List
{
    TlsErrorState state = TlsErrorStateCreate();
    TlsX509List* list = TlsX509ListCreate(&state);
    ~List() { TlsX509ListFree(list); }
    TlsRef Ref() { return TlsX509ListGetRef(list, &state); }
    void Add(const TestIssued& issued)
    {
        TlsX509ListAppendDer(list, issued.certificateDer.data(), issued.certificateDer.size(), &state);
    }
};

// The chain holds the leaf alone, and the authority is supplied only as a trust anchor. A null
// host is passed with length SIZE_MAX, and the null-host row of ExplicitTrustResults expects
// success for it. Errors raised in the local state are not reported; callers see just the
// verification result.
uint32_t VerifyExplicit(const TestIssued& leaf, const char* host)
{
    List chain, trusted;
    chain.Add(leaf);
    trusted.Add(TestCertificates::Authority());
    TlsErrorState state = TlsErrorStateCreate();
    return TlsX509VerifyExplicitCA(chain.Ref(), trusted.Ref(), host, host != nullptr ? std::strlen(host) : SIZE_MAX, nullptr, nullptr,
                                   &state);
}
} // namespace

TEST(TlsX509List, PemTextWithTwoCertificatesAndABrokenBlockAppendsBothAndKeepsTheFailure)
{
    const std::string text = TestCertificates::Authority().certificatePem +
                             "-----BEGIN CERTIFICATE-----\n@@@@not base64@@@@\n-----END CERTIFICATE-----\n" +
                             TestCertificates::Localhost().certificatePem;
    List list;
    EXPECT_EQ(2u, TlsX509ListAppendPem(list.list, text.c_str(), text.size(), &list.state));
    EXPECT_EQ(kTlsErrorInvalidFormat, list.state.code);

    // The list's own state already holds the format error, so the lookups get a new one. Indices 0
    // and 1 must follow the text order with no gap for the broken block, which makes 2 the first
    // index past the end.
    TlsErrorState state = TlsErrorStateCreate();
    const TlsRef reference = TlsX509ListGetRef(list.list, &state);
    EXPECT_EQ(TestCertificates::Authority().certificateDer, ExportDer(TlsX509ListGetX509(reference, 0, &state)));
    EXPECT_EQ(TestCertificates::Localhost().certificateDer, ExportDer(TlsX509ListGetX509(reference, 1, &state)));
    EXPECT_EQ(kTlsInvalidRef, TlsX509ListGetX509(reference, 2, &state));
}

TEST(TlsX509List, PemTextsWithoutAGoodBlock)
{
    struct Row
    {
        const char* text;
        uint32_t code;
    };
    // Whitespace alone is no error, while text without a complete block is. The last two rows
    // differ in the body: three base64 characters do not fill a group of four, whereas eight
    // decode to six bytes that form no certificate.
    const Row rows[] = {
        {"", kTlsErrorSuccess},
        {" \t\r\n", kTlsErrorSuccess},
        {"not a certificate", kTlsErrorInvalidFormat},
        {"-----BEGIN CERTIFICATE-----\nMIIB\n", kTlsErrorInvalidFormat},
        {"-----BEGIN CERTIFICATE-----\nMII-----END CERTIFICATE-----\n", kTlsErrorInvalidArgument},
        {"-----BEGIN CERTIFICATE-----\nMIIBMIIB\n-----END CERTIFICATE-----\n", kTlsErrorInvalidFormat},
    };
    for (const Row& row : rows)
    {
        // A list per row keeps the codes apart. With a shared state the third row's InvalidFormat
        // would stick, and the fifth row could not show InvalidArgument.
        List list;
        EXPECT_EQ(0u, TlsX509ListAppendPem(list.list, row.text, std::strlen(row.text), &list.state)) << row.text;
        EXPECT_EQ(row.code, list.state.code) << row.text;
    }
}

TEST(TlsX509List, ExportIntoABufferOneByteShortRaisesBufferTooSmall)
{
    List list;
    list.Add(TestCertificates::Localhost());
    const TlsRef certificate = TlsX509ListGetX509(list.Ref(), 0, &list.state);
    const size_t size = TestCertificates::Localhost().certificateDer.size();
    // The buffer has room for the full certificate; only the length passed below is one byte
    // short, so the refusal must come from that argument.
    std::vector<uint8_t> buffer(size);
    TlsErrorState state = TlsErrorStateCreate();
    EXPECT_EQ(0u, TlsX509ExportDer(certificate, buffer.data(), size - 1, &state));
    EXPECT_EQ(kTlsErrorBufferTooSmall, state.code);
}

TEST(TlsErrorState, TheFirstFailureWins)
{
    TlsErrorState state = TlsErrorStateCreate();
    EXPECT_EQ(nullptr, TlsKeyParseDer(nullptr, 0, nullptr, 0, &state));
    // Creating a list needs no other input, so the null result comes from the failure already in
    // the state. The later raise of an internal error must not replace the first code either.
    EXPECT_EQ(nullptr, TlsX509ListCreate(&state));
    TlsErrorStateRaise(&state, kTlsErrorInternal);
    EXPECT_EQ(kTlsErrorInvalidArgument, state.code);
}

TEST(TlsKey, PasswordsOfEncryptedKeys)
{
    const std::vector<uint8_t>& plain = TestCertificates::Localhost().keyDer;
    const std::vector<uint8_t> encrypted = TestCertificates::EncryptPrivateKey(plain, "open sesame");
    struct Row
    {
        const char* password;
        uint32_t code;
    };
    const Row rows[] = {{nullptr, kTlsErrorInvalidPassword}, {"wrong", kTlsErrorInvalidPassword}, {"open sesame", kTlsErrorSuccess}};
    for (const Row& row : rows)
    {
        TlsErrorState state = TlsErrorStateCreate();
        const uint8_t* password = reinterpret_cast<const uint8_t*>(row.password);
        TlsKey* key = TlsKeyParseDer(encrypted.data(), encrypted.size(), password, row.password ? std::strlen(row.password) : 0, &state);
        EXPECT_EQ(row.code, state.code) << (row.password ? row.password : "none");
        EXPECT_EQ(row.code == kTlsErrorSuccess, key != nullptr);
        // The two rows with a failing password reach this call with a null key.
        TlsKeyFree(key);
    }
}

TEST(TlsKey, AKeyEncryptedWithTheDefaultPasswordNeedsNone)
{
    const std::vector<uint8_t>& plain = TestCertificates::Localhost().keyDer;
    const std::vector<uint8_t> engineDefault = TestCertificates::EncryptPrivateKey(plain, "5e0a1c7d-94fb-4a21-b6d0-e8f3917a4c65");
    const std::string chosen = "0123abcd-0000-4111-8222-abcdefabcdef";
    const std::vector<uint8_t> ownDefault = TestCertificates::EncryptPrivateKey(plain, chosen);

    // One state serves the whole test, so the parses before the last must succeed for the final
    // code to be the last one's.
    TlsErrorState state = TlsErrorStateCreate();
    TlsKey* key = TlsKeyParseDer(engineDefault.data(), engineDefault.size(), nullptr, 0, &state);
    EXPECT_NE(nullptr, key);
    TlsKeyFree(key);

    EXPECT_FALSE(SetTlsDefaultKeyPassword("not-a-guid", 10));
    // Differs from the chosen password only in the case of four letters, so upper-case hex digits
    // alone cause the refusal.
    EXPECT_FALSE(SetTlsDefaultKeyPassword("0123ABCD-0000-4111-8222-abcdefabcdef", 36));
    ASSERT_TRUE(SetTlsDefaultKeyPassword(chosen.c_str(), chosen.size()));
    key = TlsKeyParseDer(ownDefault.data(), ownDefault.size(), nullptr, 0, &state);
    EXPECT_NE(nullptr, key);
    TlsKeyFree(key);
    // Setting a default replaces the previous one: the key that opened without a password at the
    // start no longer does.
    EXPECT_EQ(nullptr, TlsKeyParseDer(engineDefault.data(), engineDefault.size(), nullptr, 0, &state));
    EXPECT_EQ(kTlsErrorInvalidPassword, state.code);
    ResetTlsDefaultKeyPassword();
}

TEST(TlsKey, PemKeyParsesAndGarbageIsInvalidFormat)
{
    const std::string& pem = TestCertificates::Localhost().keyPem;
    TlsErrorState state = TlsErrorStateCreate();
    TlsKey* key = TlsKeyParsePem(pem.c_str(), pem.size(), nullptr, 0, &state);
    EXPECT_NE(nullptr, key);
    EXPECT_NE(kTlsInvalidRef, TlsKeyGetRef(key, &state));
    TlsKeyFree(key);

    // A well-formed PEM block of the wrong kind: it holds a certificate where a key is expected.
    const std::string certificate = TestCertificates::Localhost().certificatePem;
    EXPECT_EQ(nullptr, TlsKeyParsePem(certificate.c_str(), certificate.size(), nullptr, 0, &state));
    EXPECT_EQ(kTlsErrorInvalidFormat, state.code);
}

TEST(TlsX509Verify, ExplicitTrustResults)
{
    struct Row
    {
        const TestIssued& leaf;
        const char* host;
        uint32_t result;
    };
    const Row rows[] = {
        {TestCertificates::Localhost(), "localhost", kTlsVerifySuccess},
        {TestCertificates::Localhost(), nullptr, kTlsVerifySuccess},
        {TestCertificates::Localhost(), "example.org", kTlsVerifyHostMismatch},
        {TestCertificates::Expired(), "localhost", kTlsVerifyExpired},
        {TestCertificates::SelfSigned(), "localhost", kTlsVerifyNotTrusted},
        // SHA-1 signatures are refused by the verification profile.
        {TestCertificates::Sha1Signed(), "localhost", kTlsVerifyOther},
    };
    // A leaf carries no name, so a failure message identifies it by the length of its PEM text.
    for (const Row& row : rows)
        EXPECT_EQ(row.result, VerifyExplicit(row.leaf, row.host)) << row.leaf.certificatePem.size() << " " << (row.host ? row.host : "-");
}

TEST(TlsX509Verify, TheCallbackSeesEveryCertificateLeafLastAndDecides)
{
    List chain, trusted;
    chain.Add(TestCertificates::Localhost());
    trusted.Add(TestCertificates::Authority());
    struct Seen
    {
        std::vector<std::vector<uint8_t>> certificates;
        std::vector<uint32_t> results;
    } seen;
    // The lambda captures nothing, which lets it convert to a plain function pointer; the record
    // travels through userData instead. It returns 0 for the first certificate and 0x40 for the
    // second, and that last value must become the overall result although the chain itself
    // verifies.
    const TlsX509VerifyCallback callback = [](void* userData, TlsRef certificate, uint32_t result, TlsErrorState*) -> uint32_t {
        Seen& record = *static_cast<Seen*>(userData);
        record.certificates.push_back(ExportDer(certificate));
        record.results.push_back(result);
        return record.certificates.size() == 2 ? 0x40u : 0u;
    };
    TlsErrorState state = TlsErrorStateCreate();
    EXPECT_EQ(0x40u, TlsX509VerifyExplicitCA(chain.Ref(), trusted.Ref(), "localhost", 9, callback, &seen, &state));
    ASSERT_EQ(2u, seen.certificates.size());
    EXPECT_EQ(TestCertificates::Authority().certificateDer, seen.certificates[0]);
    EXPECT_EQ(TestCertificates::Localhost().certificateDer, seen.certificates[1]);
    EXPECT_EQ(std::vector<uint32_t>({0u, 0u}), seen.results);
}

TEST(TlsX509Verify, DefaultTrustUsesThePlatformStore)
{
    List chain;
    chain.Add(TestCertificates::Localhost());
    TlsErrorState state = TlsErrorStateCreate();
    // Starts without user anchors, so the first verification fails whatever ran before. The same
    // chain passes once the authority is added, which shows that the change takes effect on the
    // next call.
    SecTrustAnchors::ClearUserTrusted();
    EXPECT_EQ(kTlsVerifyNotTrusted, TlsX509VerifyDefaultCA(chain.Ref(), "localhost", 9, nullptr, nullptr, &state));
    ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));
    EXPECT_EQ(kTlsVerifySuccess, TlsX509VerifyDefaultCA(chain.Ref(), "localhost", 9, nullptr, nullptr, &state));
    EXPECT_EQ(kTlsVerifyHostMismatch, TlsX509VerifyDefaultCA(chain.Ref(), "127.0.0.1", 9, nullptr, nullptr, &state));
    SecTrustAnchors::ClearUserTrusted();
    // An untrusted chain and a host mismatch are verification results, not errors, so the state is
    // still at success after both.
    EXPECT_EQ(kTlsErrorSuccess, state.code);
}
