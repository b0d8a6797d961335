/*
 * Checks which certificates the client accepts when the server is a separate python3 process. Each
 * test starts servers with chosen certificates, sets the trust anchors, then sends a request and
 * looks at its state and body. The anchors are shared static state, so the fixture puts them back
 * after each test. An accepted server must deliver the exact body, and a rejected one must leave
 * the buffer empty.
 */
#include <fstream>
#include "Modules/VuruzWebRequest/Public/WebRequestErrors.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Fixtures/Certificates/PythonHttpsServers.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

// Requests over TLS to another stack, python3's, through the shell's connections and the device's
// trust store.
namespace
{
const char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

class WebRequestHttpsTest : public WebRequestTest
{
protected:
    void TearDown() override
    {
        // Without this, an authority trusted by one test would still be trusted in the next, and
        // the system bundle could point into a temporary folder.
        SecTrustAnchors::ClearUserTrusted();
        SecTrustAnchors::SetSystemBundlePath(kSystemBundle);
        WebRequestTest::TearDown();
    }
};

std::string BodyURL(const char* host, int port)
{
    return std::string("https://") + host + ":" + std::to_string(port) + "/body.bin";
}

TEST_F(WebRequestHttpsTest, ALeafUnderATrustedAuthorityGivesTheBodyExactly)
{
    const std::string folder = NewTemporaryFolder("https");
    PythonHttpsServers servers(folder, {&TestCertificates::Localhost()});
    // A port of zero means the server did not start, so the test stops here instead of failing
    // later with a misleading connection error.
    ASSERT_NE(0, servers.Port(0)) << "python3 https server did not start";
    // The authority as the user's own trust, then as the system's (a bundle of its own).
    const std::string bundle = folder + "/bundle.pem";
    // The stream is a temporary, closed at the end of this statement, so the bundle is complete on
    // disk before any request reads it.
    std::ofstream(bundle, std::ios::binary) << TestCertificates::Authority().certificatePem;
    for (bool systemAnchor : {false, true})
    {
        // Clearing first matters in the second pass: the user's trust from the first would
        // otherwise vouch for the server, and the bundle would go untested.
        SecTrustAnchors::ClearUserTrusted();
        if (systemAnchor)
            SecTrustAnchors::SetSystemBundlePath(bundle);
        else
            ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));
        BufferedRequest get(BodyURL("localhost", servers.Port(0)));
        ASSERT_EQ(0u, get.request->Send());
        ASSERT_TRUE(WaitUntilDone(*get.request));
        EXPECT_EQ(VuruzWebRequest::kStateDone, get.request->GetState()) << systemAnchor << " error " << get.request->GetError();
        EXPECT_EQ(200, get.request->GetResponseCode());
        EXPECT_TRUE(BodyOf(*get.buffer) == servers.Body()) << systemAnchor << " " << get.buffer->GetDataSize();
    }
}

TEST_F(WebRequestHttpsTest, SelfSignedExpiredOrAnotherHostsCertificateIsErroneous)
{
    PythonHttpsServers servers(NewTemporaryFolder("https"),
                               {&TestCertificates::Localhost(), &TestCertificates::SelfSigned(), &TestCertificates::Expired()});
    ASSERT_NE(0, servers.Port(2)) << "python3 https servers did not start";
    // With the authority trusted, server 0 is rejected for its host name and not for an unknown
    // issuer.
    ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));
    struct Row
    {
        size_t server;
        const char* host;
    };
    // Server 1 is self-signed and server 2 expired. Server 0 has the certificate accepted for
    // localhost in the test above, but is reached here as 127.0.0.1.
    for (const Row& row : {Row{1, "localhost"}, Row{2, "localhost"}, Row{0, "127.0.0.1"}})
    {
        BufferedRequest get(BodyURL(row.host, servers.Port(row.server)));
        ASSERT_EQ(0u, get.request->Send());
        ASSERT_TRUE(WaitUntilDone(*get.request));
        EXPECT_EQ(VuruzWebRequest::kStateNetworkError, get.request->GetState()) << row.server << " " << row.host;
        EXPECT_EQ(23u, get.request->GetError()) << row.server << " " << row.host;
        EXPECT_STREQ("Destination host has an erroneous SSL certificate", GetWebErrorText(23));
        // Nothing of the body may reach the handler, as the certificate is judged before any
        // response is taken.
        EXPECT_EQ(0u, get.buffer->GetDataSize());
    }
}
} // namespace
