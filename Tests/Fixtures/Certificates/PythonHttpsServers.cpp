/*
 * Starts a python3 child that serves a folder over TLS and learns which ports it took. The
 * constructor writes the script, the body and each identity's PEM pair into the folder, then forks
 * with two pipes as the child's input and output. It waits for one line of ports, so on return the
 * listeners are bound or no port is known.
 */
#include "Tests/Fixtures/Certificates/PythonHttpsServers.h"
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The ports are printed after the last listener is bound, and reading stdin then blocks until our
// end of the pipe closes.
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
} // namespace

PythonHttpsServers::PythonHttpsServers(const std::string& folder, const std::vector<const TestIssued*>& identities)
{
    WriteFile(folder + "/server.py", kServerScript);
    m_Body.resize(70000);
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0x00, byte 128
    // is 0x80 ^ 1 = 0x81.
    for (size_t i = 0; i < m_Body.size(); ++i)
        m_Body[i] = static_cast<char>((i * 131) ^ (i >> 7));
    WriteFile(folder + "/body.bin", m_Body);
    std::vector<std::string> arguments = {"python3", folder + "/server.py", folder};
    for (size_t i = 0; i < identities.size(); ++i)
    {
        const std::string stem = folder + "/identity" + std::to_string(i);
        WriteFile(stem + ".crt", identities[i]->certificatePem);
        WriteFile(stem + ".key", identities[i]->keyPem);
        arguments.push_back(stem + ".crt," + stem + ".key");
    }

    // Made before the fork: the child of a threaded process may only exec.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    int output[2], input[2];
    if (pipe(output) != 0 || pipe(input) != 0)
        return;
    m_Pid = fork();
    if (m_Pid == 0)
    {
        dup2(output[1], 1);
        dup2(input[0], 0);
        close(output[0]);
        // If the child kept this write end, its own stdin would never reach end of file.
        close(input[1]);
        execvp("python3", argv.data());
        _exit(127);
    }
    // With our copy of the write end closed, fgets sees end of file should the child die before
    // printing.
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
        // Ports arrive in the order of the arguments, so index i belongs to identities[i].
        while (ports >> port)
            m_Ports.push_back(port);
    }
    if (stream != nullptr)
        fclose(stream);
}

PythonHttpsServers::~PythonHttpsServers()
{
    if (m_Input >= 0)
        close(m_Input);
    // A failed pipe or fork leaves -1 here, and kill(-1) would signal every process this user may
    // signal.
    if (m_Pid > 0)
    {
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
}
