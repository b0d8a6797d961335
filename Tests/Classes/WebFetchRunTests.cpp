/*
 * Runs the player twice against a local https server and reads its log to see one fetch succeed
 * and one fail. The fixture starts the server, writes its address into the bundle and saves the
 * authority's certificate to a file; the test then runs that same bundle with and without the
 * file.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Fixtures/Certificates/PythonHttpsServers.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The player on a bundle whose level0 behaviour GETs a python3 https server's file and logs what came.
namespace
{
class WebFetchRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        m_Servers.reset(new PythonHttpsServers(m_Folder.Path(), {&TestCertificates::Localhost()}));
        // Port 0 stands for a server that did not start; the fatal assertion leaves SetUp and
        // gtest then skips the test body.
        ASSERT_NE(0, m_Servers->Port(0)) << "python3 https server did not start";
        const std::string url = "https://localhost:" + std::to_string(m_Servers->Port(0)) + "/body.bin";
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/WebFetch.json", "\"url\": \"URL\"", "\"url\": \"" + url + "\"");
        ASSERT_TRUE(WriteTestFile(m_Folder / "authority.pem", TestCertificates::Authority().certificatePem));
    }
    // The server stops before the inherited folder it was given goes away.
    void TearDown() override { m_Servers.reset(); }

    std::unique_ptr<PythonHttpsServers> m_Servers;
};
} // namespace

// The frame bound only ends a run whose request never finishes; the behaviour quits once it is done.
TEST_F(WebFetchRunTest, TheTestAuthorityAsTheSystemsGivesTheWholeBodyAndWithoutItTheCertificateError)
{
    const PlayerRunResult trusted = Run("'" + Bundle() + "' -ca-bundle '" + (m_Folder / "authority.pem") + "' -frames 200000");
    ASSERT_EQ(0, trusted.exitCode) << trusted.output;
    EXPECT_EQ((std::vector<std::string>{"200 length " + std::to_string(m_Servers->Body().size())}),
              TextsAfter(trusted.output, "WebFetcher: status "))
        << trusted.output;
    EXPECT_EQ(0, CountOf(trusted.output, "WebFetcher: error")) << trusted.output;

    // Same bundle and server with only -ca-bundle left out, so the certificate alone explains the
    // difference; the failed request must still let the player end with 0.
    const PlayerRunResult untrusted = Run("'" + Bundle() + "' -frames 200000");
    ASSERT_EQ(0, untrusted.exitCode) << untrusted.output;
    EXPECT_EQ((std::vector<std::string>{"0 length 0"}), TextsAfter(untrusted.output, "WebFetcher: status ")) << untrusted.output;
    EXPECT_EQ((std::vector<std::string>{"Destination host has an erroneous SSL certificate"}),
              TextsAfter(untrusted.output, "WebFetcher: error "))
        << untrusted.output;
}
