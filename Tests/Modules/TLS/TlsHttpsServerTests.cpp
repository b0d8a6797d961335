/*
 * Connects the TLS client over loopback sockets to Python HTTPS servers, so the handshake and the
 * certificate checks meet another TLS implementation. Fetch opens a socket, runs the handshake,
 * sends one request when that succeeded, and collects the reply until reading yields nothing. The
 * test makes the test authority trusted before the first fetch, checks one good download, then
 * goes through certificates and host names that must be refused. It clears the trusted authority
 * at the end.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <cstring>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Fixtures/Certificates/PythonHttpsServers.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// A blocking loopback socket behind the stream callbacks.
struct SocketStream
{
    // Stays or becomes -1 when there is no connection, which Fetch tests before it makes a
    // context.
    int fd = -1;

    explicit SocketStream(int port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // A server that stays silent for 10 seconds makes recv fail, so the test ends with an
        // error and does not hang.
        timeval timeout = {10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            close(fd);
            fd = -1;
        }
    }
    ~SocketStream()
    {
        if (fd >= 0)
            close(fd);
    }

    static size_t Read(void* userData, uint8_t* buffer, size_t length, TlsErrorState* state)
    {
        // A count of 0 is the orderly end of the connection and passes through without an error.
        // Only a negative count raises one.
        const ssize_t count = recv(static_cast<SocketStream*>(userData)->fd, buffer, length, 0);
        if (count < 0)
            TlsErrorStateRaise(state, kTlsErrorInternal);
        return count < 0 ? 0 : static_cast<size_t>(count);
    }
    static size_t Write(void* userData, const uint8_t* data, size_t length, TlsErrorState* state)
    {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE and end the
        // whole test process.
        const ssize_t count = send(static_cast<SocketStream*>(userData)->fd, data, length, MSG_NOSIGNAL);
        if (count < 0)
            TlsErrorStateRaise(state, kTlsErrorInternal);
        return count < 0 ? 0 : static_cast<size_t>(count);
    }
    // Passes this object as user data, so it must stay in place and outlive the context. Fetch
    // frees the context before the stream goes out of scope.
    TlsStreamCallbacks Callbacks() { return TlsStreamCallbacks{&Read, &Write, this}; }
};

struct Fetched
{
    uint32_t verifyResult = 0;
    uint32_t handshakeCode = 0;
    std::string response;
};

// Without a connection the result keeps its zero codes and an empty response, so the response
// shows whether anything was fetched.
Fetched Fetch(int port, const char* hostName)
{
    Fetched fetched;
    SocketStream stream(port);
    if (stream.fd < 0)
        return fetched;
    TlsErrorState state = TlsErrorStateCreate();
    TlsContext* context = TlsContextCreateClient({0, 2}, stream.Callbacks(), hostName, std::strlen(hostName), &state);
    fetched.verifyResult = TlsContextProcessHandshake(context, &state);
    fetched.handshakeCode = state.code;
    if (state.code == kTlsErrorSuccess)
    {
        // With HTTP/1.0 and no keep-alive the server closes after the body. The end of the stream
        // therefore marks the end of the response, and no length has to be parsed.
        const std::string request = std::string("GET /body.bin HTTP/1.0\r\nHost: ") + hostName + "\r\n\r\n";
        TlsContextWrite(context, reinterpret_cast<const uint8_t*>(request.data()), request.size(), &state);
        uint8_t buffer[16384];
        // Until the server's close notification, or the end of the connection.
        for (;;)
        {
            const size_t count = TlsContextRead(context, buffer, sizeof(buffer), &state);
            if (count == 0)
                break;
            fetched.response.append(reinterpret_cast<char*>(buffer), count);
        }
    }
    TlsContextFree(context);
    return fetched;
}

std::string BodyOf(const std::string& response)
{
    const size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : response.substr(end + 4);
}
} // namespace

TEST(TlsAgainstAnotherStack, TrustedLeafVerifiesAndUntrustedOnesFail)
{
    // The order of the certificates gives the server indexes used below: 0 is the good leaf, 1 the
    // self-signed one, 2 the expired one.
    PythonHttpsServers servers(NewTemporaryFolder("https"), {&TestCertificates::Localhost(), &TestCertificates::SelfSigned(), &TestCertificates::Expired()});
    ASSERT_NE(0, servers.Port(2)) << "python3 https servers did not start";
    ASSERT_TRUE(SecTrustAnchors::AddUserTrusted(TestCertificates::Authority().certificatePem));

    const Fetched trusted = Fetch(servers.Port(0), "localhost");
    EXPECT_EQ(kTlsVerifySuccess, trusted.verifyResult);
    EXPECT_EQ(kTlsErrorSuccess, trusted.handshakeCode);
    EXPECT_EQ(0u, trusted.response.find("HTTP/1.0 200"));
    EXPECT_TRUE(BodyOf(trusted.response) == servers.Body());

    struct Row
    {
        size_t server;
        const char* host;
        uint32_t result;
    };
    // The last row reuses the good server and changes only the host name, so the name check alone
    // can cause its failure.
    for (const Row& row : {Row{1, "localhost", kTlsVerifyNotTrusted}, Row{2, "localhost", kTlsVerifyExpired},
                           Row{0, "127.0.0.1", kTlsVerifyHostMismatch}})
    {
        const Fetched failed = Fetch(servers.Port(row.server), row.host);
        EXPECT_EQ(row.result, failed.verifyResult) << row.server << " " << row.host;
        EXPECT_EQ(kTlsErrorInternal, failed.handshakeCode) << row.server << " " << row.host;
        // Fetch sends no request after a failed handshake, so not a single byte of a response may
        // appear.
        EXPECT_TRUE(failed.response.empty());
    }
    // The trust is not tied to an object that goes away with the test, so it is withdrawn here for
    // tests that run later in the process.
    SecTrustAnchors::ClearUserTrusted();
}
