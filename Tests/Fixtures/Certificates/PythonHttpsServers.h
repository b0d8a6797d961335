#pragma once
#include <string>
#include <sys/types.h>
#include <vector>
#include "Tests/Fixtures/Certificates/TestCertificates.h"

// Another TLS stack on the other end: python3's http.server under its ssl module, one server per
// identity on 127.0.0.1, each on a port the system picks. Each serves the folder, which holds
// "body.bin", 70000 bytes of a fixed pattern.
class PythonHttpsServers
{
public:
    PythonHttpsServers(const std::string& folder, const std::vector<const TestIssued*>& identities);
    ~PythonHttpsServers();
    PythonHttpsServers(const PythonHttpsServers&) = delete;
    PythonHttpsServers& operator=(const PythonHttpsServers&) = delete;

    // 0 when that server did not start.
    int Port(size_t index) const { return index < m_Ports.size() ? m_Ports[index] : 0; }
    const std::string& Body() const { return m_Body; }

private:
    std::string m_Body;
    std::vector<int> m_Ports;
    pid_t m_Pid = -1;
    int m_Input = -1;
};
