#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Platform/Security/SecTrustAnchors.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// Another TLS stack on the other end: python3's http.server under its ssl module, one server per
// certificate on 127.0.0.1, each on a port the system picks.
const char kServerScript[] = R"(
import http.server, ssl, sys, threading, os
os.chdir(sys.argv[1])
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
servers = []
for pair in sys.argv[2:]:
    certificate, key = pair.split(',')
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Quiet)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    servers.append(server)
    threading.Thread(target=server.serve_forever, daemon=True).start()
print(' '.join(str(s.server_address[1]) for s in servers), flush=True)
sys.stdin.read()
)";

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class PythonHttpsServers
{
public:
    explicit PythonHttpsServers(const std::vector<const TestIssued*>& identities)
    {
        m_Folder = NewTemporaryFolder("https");
        WriteFile(m_Folder + "/server.py", kServerScript);
        m_Body.resize(70000);
        for (size_t i = 0; i < m_Body.size(); ++i)
            m_Body[i] = static_cast<char>((i * 131) ^ (i >> 7));
        WriteFile(m_Folder + "/body.bin", m_Body);
        std::vector<std::string> arguments = {"python3", m_Folder + "/server.py", m_Folder};
        for (size_t i = 0; i < identities.size(); ++i)
        {
            const std::string stem = m_Folder + "/identity" + std::to_string(i);
            WriteFile(stem + ".crt", identities[i]->certificatePem);
            WriteFile(stem + ".key", identities[i]->keyPem);
            arguments.push_back(stem + ".crt," + stem + ".key");
        }

        int output[2], input[2];
        if (pipe(output) != 0 || pipe(input) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(output[1], 1);
            dup2(input[0], 0);
            close(output[0]);
            close(input[1]);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(&argument[0]);
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(output[1]);
        close(input[0]);
        // Closing our end of its input ends the server.
        m_Input = input[1];
        FILE* stream = fdopen(output[0], "r");
        char line[256] = {};
        if (stream != nullptr && fgets(line, sizeof(line), stream) != nullptr)
        {
            std::istringstream ports(line);
            int port;
            while (ports >> port)
                m_Ports.push_back(port);
        }
        if (stream != nullptr)
            fclose(stream);
    }

    ~PythonHttpsServers()
    {
        if (m_Input >= 0)
            close(m_Input);
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    int Port(size_t index) const { return index < m_Ports.size() ? m_Ports[index] : 0; }
    const std::string& Body() const { return m_Body; }

private:
    std::string m_Folder;
    std::string m_Body;
    std::vector<int> m_Ports;
    pid_t m_Pid = -1;
    int m_Input = -1;
};

// A blocking loopback socket behind the stream callbacks.
struct SocketStream
{
    int fd = -1;

    explicit SocketStream(int port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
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
        const ssize_t count = recv(static_cast<SocketStream*>(userData)->fd, buffer, length, 0);
        if (count < 0)
            TlsErrorStateRaise(state, kTlsErrorInternal);
        return count < 0 ? 0 : static_cast<size_t>(count);
    }
    static size_t Write(void* userData, const uint8_t* data, size_t length, TlsErrorState* state)
    {
        const ssize_t count = send(static_cast<SocketStream*>(userData)->fd, data, length, MSG_NOSIGNAL);
        if (count < 0)
            TlsErrorStateRaise(state, kTlsErrorInternal);
        return count < 0 ? 0 : static_cast<size_t>(count);
    }
    TlsStreamCallbacks Callbacks() { return TlsStreamCallbacks{&Read, &Write, this}; }
};

struct Fetched
{
    uint32_t verifyResult = 0;
    uint32_t handshakeCode = 0;
    std::string response;
};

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
    PythonHttpsServers servers({&TestCertificates::Localhost(), &TestCertificates::SelfSigned(), &TestCertificates::Expired()});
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
    for (const Row& row : {Row{1, "localhost", kTlsVerifyNotTrusted}, Row{2, "localhost", kTlsVerifyExpired},
                           Row{0, "127.0.0.1", kTlsVerifyHostMismatch}})
    {
        const Fetched failed = Fetch(servers.Port(row.server), row.host);
        EXPECT_EQ(row.result, failed.verifyResult) << row.server << " " << row.host;
        EXPECT_EQ(kTlsErrorInternal, failed.handshakeCode) << row.server << " " << row.host;
        EXPECT_TRUE(failed.response.empty());
    }
    SecTrustAnchors::ClearUserTrusted();
}
